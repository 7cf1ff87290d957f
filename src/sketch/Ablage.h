// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where projects and sketches live, and the rules for their names. A project
// is a folder below the data root; each room is one sketch file in it, named
// room number + "#" + designation + ".skz". Every function here stays inside
// the folder it is given: names that would lead out of it are refused.

#include <QString>
#include <QStringList>
#include <vector>

#include "sketch/Syncnamen.h"

// The data root: the current directory + "Quandrix" + separator, taken afresh
// at every call.
QString DatenWurzel();

// The folder of a project: data root + name + separator.
QString ProjektOrdner(const QString& projektName);

// True when a name may become one folder or file name directly below its
// folder: not empty, not "." or "..", without "/", "\" and control characters
// (and without ":" on Windows, where it names a drive or a stream).
bool NameZulaessig(const QString& name);

// True when the project folder's name, or the sketch file's name built from
// number, "#", designation and ".skz", fits a file system: at most 255 bytes
// in UTF-8. A longer one could be typed but never saved.
bool ProjektNameLaengeZulaessig(const QString& name);
bool ZazorenNameLaengeZulaessig(const QString& nummer, const QString& bezeichnung);
QString ProjektNameZuLang();
QString RaumBezeichnungZuLang();

// The refusals of ProjektNameZulaessig and NameZulaessig, for a project name
// and a room designation.
QString ProjektNameAbgelehnt();
QString RaumBezeichnungAbgelehnt();
QString ProjektVerweisAbgelehnt();

// wurzel and projektOrdner below end with the separator, as DatenWurzel and
// ProjektOrdner give them.

// True when a name may become a project folder: NameZulaessig, and no "."
// in front, since such a folder is hidden and never listed.
bool ProjektNameZulaessig(const QString& name);

// The project folders below wurzel in the order the file system lists them.
// Links are no projects: a link to a folder elsewhere is not listed, nor is
// a folder whose name begins with ".".
QStringList ProjektListe(const QString& wurzel);

// Creates wurzel + name with every missing folder above it. False when the
// name is refused (ProjektNameZulaessig) or the folder cannot be created.
bool ProjektAnlegen(const QString& wurzel, const QString& name);

// Deletes the folder wurzel + name with everything in it. Links met on the
// way are removed themselves; what they point to stays. False when the name
// is refused, nothing was there, or something could not be removed.
bool ProjektLoeschen(const QString& wurzel, const QString& name);

// One row of the sketch list.
struct ZazorenZeile {
    QString Nummer;      // the room number padded to 4 digits; empty without "#"
    QString Bezeichnung; // after the first "#", first ".skz" removed
    QString Datei;       // the real file name the row came from
};

// The rows for a folder's file names, sorted by the padded name without
// regard to letter case.
std::vector<ZazorenZeile> ZazorenZeilen(const QStringList& dateinamen);

// The folder whose sketches may be listed and deleted: wurzel + name +
// separator; empty when the name is refused or the folder is a link, which
// may lead anywhere.
QString ZazorenOrdner(const QString& wurzel, const QString& projektName);

// True for the temporary file a save leaves when it is killed midway:
// a sketch's file name + "." + six letters or digits (0010#Bad.skz.AbC123).
bool SpeicherRest(const QString& datei);

// The rows of a project folder: every file ending in ".skz" (any case) that
// is a room by SyncNameDeuten; not folders, not names beginning with "."
// (the project's own files, such as ".projekt.ini"), not the conflict copies
// and temporary files of sync services, not the leftovers of killed saves.
std::vector<ZazorenZeile> ZazorenListe(const QString& projektOrdner);

// A project folder's rooms and the conflict copies of rooms beside them,
// from one reading of the folder. Konflikte in file-name order.
struct ZazorenBestand {
    std::vector<ZazorenZeile> Raeume;
    std::vector<Konfliktkopie> Konflikte;
};
ZazorenBestand ZazorenBestandLesen(const QString& projektOrdner);

// The number of a new sketch: the number of the last row that has one, as a
// whole number (0 when it is none), plus 10, padded with "0" to 4 characters.
QString NaechsteRaumNummer(const std::vector<ZazorenZeile>& zeilen);

// False for the characters a user may not type into a room designation:
// ASCII punctuation but "'" and "@", and ´ ß § °.
bool BezeichnungZeichenErlaubt(QChar zeichen);

// Path of a new sketch without ".skz": folder + number + "#" + designation.
QString NeuerZazorenPfad(const QString& projektOrdner, const QString& nummer,
                         const QString& bezeichnung);

// Path of a listed sketch without ".skz": folder + file name less a final ".skz".
QString ZazorenPfadFuerDatei(const QString& projektOrdner, const QString& datei);

// Deletes the file (or link) datei in the project folder. False when the name
// is refused, it is a folder, or it could not be removed.
bool ZazoreLoeschen(const QString& projektOrdner, const QString& datei);

// Case-insensitive text order with umlauts beside their base letters; texts
// that differ only in case or accents keep a fixed order.
bool TextVorText(const QString& a, const QString& b);
