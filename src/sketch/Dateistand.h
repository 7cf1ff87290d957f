// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a sketch file held when the program last read or wrote it: enough to
// tell, before it is written again or a recovery file is offered, whether
// someone else (another tablet through a sync service) saved it meanwhile.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "sketch/Zazore.h"

struct Dateistand {
    bool Vorhanden = false; // false: there was no file
    qint64 Groesse = 0;
    QDateTime Zeit;  // modification time
    QByteArray Hash; // SHA-256 of the content, hex

    bool operator==(const Dateistand&) const = default;
};

// The state of the file at pfad whose content is bytes (nothing: no file).
Dateistand DateistandAus(const QString& pfad, const std::optional<QByteArray>& bytes);

// Reads the file the way sketches are read. Throws DateiZugriffsFehler.
Dateistand DateistandLesen(const QString& pfad);

// True when the content differs, or the file came or went. A time alone is
// no change: a sync service or a save of the same sketch touches it, and
// writing over such a file loses nothing.
bool DateiVeraendert(const Dateistand& vorher, const Dateistand& jetzt);

// One line for a small file of the program's own, and back; nothing for a
// line that is no state.
QString DateistandText(const Dateistand& stand);
std::optional<Dateistand> DateistandAusText(const QString& text);

// ZazoreLaden, and the state of exactly the bytes that were read.
bool ZazoreLadenMitStand(const QString& pfad, TZazore& zazore, Dateistand& stand);
