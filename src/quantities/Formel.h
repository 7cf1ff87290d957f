// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The formula evaluator: four operations, three kinds of brackets and the
// decimal comma, worked out on the text itself.

#include <QString>

#include "quantities/Zahlentext.h"

// What any level returns instead of a result when it detects an error.
inline const QString FormelFehlerText = QStringLiteral("-99999");
inline constexpr Extended FormelFehlerWert = -99999;

// Hard bounds on what is worked out at all: a longer formula or one with more
// opening brackets gives the error value instead of tying the program up.
inline constexpr qsizetype FormelHoechstZeichen = 10000;
inline constexpr qsizetype FormelHoechstKlammern = 256;

// Digits, the four operators, the three kinds of brackets, "," and ".".
bool istFormelZeichen(QChar c);

// The value of `formel` rounded to `stellen` decimals; FormelFehlerWert for a
// detected error (division by zero and overflow included). Throws KonvertierungsFehler when the
// text left at the end is no number (a bare 2.5), std::invalid_argument for stellen outside -20
// … 20.
Extended FormelAuswerten(const QString& formel, int stellen);

// The part of `formel` that FormelAuswerten works out: its leading formula
// characters, without blanks where the formula ends in "=".
QString FormelAusdruck(const QString& formel);

// The internal levels, each from text to text.
QString KlammernAufloesen(QString text);
QString RechenschrittAusfuehren(QString text);
QString ZweierRechnung(QString text, QChar op);
QString PunktInKomma(QString text);
