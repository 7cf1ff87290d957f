// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies under a pressed point, and where a new wall, intermediate line or
// opening goes. Widget-free: the window hands in the pointer position in
// drawing-area pixels, the shown state of its boxes and the drawing area's
// top-left corner in window coordinates, and does the focusing, redrawing and
// message boxes itself from what these functions return.

#include <QPoint>
#include <QPointF>
#include <QString>
#include <functional>

#include "sketch/Zazore.h"

// Snapping distance and the base of every hit tolerance, in pixels.
inline constexpr int FangRadius = 50;
// Intermediate lines lie inside the room, often across walls: they are only
// hit this close, so that the wall beside them stays reachable.
inline constexpr int LinienToleranz = FangRadius - 30;
// Half the size of a box's resize grip at its lower right corner.
inline constexpr int EckToleranz = 5;
// Above this slope (either sign) a segment is steep and tested by x distance.
inline constexpr double SteilGrenze = 3;
// A new opening is this many pixels long until its width is entered.
inline constexpr double NeueOeffnungLaenge = 100;

// Texts for the refusals when an array of the sketch is full.
inline const QString MeldungKapazitaetTitel = QStringLiteral("Fehler");
inline const QString MeldungWaendeVoll = QStringLiteral("Es sind höchstens 100 Wände möglich.");
inline const QString MeldungZwischenlinienVoll =
    QStringLiteral("Es sind höchstens 40 Zwischenlinien möglich.");
inline const QString MeldungOeffnungenVoll =
    QStringLiteral("Es sind höchstens 100 Fenster und Türen möglich.");

// The slope (y1 − y2) / (x1 − x2) of a segment, 0 for a vertical one. So a
// slope of 0 means "horizontal or vertical".
double Steigung(double x1, double y1, double x2, double y2);

// Whether (x, y) lies on the segment within tolerance t: inside the segment's
// bounding box enlarged by t, and for a sloped segment also within t of its
// line, measured along y, or along x when the slope is steep. Inclusive.
bool AufGerade(double x1, double y1, double x2, double y2, int x, int y, int t);

// --- Hit tests ------------------------------------------------------------

enum class TrefferArt { Keiner, Zwischenlinie, Wand };

struct WandTreffer {
    TrefferArt Art = TrefferArt::Keiner;
    int Index = -1; // the line's or wall's index; -1 with Keiner
    // The line hit is horizontal or vertical (only then the keypad is shown).
    bool Achsparallel = false;
};

// The intermediate line (tolerance LinienToleranz; the lowest index wins) or,
// failing that, the wall (tolerance FangRadius) under the point; of several
// walls the one nearest to the point (distance to the segment) wins, the lower
// index on a tie. While an
// intermediate line is selected (`linieAusgewaehlt`: ZwischenlinieAktiv with a
// selection), a press that hits no line is a miss even on a wall, so that the
// first press beside the line only ends its selection.
WandTreffer WandSuchen(const TZazore& z, int x, int y, bool linieAusgewaehlt);

// The first opening whose piece of wall lies within FangRadius of the point,
// or -1.
int OeffnungSuchen(const TZazore& z, int x, int y);

// Whether the box with this tag (a wall index, TagDecke or TagNotiz) is shown
// on the window. An empty function counts every box as shown.
using FeldSichtbar = std::function<bool(int tag)>;

// The first shown wall formula box whose rectangle, enlarged by FangRadius on
// every side, holds the point: its slot index, or -1. Box rectangles are in
// window coordinates; paintBoxPos is the drawing area's corner there.
int FormelFeldSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                     const FeldSichtbar& sichtbar = {});

// The first shown wall formula box whose lower right corner lies within
// EckToleranz of the point in both coordinates: its slot index, or -1.
int FormelFeldEckeSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                         const FeldSichtbar& sichtbar = {});

// As FormelFeldSuchen for the placed ceiling box, then the note box: TagDecke,
// TagNotiz or -1.
int DeckeNotizSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                     const FeldSichtbar& sichtbar = {});

// As FormelFeldEckeSuchen for the placed ceiling box, then the note box.
int DeckeNotizEckeSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                         const FeldSichtbar& sichtbar = {});

// --- Drawing the outline --------------------------------------------------

// The first corner of the outline: the start of wall 0, wherever the outline
// came from (drawn, loaded, laid out from a template, moved since), or the
// origin while there is no wall. The window keeps no copy of its own.
QPointF UmrissStartpunkt(const TZazore& z);

struct SegmentEnde {
    QPointF Punkt;          // end of the new segment
    bool Schliesst = false; // the press closes the outline onto the first corner
};

// Where a segment from the last corner `letzter` ends for a press at `p`.
// With `rechtwinklig` ("Immer Rechtewinkel zeichnen") it runs horizontally
// when the press lies farther off in x than in y, else vertically, and its
// free coordinate snaps to the first corner's within FangRadius. Without, it
// snaps to vertical or horizontal within FangRadius of the last corner, then
// its x (or else its y) to the first corner's. A press within FangRadius of
// the first corner in both coordinates closes the outline exactly onto it.
SegmentEnde SegmentEndpunkt(QPoint letzter, QPointF start, QPoint p, bool rechtwinklig);

// The editor's open stroke.
struct Strich {
    QPoint LetzterPunkt;        // last corner (or first point of a line)
    bool ZeichnenAktiv = false; // a stroke is open
};

enum class SegmentStatus {
    Angefuegt, // appended; the stroke stays open
    // The press lay within FangRadius of the first corner: the segment ends
    // exactly there and the stroke is over. For a wall the outline is closed
    // and wall 0 becomes current; an intermediate line ends the same way.
    Geschlossen,
    WaendeVoll,        // refused: MaxWaende walls already (MeldungWaendeVoll)
    ZwischenlinienVoll // refused: MaxZwischenlinien lines already (MeldungZwischenlinienVoll)
};

struct SegmentErgebnis {
    SegmentStatus Status = SegmentStatus::Angefuegt;
    QPoint Anfang; // the new segment runs from here …
    QPointF Ende;  // … to here (for the immediate red feedback line)
};

// Appends a wall from the last corner to the snapped end point of a press at
// `p`, with an empty formula slot; the stroke then continues from its end
// (cut to whole pixels), and closing ends the stroke. With `zwischenlinie` an
// unmeasured intermediate line is appended instead, as high as the room (-1
// while the room height is empty or no number), and the last point stays.
// A full array refuses the segment and changes nothing.
SegmentErgebnis SegmentAnfuegen(TZazore& z, Strich& strich, QPoint p, bool rechtwinklig,
                                bool zwischenlinie);

// --- Openings ---------------------------------------------------------------

struct OeffnungsStrecke {
    QPointF A, B;
};

// The piece of wall a new opening covers for a press at `p`: starting on the
// wall at the press's y (vertical wall) or x (any other) and running
// NeueOeffnungLaenge pixels down a vertical wall, right along a horizontal one
// and toward smaller x on a sloped one. Not clipped to the wall's ends.
OeffnungsStrecke OeffnungsLage(const TWand& wand, QPoint p);

enum class OeffnungStatus {
    Angelegt,      // the new opening is the last one, AnzahlOeffnungen − 1
    Voll,          // refused: MaxOeffnungen already (MeldungOeffnungenVoll)
    UngueltigeWand // refused: `wand` is no wall in use
};

// Appends an opening on wall `wand` at OeffnungsLage. With a `kopieQuelle`
// naming an opening in use it takes that opening's width, height, reveal and
// kind; otherwise the sizes are 0 and the caller sets the kind.
OeffnungStatus OeffnungAnlegen(TZazore& z, int wand, QPoint p, int kopieQuelle);
