// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program files a project's report: "Berichte" beside the data
// root "Quandrix", never inside it, since every file in a project folder is
// listed as a sketch and every folder in the data root as a project.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "project/Projektsumme.h"

// The current directory + "Berichte" + separator, taken afresh at every call.
QString BerichtOrdner();

// Creates the reports' folder where it is missing: the folder itself, not
// what a link there leads to. Throws BerichtFehler.
void BerichtOrdnerPruefen(const QString& berichtOrdner);

struct BerichtDateien {
    QString Pdf;
    QString Csv;
    // What the report lacks that it would hold, in German; empty otherwise.
    QString Hinweis;
};

// Why a report has no "Mengenzusammenstellung" although the project has a
// bill: `grund` says why the bill could not be read.
QString LvUnlesbarHinweis(const QString& grund);

// Reads the project folder and writes berichtOrdner + projektName + ".pdf"
// and ".csv", creating the folder, each as a whole new file. A folder or file
// there that is a link, or not what it should be, is refused. `fortschritt`
// hears (steps done, steps) over reading and laying out and may stop; then
// the result is empty and old reports stay. Throws ProjektFehler or
// BerichtFehler with a German message, which says what stayed as it was.
std::optional<BerichtDateien> ProjektBerichtAblegen(const QString& projektOrdner,
                                                    const QString& projektName,
                                                    const QString& berichtOrdner, int nachKomma,
                                                    const QDate& datum, Abrechnung abrechnung,
                                                    const Fortschritt& fortschritt = {});
