// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of a project as a PDF: an overview page with the table
// of rooms and the project totals, then the pages of each room with its
// sketch, measurement tree, floor area, perimeter, ceiling box and note.
// Needs a QGuiApplication (fonts).

#include <QDate>
#include <QString>
#include <stdexcept>

#include "report/Projektsumme.h"

// A report that cannot be written. what() is the German message in UTF-8.
class BerichtFehler : public std::runtime_error {
public:
    explicit BerichtFehler(const QString& meldung);
    QString meldung() const;
};

// Writes the report to `pfad` through a temporary file, so a failure leaves
// an old report intact. `fortschritt` hears (room pages done, rooms) and may
// stop; then nothing is written and the result is false. Throws BerichtFehler.
bool BerichtSchreiben(const ProjektSumme& projekt, const QString& pfad, int nachKomma,
                      const QDate& datum, const Fortschritt& fortschritt = {});
