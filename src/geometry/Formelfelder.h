// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rules of the formula, ceiling and note boxes that need no window: where a
// new wall box goes, and when a line gets its closing "=".

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "sketch/Zazore.h"

inline constexpr int FormelFeldBreite = 250;
inline constexpr int FormelFeldHoehe = 100;

// The window rectangle of a new box of size `groesse` for `wand`, with the
// drawing area at `flaeche` (window coordinates): beside a steep wall, above
// or below any other, on the side towards the middle of the drawing.
QRect FormelFeldRechteck(const TWand& wand, QSize groesse, const QRect& flaeche);

// The window rectangle of the ceiling or note box of size `groesse` placed by
// a press at `druck` (drawing-area pixels): its top left corner at the press,
// moved back just as far as it takes to lie wholly inside the drawing area at
// `flaeche` (window coordinates).
QRect DeckeNotizRechteck(QPoint druck, QSize groesse, const QRect& flaeche);

// Enter in a box: a line with a formula character and no "=" gets one.
std::optional<QString> ZeileBeiEnter(const QString& zeile);

// Leaving a box: a non-empty line of formula characters only that ends with a
// digit or a closing bracket gets an "=".
std::optional<QString> ZeileBeimVerlassen(const QString& zeile);

// A box's text without "|", which separates the fields of a sketch file: a
// "|" in a line would come back as a line break.
QString OhneFeldTrenner(QString text);
