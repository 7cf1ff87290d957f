// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for the updater: it has started once its top-level window is open.

#include <QString>

// True when the process still runs (and is no zombie).
bool ProzessLaeuft(qint64 pid);

// Waits, keeping the GUI alive, until a top-level window with this title
// exists, at most fristMs milliseconds; true when it appeared. Where window
// titles cannot be read (no X11 display, as in a headless run) the process
// `pid` still running counts as started, and nothing is waited for.
bool UpdaterFensterAbwarten(const QString& titel, qint64 pid, int fristMs);
