// aufmass baum DATEI [--nachkomma N] [--vob]: the measurement tree of one sketch.

#include "cli/Befehle.h"

#include <cstdio>

#include "quantities/Aufmass.h"
#include "sketch/Meldungstext.h"
#include "sketch/ZazoreDatei.h"

int befehlBaum(const QStringList& argumente) {
    QStringList optionen = argumente;
    const Abrechnung abrechnung = abrechnungLesen(optionen);
    int nachKomma = 2;
    QStringList rest;
    if (!nachKommaLesen(optionen, nachKomma, rest) || rest.size() != 1)
        return nutzungZeigen();
    const QString& pfad = rest.first();
    TZazore zazore;
    try {
        if (!ZazoreLaden(pfad, zazore)) {
            std::fprintf(stderr, "Die Zazore „%s“ gibt es nicht oder sie ist leer.\n",
                         qUtf8Printable(Druckbar(pfad)));
            return 1;
        }
    } catch (const std::exception& fehler) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(Druckbar(QString::fromUtf8(fehler.what()))));
        return 1;
    }
    // What the file holds may not steer the terminal.
    std::fputs(
        Druckbar(AufmassText(AufmassBerechnen(zazore, nachKomma, abrechnung))).toUtf8().constData(),
        stdout);
    return 0;
}
