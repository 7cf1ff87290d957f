// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Recovery files: the open sketch written in its own file format after a
// change, so that a crash or a flat battery loses nothing entered. They live
// in the program's own data folder, never in a project folder, where every
// file would be listed as a sketch.

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "sketch/Dateistand.h"
#include "sketch/Zazore.h"

// The shortest time between two writes of a recovery file.
inline constexpr int WiederherstellungAbstandMs = 2000;

// The program's local data folder + "/wiederherstellen"; empty when the
// platform names no such folder (then nothing is written).
QString WiederherstellungsOrdner();

// One sketch, however it is reached: the path through the real folder (the
// sketch file itself is never a link, such a file is refused), or the clean
// absolute path while the folder does not exist.
QString ZazorenSchluessel(const QString& zazorenPfad);

// 16 hex digits of a hash of ZazorenSchluessel: names the sketch's recovery
// file and its lock.
QString ZazorenSchluesselHash(const QString& zazorenPfad);

// "0010#Küche.skz" is "0010 Küche", as the sketch list shows it.
QString ZazorenAnzeigeName(const QString& zazorenPfad);

// The recovery file of a sketch file (path with ".skz") in ordner. Its name
// is the sketch's file name, for a reader, and ZazorenSchluesselHash, so that
// rooms of the same name in different projects never meet. Beside it, with
// ".stand" for ".skz", lie the sketch's path and the state its file had when
// the changes began.
QString WiederherstellungsDatei(const QString& ordner, const QString& zazorenPfad);

// Writes the sketch as its recovery file, creating the folder; the former
// recovery file is replaced only by a complete new one. basis: the sketch
// file's state the changes began from. Throws ZazoreDateiFehler.
void WiederherstellungSchreiben(const QString& ordner, const QString& zazorenPfad,
                                const TZazore& zazore,
                                const std::optional<Dateistand>& basis = std::nullopt);

// Removes the recovery file of a sketch, when there is one.
void WiederherstellungEntfernen(const QString& ordner, const QString& zazorenPfad);

// A recovery file waiting in ordner: the sketch it belongs to (its
// ZazorenSchluessel) and when it was written.
struct Wiederherstellbar {
    QString Zazore;
    QDateTime Zeit;
};
std::vector<Wiederherstellbar> WiederherstellungenListe(const QString& ordner);

// Those of the sketches directly in projektOrdner (which must still exist).
std::vector<Wiederherstellbar> WiederherstellungenIn(const QString& ordner,
                                                     const QString& projektOrdner);

// A sketch of a project below the data root with changes waiting in a
// recovery file.
struct UngespeicherteZazore {
    QString Projekt;
    QString Pfad;    // wurzel + project + separator + file name, as the selection hands it over
    QString Anzeige; // "0010 Küche (Müller)"
    // The project folder was removed meanwhile (on another tablet): the
    // changes go into a project the user picks (WiederherstellungVerlegen).
    bool ProjektFehlt = false;
};

// Those of WiederherstellungenListe whose sketch lies in a project folder
// below wurzel (not a link), or lay in one that is gone, by project and room.
std::vector<UngespeicherteZazore> UngespeicherteZazoren(const QString& ordner,
                                                        const QString& wurzel);

// Moves a sketch's recovery file to another sketch path (a new room in
// another project). Throws ZazoreDateiFehler; the old one stays on failure.
void WiederherstellungVerlegen(const QString& ordner, const QString& vonPfad,
                               const QString& nachPfad);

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
    // The sketch file was saved after the changes began: restoring would
    // throw that save away. DateiZeit is its time.
    bool DateiNeuer = false;
    QDateTime DateiZeit;
};

// Looks for the recovery file of a sketch. aufPlatte is the sketch as its own
// file holds it, nullopt when it has none; jetzt the file's state. A recovery file with the same
// sketch is removed: there is nothing to recover. One that cannot be read is
// never loaded in part: it moves into ordner + "/unlesbar" (or stays where it
// is when it cannot be moved) and the finding says where it lies.
WiederherstellungsFund WiederherstellungSuchen(const QString& ordner, const QString& zazorenPfad,
                                               const std::optional<TZazore>& aufPlatte,
                                               const std::optional<Dateistand>& jetzt = {});

// The question put when a sketch is opened for which a recovery file exists;
// dateiZeit: the time of a save made after the recovery's changes began.
QString WiederherstellungsFrage(const QString& zazorenPfad, const QDateTime& zeit,
                                const std::optional<QDateTime>& dateiZeit = {});
