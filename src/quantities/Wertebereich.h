// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which entered measurements are plausible. One typo (99999999 for 9,99)
// would scale the outline into a point that no later entry repairs, so such a
// value is refused before anything takes it.

#include <QString>
#include <optional>

#include "sketch/Zazore.h"

// Lengths of walls and intermediate lines and the height of a line, in metres.
inline constexpr double HoechsteLaenge = 1000;
// Width, height and reveal of a window or door, in metres.
inline constexpr double HoechstesOeffnungsmass = 100;

enum class Messgroesse { Laenge, Oeffnungsmass };

// Whether the value is above 0 and at most the largest value of its kind.
bool WertPlausibel(double wert, Messgroesse art);

// The message for a value outside its range, naming the field as the user
// sees it (for example "Länge"); nothing when the value is plausible.
std::optional<QString> WertbereichMeldung(double wert, Messgroesse art, const QString& feld);

// The question when opening `oeffnung` with the width `breite` would be wider
// than its measured wall; nothing when it fits or the wall has no length yet.
std::optional<QString> BreiterAlsWandFrage(const TZazore& z, int oeffnung, double breite,
                                           int nachKomma);

// The same when `hoehe` is higher than the room; nothing when it fits or the
// room height is not known.
std::optional<QString> HoeherAlsRaumFrage(const TZazore& z, int oeffnung, double hoehe,
                                          int nachKomma);
