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

#include "gaeb/Mengenermittlung.h"

// One REB 23.003 row, exactly 80 characters (columns 1–11 blank).
QStringList RebZeilen(const MengenZeile& zeile, int& blatt, int& zeilenNummer);

// The X31 document: the bill's breakdown and position numbers exactly as in
// `lv`, only the positions of `mengen`, in its order.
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
