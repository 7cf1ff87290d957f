// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The project's own files when two tablets changed them at once: the sync
// service leaves a conflict copy of ".projekt.ini" or of the tender copy
// ".leistungsverzeichnis" beside the file. The project file is merged key by
// key; a key both sides hold with different values is the user's choice. The
// tender is kept whole, one version or the other.

#include <QString>
#include <map>
#include <vector>

#include "sketch/Syncnamen.h"

// A key of the project file ("Abrechnung", "Zuordnung/Wandflaeche") both
// versions hold with different values.
struct Schluesselwahl {
    QString Schluessel;
    QString Hier;  // the project file's value
    QString Kopie; // the conflict copy's
};

struct ProjektdateiAbgleich {
    Konfliktkopie Kopie;
    // Every key with its value where the two agree or only one side has it.
    std::map<QString, QString> Zusammen;
    // The keys to ask about, in key order.
    std::vector<Schluesselwahl> Fragen;
};

// The two versions' keys and values merged (no file is touched).
ProjektdateiAbgleich ProjektdateienVergleichen(const std::map<QString, QString>& hier,
                                               const std::map<QString, QString>& kopie);

// The conflict copies of the project file in the folder, each compared with
// the file. A copy that cannot be read is left out.
std::vector<ProjektdateiAbgleich> ProjektdateiKonflikte(const QString& projektOrdner);

// Writes the merged keys with the chosen values (key → value, one for every
// Fragen entry; a missing choice keeps the file's value) as the project
// file, then removes the copy. Throws DateiZugriffsFehler; on failure the
// file stays as it was and the copy stays.
void ProjektdateiAbgleichen(const QString& projektOrdner, const ProjektdateiAbgleich& abgleich,
                            const std::map<QString, QString>& gewaehlt);

// The conflict copies of the tender copy whose bytes differ from it; copies
// equal to it are removed on the way, there is nothing to choose.
std::vector<Konfliktkopie> LvKonflikte(const QString& projektOrdner);

// Keeps one version of the tender: the copy's (kopieBehalten) replaces the
// file, or the copy goes. Throws DateiZugriffsFehler.
void LvKonfliktLoesen(const QString& projektOrdner, const Konfliktkopie& kopie, bool kopieBehalten);
