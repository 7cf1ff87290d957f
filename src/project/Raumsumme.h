// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a report says about one room: the three area totals of the
// measurement tree, the perimeter and floor area of the outline, the ceiling
// box evaluated like a wall box, and the note.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "quantities/Aufmass.h"
#include "sketch/Zazore.h"

// What a project's table and totals need of a room: a few figures, so that
// a summary of many rooms stays small.
struct RaumZahlen {
    // Exact totals; empty when the room height is empty or no number.
    std::optional<AufmassSummen> Flaechen;

    // Sum of the outline's wall lengths, each as shown; empty when one is
    // unmeasured.
    std::optional<double> Umfang;
    // Floor area in m²; empty when it cannot be known (see BodenHinweis).
    std::optional<double> Boden;
    // True when the floor area was taken from the drawing at its scale.
    bool BodenUngefaehr = false;
    // Why the floor area is empty, e.g. "Umriss schließt nicht: 12 cm";
    // empty when there is nothing to say beyond a missing length.
    QString BodenHinweis;

    // The ceiling box's total; empty without a ceiling box, not ZahlGueltig
    // when it is too large or a line of the box is in error.
    std::optional<double> DeckeSumme;

    // The skirting: Umfang less the width of each door on the outline, as
    // its rows show them; empty where Umfang is.
    std::optional<double> Sockel;
};

// A rectangle of a right-angled floor, in metres.
struct BodenRechteck {
    double Breite = 0;
    double Tiefe = 0;
};

// The triangle between an outline's one sloped wall and the two legs of its
// run and rise: what the rectangles hold beyond the floor (Abzug) or lack.
struct BodenDreieck {
    double Breite = 0;
    double Tiefe = 0;
    bool Abzug = false;
};

struct RaumSumme : RaumZahlen {
    // The measurement tree; one line saying so when the room height is empty.
    AufmassBaum Baum;
    // The rows behind the tree's totals.
    AufmassZeilen Zeilen;
    // A right-angled outline's floor split into rectangles, left to right;
    // the floor area is the sum of their areas, each rounded as shown. For
    // an outline with one sloped wall the rectangles of the floor with the
    // wall's corner squared off, and the triangle (Schraege) taken off or
    // added. Empty for any other outline.
    std::vector<BodenRechteck> BodenRechtecke;
    std::optional<BodenDreieck> Schraege;
    // The outline's walls as rows adding up to Umfang: "Wand 2", "3,50".
    std::vector<MengenZeile> UmfangZeilen;
    // The ceiling box's lines as rows adding up to DeckeSumme.
    std::vector<MengenZeile> DeckenZeilen;
    // The doors on the outline, each taking its width off the skirting:
    // "Wand 5 Tür", "-0,89". With UmfangZeilen they add up to Sockel.
    std::vector<MengenZeile> SockelTueren;
    // The closing check of an outline's one sloped wall, whose run and rise
    // follow from the other walls: "Schräge Wand 5: gemessen 0,99 m, aus den
    // anderen Wänden 0,99 m". In BodenHinweis instead when they disagree.
    QString BodenPruefung;

    // The ceiling box's evaluated lines; empty without a ceiling box.
    QStringList Decke;
    QStringList Notiz;
};

// The outline: every wall but a "Trapez" sketch's height line.
bool GehoertZumUmriss(const TZazore& zazore, int wand);

// The outline's perimeter and floor area (unrounded), as in RaumSumme, and the
// rectangles of a right-angled one.
void UmrissBerechnen(const TZazore& zazore, RaumSumme& summe, int nachKomma = 2);

// `mitZeilen`: with the rows behind the tree's totals (Zeilen), which only
// quantities per position need.
RaumSumme RaumSummeBerechnen(const TZazore& zazore, int nachKomma,
                             Abrechnung abrechnung = Abrechnung::Standard, bool mitZeilen = true);
