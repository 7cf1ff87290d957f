// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery files: the open sketch written in its own file format after a
// change, so that a crash or a flat battery loses nothing entered. They live
// in the program's own data folder, never in a project folder, where every
// file would be listed as a sketch.

#include <QDateTime>
#include <QString>
#include <optional>

#include "sketch/Zazore.h"

// The shortest time between two writes of a recovery file.
inline constexpr int WiederherstellungAbstandMs = 2000;

// The program's local data folder + "/wiederherstellen"; empty when the
// platform names no such folder (then nothing is written).
QString WiederherstellungsOrdner();

// The recovery file of a sketch file (path with ".skz") in ordner. Its name
// is the sketch's file name, for a reader, and a hash of the sketch's absolute
// path, so that rooms of the same name in different projects never meet.
QString WiederherstellungsDatei(const QString& ordner, const QString& zazorenPfad);

// Writes the sketch as its recovery file, creating the folder; the former
// recovery file is replaced only by a complete new one. Throws ZazoreDateiFehler.
void WiederherstellungSchreiben(const QString& ordner, const QString& zazorenPfad,
                                const TZazore& zazore);

// Removes the recovery file of a sketch, when there is one.
void WiederherstellungEntfernen(const QString& ordner, const QString& zazorenPfad);

struct WiederherstellungsFund {
    enum class Art {
        Keine,    // nothing to offer
        Angebot,  // Zazore and Zeit hold what the recovery file has
        Unlesbar, // the file could not be read and was put aside; Meldung says so
    };
    Art art = Art::Keine;
    TZazore Zazore;
    QDateTime Zeit; // when the recovery file was written
    QString Meldung;
};

// Looks for the recovery file of a sketch. aufPlatte is the sketch as its own
// file holds it, nullopt when it has none. A recovery file with the same
// sketch is removed: there is nothing to recover. One that cannot be read is
// never loaded in part: it moves into ordner + "/unlesbar" (or stays where it
// is when it cannot be moved) and the finding says where it lies.
WiederherstellungsFund WiederherstellungSuchen(const QString& ordner, const QString& zazorenPfad,
                                               const std::optional<TZazore>& aufPlatte);

// The question put when a sketch is opened for which a recovery file exists.
QString WiederherstellungsFrage(const QString& zazorenPfad, const QDateTime& zeit);
