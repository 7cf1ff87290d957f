// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quantities a room yields for a bill of quantities, each kind with the
// rows that produce it. The rows come from the measurement tree's own pass
// and the outline's, so that every kind adds up to the figure the tree, the
// project table and the report print for it.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

#include "project/Raumsumme.h"
#include "quantities/Aufmass.h"

enum class MengenArt {
    Wandflaeche,
    Fensterflaeche,
    Tuerflaeche,
    Deckenflaeche,
    Bodenflaeche,
    Umfang,
    Fenster,
    Tueren,
    // What a painter bills beside the areas: the skirting (the perimeter
    // less the doors) and the window reveals by area and by running metre.
    Sockel,
    Leibungsflaeche,
    Leibungslaenge,
};

inline constexpr std::array<MengenArt, 11> AlleMengenArten = {
    MengenArt::Wandflaeche,     MengenArt::Fensterflaeche, MengenArt::Tuerflaeche,
    MengenArt::Deckenflaeche,   MengenArt::Bodenflaeche,   MengenArt::Umfang,
    MengenArt::Fenster,         MengenArt::Tueren,         MengenArt::Sockel,
    MengenArt::Leibungsflaeche, MengenArt::Leibungslaenge,
};

// "Wandfläche", "Fensterfläche", "Türfläche", "Deckenfläche", "Bodenfläche",
// "Umfang", "Fenster", "Türen", "Sockel", "Leibungsfläche", "Leibungslänge".
QString MengenArtName(MengenArt art);
// The same in ASCII for file keys: "Wandflaeche", …, "Tueren", "Sockel",
// "Leibungsflaeche", "Leibungslaenge".
QString MengenArtSchluessel(MengenArt art);
// The kind for either form; none for anything else.
std::optional<MengenArt> MengenArtAus(QStringView name);
// "m²", "m" or "Stk".
QString MengenEinheit(MengenArt art);
// The name with its article for a sentence: "Die Wandfläche", "Der Umfang",
// "Der Sockel", "Die Fenster" (plural: Fenster and Türen are counted).
QString MengenArtMitArtikel(MengenArt art);
bool MengenArtMehrzahl(MengenArt art);

// The room's quantity of a kind as printed; none where it cannot be known
// (no room height, an outline that does not close, …), not ZahlGueltig
// where it is in error. Deckenfläche is the ceiling box's total where its
// lines give one, "Fehler" where a line is in error, otherwise the floor: the
// one ceiling figure of the tree, the tables, the report and the X31.
std::optional<double> MengeDerArt(const RaumZahlen& raum, MengenArt art);
// True when the ceiling is a floor taken from the drawing ("≈").
bool DeckeUngefaehr(const RaumZahlen& raum);

// The rows behind MengeDerArt(raum, art): their results add up to it
// exactly. Where there is no quantity, one text row says why.
std::vector<MengenZeile> MengenZeilen(const RaumSumme& raum, MengenArt art, int nachKomma);

// The room's figures beyond its walls as nodes of the measurement tree:
// "Bodenfläche", "Umfang" and "Decke", each with its figure and the rows of
// MengenZeilen under it; a node without a figure has one row saying why.
AufmassBaum MengenKnoten(const RaumSumme& raum, int nachKomma);

// The measurement tree with MengenKnoten after the walls and before the
// three totals: the one tree the editor, the report's room page and
// `aufmass baum` show.
AufmassBaum RaumBaum(const RaumSumme& raum, int nachKomma);

// The rows' results added up, rounded as shown to drop the binary residue.
double ZeilenSumme(const std::vector<MengenZeile>& zeilen, int nachKomma);
