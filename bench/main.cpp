// Runs every benchmark next to its floor in this one process and prints one
// table with the ratios. A floor runs by turns with its benchmark in every
// iteration, because absolute times on a shared machine drift.
//
//   zr_bench [--start-ergebnis DATEI] [Google Benchmark options]
//   zr_bench --skizze-schreiben PFAD      writes the full sketch file and ends

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Vollausbau.h"
#include "Zeichnen_bench.h"
#include "Zeiger_bench.h"
#include "report/Speicher.h"
#include "sketch/ZazoreDatei.h"

namespace {

// Keeps the median of every benchmark, in nanoseconds, and shows progress.
class Sammler : public benchmark::BenchmarkReporter {
public:
    // Real time per benchmark function name, in nanoseconds, taken from the median aggregate, or
    // from the run itself when there is only one repetition.
    std::map<std::string, double> median;
    // Processor time of the same run; only the rows marked CPU read it.
    std::map<std::string, double> cpuMedian;
    std::map<std::string, double> bodenMedian; // the counter "Boden" of paired benchmarks
    // An error message per benchmark; a failed run adds nothing to the medians, so its row shows
    // "not run".
    std::map<std::string, std::string> fehler;

    // Returning true lets the run go on; the context itself is not printed.
    bool ReportContext(const Context&) override { return true; }

    // All runs that are not the median aggregate are dropped, such as the mean, the standard
    // deviation and the single repetitions. A later report under the same name overwrites the
    // earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.error_occurred) {
                fehler[name] = r.error_message;
                continue;
            }
            // A single repetition has no aggregates: its own time stands.
            if ((r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") ||
                (r.run_type == Run::RT_Iteration && r.repetitions <= 1)) {
                // The adjusted time is per iteration in the run's own unit. The factor turns it
                // into nanoseconds, so 2.5 in milliseconds becomes 2.5e6 ns.
                median[name] = r.GetAdjustedRealTime() * nsJe(r.time_unit);
                cpuMedian[name] = r.GetAdjustedCPUTime() * nsJe(r.time_unit);
                // The counter's value is taken as seconds and turned into nanoseconds, so 0.0004
                // becomes 400000.
                if (const auto boden = r.counters.find("Boden"); boden != r.counters.end())
                    bodenMedian[name] = boden->second.value * 1e9;
            }
        }
        // One dot per reported group shows progress, flushed so that each dot appears at once.
        std::fputc('.', stderr);
        std::fflush(stderr);
    }

private:
    // Anything other than seconds, milliseconds or microseconds counts as nanoseconds, with a
    // factor of 1.
    static double nsJe(benchmark::TimeUnit einheit) {
        switch (einheit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
};

// Decides the unit wertText prints: a time given in nanoseconds, or memory given in KiB.
enum class Art { Zeit, Speicher };

// One row of the table. Its ratio and verdict are worked out only when the table is printed.
struct Reihe {
    std::string titel;
    std::optional<double> wert; // ns or KiB
    std::string boden;          // what the floor is; empty: an absolute goal only
    std::optional<double> bodenWert;
    Art art = Art::Zeit;
    double hoechstVerhaeltnis = 0; // 0: no ratio goal
    double hoechstWert = 0;        // 0: no absolute goal (ns or KiB)
};

// snprintf cuts the text at the buffer's end instead of writing past it.
std::string zahl(double wert, int stellen) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%.*f", stellen, wert);
    return puffer;
}

// A time takes the largest unit that reaches 1: 1.5e6 gives "1.50 ms", 2500 gives "2.5 us" and 800
// gives "800 ns". Memory is printed in MiB, so 2048 KiB gives "2.0 MiB". A missing value prints
// "-".
std::string wertText(std::optional<double> wert, Art art) {
    if (!wert)
        return "-";
    if (art == Art::Speicher)
        return zahl(*wert / 1024, 1) + " MiB";
    if (*wert >= 1e6)
        return zahl(*wert / 1e6, 2) + " ms";
    if (*wert >= 1e3)
        return zahl(*wert / 1e3, 1) + " us";
    return zahl(*wert, 0) + " ns";
}

// A ratio of exactly 2 prints without decimals, any other with two: 1.25 gives "<= 1.25x" and 10
// gives "<= 10.00x". With both goals set the result reads "<= 1.25x, < 16.70 ms".
std::string zielText(const Reihe& r) {
    std::string ziel;
    if (r.hoechstVerhaeltnis > 0)
        ziel = "<= " + zahl(r.hoechstVerhaeltnis, r.hoechstVerhaeltnis == 2 ? 0 : 2) + "x";
    if (r.hoechstWert > 0)
        ziel += (ziel.empty() ? "< " : ", < ") + wertText(r.hoechstWert, r.art);
    return ziel;
}

void tabelleDrucken(const std::vector<Reihe>& reihen) {
    const char* format = "%-44s %10s  %-34s %10s %7s  %-18s %s\n";
    std::printf(format, "Benchmark", "Time", "Floor", "Floor", "Ratio", "Goal", "");
    std::printf("%s\n", std::string(136, '-').c_str());
    for (const Reihe& r : reihen) {
        std::optional<double> verhaeltnis;
        // A ratio is worked out only when both values exist and the floor is positive, which also
        // avoids dividing by zero.
        if (r.wert && r.bodenWert && *r.bodenWert > 0)
            verhaeltnis = *r.wert / *r.bodenWert;
        // Each goal that is set must hold; a missing ratio fails a ratio goal and a missing value
        // fails an absolute goal.
        bool erreicht = true;
        if (r.hoechstVerhaeltnis > 0)
            erreicht = erreicht && verhaeltnis && *verhaeltnis <= r.hoechstVerhaeltnis;
        if (r.hoechstWert > 0)
            erreicht = erreicht && r.wert && *r.wert < r.hoechstWert;
        const bool ohneZiel = r.hoechstVerhaeltnis <= 0 && r.hoechstWert <= 0;
        // "not run" takes precedence over everything else, and a row with no goal gets no verdict.
        const char* urteil = !r.wert ? "not run" : ohneZiel ? "" : erreicht ? "ok" : "MISSED";
        std::printf(format, r.titel.c_str(), wertText(r.wert, r.art).c_str(),
                    r.boden.empty() ? "-" : r.boden.c_str(),
                    r.boden.empty() ? "-" : wertText(r.bodenWert, r.art).c_str(),
                    verhaeltnis ? zahl(*verhaeltnis, 2).c_str() : "-", zielText(r).c_str(), urteil);
    }
}

// key=value lines written by bench/startup.
std::map<std::string, double> startErgebnis(const QString& pfad) {
    // A file that cannot be opened gives an empty map, so every start-up row then shows "-" and
    // "not run".
    std::map<std::string, double> werte;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return werte;
    while (!datei.atEnd()) {
        const QByteArray zeile = datei.readLine().trimmed();
        const qsizetype gleich = zeile.indexOf('=');
        // Lines without "=" or starting with it are skipped. A value that is not a number reads as
        // 0, which the caller treats as missing.
        if (gleich > 0)
            werte[zeile.left(gleich).toStdString()] = zeile.mid(gleich + 1).toDouble();
    }
    return werte;
}

} // namespace

int main(int argc, char** argv) {
    // The heap as the program and the command-line tool set it up.
    SpeicherEinrichten();
    std::vector<char*> argumente(argv, argv + argc);
    QString startDatei;
    // Stopping one short of the end means an option is taken only with a value after it. A
    // trailing option without one is left to Google Benchmark, which reports it as unrecognised.
    for (std::size_t i = 1; i + 1 < argumente.size(); ++i) {
        const std::string a = argumente[i];
        if (a == "--skizze-schreiben") {
            // The file is written with the formula boxes, and the program ends before Qt or the
            // benchmarks are set up.
            ZazoreSpeichern(QString::fromLocal8Bit(argumente[i + 1]), VollerZazore(true));
            return 0;
        }
        if (a == "--start-ergebnis") {
            startDatei = QString::fromLocal8Bit(argumente[i + 1]);
            // The option and its value are removed so that Google Benchmark never sees them; only
            // the first occurrence counts.
            argumente.erase(argumente.begin() + std::ptrdiff_t(i),
                            argumente.begin() + std::ptrdiff_t(i) + 2);
            break;
        }
    }

    // Offscreen lets windows be shown without a display; a platform that is already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given only the program name, so benchmark options never reach it. QApplication keeps a
    // reference to this count, so it must live as long as app does.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    // Defaults first, so that options given on the command line win.
    std::string vorgaben[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.2",
                              "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    std::vector<char*> gbArgumente{argumente[0]};
    // The pointers point into vorgaben, which must stay alive until Initialize has parsed them.
    for (std::string& v : vorgaben)
        gbArgumente.push_back(v.data());
    gbArgumente.insert(gbArgumente.end(), argumente.begin() + 1, argumente.end());
    int gbArgc = int(gbArgumente.size());
    // Initialize removes the flags it knows and lowers gbArgc; whatever is left is reported below
    // and gives exit code 2.
    benchmark::Initialize(&gbArgc, gbArgumente.data());
    if (benchmark::ReportUnrecognizedArguments(gbArgc, gbArgumente.data()))
        return 2;

    // The pixel comparison only shapes the footnote; a difference does not stop the measurement.
    const bool bodenGleich = ZeichnenBodenGleich();
    std::fprintf(stderr, "Messe");
    Sammler sammler;
    // The collector replaces the console reporter, so nothing is printed per benchmark apart from
    // the dots.
    benchmark::RunSpecifiedBenchmarks(&sammler);
    std::fprintf(stderr, "\n");
    // The windows are closed while app still exists, before the library shuts down.
    FensterSchliessen();
    benchmark::Shutdown();

    // A missing name gives an empty value, and its row then reads "not run".
    const auto wert = [](const std::map<std::string, double>& werte,
                         const char* name) -> std::optional<double> {
        if (const auto it = werte.find(name); it != werte.end())
            return it->second;
        return std::nullopt;
    };
    const auto m = [&](const char* name) { return wert(sammler.median, name); };
    const auto boden = [&](const char* name) { return wert(sammler.bodenMedian, name); };
    // Without a floor beside it, the processor time of a call is what stays
    // comparable on a shared machine.
    const auto cpu = [&](const char* name) { return wert(sammler.cpuMedian, name); };
    // Goals are kept in nanoseconds, so 16.7 * ms stands for 16.7 ms.
    constexpr double ms = 1e6;
    const char* neuzeichnen = "redraw (ZazoreZeichnen)";
    // Each row looks up its benchmark by function name, and its floor comes from that same
    // benchmark's Boden counter. For example, the full redraw must take at most 1.25 times the
    // bare loop and less than 16.7 ms.
    std::vector<Reihe> reihen = {
        {"Full redraw 1022x625, full capacity", m("Zeichnen_Neuzeichnen"),
         "bare QPainter loop, same primitives", boden("Zeichnen_Neuzeichnen"), Art::Zeit, 1.25,
         16.7 * ms},
        {"Pointer move: rubber band", m("Zeiger_Gummiband"), neuzeichnen, boden("Zeiger_Gummiband"),
         Art::Zeit, 2},
        {"Pointer move: sketch drag", m("Zeiger_SkizzeZiehen"), neuzeichnen,
         boden("Zeiger_SkizzeZiehen"), Art::Zeit, 2},
        {"Pointer move: sketch drag, 100 formula boxes", m("Zeiger_SkizzeZiehenMitBoxen"),
         neuzeichnen, boden("Zeiger_SkizzeZiehenMitBoxen"), Art::Zeit, 2},
        {"AufmassBerechnen, box on every wall, CPU",
         cpu("Aufmass_AufmassBerechnen"),
         "",
         {},
         Art::Zeit,
         0,
         1 * ms},
        {"FormelAuswerten, 40 operations, CPU",
         cpu("Formel_FormelAuswerten"),
         "",
         {},
         Art::Zeit,
         0,
         0.05 * ms},
        {"ZazoreLaden, full-capacity file", m("Datei_ZazoreLaden"), "reading the same bytes",
         boden("Datei_ZazoreLaden"), Art::Zeit, 3},
        {"ZazoreSpeichern, full-capacity file", m("Datei_ZazoreSpeichern"),
         "safe-saving the same bytes", boden("Datei_ZazoreSpeichern"), Art::Zeit, 3},
        {"Tender with a 15.9 MiB short text (LvAusBytes)", m("Datei_LvRiesigerKurztext"),
         "walking the same XML to its end", boden("Datei_LvRiesigerKurztext"), Art::Zeit, 0,
         1000 * ms},
        {"Sketch list of 10,000 files (ZazorenListe)", m("Ablage_ZazorenListe"),
         "listing the names only", boden("Ablage_ZazorenListe"), Art::Zeit, 0, 50 * ms},
        {"Project summary, 1,000 full-capacity rooms", m("Bericht_ProjektSumme"),
         "loading the same 1,000 files", boden("Bericht_ProjektSumme"), Art::Zeit, 0, 1000 * ms},
        {"GAEB X31, 1,000 full-capacity rooms, 8 positions", m("Gaeb_X31"),
         "project summary of the same rooms", boden("Gaeb_X31"), Art::Zeit, 10},
        {"PDF report, 100 full-capacity rooms", m("Bericht_Pdf"),
         "drawing the 100 sketches into a PDF", boden("Bericht_Pdf"), Art::Zeit, 0, 5000 * ms},
        {"Positionen: a tap on a kind, 1,000 full-capacity rooms",
         m("Positionen_Tippen"),
         "",
         {},
         Art::Zeit,
         0,
         100 * ms},
    };
    // The start-up rows appear only when a result file was given.
    if (!startDatei.isEmpty()) {
        const auto s = startErgebnis(startDatei);
        // Absent or non-positive values count as missing. The factor turns milliseconds into
        // nanoseconds (120 becomes 1.2e8) or leaves KiB unchanged.
        const auto start = [&s](const char* name, double faktor) -> std::optional<double> {
            if (const auto it = s.find(name); it != s.end() && it->second > 0)
                return it->second * faktor;
            return std::nullopt;
        };
        const char* boden = "bare Qt Widgets window";
        // The rows until the sketch or the selection is there have no goal:
        // they are for the record.
        const struct {
            const char* zeit;
            const char* speicher;
            std::string schluessel; // prefix of bench/startup's keys
            double zeitZiel, speicherZiel;
        } starts[] = {
            {"Start-up, worst-case sketch, until mapped",
             "Start-up, worst-case sketch, peak memory", "", 1.6, 1.5},
            {"Start-up, project selection, until mapped",
             "Start-up, project selection, peak memory", "leer_", 1.3, 1.5},
            {"Start-up, worst-case sketch, until open", "Start-up, sketch open, peak memory",
             "skizze_", 0, 0},
            {"Start-up, selection dialog, until mapped", "Start-up, selection dialog, peak memory",
             "dialog_", 0, 0},
        };
        // Each phase adds a time row and a memory row, read from keys made of its prefix and a
        // fixed suffix, such as "leer_zeit_produkt_ms".
        for (const auto& st : starts) {
            const auto wert = [&](const char* name, double faktor) {
                return start((st.schluessel + name).c_str(), faktor);
            };
            // A goal of 0 means no goal, so the last two phases print no verdict.
            reihen.push_back({st.zeit, wert("zeit_produkt_ms", ms), boden,
                              wert("zeit_boden_ms", ms), Art::Zeit, st.zeitZiel});
            reihen.push_back({st.speicher, wert("speicher_produkt_kib", 1), boden,
                              wert("speicher_boden_kib", 1), Art::Speicher, st.speicherZiel});
        }
    }

    tabelleDrucken(reihen);
    std::printf("\nMedians of interleaved repetitions; real time, processor time where marked "
                "CPU. A floor runs by turns with its benchmark.%s\n",
                bodenGleich ? " The bare loop's picture equals the redraw's pixel for pixel."
                            : " WARNING: the bare loop's picture differs from the redraw's.");
    // Failures are listed after the table in name order, because std::map keeps them sorted.
    for (const auto& [name, text] : sammler.fehler)
        std::printf("%s failed: %s\n", name.c_str(), text.c_str());
    // Missed goals and failed benchmarks still exit with 0; only unrecognised arguments give 2.
    return 0;
}
