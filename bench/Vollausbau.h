#pragma once
// The sketches and inputs every benchmark works on: a room at full capacity
// in the 1022 × 625 drawing area, the formula and the project folder.

#include <QSize>
#include <QString>
#include <QStringList>

#include "sketch/Zazore.h"

inline constexpr QSize Zeichenflaeche{1022, 625};
inline constexpr int BenchNachKomma = 2;

// 100 measured walls (a rectangle with notched sides), one opening on
// each wall (windows and doors by turns) and 40 measured intermediate lines,
// all calculated, so every dimension figure and label is drawn. With boxes a
// two-line formula box sits on every wall and the ceiling and note boxes are
// filled.
TZazore VollerZazore(bool mitBoxen);

// A point of the drawing area that hits no wall, opening or line of
// VollerZazore: where a press starts dragging the whole sketch.
inline constexpr int FreierPunktX = 700;
inline constexpr int FreierPunktY = 310;

// A formula with 40 operations and all three kinds of brackets.
QString FormelMitVierzigOperationen();

// Sketch file names for a project folder: numbers padded and not, umlauts,
// in no particular order.
QStringList ZazorenDateinamen(int anzahl);

// A folder of this run, removed at its end; ends with "/".
QString ArbeitsOrdner();
