// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the whole sketch into the off-screen picture. Widget-free: the window
// copies the picture to the drawing area and creates or moves the floating
// length field from what ZazoreZeichnen returns.

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "sketch/Zazore.h"

// Width of the floating length field; it is centred on the wall's anchor.
inline constexpr int LaengenFeldBreite = 50;

struct ZeichenAuswahl {
    // Current wall, or current intermediate line when ZwischenlinieAktiv is set.
    // The same index frames that wall's formula box; TagDecke and TagNotiz frame
    // the ceiling and note box; -1 selects nothing.
    int Auswahl = -1;
    int OeffnungAuswahl = -1; // current opening, -1 none
    bool ZwischenlinieAktiv = false;
};

// A length field to create: the wall it belongs to (its tag), its top-left
// corner in window coordinates (width LaengenFeldBreite) and its text.
struct LaengenFeld {
    int Wand = -1;
    int Links = 0;
    int Oben = 0;
    QString Text;
};

struct ZeichenErgebnis {
    // The current wall wants a length field; only when none exists yet.
    std::optional<LaengenFeld> neuesFeld;
    // Tracking was asked for and a field exists (or was just created): its new
    // top-left corner in window coordinates, at the anchor of the last wall.
    std::optional<QPoint> feldPosition;
};

// Where a wall's length field sits, in drawing-area coordinates: beside the
// wall's midpoint, towards the middle of the picture.
QPointF Laengenanker(const TWand& wand, QSize bildGroesse);

// The length field's top-left corner in window coordinates for a wall.
QPoint LaengenFeldPosition(const TWand& wand, QSize bildGroesse, QPoint paintBoxPos);

// The 10-pixel grid, every fifth line twice as wide, drawn over what is there.
void RasterZeichnen(QImage& bild);

// What the printed sketch adds to the screen's picture. The screen stays as
// it is: a touch editor needs room to press, and every redraw stays as cheap.
struct MalOptionen {
    // Figures are measured and moved outward until they overlap neither each
    // other nor a stroke of the outline, openings or lines; a figure moved
    // away from its dimension line gets a thin leader.
    bool Ausweichen = false;
    // "1", "2", … inside each wall the measurement tree counts, as "Wand 1", ….
    bool Wandnummern = false;
    // Openings labelled "width × height" instead of their width only.
    bool OeffnungMitHoehe = false;
    // Where the walls close, wall figures go to the room's outside and those
    // of openings to its inside, instead of away from or towards the middle.
    bool SeiteNachUmriss = false;
};

// What the report prints.
inline constexpr MalOptionen BerichtOptionen{true, true, true, true};

// A label as painted, in sketch pixels.
struct Beschriftung {
    QString Text;
    QRectF Rechteck;
    bool Wandnummer = false;
};

// The pens of the legend, as the sketch strokes them with nothing current.
enum class Legendenstrich { Wand, NichtBerechnet, Fenster, Tuer, Masslinie };
QPen StrichStift(Legendenstrich strich);

// Strokes the sketch onto any painter, e.g. a PDF page, as lines and text:
// walls, openings and intermediate lines with their dimension figures, as in
// ZazoreZeichnen with nothing current, but without background, grid or box
// frame. Dimension figures of walls face away from `mitte`, those of openings
// and lines towards it; the painter's transform places the sketch. Labels
// are `schriftPixel` high in sketch pixels (the screen uses 12). Returns the
// labels as painted (none without a GUI application). `gesetzt`, where given,
// are the labels ZazoreBeschriftungen set for the same arguments on the
// same device: they are painted without being set again.
std::vector<Beschriftung> ZazoreMalen(QPainter& painter, const TZazore& z, QPoint mitte,
                                      int nachKomma, double schriftPixel,
                                      const MalOptionen& optionen = {},
                                      const std::vector<Beschriftung>* gesetzt = nullptr);

// The labels ZazoreMalen would paint with these arguments on `geraet`, without
// painting: the report sizes its sketch by them.
std::vector<Beschriftung> ZazoreBeschriftungen(const QPaintDevice* geraet, const TZazore& z,
                                               QPoint mitte, int nachKomma, double schriftPixel,
                                               const MalOptionen& optionen);

// Redraws the whole sketch into `bild` (background, grid, walls, openings,
// intermediate lines, the frame of the selected box). Box rectangles are in
// window coordinates; paintBoxPos is the drawing area's top-left corner there.
// `laengenFeldVorhanden` says whether the window already has a length field:
// an existing field is never replaced, only moved when `feldNachfuehren` is set.
// The background with its grid is kept per picture size and copied, so a
// redraw only strokes the sketch itself. Labels need a QGuiApplication; without
// one the picture is drawn without them.
ZeichenErgebnis ZazoreZeichnen(QImage& bild, const TZazore& z, const ZeichenAuswahl& a,
                               bool feldNachfuehren, bool laengenFeldVorhanden, QPoint paintBoxPos,
                               int nachKomma);
