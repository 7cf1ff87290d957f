// The project summary and the PDF report, each next to the floor of reading
// the same sketch files or drawing the same sketches into a PDF.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "Paar.h"
#include "Vollausbau.h"
#include "gaeb/X31.h"
#include "project/Projektsumme.h"
#include "render/Zeichnen.h"
#include "report/Bericht.h"
#include "sketch/ZazoreDatei.h"

namespace {

// A project folder of `raeume` full-capacity rooms with every box filled.
QString projekt(int raeume) {
    // The folder is named after the room count, so projekt(1000) always gives the same
    // "Bericht1000/" path within a run, and both benchmarks that ask for 1,000 rooms share one
    // folder.
    const QString ordner = ArbeitsOrdner() + QStringLiteral("Bericht%1/").arg(raeume);
    // A folder that already exists is taken as already filled, so the rooms are written only by
    // the first caller and setup time is not paid again.
    if (QDir(ordner).exists())
        return ordner;
    QDir().mkpath(ordner);
    // One sketch is built and saved under every name, so all rooms are identical.
    const TZazore z = VollerZazore(true);
    // Both %1 take the same padded number: i = 7 gives "0070#Raum 0070.skz", and i = 1000 gives
    // "10000#Raum 10000.skz" because the width of 4 is only a minimum.
    for (int i = 1; i <= raeume; ++i)
        ZazoreSpeichern(ordner + QStringLiteral("%1#Raum %1.skz").arg(i * 10, 4, 10, QChar(u'0')),
                        z);
    return ordner;
}

void Bericht_ProjektSumme(benchmark::State& state) {
    const QString ordner = projekt(1000);
    // The list is read once, outside the timing, so the floor times only the loading of the listed
    // files.
    const auto zeilen = ZazorenListe(ordner);
    paarMessen(
        state,
        [&] {
            auto p = ProjektSummeLesen(ordner, BenchNachKomma);
            benchmark::DoNotOptimize(p);
        },
        [&] {
            for (const ZazorenZeile& zeile : zeilen) {
                // A fresh sketch for each file, so every load starts from a default object.
                TZazore z;
                benchmark::DoNotOptimize(ZazoreLaden(ordner + zeile.Datei, z));
                benchmark::DoNotOptimize(z);
            }
        });
}
// paarMessen sets the time by hand, so UseManualTime is required; with two iterations each side
// goes first once.
BENCHMARK(Bericht_ProjektSumme)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(3);

// Every kind of quantity of 1,000 rooms to its own position, written as X31,
// next to the project summary of the same rooms.
void Gaeb_X31(benchmark::State& state) {
    const QString ordner = projekt(1000);
    std::vector<LvPosition> positionen;
    Zuordnung zuordnung;
    // n numbers the positions in order, so the kinds get "01.0010", "01.0020" and so on.
    int n = 0;
    for (const MengenArt art : AlleMengenArten) {
        LvPosition p;
        p.Oz = QStringLiteral("01.%1").arg(++n * 10, 4, 10, QChar(u'0'));
        p.Kurztext = MengenArtName(art);
        p.Einheit = MengenEinheit(art);
        positionen.push_back(p);
        // Each kind is assigned to its own position number, so no two kinds add into one position.
        zuordnung.Projekt[art] = p.Oz;
    }
    const Leistungsverzeichnis lv = LvAusHandPositionen(positionen);
    // The timestamp is taken once, so every iteration writes the same date into the X31 bytes.
    const QDateTime jetzt = QDateTime::currentDateTime();
    paarMessen(
        state,
        [&] {
            const auto mengen =
                MengenErmitteln(ordner, lv, zuordnung, BenchNachKomma, Abrechnung::Standard);
            benchmark::DoNotOptimize(X31Bytes(lv, *mengen, jetzt));
        },
        [&] {
            auto p = ProjektSummeLesen(ordner, BenchNachKomma);
            benchmark::DoNotOptimize(p);
        });
}
BENCHMARK(Gaeb_X31)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(3);

void Bericht_Pdf(benchmark::State& state) {
    // The summary of 100 rooms is read once, and every room is loaded in the summary's order, all
    // before any timing.
    const auto p = ProjektSummeLesen(projekt(100), BenchNachKomma);
    std::vector<TZazore> raeume(p->Raeume.size());
    for (std::size_t i = 0; i < raeume.size(); ++i)
        ZazoreLaden(p->Ordner + p->Raeume[i].Zeile.Datei, raeume[i]);
    const QString pdf = ArbeitsOrdner() + QStringLiteral("Bericht.pdf");
    const QString bodenPdf = ArbeitsOrdner() + QStringLiteral("Skizzen.pdf");
    paarMessen(
        state, [&] { BerichtSchreiben(*p, pdf, BenchNachKomma, QDate(2026, 12, 15)); },
        [&] {
            QPdfWriter writer(bodenPdf);
            writer.setResolution(720);
            QPainter painter(&writer);
            bool erste = true;
            for (const TZazore& raum : raeume) {
                // A new page before every room but the first, so N rooms give exactly N pages.
                if (!erste)
                    writer.newPage();
                erste = false;
                // Saving and restoring keeps the scale from piling up; without it, the second room
                // would be drawn at 25 times.
                painter.save();
                painter.scale(5, 5);
                ZazoreMalen(painter, raum, QPoint(511, 312), BenchNachKomma, 12);
                painter.restore();
            }
        });
}
// With a single iteration the floor always runs after the report, since paarMessen starts with the
// floor second.
BENCHMARK(Bericht_Pdf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

} // namespace
