// aufmass formel TEXT [--nachkomma N]: the value of one formula.

#include "cli/Befehle.h"

#include <cstdio>

#include "quantities/Formel.h"
#include "quantities/Zahlentext.h"
#include "sketch/Meldungstext.h"

int befehlFormel(const QStringList& argumente) {
    int nachKomma = 2;
    QStringList rest;
    if (!nachKommaLesen(argumente, nachKomma, rest) || rest.size() != 1)
        return nutzungZeigen();
    try {
        const Extended wert = FormelAuswerten(rest.front(), nachKomma);
        std::fputs((ZahlZuText(wert) + u'\n').toUtf8().constData(), stdout);
        return 0;
    } catch (const KonvertierungsFehler& fehler) {
        std::fputs(
            (Druckbar(QStringLiteral("Fehler: ") + fehler.meldung()) + u'\n').toUtf8().constData(),
            stderr);
        return 1;
    }
}
