// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a project keeps about itself: the hidden file ".projekt.ini" (INI form)
// in its folder, so that it travels with a copied folder. Listings skip names
// beginning with ".", so the file is never taken for a room. It holds the
// billing rule under "Abrechnung": "Standard" or "VOB/C".

#include <QLockFile>
#include <QString>
#include <map>

#include "quantities/Aufmass.h"

inline const QString ProjektDateiName = QStringLiteral(".projekt.ini");

// The keyword of a rule in the file: "Standard", "VOB/C".
QString AbrechnungWort(Abrechnung abrechnung);

struct ProjektAbrechnung {
    Abrechnung Regel = Abrechnung::Standard;
    // The file names a rule, known or not.
    bool Gespeichert = false;
    // Why the file or its value could not be used, in German; Regel is then
    // Standard. Empty without a file, without the key, and for a known value.
    QString Fehler;
};

// The rule of the project in projektOrdner (with or without a final
// separator). No file, or no key in it, is the standard rule. A link is not
// followed, and anything but a regular file is not opened.
ProjektAbrechnung ProjektAbrechnungLesen(const QString& projektOrdner);

// Stores the rule in the project folder, keeping whatever else the file
// holds. Returns why it failed as a German sentence, empty when it was
// stored. Refuses a link or anything but a regular file in the file's place,
// and a missing folder, which it would otherwise create.
QString ProjektAbrechnungSchreiben(const QString& projektOrdner, Abrechnung abrechnung);

// The keys of one group of the file (their names relative to it, "a/b" for
// nested ones) with their values.
struct ProjektGruppe {
    std::map<QString, QString> Werte;
    // Why the file could not be read, in German; empty otherwise.
    QString Fehler;
};
ProjektGruppe ProjektGruppeLesen(const QString& projektOrdner, const QString& gruppe);

// Replaces the group's keys by `werte`, keeping the rest of the file; an
// empty map removes the group. Refuses as ProjektAbrechnungSchreiben does;
// returns why it failed as a German sentence ("Die Zuordnung des Projekts
// lässt sich nicht speichern: …" with `was` = "Die Zuordnung"), empty when
// stored.
QString ProjektGruppeSchreiben(const QString& projektOrdner, const QString& gruppe,
                               const std::map<QString, QString>& werte, const QString& was);

// The lock every writer of the project file takes, ".projekt.ini.lock" beside
// it.
QString ProjektdateiSperrName(const QString& projektOrdner);

// Tries `sperre` (made on ProjektdateiSperrName) for at most two seconds.
// Returns why it cannot be had ("Die Projektdatei ist gesperrt: …"), empty
// when it is held now or no lock can be made at all (the write then says
// why it fails).
QString ProjektdateiSperreNehmen(QLockFile& sperre);
