// A pointer move through the main window at full capacity: the handler, the
// redraw and the copy to the drawing area, as one move of a finger costs.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>
#include <vector>

#include "Paar.h"
#include "Vollausbau.h"
#include "Zeichnen_bench.h"
#include "Zeiger_bench.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/ZazoreDatei.h"

namespace {

std::vector<std::unique_ptr<TRaumAufmass>>& fenster() {
    static std::vector<std::unique_ptr<TRaumAufmass>> alle;
    return alle;
}

// A shown main window that opened the full sketch from its file, as the
// program does with a file argument.
TRaumAufmass& offenesFenster(bool mitBoxen) {
    // Each window a sketch of its own: a second opening of one sketch could only look.
    const QString pfad =
        ArbeitsOrdner() +
        QStringLiteral("%1").arg(10 * (fenster().size() + 1), 4, 10, QChar(u'0')) +
        (mitBoxen ? QStringLiteral("#Mit Boxen.skz") : QStringLiteral("#Ohne Boxen.skz"));
    ZazoreSpeichern(pfad, VollerZazore(mitBoxen));
    auto f = std::make_unique<TRaumAufmass>();
    f->DateiOeffnen(pfad);
    f->show();
    QCoreApplication::processEvents();
    fenster().push_back(std::move(f));
    return *fenster().back();
}

// Moves the pointer between two points so every move changes the picture,
// and ends at a; the floor is one full redraw of the same sketch.
void bewegen(benchmark::State& state, TRaumAufmass& f, QPoint a, QPoint b) {
    QImage bodenBild(Zeichenflaeche, QImage::Format_RGB32);
    bool hin = true;
    paarMessen(
        state,
        [&] {
            const QPoint p = hin ? b : a;
            hin = !hin;
            f.PaintBox1MouseMove(p.x(), p.y());
            f.PaintBox1->repaint();
            QCoreApplication::processEvents();
        },
        [&] {
            ZazoreZeichnenVoll(bodenBild);
            benchmark::DoNotOptimize(bodenBild.constBits());
        });
    // A drag that ended at b would start the next run that much farther on.
    if (!hin)
        f.PaintBox1MouseMove(a.x(), a.y());
}

void Zeiger_Gummiband(benchmark::State& state) {
    static TRaumAufmass& f = offenesFenster(false);
    // The outline is being drawn from the free point on.
    f.Zeichnen.LetzterPunkt = QPoint(FreierPunktX, FreierPunktY);
    f.Zeichnen.ZeichnenAktiv = true;
    bewegen(state, f, QPoint(FreierPunktX + 60, FreierPunktY + 40),
            QPoint(FreierPunktX + 90, FreierPunktY - 30));
    f.Zeichnen.ZeichnenAktiv = false;
}
BENCHMARK(Zeiger_Gummiband)->UseManualTime();

// A press that drags the whole sketch: the free point, or where the window's
// layout leaves one among the boxes (a box, wall or opening takes the press).
bool ziehenBeginnen(TRaumAufmass& f, QPoint& start) {
    std::vector<QPoint> kandidaten{QPoint(FreierPunktX, FreierPunktY)};
    for (int y = 10; y < Zeichenflaeche.height(); y += 20) {
        for (int x = 10; x < Zeichenflaeche.width(); x += 20)
            kandidaten.emplace_back(x, y);
    }
    for (const QPoint p : kandidaten) {
        f.PaintBox1MouseDown(p.x(), p.y());
        if (f.Verschieben) {
            start = p;
            return true;
        }
        f.PaintBox1MouseUp();
    }
    return false;
}

void ziehen(benchmark::State& state, TRaumAufmass& f) {
    QPoint start;
    if (!ziehenBeginnen(f, start)) {
        state.SkipWithError("Kein Druck auf die Zeichenfläche zieht die Skizze.");
        return;
    }
    bewegen(state, f, start, start + QPoint(7, 5));
    f.PaintBox1MouseUp();
}

void Zeiger_SkizzeZiehen(benchmark::State& state) {
    static TRaumAufmass& f = offenesFenster(false);
    ziehen(state, f);
}
BENCHMARK(Zeiger_SkizzeZiehen)->UseManualTime();

void Zeiger_SkizzeZiehenMitBoxen(benchmark::State& state) {
    static TRaumAufmass& f = offenesFenster(true);
    ziehen(state, f);
}
BENCHMARK(Zeiger_SkizzeZiehenMitBoxen)->UseManualTime();

} // namespace

void FensterSchliessen() {
    fenster().clear();
}
