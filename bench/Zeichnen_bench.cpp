// Full redraw of the sketch against a bare QPainter loop that draws the same
// primitives, precomputed, with no model behind it.

#include <benchmark/benchmark.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Paar.h"
#include "Vollausbau.h"
#include "Zeichnen_bench.h"
#include "quantities/Zahlentext.h"
#include "render/Zeichnen.h"

namespace {

// One item's strokes and label as the renderer leaves them on the canvas.
struct Posten {
    QLine haupt;
    int stift = 0; // pen of the item and, for openings, of its extension lines
    // Stays false until bemassen runs; when it is false, zeichnen draws only the main stroke.
    bool bemasst = false;
    // Walls and intermediate lines take MassStift here, while openings reuse their own pen.
    int verlaengerungStift = 0;
    QLine verlaengerung1, verlaengerung2, masslinie;
    QPoint textOrt;
    QString text;
};

// Clamps to ±2^24 (16,777,216) before the cast, so a far-off coordinate such as 1e30 becomes
// 16777216 instead of overflowing int.
int px(double v) {
    return static_cast<int>(std::clamp(v, -double(1 << 24), double(1 << 24)));
}

// Gives only the main stroke; bemassen adds the dimension parts afterwards.
Posten strich(double x1, double y1, double x2, double y2, int stift) {
    Posten p;
    p.haupt = QLine(px(x1), px(y1), px(x2), px(y2));
    p.stift = stift;
    return p;
}

// StiftAnzahl is the number of pens and sizes the stifte array.
enum Stift { WandStift, FensterStift, TuerStift, MassStift, StiftAnzahl };

// Walls, windows and doors get 10-pixel solid pens; MassStift and any other value get a 1-pixel
// dashed black pen.
QPen stiftFuer(int s) {
    const auto breit = [](QColor farbe) {
        return QPen(farbe, 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    };
    switch (s) {
    case WandStift:
        return breit(QColor(255, 0, 0));
    case FensterStift:
        return breit(QColor(0, 128, 0));
    case TuerStift:
        return breit(QColor(128, 128, 64));
    default:
        return QPen(Qt::black, 1, Qt::DashLine, Qt::FlatCap);
    }
}

// Where the dimension figure of a segment goes: walls outside, lines and
// openings inside, at the distances the editor uses.
void bemassen(Posten& p, double x1, double y1, double x2, double y2, bool wand, bool oeffnung,
              double wert, int oberlaenge) {
    // The half sizes 511 and 312 are the centre that decides which side each figure goes to.
    const int hw = Zeichenflaeche.width() / 2, hh = Zeichenflaeche.height() / 2;
    const double mx = x1 + (x2 - x1) * 0.5, my = y1 + (y2 - y1) * 0.5;
    double q1x, q1y, q2x, q2y, lx, ly;
    // A vertical segment is offset sideways. A wall at x = 860 lies right of 511, so d = +50 and
    // its label sits at x + 70; an opening there gets d = −30, towards the centre.
    if (x1 - x2 == 0) {
        const double r = oeffnung ? 30 : 50;
        const double d = ((x1 > hw) == wand) ? r : -r;
        q1x = x1 + d, q1y = y1, q2x = x2 + d, q2y = y2;
        lx = oeffnung ? x1 + d : (d > 0 ? x1 + 70 : x1 - 80);
        ly = my;
    } else if (const double m = (y1 - y2) / (x1 - x2); m == 0) {
        const double r = wand ? 50 : 30;
        const double d = ((y1 > hh) == wand) ? r : -r;
        q1x = x1, q1y = y1 + d, q2x = x2, q2y = y2 + d;
        lx = mx;
        ly = wand ? (d > 0 ? y1 + 70 : y1 - 70) : y1 + d;
    } else {
        const double r = wand ? 50 : 30;
        // k is the slope of the normal, and s = r/√(1+k²) makes the offset (s, s·k) exactly r
        // long: m = 1 gives k = −1 and s ≈ 35.36 for r = 50.
        const double k = -1 / m;
        const bool minus = wand ? ((my > hh && k < 0) || (my < hh && k > 0))
                                : ((my > hh && k > 0) || (my < hh && k < 0));
        const double s = (minus ? -r : r) / std::sqrt(1 + k * k);
        q1x = x1 + s, q1y = y1 + s * k, q2x = x2 + s, q2y = y2 + s * k;
        lx = (q1x + q2x) * 0.5;
        ly = (q1y + q2y) * 0.5;
    }
    p.bemasst = true;
    p.verlaengerung1 = QLine(px(x1), px(y1), px(q1x), px(q1y));
    p.verlaengerung2 = QLine(px(x2), px(y2), px(q2x), px(q2y));
    p.masslinie = QLine(px(q1x), px(q1y), px(q2x), px(q2y));
    // Adding the ascent moves the baseline down, so the top of the text lands at ly.
    p.textOrt = QPoint(px(lx), px(ly) + oberlaenge);
    p.text = FestText(wert, BenchNachKomma);
}

// All strokes and labels are worked out in the constructor, so zeichnen only copies the grid and
// draws.
struct Boden {
    QImage raster{Zeichenflaeche, QImage::Format_RGB32};
    QFont schrift{QStringLiteral("DejaVu Sans")};
    QPen stifte[StiftAnzahl];
    std::vector<Posten> posten;

    explicit Boden(const TZazore& z) {
        // The grid is drawn once into raster, and each zeichnen copies it in, so grid drawing is
        // never timed.
        raster.fill(Qt::white);
        RasterZeichnen(raster);
        schrift.setStyleHint(QFont::SansSerif);
        schrift.setPixelSize(12);
        const int oberlaenge = QFontMetrics(schrift).ascent();
        for (int s = 0; s < StiftAnzahl; ++s)
            stifte[s] = stiftFuer(s);
        // Walls, then openings, then lines: later items are drawn over earlier ones.
        for (int i = 0; i < z.AnzahlWaende; ++i) {
            const TWand& w = z.Waende[std::size_t(i)];
            Posten p = strich(w.X1, w.Y1, w.X2, w.Y2, WandStift);
            p.verlaengerungStift = MassStift;
            bemassen(p, w.X1, w.Y1, w.X2, w.Y2, true, false, w.Laenge, oberlaenge);
            posten.push_back(p);
        }
        for (int j = 0; j < z.AnzahlOeffnungen; ++j) {
            const TFenster& f = z.Oeffnungen[std::size_t(j)];
            const int s = f.Art == ArtFenster ? FensterStift : TuerStift;
            Posten p = strich(f.X1, f.Y1, f.X2, f.Y2, s);
            p.verlaengerungStift = s;
            bemassen(p, f.X1, f.Y1, f.X2, f.Y2, false, true, f.Breite, oberlaenge);
            posten.push_back(p);
        }
        for (int k = 0; k < z.AnzahlZwischenlinien; ++k) {
            const TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
            Posten p = strich(l.X1, l.Y1, l.X2, l.Y2, WandStift);
            p.verlaengerungStift = MassStift;
            bemassen(p, l.X1, l.Y1, l.X2, l.Y2, false, false, l.Laenge, oberlaenge);
            posten.push_back(p);
        }
    }

    // bild must have the same size and format as raster, because memcpy copies raster's full byte
    // count into it.
    void zeichnen(QImage& bild) const {
        std::memcpy(bild.bits(), raster.constBits(), std::size_t(raster.sizeInBytes()));
        QPainter p(&bild);
        p.setFont(schrift);
        p.setBackground(Qt::white);
        for (const Posten& e : posten) {
            p.setPen(stifte[e.stift]);
            p.drawLine(e.haupt);
            if (!e.bemasst)
                continue;
            p.setPen(stifte[e.verlaengerungStift]);
            p.drawLine(e.verlaengerung1);
            p.drawLine(e.verlaengerung2);
            p.setPen(stifte[MassStift]);
            p.drawLine(e.masslinie);
            // An opaque background only for the text puts each label on white over the lines;
            // switching back keeps the gaps of dashed lines transparent.
            p.setBackgroundMode(Qt::OpaqueMode);
            p.drawText(e.textOrt, e.text);
            p.setBackgroundMode(Qt::TransparentMode);
        }
    }
};

const TZazore& skizze() {
    // Built once without boxes and shared by the product and the floor, so both draw the same
    // sketch.
    static const TZazore z = VollerZazore(false);
    return z;
}

const Boden& boden() {
    // Built on first use, after skizze, and kept for the run.
    static const Boden b(skizze());
    return b;
}

void Zeichnen_Neuzeichnen(benchmark::State& state) {
    // The images are allocated outside the timing, and each side has its own so neither draws over
    // the other's result.
    QImage bild(Zeichenflaeche, QImage::Format_RGB32);
    QImage bodenBild(Zeichenflaeche, QImage::Format_RGB32);
    const Boden& b = boden();
    paarMessen(
        state,
        [&] {
            ZazoreZeichnenVoll(bild);
            benchmark::DoNotOptimize(bild.constBits());
        },
        [&] {
            b.zeichnen(bodenBild);
            benchmark::DoNotOptimize(bodenBild.constBits());
        });
}
BENCHMARK(Zeichnen_Neuzeichnen)->UseManualTime();

} // namespace

void ZazoreZeichnenVoll(QImage& bild) {
    ::ZazoreZeichnen(bild, skizze(), {}, false, false, QPoint(287, 0), BenchNachKomma);
}

// Returns true only when the product's image and the floor's image are equal pixel for pixel.
bool ZeichnenBodenGleich() {
    QImage produkt(Zeichenflaeche, QImage::Format_RGB32);
    QImage schleife(Zeichenflaeche, QImage::Format_RGB32);
    ZazoreZeichnenVoll(produkt);
    boden().zeichnen(schleife);
    return produkt == schleife;
}
