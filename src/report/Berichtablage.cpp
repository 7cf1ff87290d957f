// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Berichtablage.h"

#include <QDir>
#include <QSaveFile>

#include "report/Bericht.h"

QString BerichtOrdner() {
    return QDir::currentPath() + QDir::separator() + QStringLiteral("Berichte") + QDir::separator();
}

std::optional<BerichtDateien> ProjektBerichtAblegen(const QString& projektOrdner,
                                                    const QString& projektName,
                                                    const QString& berichtOrdner, int nachKomma,
                                                    const QDate& datum, Abrechnung abrechnung,
                                                    const Fortschritt& fortschritt) {
    // Reading and writing a room take about as long: half the steps each.
    auto projekt =
        ProjektSummeLesen(projektOrdner, nachKomma, abrechnung, [&](int fertig, int gesamt) {
            return !fortschritt || fortschritt(fertig, 2 * gesamt);
        });
    if (!projekt)
        return std::nullopt;
    projekt->Name = projektName;

    if (!QDir().mkpath(berichtOrdner))
        throw BerichtFehler(
            QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(berichtOrdner));
    BerichtDateien dateien{berichtOrdner + projektName + QStringLiteral(".pdf"),
                           berichtOrdner + projektName + QStringLiteral(".csv")};

    const int gelesen = int(projekt->Raeume.size());
    const int lesbar = projekt->lesbareRaeume();
    const bool fertig =
        BerichtSchreiben(*projekt, dateien.Pdf, nachKomma, datum, [&](int geschrieben, int) {
            // Rooms that could not be read have no page: their steps count as done.
            return !fortschritt ||
                   fortschritt(gelesen + geschrieben + (gelesen - lesbar), 2 * gelesen);
        });
    if (!fertig)
        return std::nullopt;

    QSaveFile csv(dateien.Csv);
    const QByteArray inhalt = ProjektCsv(*projekt, nachKomma);
    if (!csv.open(QIODevice::WriteOnly) || csv.write(inhalt) != inhalt.size() || !csv.commit())
        throw BerichtFehler(QStringLiteral("Die Tabelle „%1“ kann nicht geschrieben werden: %2")
                                .arg(dateien.Csv, csv.errorString()));
    return dateien;
}
