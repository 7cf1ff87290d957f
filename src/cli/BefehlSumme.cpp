// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass summe PROJEKTORDNER [--nachkomma N] [--csv] [--vob | --standard]: the
// project's table of rooms as aligned text or as a spreadsheet file.

#include "cli/Befehle.h"

#include <cstdio>

#include "project/Projektsumme.h"

int befehlSumme(const QStringList& argumente) {
    int nachKomma = 2;
    std::optional<Abrechnung> wahl;
    QStringList rest;
    if (!optionenLesen(argumente, nachKomma, wahl, rest))
        return nutzungZeigen();
    const bool csv = rest.removeAll(QStringLiteral("--csv")) > 0;
    if (rest.size() != 1 || rest.first().startsWith(u'-'))
        return nutzungZeigen();
    const auto projekt = projektLesen(rest.first(), nachKomma, abrechnungFuer(rest.first(), wahl));
    if (!projekt)
        return 1;
    const bool geschrieben = csv ? schreiben(stdout, ProjektCsv(*projekt, nachKomma))
                                 : ausgeben(stdout, ProjektTabelle(*projekt, nachKomma));
    if (!geschrieben) {
        std::fputs("Die Ausgabe lässt sich nicht schreiben.\n", stderr);
        return 1;
    }
    // The table is only read, so it is shown; the exit says it is not final.
    return konflikteMelden(rest.first()) ? 1 : 0;
}
