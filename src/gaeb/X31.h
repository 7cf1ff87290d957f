// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The measured quantities as a GAEB DA XML 3.3 quantity determination (X31),
// as the client's estimating software reads them: per position its quantity
// and the REB 23.003 rows it comes from (formula 91, free expression).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "project/Mengenermittlung.h"

// Row addresses as REB 23.003 numbers them: sheet, row letter A–Z, index
// ("0001A0"), each used once in a file. After sheet 9999 the sheets begin
// again with the next index digit, 1 to 9 ("0001A1").
class RebAdresse {
public:
    // Throws LvFehler when all RebAdressenHoechstens addresses are used.
    QString naechste();

private:
    int blatt = 1;
    int zeile = 0;
    int index = 0;
};

// Sheets 0001–9999, rows A–Z, index digits 0–9.
constexpr int RebAdressenHoechstens = 9999 * 26 * 10;

// A derivation row as REB 23.003 rows of exactly 80 characters, columns 1–11
// blank: formula 91 with its expression, or a text row. An expression that is
// not plain arithmetic, does not give the row's result exactly or needs more
// than three rows is written as its result, the expression in a text row
// before it, as ZeilenText shows it with `nachKomma` decimals. Characters
// beyond Windows-1252 become "?" ("−" and "≈" their ASCII kin).
QStringList RebZeilen(const MengenZeile& zeile, RebAdresse& adresse, int nachKomma);
// Text rows for `text`, as many as it needs.
QStringList RebTextZeilen(const QString& text, RebAdresse& adresse);

// The X31 document: the bill's breakdown written from what it declares
// (Type, LblBoQBkdn, Length, Num, Alignment), the position numbers exactly as
// in `lv`, only the positions of `mengen`, in its order. A file the DA31 3.3
// schema would refuse is not made: LvFehler says why (a breakdown without a
// kind or of more than GaebStufenHoechstens levels, a number the schema
// cannot hold, a quantity of more than 11 digits, more rows than addresses).
QByteArray X31Bytes(const Leistungsverzeichnis& lv, const Mengenermittlung& mengen,
                    const QDateTime& erstellt);

struct GaebAblage {
    QString Pfad; // the file written
    Mengenermittlung Mengen;
};

// Gathers the project's quantities by its stored bill and assignment and
// writes berichtOrdner + projektName + ".x31" as a whole new file (an old one
// survives a failure). Throws LvFehler (no bill, no assignment, a stored
// number the bill lacks), ProjektFehler or BerichtFehler, each with a German
// message; nothing when `fortschritt` stopped it.
std::optional<GaebAblage> ProjektGaebAblegen(const QString& projektOrdner,
                                             const QString& projektName,
                                             const QString& berichtOrdner, int nachKomma,
                                             Abrechnung abrechnung,
                                             const Fortschritt& fortschritt = {});
