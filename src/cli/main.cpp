// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass: reads sketch files and formulas without the GUI.

#include "cli/Befehle.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "quantities/Zahlentext.h"
#include "report/Speicher.h"
#include "sketch/Meldungstext.h"
#include "sketch/Projektdatei.h"

namespace {

// One line per subcommand, shared by the usage and the help.
constexpr const char* BefehlZeilen =
    "  aufmass formel TEXT [--nachkomma N]   Wert einer Formel ausgeben\n"
    "  aufmass baum DATEI [--nachkomma N] [--vob | --standard]\n"
    "                                        Aufmaßbaum einer Zazore ausgeben\n"
    "  aufmass summe PROJEKTORDNER [--nachkomma N] [--csv] [--vob | --standard]\n"
    "                                        Flächen aller Räume eines Projekts\n"
    "                                        (mit --csv als Tabellendatei)\n"
    "  aufmass bericht PROJEKTORDNER [-o DATEI.pdf] [--nachkomma N] [--vob | --standard]\n"
    "                                        Bericht eines Projekts als PDF\n"
    "                                        (Vorgabe: <Projekt>.pdf hier)\n"
    "  aufmass lv DATEI                      Positionen eines GAEB-Leistungsverzeichnisses\n"
    "                                        (X81, X83, X84, X86): OZ, Einheit, Menge,\n"
    "                                        Kurztext, durch Tabulatoren getrennt\n"
    "  aufmass gaeb PROJEKTORDNER [--lv DATEI] [--zuordnung [RAUMNR:]ART=OZ]...\n"
    "               [--einheit-egal] [-o DATEI.x31] [--nachkomma N] [--vob | --standard]\n"
    "                                        Mengen je Position als GAEB X31\n"
    "                                        (Vorgabe: Leistungsverzeichnis und Zuordnung\n"
    "                                        des Projekts, <Projekt>.x31 hier); ART: Wandfläche,\n"
    "                                        Fensterfläche, Türfläche, Deckenfläche,\n"
    "                                        Bodenfläche, Umfang, Fenster, Türen, Sockel,\n"
    "                                        Leibungsfläche, Leibungslänge (auch ohne\n"
    "                                        Umlaute: Leibungslaenge)\n";

// Printed after BefehlZeilen by both the help and the usage error, so the two texts cannot drift
// apart.
constexpr const char* OptionZeilen =
    "N: Nachkommastellen, 0 bis 20 (Vorgabe 2)\n"
    "Abrechnung: wie in der Projektdatei .projekt.ini des Projektordners (bei baum\n"
    "der Ordner der Zazore), ohne sie Standard; --vob oder --standard gehen vor.\n"
    "--vob: Abrechnung nach VOB/C (DIN 18363), Öffnungen bis 2,5 m² übermessen\n"
    "--standard: alle Öffnungen abgezogen\n"
    "--einheit-egal: bei gaeb auch einer Position zuordnen, deren Einheit nicht zur\n"
    "Art passt (etwa Umfang in m²); ohne die Option wird das abgelehnt\n";

// Goes to standard output with exit code 0, because help was asked for. The usage error prints the
// same two blocks to standard error with code 2. The two %s take BefehlZeilen and OptionZeilen in
// that order.
int hilfeZeigen() {
    std::printf("aufmass liest Zazoren (.skz) und Formeln ohne die Oberfläche von Zimmerriss.\n"
                "\n"
                "Aufruf:\n"
                "%s"
                "  aufmass --help                        diese Hilfe ausgeben\n"
                "  aufmass --version                     Version ausgeben\n"
                "\n"
                "%s"
                "Rückgabe: 0 erledigt, 1 fehlgeschlagen, 2 falscher Aufruf (bei lv auch:\n"
                "die Datei ist kein Leistungsverzeichnis; bei gaeb: nichts geschrieben, weil\n"
                "Leistungsverzeichnis oder Zuordnung fehlen, eine OZ unbekannt ist, eine Art\n"
                "doppelt oder einer Position mit anderer Einheit zugeordnet ist oder die Datei\n"
                "GAEB nicht entspräche; 1 auch: geschrieben, aber Räume nicht lesbar).\n"
                "Konfliktkopien eines Sync-Dienstes (z. B. „….sync-conflict-….skz“) zählen\n"
                "nie mit; solange eine offen ist, nennen summe, bericht und gaeb sie und geben\n"
                "1 zurück (bericht und gaeb schreiben dann nichts).\n",
                BefehlZeilen, OptionZeilen);
    return 0;
}

// ZR_VERSION is passed to %s, so it must expand to a C string.
int versionZeigen() {
    std::printf("aufmass (Zimmerriss) %s\n", ZR_VERSION);
    return 0;
}

} // namespace

// Returns 2 so that every caller can end with `return nutzungZeigen();` and the exit code always
// means a usage error.
int nutzungZeigen() {
    std::fprintf(stderr, "Aufruf:\n%s%s", BefehlZeilen, OptionZeilen);
    return 2;
}

// Both outputs are reset first, so values from an earlier call never leak through. Every word
// other than "--nachkomma" and its value goes to `rest` in its original order. If the option is
// given twice, the last one wins. Example: ["P", "--nachkomma", "3", "--csv"] gives nachKomma 3
// and rest ["P", "--csv"]. Missing "--nachkomma" gives the default 2.
bool nachKommaLesen(const QStringList& argumente, int& nachKomma, QStringList& rest) {
    nachKomma = 2;
    rest.clear();
    for (qsizetype i = 0; i < argumente.size(); ++i) {
        if (argumente[i] == QLatin1String("--nachkomma")) {
            // "--nachkomma" as the last word has no value, which is a usage error.
            if (i + 1 >= argumente.size())
                return false;
            // The pre-increment consumes the value, so it is not copied into `rest` as well. A
            // value that is not an integer, or is outside 0 … 20 (such as "-1", "21" or "x"),
            // fails.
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

bool optionenLesen(const QStringList& argumente, int& nachKomma, std::optional<Abrechnung>& wahl,
                   QStringList& rest) {
    // Short-circuits: when the decimals are wrong, the billing options are not looked at, and
    // `wahl` keeps whatever the caller had in it.
    return nachKommaLesen(argumente, nachKomma, rest) && abrechnungLesen(rest, wahl);
}

// removeAll drops every copy, so "--vob --vob" counts once. Both flags disappear from the list
// even when the call fails. `wahl` is reset first, so without either flag the caller gets an empty
// choice.
bool abrechnungLesen(QStringList& argumente, std::optional<Abrechnung>& wahl) {
    const bool vob = argumente.removeAll(QStringLiteral("--vob")) > 0;
    const bool standard = argumente.removeAll(QStringLiteral("--standard")) > 0;
    wahl.reset();
    // Both flags together are an error, and `wahl` stays empty.
    if (vob && standard) {
        std::fputs("--vob und --standard schließen einander aus.\n", stderr);
        return false;
    }
    if (vob)
        wahl = Abrechnung::VobC;
    else if (standard)
        wahl = Abrechnung::Standard;
    return true;
}

// A choice from the command line wins without reading the project file at all. Otherwise the file
// decides.
Abrechnung abrechnungFuer(const QString& projektOrdner, std::optional<Abrechnung> wahl) {
    if (wahl)
        return *wahl;
    const ProjektAbrechnung datei = ProjektAbrechnungLesen(projektOrdner);
    // The warning does not stop the command: datei.Regel is returned either way.
    if (!datei.Fehler.isEmpty())
        ausgeben(stderr, QStringLiteral("Warnung: ") + datei.Fehler +
                             QStringLiteral(" Abgerechnet wird nach Standard.\n"));
    return datei.Regel;
}

// Succeeds only if every byte was written and the flush succeeded. The flush makes a failed write
// (full disk, closed pipe) show up here, where the caller can turn it into exit code 1, rather
// than when the program exits. An empty array writes nothing and still flushes.
bool schreiben(std::FILE* ziel, const QByteArray& bytes) {
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), ziel) ==
               std::size_t(bytes.size()) &&
           std::fflush(ziel) == 0;
}

bool ausgeben(std::FILE* ziel, const QString& text) {
    // Druckbar runs before encoding, so control characters from file or folder names are replaced
    // before any byte reaches the terminal.
    return schreiben(ziel, Druckbar(text).toUtf8());
}

std::optional<ProjektSumme> projektLesen(const QString& ordner, int nachKomma,
                                         Abrechnung abrechnung, const Fortschritt& fortschritt,
                                         const JeRaum& jeRaum) {
    // Three outcomes. An unreadable folder gives empty with its message. An empty result without
    // an exception gives empty and prints nothing here. Otherwise the project comes back, even
    // when some rooms in it could not be read.
    std::optional<ProjektSumme> projekt;
    try {
        projekt = ProjektSummeLesen(ordner, nachKomma, abrechnung, fortschritt, jeRaum);
    } catch (const ProjektFehler& fehler) {
        ausgeben(stderr, QString::fromUtf8(fehler.what()) + u'\n');
        return std::nullopt;
    }
    if (!projekt)
        return std::nullopt;
    // Unreadable rooms are only reported, one line each. The project is still returned, so summe
    // and bericht show the rest.
    for (const QString& zeile : NichtGeleseneRaeume(*projekt))
        ausgeben(stderr, QStringLiteral("Nicht gelesen: ") + zeile + u'\n');
    return projekt;
}

// Lists every conflict copy, then adds the hint on how to settle them once, only if there was at
// least one. The folder is made absolute and given a trailing slash before it is read.
bool konflikteMelden(const QString& ordner) {
    const std::vector<Konfliktkopie> konflikte =
        ZazorenBestandLesen(QDir(ordner).absolutePath() + u'/').Konflikte;
    for (const Konfliktkopie& kopie : konflikte)
        ausgeben(stderr, QStringLiteral("Offener Konflikt: ") + KonfliktText(kopie) + u'\n');
    if (!konflikte.empty())
        ausgeben(stderr, QStringLiteral("Bitte im Programm unter „Konflikt“ wählen, welche "
                                        "Fassung gilt.\n"));
    return !konflikte.empty();
}

// SpeicherEinrichten runs before any application object exists.
int main(int argc, char* argv[]) {
    SpeicherEinrichten();
    // The report needs fonts, hence a GUI application, but never a screen.
    std::unique_ptr<QCoreApplication> app;
    // argv is checked before Qt has seen it, because the application type must be chosen before
    // the application object exists. Only bericht pays for a GUI application. "offscreen" is set
    // only when QT_QPA_PLATFORM is unset or empty, so a platform the user chose explicitly is
    // kept.
    if (argc > 1 && std::strcmp(argv[1], "bericht") == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // mid(1) drops the program name.
    QStringList argumente = QCoreApplication::arguments().mid(1);
    if (argumente.isEmpty())
        return nutzungZeigen();
    // takeFirst removes the subcommand, so each befehl… function gets only its own arguments.
    const QString befehl = argumente.takeFirst();
    // Any word after --help or --version turns the call into a usage error.
    if (befehl == QLatin1String("--help") || befehl == QLatin1String("-h"))
        return argumente.isEmpty() ? hilfeZeigen() : nutzungZeigen();
    if (befehl == QLatin1String("--version"))
        return argumente.isEmpty() ? versionZeigen() : nutzungZeigen();
    if (befehl == QLatin1String("formel"))
        return befehlFormel(argumente);
    if (befehl == QLatin1String("baum"))
        return befehlBaum(argumente);
    if (befehl == QLatin1String("summe"))
        return befehlSumme(argumente);
    if (befehl == QLatin1String("bericht"))
        return befehlBericht(argumente);
    if (befehl == QLatin1String("lv"))
        return befehlLv(argumente);
    if (befehl == QLatin1String("gaeb"))
        return befehlGaeb(argumente);
    // An unknown subcommand also ends with the usage text and code 2.
    return nutzungZeigen();
}
