// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass bericht PROJEKTORDNER [-o DATEI.pdf] [--nachkomma N] [--vob | --standard]:
// the project's report as a PDF, by default <Projekt>.pdf in the current folder.

#include "cli/Befehle.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "report/Bericht.h"

int befehlBericht(const QStringList& argumente) {
    int nachKomma = 2;
    QStringList rest;
    if (!nachKommaLesen(argumente, nachKomma, rest))
        return nutzungZeigen();
    std::optional<Abrechnung> wahl;
    if (!abrechnungLesen(rest, wahl))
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
    const auto projekt =
        projektLesen(ordner.first(), nachKomma, abrechnungFuer(ordner.first(), wahl));
    if (!projekt)
        return 1;
    if (ziel.isEmpty())
        ziel = QDir::current().filePath(projekt->Name + QStringLiteral(".pdf"));
    try {
        BerichtSchreiben(*projekt, ziel, nachKomma, QDate::currentDate());
    } catch (const BerichtFehler& fehler) {
        ausgeben(stderr, QString::fromUtf8(fehler.what()) + u'\n');
        return 1;
    }
    ausgeben(stdout, QStringLiteral("Bericht geschrieben: ") +
                         QDir::toNativeSeparators(QFileInfo(ziel).absoluteFilePath()) + u'\n');
    return 0;
}
