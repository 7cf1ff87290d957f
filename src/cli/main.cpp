// aufmass: reads sketch files and formulas without the GUI.

#include "cli/Befehle.h"

#include <QCoreApplication>
#include <cstdio>

#include "quantities/Zahlentext.h"

int nutzungZeigen() {
    std::fputs("Aufruf:\n"
               "  aufmass formel TEXT [--nachkomma N]   Wert einer Formel ausgeben\n"
               "  aufmass baum DATEI [--nachkomma N] [--vob]\n"
               "                                        Aufmaßbaum einer Zazore ausgeben\n"
               "N: Nachkommastellen, 0 bis 20 (Vorgabe 2)\n"
               "--vob: Abrechnung nach VOB/C (DIN 18363), Öffnungen bis 2,5 m² übermessen\n",
               stderr);
    return 2;
}

bool nachKommaLesen(const QStringList& argumente, int& nachKomma, QStringList& rest) {
    nachKomma = 2;
    rest.clear();
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == QLatin1String("--nachkomma")) {
            if (i + 1 >= argumente.size())
                return false;
            const auto n = TextZuGanzzahl(argumente[++i]);
            if (!n || *n < 0 || *n > 20)
                return false;
            nachKomma = int(*n);
        } else {
            rest << argumente[i];
        }
    }
    return true;
}

Abrechnung abrechnungLesen(QStringList& argumente) {
    return argumente.removeAll(QStringLiteral("--vob")) > 0 ? Abrechnung::VobC
                                                            : Abrechnung::Standard;
}

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList argumente = app.arguments().mid(1);
    if (argumente.isEmpty())
        return nutzungZeigen();
    const QString befehl = argumente.takeFirst();
    if (befehl == QLatin1String("formel"))
        return befehlFormel(argumente);
    if (befehl == QLatin1String("baum"))
        return befehlBaum(argumente);
    return nutzungZeigen();
}
