// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The updater is started only when its Ed25519 signature holds: the file with
// ".sig" appended next to it carries the 64 raw signature bytes, made with the
// private half of the public key in the setting "UpdateSchluessel".

#include <QByteArray>
#include <QString>

#include "app/UpdateSchluessel.h"

// The public key updaters are checked with, as 64 hex digits: the one stored
// in the settings, or the built-in one when none is stored. Empty when there
// is neither, and then every updater is refused.
QString UpdateSchluesselHex();

// True when signatur (64 bytes) is a valid signature of daten under the key
// given as 64 hex digits.
bool SignaturGueltig(const QByteArray& daten, const QByteArray& signatur,
                     const QString& schluesselHex);

// Reads the program file and its signature file, neither through a link, and
// checks the signature. When it holds the program file gets its execute
// permission (FTP carries none) and the result is true.
bool UpdaterFreigeben(const QString& programm, const QString& schluesselHex);
