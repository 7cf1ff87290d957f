// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One sketch, one writer: whoever opens a sketch to edit it holds a lock file
// beside the recovery files, named after the sketch's real path, so that a
// second opening in this or another instance of the program can only look.

#include <QLockFile>
#include <QString>
#include <memory>

// ordner + "/" + ZazorenSchluesselHash + ".lock".
QString ZazorenSperrDatei(const QString& ordner, const QString& zazorenPfad);

struct ZazorenSperre {
    // Held while the sketch is open; null when it is taken by someone else or
    // could not be made at all (no folder for it: then nobody can take it
    // either, and the sketch is edited without).
    std::unique_ptr<QLockFile> Sperre;
    bool Belegt = false; // another opening holds it
    QString Wer;         // who, for the message: program, computer, process
};

// Takes the lock of a sketch, creating ordner. The lock of a process that is
// gone is taken over.
ZazorenSperre ZazoreSperren(const QString& ordner, const QString& zazorenPfad);

// "Die Zazore „0010 Küche“ ist bereits geöffnet (wer)."
QString ZazoreGeoeffnetText(const QString& zazorenPfad, const QString& wer);

// "Die Zazore „0010 Küche“ wurde inzwischen anderswo geändert."
QString ZazoreGeaendertText(const QString& zazorenPfad);
