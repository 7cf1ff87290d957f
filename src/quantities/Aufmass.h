// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measurement tree: wall areas with their derivation, built from the
// sketch as plain nodes that the window's tree view shows.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "sketch/Zazore.h"

// What a press on a node selects.
enum class KnotenArt { Nichts, Wand, Zwischenlinie, Oeffnung };

struct AufmassKnoten {
    QString Text;
    int Index = -1; // item index for Wand, Zwischenlinie and Oeffnung; else -1
    KnotenArt Art = KnotenArt::Nichts;
    bool Aufgeklappt = false;
    std::vector<AufmassKnoten> Kinder;
};

using AufmassBaum = std::vector<AufmassKnoten>;

// How windows and doors are billed.
enum class Abrechnung {
    Standard, // every opening deducted, every window reveal added
    VobC,     // openings up to 2,5 m² measured over, see OeffnungUebermessen
};

// True when the opening is measured over: it stays in the wall area, its
// reveal is not added, and it counts in no window or door total.
bool OeffnungUebermessen(const TFenster& oeffnung, Abrechnung abrechnung);

// A window's reveal: its two sides and its top, as the row under the window
// shows it, "Leibung (1,76 + 2 × 1,38) × 0,24 = 1,08", and the area it adds,
// rounded as shown. Nothing for a door or a window without a reveal.
struct Leibung {
    QString Text;
    double Flaeche = 0;
};
std::optional<Leibung> LeibungsZeile(const TFenster& fenster, int nachKomma);
// The reveal's expression in a derivation row: "(1,76+2*1,38)*0,24".
QString LeibungsAusdruck(const TFenster& fenster, int nachKomma);

// Whether wall i has a node "Wand i+1" in the tree: measured, not excluded,
// and not a "Trapez" sketch's height line. The report numbers the same walls.
bool WandGezaehlt(const TZazore& zazore, int wand);

// A figure shown as a number: finite and below 1E15. Any other is "Fehler"
// and adds to no total, in the tree, the report and the spreadsheet alike.
bool ZahlGueltig(double wert);

// Shown instead of areas while the room height is empty.
inline const QString KeineRaumhoehe = QStringLiteral("Keine Raumhöhe eingetragen");

// The totals behind the tree's last three nodes. Every row of the tree is
// rounded to the decimals shown and every figure is the sum of the rows
// under it, so that a client can add up what is printed.
struct AufmassSummen {
    double Wand = 0;
    double Fenster = 0;
    double Tuer = 0;
    // Windows and doors on the counted walls, measured over or not.
    int FensterAnzahl = 0;
    int TuerAnzahl = 0;
    // The reveals the walls add: their area and the lengths their rows
    // multiply (width and twice the height), each as its row shows it.
    double LeibungFlaeche = 0;
    double LeibungLaenge = 0;
};

// One row of a quantity's derivation as a client checks it: what is
// measured, the expression, and the value it adds, rounded as the tree shows.
struct MengenZeile {
    QString Text;     // "Wand 1", "Fenster", "Leibung", a box's line
    QString Ausdruck; // "4,00*2,50", "-1,20*1,40"; empty for a text row
    // Signed; none for a text row (an opening measured over, a line in error).
    std::optional<double> Ergebnis;
    // Ausdruck's own value is Ergebnis; false where the row rounds it.
    bool Genau = true;
    // A box line: Text is what the painter typed, shown with its result.
    bool Getippt = false;
};

// A row as a client reads it, in the tree, the report and the GAEB file's
// text rows: "Wand 1: 4,85 × 2,55 = 12,37", a deduction "Fenster: − 1,20 ×
// 1,40 = 1,68", a figure that is its measure "Wand 2: 3,50", a box line with
// its result "2,5*2=5", "Wand 1: 4,00 × 2,50 = Fehler". Without `mitText`
// only what follows the label. Ausdruck itself stays machine-readable.
QString ZeilenText(const MengenZeile& zeile, int nachKomma, bool mitText = true);

// A derivation row without a value.
MengenZeile TextZeile(QString text);
// A row adding `ergebnis`, rounded as shown, from `ausdruck`, whose exact
// value is `exakt`; a text row ending in "Fehler" where the result is no
// figure (ZahlGueltig), since such a row adds nothing.
MengenZeile WertZeile(QString text, QString ausdruck, double ergebnis, long double exakt);

// The rows behind the tree's three totals: walls (with openings, reveals,
// box lines and intermediate walls), windows and doors. Each list adds up to
// its total exactly; windows and doors also give their number. The reveals
// the walls add, once more on their own with their wall ("Wand 1 Leibung"),
// by area and by length.
struct AufmassZeilen {
    std::vector<MengenZeile> Wand, Fenster, Tuer;
    std::vector<MengenZeile> FensterStueck, TuerStueck;
    std::vector<MengenZeile> LeibungFlaeche, LeibungLaenge;
};

// The tree for the sketch. Without a room height it is the one line
// KeineRaumhoehe: areas from an earlier height would be wrong. `summen`, when
// given, receives the totals when the room height is a number and is left
// alone otherwise; `zeilen` the rows behind them, built in the same pass.
AufmassBaum AufmassBerechnen(const TZazore& zazore, int nachKomma,
                             Abrechnung abrechnung = Abrechnung::Standard,
                             AufmassSummen* summen = nullptr, AufmassZeilen* zeilen = nullptr);

// A formula box evaluated: one entry per evaluated line, with its result
// rounded to the decimals shown appended ("Fehler" for a formula in error,
// which adds nothing), and the sum of the rounded results; no sum when it is
// too large.
struct FormelFeldErgebnis {
    QStringList zeilen;
    std::optional<double> summe;
    // Each evaluated line as a derivation row: the line as Text, the formula
    // it starts with as Ausdruck, its rounded value (none when in error).
    std::vector<MengenZeile> rechnung;
    // A line in error.
    bool fehler = false;
};
// `mitRechnung`: with the derivation rows, which the tree on screen does not need.
FormelFeldErgebnis FormelFeldBerechnen(const TFormelFeld& feld, int nachKomma,
                                       bool mitRechnung = false);
// The same as the tree shows it: the sum, or "Fehler", as the last entry.
QStringList FormelFeldAuswerten(const TFormelFeld& feld, int nachKomma);

// The tree as text, one node per line, two blanks of indent per level.
QString AufmassText(const AufmassBaum& baum);
