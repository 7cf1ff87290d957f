// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Berichtablage.h"

#include <QDir>
#include <QFileInfo>

#include "project/Mengenermittlung.h"
#include "report/Bericht.h"
#include "sketch/Dateizugriff.h"

// Built from the process's current directory at each call, so it moves with it; the trailing
// separator lets callers append a file name directly, as ProjektBerichtAblegen does with
// projektName + ".pdf".
QString BerichtOrdner() {
    return QDir::currentPath() + QDir::separator() + QStringLiteral("Berichte") + QDir::separator();
}

void BerichtOrdnerPruefen(const QString& berichtOrdner) {
    // cleanPath drops the trailing separator that BerichtOrdner adds, so QFileInfo looks at the
    // folder entry itself when testing for a link.
    QString ordner = QDir::cleanPath(berichtOrdner);
    const QFileInfo info(ordner);
    const QString name = QDir::toNativeSeparators(ordner);
    // A link is refused before mkpath, so reports never land at the place it points to.
    if (info.isSymLink() || info.isJunction())
        throw BerichtFehler(QStringLiteral("Der Ordner „%1“ ist eine Verknüpfung auf einen anderen "
                                           "Ort; dorthin wird kein Bericht geschrieben.")
                                .arg(name));
    // Checked before mkpath, so a file or other entry of that name gets its own message.
    if (info.exists() && !info.isDir())
        throw BerichtFehler(
            QStringLiteral("„%1“ ist kein Ordner; dort kann kein Bericht liegen.").arg(name));
    // mkpath also succeeds when the folder already exists, so an existing folder passes.
    if (!QDir().mkpath(ordner))
        throw BerichtFehler(QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(name));
}

QString LvUnlesbarHinweis(const QString& grund) {
    return QStringLiteral("Ohne Mengenzusammenstellung: Das Leistungsverzeichnis des Projekts "
                          "lässt sich nicht lesen. %1")
        .arg(grund);
}

std::optional<BerichtDateien> ProjektBerichtAblegen(const QString& projektOrdner,
                                                    const QString& projektName,
                                                    const QString& berichtOrdner, int nachKomma,
                                                    const QDate& datum, Abrechnung abrechnung,
                                                    const Fortschritt& fortschritt) {
    // Reading a room and laying it out twice take about as long: a third
    // of the steps each.
    ProjektMengen mengen(projektOrdner, nachKomma);
    // Reading reports a third of the steps: with 4 rooms, fertig runs up to 4 of 12.
    auto projekt = ProjektSummeLesen(
        projektOrdner, nachKomma, abrechnung,
        [&](int fertig, int gesamt) { return !fortschritt || fortschritt(fertig, 3 * gesamt); },
        mengen.jeRaum());
    // Empty when fortschritt stopped the reading; no folder or file has been touched yet.
    if (!projekt)
        return std::nullopt;
    projekt->Name = projektName;

    // Checked and created only after the reading went through, so a stopped run leaves no new
    // folder.
    BerichtOrdnerPruefen(berichtOrdner);
    BerichtDateien dateien{berichtOrdner + projektName + QStringLiteral(".pdf"),
                           berichtOrdner + projektName + QStringLiteral(".csv"),
                           {}};
    const auto fehler = [](const QString& datei, const QString& grund) {
        return BerichtFehler(QStringLiteral("Der Bericht „%1“ kann nicht geschrieben werden: %2 "
                                            "Ein bisheriger Bericht und seine Tabelle bleiben "
                                            "unverändert.")
                                 .arg(QDir::toNativeSeparators(datei), grund));
    };
    // Both refused before either is written.
    for (const QString& datei : {dateien.Pdf, dateien.Csv}) {
        // Both targets are checked before the layout work, so a refused CSV path also stops the
        // run before the PDF is replaced.
        try {
            BerichtZielPruefen(datei);
        } catch (const DateiZugriffsFehler& f) {
            throw fehler(datei, f.grund());
        }
    }

    const int gelesen = int(projekt->Raeume.size());
    // Continues the count after reading: with 5 rooms, 1 unreadable, layout reports up to 8, and 5
    // + 2 + 8 = 15 = 3 × 5, so the count ends full; BerichtPdf's own total is ignored.
    const int ohneSeite = gelesen - projekt->lesbareRaeume();
    const auto pdf = BerichtPdf(
        *projekt, nachKomma, datum,
        [&](int gesetzt, int) {
            // Rooms that could not be read have no page: their steps count as done.
            return !fortschritt || fortschritt(gelesen + 2 * ohneSeite + gesetzt, 3 * gelesen);
        },
        mengen.ergebnis());
    if (!pdf)
        return std::nullopt;
    const QByteArray csv = ProjektCsv(*projekt, nachKomma);

    try {
        // The PDF is replaced first; if that fails, both old files stay, while a CSV failure comes
        // after the PDF is already new, as that message says.
        DateiErsetzen(dateien.Pdf, *pdf);
    } catch (const DateiZugriffsFehler& f) {
        throw fehler(dateien.Pdf, f.grund());
    }
    try {
        DateiErsetzen(dateien.Csv, csv);
    } catch (const DateiZugriffsFehler& f) {
        throw BerichtFehler(QStringLiteral("Die Tabelle „%1“ kann nicht geschrieben werden: %2 "
                                           "Eine bisherige Tabelle bleibt unverändert; der Bericht "
                                           "„%3“ ist neu.")
                                .arg(QDir::toNativeSeparators(dateien.Csv), f.grund(),
                                     QDir::toNativeSeparators(dateien.Pdf)));
    }
    // Set only once both files are written.
    if (!mengen.lvFehler().isEmpty())
        dateien.Hinweis = LvUnlesbarHinweis(mengen.lvFehler());
    return dateien;
}
