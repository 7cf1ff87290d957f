// A tap on a kind in "Positionen" for a project of 1,000 full-capacity rooms:
// the assignment stored and the quantities per position shown again.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>

#include "Vollausbau.h"
#include "dialogs/FormLeistungsverzeichnis.h"
#include "project/Zuordnung.h"
#include "sketch/ZazoreDatei.h"

namespace {

void Positionen_Tippen(benchmark::State& state) {
    // The dialog finds its project below the current directory and its
    // settings in the user's store: both in this run's folder.
    const QString wurzel = ArbeitsOrdner() + QStringLiteral("Positionen/");
    const QString projekt = QStringLiteral("Gross");
    const QString ordner = wurzel + QStringLiteral("Quandrix/") + projekt + u'/';
    if (!QDir(ordner).exists()) {
        QDir().mkpath(ordner);
        const TZazore z = VollerZazore(true);
        for (int i = 1; i <= 1000; ++i)
            ZazoreSpeichern(
                ordner + QStringLiteral("%1#Raum %1.skz").arg(i * 10, 4, 10, QChar(u'0')), z);
        std::vector<LvPosition> positionen(2);
        positionen[0].Oz = QStringLiteral("01.0010");
        positionen[0].Kurztext = QStringLiteral("Wände streichen");
        positionen[1].Oz = QStringLiteral("01.0020");
        positionen[1].Kurztext = QStringLiteral("Decken streichen");
        for (LvPosition& p : positionen)
            p.Einheit = QStringLiteral("m²");
        if (!HandPositionenSchreiben(ordner, positionen).isEmpty())
            state.SkipWithError("Die Positionen lassen sich nicht schreiben.");
    }
    const QString vorher = QDir::currentPath();
    QDir::setCurrent(wurzel);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, wurzel);
    {
        TLeistungsverzeichnis d(nullptr, projekt);
        d.sgPositionen->selectRow(0);
        // Two kinds by turns, on and off: a second tap on the same button
        // at once would be taken for a double tap and ignored.
        const MengenArt arten[] = {MengenArt::Wandflaeche, MengenArt::Deckenflaeche};
        bool an[] = {false, false};
        std::size_t n = 0;
        for (auto _ : state) {
            const std::size_t k = n++ % 2;
            an[k] = !an[k];
            d.ArtUmschalten(arten[k], an[k]);
        }
        if (d.sgPositionen->item(0, 4) == nullptr)
            state.SkipWithError("Die Positionen fehlen.");
    }
    QDir::setCurrent(vorher);
}
BENCHMARK(Positionen_Tippen)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

} // namespace
