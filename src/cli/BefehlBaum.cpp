// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass baum DATEI [--nachkomma N] [--vob | --standard]: the measurement tree
// of one sketch with its floor, perimeter and ceiling, billed by the rule of the folder it lies in
// unless one is chosen.

#include "cli/Befehle.h"

#include <QFileInfo>
#include <cstdio>

#include "project/Mengen.h"
#include "project/Raumsumme.h"
#include "sketch/ZazoreDatei.h"

int befehlBaum(const QStringList& argumente) {
    int nachKomma = 2;
    std::optional<Abrechnung> wahl;
    QStringList rest;
    if (!optionenLesen(argumente, nachKomma, wahl, rest) || rest.size() != 1)
        return nutzungZeigen();
    const QString& pfad = rest.first();
    TZazore zazore;
    try {
        if (!ZazoreLaden(pfad, zazore)) {
            ausgeben(
                stderr,
                QStringLiteral("Die Zazore „%1“ gibt es nicht oder sie ist leer.\n").arg(pfad));
            return 1;
        }
    } catch (const std::exception& fehler) {
        ausgeben(stderr, QString::fromUtf8(fehler.what()) + u'\n');
        return 1;
    }
    const Abrechnung abrechnung = abrechnungFuer(QFileInfo(pfad).absolutePath(), wahl);
    const RaumSumme summe = RaumSummeBerechnen(zazore, nachKomma, abrechnung, false);
    return ausgeben(stdout, AufmassText(RaumBaum(summe, nachKomma))) ? 0 : 1;
}
