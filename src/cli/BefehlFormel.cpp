// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass formel TEXT [--nachkomma N]: the value of one formula.

#include "cli/Befehle.h"

#include <cstdio>

#include "quantities/Formel.h"
#include "quantities/Zahlentext.h"

int befehlFormel(const QStringList& argumente) {
    int nachKomma = 2;
    QStringList rest;
    // Only --nachkomma is taken from the arguments, and exactly one formula text must remain.
    if (!nachKommaLesen(argumente, nachKomma, rest) || rest.size() != 1)
        return nutzungZeigen();
    try {
        const Extended wert = FormelAuswerten(rest.front(), nachKomma);
        // Exit code 1 when stdout cannot be written.
        return ausgeben(stdout, ZahlZuText(wert) + u'\n') ? 0 : 1;
    } catch (const KonvertierungsFehler& fehler) {
        ausgeben(stderr, QStringLiteral("Fehler: ") + fehler.meldung() + u'\n');
        return 1;
    }
}
