// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass bericht PROJEKTORDNER [-o DATEI.pdf] [--nachkomma N] [--vob | --standard]:
// the project's report as a PDF, by default <Projekt>.pdf in the current folder.

#include "cli/Befehle.h"

#include "project/Mengenermittlung.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>

#include "report/Bericht.h"
#include "report/Berichtablage.h"

namespace {

volatile std::sig_atomic_t angehalten = 0;

void anhalten(int) {
    angehalten = 1;
}

} // namespace

int befehlBericht(const QStringList& argumente) {
    int nachKomma = 2;
    std::optional<Abrechnung> wahl;
    QStringList rest;
    if (!optionenLesen(argumente, nachKomma, wahl, rest))
        return nutzungZeigen();
    QString ziel;
    QStringList ordner;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == QLatin1String("-o")) {
            if (i + 1 >= rest.size() || !ziel.isEmpty() || rest[i + 1].isEmpty())
                return nutzungZeigen();
            ziel = rest[++i];
        } else if (rest[i].startsWith(u'-')) {
            return nutzungZeigen();
        } else {
            ordner << rest[i];
        }
    }
    if (ordner.size() != 1)
        return nutzungZeigen();
    if (konflikteMelden(ordner.first())) {
        std::fputs("Es wurde kein Bericht geschrieben.\n", stderr);
        return 1;
    }
    // Interrupted, it stops between two rooms: the report is written only
    // whole, so an old one stays as it was and nothing is left beside it.
    std::signal(SIGINT, anhalten);
    std::signal(SIGTERM, anhalten);
    const auto weiter = [](int, int) { return angehalten == 0; };
    const auto abgebrochen = [] {
        std::fputs("Der Bericht wurde abgebrochen; ein bisheriger Bericht bleibt unverändert.\n",
                   stderr);
        return 1;
    };
    ProjektMengen mengen(ordner.first(), nachKomma);
    const auto projekt = projektLesen(
        ordner.first(), nachKomma, abrechnungFuer(ordner.first(), wahl), weiter, mengen.jeRaum());
    if (!projekt)
        return angehalten ? abgebrochen() : 1;
    if (ziel.isEmpty())
        ziel = QDir::current().filePath(projekt->Name + QStringLiteral(".pdf"));
    try {
        if (!BerichtSchreiben(*projekt, ziel, nachKomma, QDate::currentDate(), weiter,
                              mengen.ergebnis()))
            return abgebrochen();
    } catch (const BerichtFehler& fehler) {
        ausgeben(stderr, QString::fromUtf8(fehler.what()) + u'\n');
        return 1;
    }
    ausgeben(stdout, QStringLiteral("Bericht geschrieben: ") +
                         QDir::toNativeSeparators(QFileInfo(ziel).absoluteFilePath()) + u'\n');
    // Said as unreadable rooms are: the report is written without what fails.
    if (!mengen.lvFehler().isEmpty())
        ausgeben(stderr, LvUnlesbarHinweis(mengen.lvFehler()) + u'\n');
    return 0;
}
