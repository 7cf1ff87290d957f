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

// Shown instead of areas while the room height is empty.
inline const QString KeineRaumhoehe = QStringLiteral("Keine Raumhöhe eingetragen");

// The exact totals behind the tree's last three nodes, rounded only for display.
struct AufmassSummen {
    double Wand = 0;
    double Fenster = 0;
    double Tuer = 0;
};

// The tree for the sketch. Without a room height it is the one line
// KeineRaumhoehe: areas from an earlier height would be wrong. `summen`, when
// given, receives the totals when the room height is a number and is left
// alone otherwise.
AufmassBaum AufmassBerechnen(const TZazore& zazore, int nachKomma,
                             Abrechnung abrechnung = Abrechnung::Standard,
                             AufmassSummen* summen = nullptr);

// A formula box evaluated: one entry per evaluated line, with its
// whole-number result appended, and the sum of the results; no sum when it
// is too large.
struct FormelFeldErgebnis {
    QStringList zeilen;
    std::optional<long long> summe;
};
FormelFeldErgebnis FormelFeldBerechnen(const TFormelFeld& feld, int nachKomma);
// The same as the tree shows it: the sum, or "Fehler", as the last entry.
QStringList FormelFeldAuswerten(const TFormelFeld& feld, int nachKomma);

// The tree as text, one node per line, two blanks of indent per level.
QString AufmassText(const AufmassBaum& baum);
