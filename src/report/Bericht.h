// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed report of a project as a PDF: an overview page with the table
// of rooms and the project totals, then the pages of each room with its
// sketch, measurement tree, floor area, perimeter, ceiling box and note.
// Needs a QGuiApplication (fonts).

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

#include "project/Projektsumme.h"

struct Mengenermittlung;

// A report that cannot be written. what() is the German message in UTF-8.
class BerichtFehler : public std::runtime_error {
public:
    explicit BerichtFehler(const QString& meldung);
    QString meldung() const;
};

// Lays the report out in memory and returns the PDF's bytes. Each room is
// read again for its pages, twice (counting, then painting), and dropped
// after. `fortschritt` hears (rooms laid out, twice the rooms with a page)
// and may stop; then the result is empty. Throws BerichtFehler.
// With `mengen`, a last page "Mengenzusammenstellung" lists the quantities
// per position of the client's bill.
std::optional<QByteArray> BerichtPdf(const ProjektSumme& projekt, int nachKomma, const QDate& datum,
                                     const Fortschritt& fortschritt = {},
                                     const Mengenermittlung* mengen = nullptr);

// Throws DateiZugriffsFehler when `pfad` is a link or there is something
// but a regular file: a report never goes through one.
void BerichtZielPruefen(const QString& pfad);

// Writes BerichtPdf to `pfad` as a whole new file (DateiErsetzen), so that a
// failure leaves an old report byte for byte. False, with nothing written,
// when `fortschritt` stopped it. Throws BerichtFehler.
bool BerichtSchreiben(const ProjektSumme& projekt, const QString& pfad, int nachKomma,
                      const QDate& datum, const Fortschritt& fortschritt = {},
                      const Mengenermittlung* mengen = nullptr);
