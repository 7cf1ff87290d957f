// aufmass: reads sketch files and formulas without the GUI.

#include "cli/Befehle.h"

#include <QCoreApplication>
#include <cstdio>

#include "quantities/Zahlentext.h"

namespace {

// One line per subcommand, shared by the usage and the help.
constexpr const char* BefehlZeilen =
    "  aufmass formel TEXT [--nachkomma N]   Wert einer Formel ausgeben\n"
    "  aufmass baum DATEI [--nachkomma N] [--vob]\n"
    "                                        Aufmaßbaum einer Zazore ausgeben\n";

constexpr const char* OptionZeilen =
    "N: Nachkommastellen, 0 bis 20 (Vorgabe 2)\n"
    "--vob: Abrechnung nach VOB/C (DIN 18363), Öffnungen bis 2,5 m² übermessen\n";

int hilfeZeigen() {
    std::printf("aufmass liest Zazoren (.skz) und Formeln ohne die Oberfläche von Zimmerriss.\n"
                "\n"
                "Aufruf:\n"
                "%s"
                "  aufmass --help                        diese Hilfe ausgeben\n"
                "  aufmass --version                     Version ausgeben\n"
                "\n"
                "%s"
                "Rückgabe: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf.\n",
                BefehlZeilen, OptionZeilen);
    return 0;
}

int versionZeigen() {
    std::printf("aufmass (Zimmerriss) %s\n", ZR_VERSION);
    return 0;
}

} // namespace

int nutzungZeigen() {
    std::fprintf(stderr, "Aufruf:\n%s%s", BefehlZeilen, OptionZeilen);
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
    if (befehl == QLatin1String("--help") || befehl == QLatin1String("-h"))
        return argumente.isEmpty() ? hilfeZeigen() : nutzungZeigen();
    if (befehl == QLatin1String("--version"))
        return argumente.isEmpty() ? versionZeigen() : nutzungZeigen();
    if (befehl == QLatin1String("formel"))
        return befehlFormel(argumente);
    if (befehl == QLatin1String("baum"))
        return befehlBaum(argumente);
    return nutzungZeigen();
}
