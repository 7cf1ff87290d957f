/*
 * Checks the sketch renderer. ZazoreZeichnen draws a TZazore (walls, intermediate lines, openings
 * and formula fields) over a grid into a screen image. It returns a ZeichenErgebnis saying whether
 * a length field should be created for the current wall and where an existing field moves.
 * ZazoreMalen paints the printed version with a QPainter and returns each label with its
 * rectangle. The tests read back pixel colours, look for black dimension lines near expected
 * segments, and check label rectangles against each other and against the outline strokes. The
 * fixture creates the GUI application once per suite, and tests that need fonts skip unless the
 * running application is a QGuiApplication.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <cmath>
#include <ostream>

#include "GuiAnwendung.h"
#include "QtDrucken.h"
#include "quantities/Aufmass.h"
#include "render/Zeichnen.h"
#include "sketch/Vorlagen.h"
#include "sketch/ZazoreDatei.h"

namespace {

// RGB triple without alpha, compared with the defaulted ==. PrintTo makes gtest show a mismatch as
// (r, g, b).
struct Farbe {
    int r, g, b;
    bool operator==(const Farbe&) const = default;
};
void PrintTo(const Farbe& f, std::ostream* os) {
    *os << '(' << f.r << ", " << f.g << ", " << f.b << ')';
}

// The exact colours the renderer is expected to produce for each element and state.
constexpr Farbe Weiss{255, 255, 255};
constexpr Farbe Silber{192, 192, 192};
constexpr Farbe Schwarz{0, 0, 0};
constexpr Farbe Rot{255, 0, 0};
constexpr Farbe Blau{0, 0, 255};
constexpr Farbe Orange{255, 167, 0};
constexpr Farbe OrangeAktuell{0, 106, 255};
constexpr Farbe Gruen{0, 128, 0};
constexpr Farbe Gelb{255, 255, 0};
constexpr Farbe Tuer{128, 128, 64};
constexpr Farbe TuerAktuell{255, 128, 0};
constexpr Farbe Grau{114, 114, 114};
constexpr Farbe Lime{0, 255, 0};

constexpr QSize Gross{1022, 625}; // half width 511, half height 312

// Reads one pixel; callers keep x and y inside the image.
Farbe farbe(const QImage& bild, int x, int y) {
    const QRgb p = bild.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
}

// Any black pixel within one pixel of the segment from a to b.
bool schwarzNahe(const QImage& bild, QPointF a, QPointF b) {
    // Takes one sample per pixel along the longer axis, so a 280-pixel segment gets 281 samples.
    // When a equals b, the ternary avoids dividing by zero and only a is checked.
    const int schritte = int(std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
    for (int s = 0; s <= schritte; ++s) {
        const QPointF p = a + (b - a) * (schritte ? double(s) / schritte : 0);
        // int() truncates the sample point, and the 3×3 block around it gives the one-pixel
        // tolerance.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (farbe(bild, int(p.x()) + dx, int(p.y()) + dy) == Schwarz)
                    return true;
    }
    return false;
}

// Both endpoints, then Laenge, then the value the colour tests use for exclusion: 1 draws the wall
// as excluded and -1 as explicitly calculated. The seventh value stays 0.
TWand wand(double x1, double y1, double x2, double y2, double laenge = 0, double nicht = 0) {
    return {x1, y1, x2, y2, laenge, nicht, 0};
}

// Appends the walls in order and sizes FormelFelder to one entry per wall.
TZazore mitWaenden(std::initializer_list<TWand> waende) {
    TZazore z;
    for (const TWand& w : waende)
        z.Waende[std::size_t(z.AnzahlWaende++)] = w;
    z.FormelFelder.resize(std::size_t(z.AnzahlWaende));
    return z;
}

// An 822×425 rectangle from (100,100) to (922,525). Walls run from the top edge clockwise on
// screen, and the sketch is flagged as built from the rectangle template.
TZazore rechteck() {
    TZazore z = mitWaenden({wand(100, 100, 922, 100), wand(922, 100, 922, 525),
                            wand(922, 525, 100, 525), wand(100, 525, 100, 100)});
    z.VorlageRechteck = true;
    return z;
}

struct Zeichnung {
    QImage bild;
    ZeichenErgebnis ergebnis;
};

class Zeichnen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { guiAnwendung(); }

    static bool mitSchrift() {
        return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    }

    // The QImage is not filled here, so every pixel checked must come from ZazoreZeichnen. The
    // defaults are: no selection, no field tracking, no existing field, paintBox at the origin,
    // and two decimals.
    static Zeichnung zeichne(const TZazore& z, ZeichenAuswahl a = {}, bool nachfuehren = false,
                             bool vorhanden = false, QPoint paintBox = {}, int nachKomma = 2) {
        Zeichnung d{QImage(Gross, QImage::Format_RGB32), {}};
        d.ergebnis = ZazoreZeichnen(d.bild, z, a, nachfuehren, vorhanden, paintBox, nachKomma);
        return d;
    }
};

TEST_F(Zeichnen, LeereZazoreZeigtNurHintergrundUndRaster) {
    // Drawn over an older picture, so nothing of it may survive.
    QImage bild(Gross, QImage::Format_RGB32);
    TZazore voll = rechteck();
    voll.Waende[0].Laenge = 4;
    // Draws a measured rectangle first, so the second, empty drawing has leftovers it must erase.
    ZazoreZeichnen(bild, voll, {0, -1, false}, false, false, {}, 2);

    // Even with wall 0 selected and tracking on, an empty sketch yields no new field and no field
    // position, because no wall exists.
    const ZeichenErgebnis e = ZazoreZeichnen(bild, TZazore{}, {0, -1, false}, true, false, {}, 2);
    EXPECT_FALSE(e.neuesFeld);
    EXPECT_FALSE(e.feldPosition);
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x) {
            const Farbe f = farbe(bild, x, y);
            // Every tenth pixel, and the one before every fiftieth (double width).
            const bool aufRaster =
                x % 10 == 0 || y % 10 == 0 || (x + 1) % 50 == 0 || (y + 1) % 50 == 0;
            // Example: x = 49 and x = 50 are both grid columns, which makes the double-width line
            // at every fiftieth column.
            ASSERT_EQ(f, aufRaster ? Silber : Weiss) << x << ", " << y;
        }
}

TEST_F(Zeichnen, JedeFuenfteRasterlinieIstDoppeltBreit) {
    // Two sizes in turn: the kept grid must follow the picture size.
    for (const QSize groesse : {Gross, QSize(300, 200)}) {
        QImage bild(groesse, QImage::Format_RGB32);
        ZazoreZeichnen(bild, TZazore{}, {}, false, false, {}, 2);
        // Counts silver pixels in an 11-pixel window on row 5, which lies on no horizontal grid
        // line. A line at a multiple of 50 must count 2 (for example 249 and 250), others 1. The
        // same counts must hold in the 300×200 image.
        const auto breiteSenkrecht = [&](int x0) {
            int n = 0;
            for (int x = x0 - 5; x <= x0 + 5; ++x)
                n += farbe(bild, x, 5) == Silber;
            return n;
        };
        const auto breiteWaagrecht = [&](int y0) {
            int n = 0;
            for (int y = y0 - 5; y <= y0 + 5; ++y)
                n += farbe(bild, 5, y) == Silber;
            return n;
        };
        EXPECT_EQ(breiteSenkrecht(50), 2);
        EXPECT_EQ(breiteSenkrecht(250), 2);
        EXPECT_EQ(breiteSenkrecht(20), 1);
        EXPECT_EQ(breiteSenkrecht(290), 1);
        EXPECT_EQ(breiteWaagrecht(150), 2);
        EXPECT_EQ(breiteWaagrecht(30), 1);
    }
}

// Every case samples pixel (250, 300), the middle of the horizontal segment from x = 100 to 400.
// Openings span 200..300 on top of the wall, so their colour must win over the wall's.
TEST_F(Zeichnen, FarbenNachZustand) {
    const TZazore wandAn = mitWaenden({wand(100, 300, 400, 300)});
    const TZazore wandAus = mitWaenden({wand(100, 300, 400, 300, 0, 1)});
    const TZazore wandMinus = mitWaenden({wand(100, 300, 400, 300, 0, -1)});
    TZazore linie;
    linie.Zwischenlinien[0] = {100, 300, 400, 300, 0, 0, -1};
    linie.AnzahlZwischenlinien = 1;
    TZazore fenster = wandAn, tuer = wandAn;
    fenster.Oeffnungen[0] = {200, 300, 300, 300, 0, 1, 1, 0, ArtFenster};
    fenster.AnzahlOeffnungen = 1;
    tuer.Oeffnungen[0] = {200, 300, 300, 300, 0, 1, 2, 0, ArtTuer};
    tuer.AnzahlOeffnungen = 1;

    const struct {
        const char* fall;
        // References, so the rows share the sketches built above.
        const TZazore& z;
        ZeichenAuswahl a;
        Farbe soll;
    } faelle[] = {
        {"Wand", wandAn, {-1, -1, false}, Rot},
        {"Wand aktuell", wandAn, {0, -1, false}, Blau},
        {"Wand, Zwischenlinie gewählt", wandAn, {0, -1, true}, Rot},
        {"Wand ausgenommen", wandAus, {-1, -1, false}, Orange},
        {"Wand ausgenommen aktuell", wandAus, {0, -1, false}, OrangeAktuell},
        {"Wand ausdrücklich berechnet", wandMinus, {0, -1, false}, Blau},
        {"Zwischenlinie", linie, {0, -1, false}, Rot},
        {"Zwischenlinie aktuell", linie, {0, -1, true}, Blau},
        {"Fenster über der Wand", fenster, {-1, -1, false}, Gruen},
        {"Fenster aktuell", fenster, {-1, 0, false}, Gelb},
        {"Fenster, Zwischenlinie gewählt", fenster, {-1, 0, true}, Gruen},
        {"Tür", tuer, {-1, -1, false}, Tuer},
        {"Tür aktuell", tuer, {-1, 0, false}, TuerAktuell},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(farbe(zeichne(f.z, f.a).bild, 250, 300), f.soll) << f.fall;
}

TEST_F(Zeichnen, AusgenommeneWandOhneBemassung) {
    // An excluded wall with length 3 gets no dimension at all: not one black pixel in the whole
    // image.
    const Zeichnung aus = zeichne(mitWaenden({wand(100, 400, 400, 400, 3, 1)}));
    EXPECT_EQ(farbe(aus.bild, 250, 400), Orange);
    for (int y = 0; y < aus.bild.height(); ++y)
        for (int x = 0; x < aus.bild.width(); ++x)
            ASSERT_NE(farbe(aus.bild, x, y), Schwarz) << x << ", " << y;

    // The same wall, calculated, is dimensioned below (it lies in the lower half).
    const Zeichnung an = zeichne(mitWaenden({wand(100, 400, 400, 400, 3)}));
    // The dimension line is expected 50 pixels below the wall at y = 400, sampled 10 pixels in
    // from each end.
    EXPECT_TRUE(schwarzNahe(an.bild, {110, 450}, {390, 450}));
}

TEST_F(Zeichnen, BemassungsSeiten) {
    // Each row draws one element and expects black on one side and none on the mirrored side. The
    // side depends on where the element lies relative to the middle (511, 312). Walls are
    // dimensioned away from it: right of 511 to the right, at or left of it to the left, below 312
    // downward, and on or above it upward. Openings and intermediate lines go toward the middle
    // instead. Offsets are 50 or 30 pixels as the rows give. For the sloped walls, 50 along the
    // normal is about 35 in both x and y.
    enum Art { Wand, Linie, Oeffnung };
    const struct {
        const char* fall;
        Art art;
        double x1, y1, x2, y2;
        QPointF sollVon, sollBis;   // a stretch of the expected dimension line
        QPointF gegenVon, gegenBis; // the same stretch mirrored to the other side
    } faelle[] = {
        {"Wand senkrecht genau in der Mitte",
         Wand,
         511,
         100,
         511,
         300,
         {461, 110},
         {461, 190},
         {561, 110},
         {561, 190}},
        {"Wand senkrecht rechts",
         Wand,
         600,
         100,
         600,
         300,
         {650, 110},
         {650, 190},
         {550, 110},
         {550, 190}},
        {"Wand senkrecht links",
         Wand,
         200,
         100,
         200,
         300,
         {150, 110},
         {150, 190},
         {250, 110},
         {250, 190}},
        {"Wand waagrecht genau in der Mitte",
         Wand,
         100,
         312,
         400,
         312,
         {110, 262},
         {390, 262},
         {110, 362},
         {390, 362}},
        {"Wand waagrecht unten",
         Wand,
         100,
         400,
         400,
         400,
         {110, 450},
         {390, 450},
         {110, 350},
         {390, 350}},
        // slope -1 below the middle: down and to the left
        {"Wand schräg unten",
         Wand,
         100,
         300,
         200,
         400,
         {66, 337},
         {104, 375},
         {137, 266},
         {175, 304}},
        // slope +1 above the middle: up and to the left
        {"Wand schräg oben",
         Wand,
         100,
         200,
         200,
         100,
         {66, 163},
         {104, 125},
         {137, 234},
         {175, 196}},
        // midpoint exactly on the half height: always the + side
        {"Wand schräg auf der Mitte",
         Wand,
         100,
         262,
         200,
         362,
         {137, 228},
         {175, 266},
         {66, 299},
         {104, 337}},
        {"Öffnung senkrecht rechts",
         Oeffnung,
         800,
         100,
         800,
         200,
         {770, 110},
         {770, 140},
         {830, 110},
         {830, 140}},
        {"Zwischenlinie senkrecht links, Länge 0",
         Linie,
         300,
         100,
         300,
         300,
         {350, 110},
         {350, 190},
         {250, 110},
         {250, 190}},
        {"Zwischenlinie waagrecht oben",
         Linie,
         600,
         200,
         900,
         200,
         {610, 230},
         {740, 230},
         {610, 170},
         {740, 170}},
    };
    for (const auto& f : faelle) {
        TZazore z;
        if (f.art == Wand) {
            // Length 3 makes the wall dimensioned, as AusgenommeneWandOhneBemassung shows for the
            // calculated case.
            z = mitWaenden({wand(f.x1, f.y1, f.x2, f.y2, 3)});
        } else if (f.art == Linie) {
            z.Zwischenlinien[0] = {f.x1, f.y1, f.x2, f.y2, 0, 0, -1};
            z.AnzahlZwischenlinien = 1;
        } else {
            z.Oeffnungen[0] = {f.x1, f.y1, f.x2, f.y2, 0, 1, 1, 0, ArtFenster};
            z.AnzahlOeffnungen = 1;
        }
        const Zeichnung d = zeichne(z);
        EXPECT_TRUE(schwarzNahe(d.bild, f.sollVon, f.sollBis)) << f.fall;
        EXPECT_FALSE(schwarzNahe(d.bild, f.gegenVon, f.gegenBis)) << f.fall;
    }
}

TEST_F(Zeichnen, BeschriftungOpakAnIhremPlatz) {
    // Text pixels only appear when fonts can be rendered, which needs a QGuiApplication.
    if (!mitSchrift())
        GTEST_SKIP() << "keine GUI-Anwendung";
    const struct {
        const char* fall;
        TWand w;
        int x, y; // top-left corner of the label
    } faelle[] = {
        {"senkrecht rechts", wand(600, 100, 600, 300, 3), 670, 200},
        {"senkrecht links", wand(200, 100, 200, 300, 3), 120, 200},
        {"waagrecht unten", wand(100, 400, 400, 400, 3), 250, 470},
        {"waagrecht oben", wand(100, 312, 400, 312, 3), 250, 242},
    };
    for (const auto& f : faelle) {
        const Zeichnung d = zeichne(mitWaenden({f.w}));
        bool dunkel = false;
        for (int y = f.y + 1; y <= f.y + 11; ++y)
            for (int x = f.x + 1; x <= f.x + 20; ++x) {
                // A grey level below 100 counts as ink; one such pixel is enough.
                dunkel |= qGray(d.bild.pixel(x, y)) < 100;
                EXPECT_NE(farbe(d.bild, x, y), Silber) << f.fall << ": Raster unter der Zahl";
            }
        EXPECT_TRUE(dunkel) << f.fall;
        // Nothing just above or left of the corner: the corner is the text's top-left.
        for (int x = f.x - 12; x < f.x; ++x)
            EXPECT_GE(qGray(d.bild.pixel(x, f.y + 6)), 100) << f.fall;
        for (int y = f.y - 12; y < f.y; ++y)
            EXPECT_GE(qGray(d.bild.pixel(f.x + 10, y)), 100) << f.fall;
    }
}

TEST_F(Zeichnen, LaengenfeldDerAktuellenWand) {
    const QPoint paintBox(10, 20);
    const struct {
        int wand;
        int links, oben;
    } faelle[] = {
        {0, 10 + 511 + 80 - 25, 20 + 100 + 10}, // midpoint on the half width: right of it
        {1, 10 + 922 - 20 - 25, 20 + 282},      // my 312.5 > 312: 30 above, 282.5 truncated
        {2, 10 + 511 + 80 - 25, 20 + 525 - 30},
        {3, 10 + 100 + 80 - 25, 20 + 282},
    };
    for (const auto& f : faelle) {
        // paintBox is added to the anchor, so Links and Oben are window coordinates.
        const Zeichnung d = zeichne(rechteck(), {f.wand, -1, false}, false, false, paintBox);
        ASSERT_TRUE(d.ergebnis.neuesFeld) << f.wand;
        EXPECT_EQ(d.ergebnis.neuesFeld->Wand, f.wand);
        EXPECT_EQ(d.ergebnis.neuesFeld->Links, f.links) << f.wand;
        EXPECT_EQ(d.ergebnis.neuesFeld->Oben, f.oben) << f.wand;
        // An unmeasured wall shows 0,00 with the default two decimals.
        EXPECT_EQ(d.ergebnis.neuesFeld->Text, QStringLiteral("0,00"));
        EXPECT_FALSE(d.ergebnis.feldPosition);
    }
    // Midpoint exactly on the half height: below it.
    EXPECT_EQ(Laengenanker(wand(922, 100, 922, 524), Gross), QPointF(902, 322));

    // With three decimals, a measured 4.25 appears as 4,250.
    TZazore gemessen = rechteck();
    gemessen.Waende[1].Laenge = 4.25;
    const Zeichnung d = zeichne(gemessen, {1, -1, false}, false, false, {}, 3);
    ASSERT_TRUE(d.ergebnis.neuesFeld);
    EXPECT_EQ(d.ergebnis.neuesFeld->Text, QStringLiteral("4,250"));

    // An existing field is neither replaced nor moved; nothing current, nothing new.
    EXPECT_FALSE(zeichne(rechteck(), {2, -1, false}, false, true).ergebnis.neuesFeld);
    EXPECT_FALSE(zeichne(rechteck(), {2, -1, false}, false, true).ergebnis.feldPosition);
    EXPECT_FALSE(zeichne(rechteck(), {-1, -1, false}).ergebnis.neuesFeld);
    EXPECT_FALSE(zeichne(rechteck(), {2, -1, true}).ergebnis.neuesFeld);
}

TEST_F(Zeichnen, FeldNachfuehrenEndetAnDerLetztenWand) {
    const QPoint paintBox(10, 20);
    // The position that LaengenfeldDerAktuellenWand expects for wall 3, the last wall of the
    // rectangle.
    const QPoint letzte(10 + 100 + 80 - 25, 20 + 282);
    // With tracking on and an existing field, feldPosition follows to the last wall even though
    // nothing is selected.
    const ZeichenErgebnis bestehend =
        zeichne(rechteck(), {-1, -1, false}, true, true, paintBox).ergebnis;
    EXPECT_FALSE(bestehend.neuesFeld);
    EXPECT_EQ(bestehend.feldPosition, letzte);

    // A field made in the same redraw is carried along too.
    const ZeichenErgebnis neu = zeichne(rechteck(), {0, -1, false}, true, false, paintBox).ergebnis;
    EXPECT_TRUE(neu.neuesFeld);
    EXPECT_EQ(neu.feldPosition, letzte);

    // No field, nothing to carry.
    EXPECT_FALSE(zeichne(rechteck(), {-1, -1, false}, true, false, paintBox).ergebnis.feldPosition);
}

TEST_F(Zeichnen, TrapezHoeheUndSegmentDrei) {
    // Four sides plus a fifth, vertical wall of length 2 from (300,100) down to the bottom edge,
    // which is the trapezoid height. Pixel (200, 312) lies on index 3, the left slanted side.
    TZazore z =
        mitWaenden({wand(300, 100, 722, 100), wand(722, 100, 922, 525), wand(922, 525, 100, 525),
                    wand(100, 525, 300, 100), wand(300, 100, 300, 525, 2)});
    z.VorlageTrapez = true;
    // With VorlageTrapez set, selecting index 3 gives no length field, and the side keeps its
    // plain red.
    const Zeichnung d = zeichne(z, {3, -1, false});
    EXPECT_FALSE(d.ergebnis.neuesFeld);
    EXPECT_EQ(farbe(d.bild, 200, 312), Rot);

    // Wall 4: a thin dashed black line, no dimension figure.
    bool schwarz = false, luecke = false;
    // Scans x = 300 from y 120 to 300. Both black and non-black pixels there mean a dashed line,
    // and columns 298, 299, 301 and 302 must hold no black, so the line is one pixel wide.
    for (int y = 120; y <= 300; ++y) {
        const Farbe f = farbe(d.bild, 300, y);
        schwarz |= f == Schwarz;
        luecke |= f != Schwarz;
        for (const int x : {298, 299, 301, 302})
            ASSERT_NE(farbe(d.bild, x, y), Schwarz) << x << ", " << y;
    }
    EXPECT_TRUE(schwarz);
    EXPECT_TRUE(luecke);
    EXPECT_FALSE(schwarzNahe(d.bild, {250, 120}, {250, 300}));
    EXPECT_FALSE(schwarzNahe(d.bild, {350, 120}, {350, 300}));
    if (mitSchrift()) {
        bool dunkel = false;
        // The height's label must show as ink in the box x 281..295, y 314..322.
        for (int y = 314; y <= 322; ++y)
            for (int x = 281; x <= 295; ++x)
                dunkel |= qGray(d.bild.pixel(x, y)) < 100;
        EXPECT_TRUE(dunkel) << "Höhe beschriftet 20 Pixel links vom Start";
    }

    // Without the template flag wall 3 is an ordinary current wall.
    z.VorlageTrapez = false;
    // Without the flag, selecting index 3 draws it blue and creates its length field.
    const Zeichnung frei = zeichne(z, {3, -1, false});
    EXPECT_EQ(farbe(frei.bild, 200, 312), Blau);
    ASSERT_TRUE(frei.ergebnis.neuesFeld);
    EXPECT_EQ(frei.ergebnis.neuesFeld->Wand, 3);
}

TEST_F(Zeichnen, RahmenDesGewaehltenFelds) {
    // Every box at window (203, 185), 100 x 60; the drawing area starts at (10, 40),
    // so the frame's left edge runs along x = 193 from y = 145 to y = 208.
    const auto feld = [](int tag) { return TFormelFeld{tag, {}, 203, 185, 100, 60}; };
    TZazore z = mitWaenden({wand(600, 500, 900, 500)});
    // With 1000 formula fields, index 999 holds a field while the sketch has only one wall.
    z.FormelFelder.resize(1000);
    z.FormelFelder[0] = feld(0);
    z.FormelFelder[999] = feld(999);
    z.Decke = feld(TagDecke);
    z.Notiz = feld(TagNotiz);

    const struct {
        int auswahl;
        bool zwischenlinie;
        std::optional<Farbe> rahmen;
    } faelle[] = {
        {0, false, Grau},           {0, true, std::nullopt}, {5, false, std::nullopt},
        {999, false, std::nullopt}, {1000, false, Lime},     {1000, true, Lime},
        {1001, false, Blau},        {1001, true, Blau},      {1002, false, std::nullopt},
        {-1, false, std::nullopt},
    };
    for (const auto& f : faelle) {
        const Zeichnung d = zeichne(z, {f.auswahl, -1, f.zwischenlinie}, false, false, {10, 40});
        // (195, 175) lies in the frame band, whose left edge is at 203 − 10 = 193. (250, 175) lies
        // inside the box on a grid line: white there means a filled box was drawn, silver means
        // none was.
        const Farbe band = farbe(d.bild, 195, 175);
        const Farbe innen = farbe(d.bild, 250, 175); // on a grid line
        if (f.rahmen) {
            EXPECT_EQ(band, *f.rahmen) << f.auswahl;
            EXPECT_EQ(innen, Weiss) << f.auswahl;
        } else {
            EXPECT_EQ(band, Weiss) << f.auswahl;
            EXPECT_EQ(innen, Silber) << f.auswahl;
        }
    }
}

} // namespace

namespace {

// The printed sketch of `z` on a white picture, with the labels as painted.
struct Druck {
    QImage bild;
    std::vector<Beschriftung> beschriftungen;
};

// Paints onto a white 1100×900 image. (500, 400) is passed as the middle that the side choices
// refer to, and the returned labels are kept with their rectangles.
Druck drucken(const TZazore& z, double schriftPixel, const MalOptionen& optionen) {
    Druck d{QImage(QSize(1100, 900), QImage::Format_RGB32), {}};
    d.bild.fill(Qt::white);
    QPainter p(&d.bild);
    d.beschriftungen = ZazoreMalen(p, z, QPoint(500, 400), 2, schriftPixel, optionen);
    return d;
}

// The strokes of walls and openings, 10 pixels wide.
std::vector<QLineF> umrissStriche(const TZazore& z) {
    std::vector<QLineF> striche;
    for (int i = 0; i < z.AnzahlWaende; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        striche.emplace_back(w.X1, w.Y1, w.X2, w.Y2);
    }
    for (int j = 0; j < z.AnzahlOeffnungen; ++j) {
        const TFenster& f = z.Oeffnungen[std::size_t(j)];
        striche.emplace_back(f.X1, f.Y1, f.X2, f.Y2);
    }
    return striche;
}

// Whether the rectangle comes within a 10-pixel stroke along the line.
bool beruehrt(const QRectF& r, const QLineF& l) {
    // Grows the rectangle by 5 on each side, half the stroke width, and samples 201 points from
    // the line's start to its end.
    const QRectF weit = r.adjusted(-5, -5, 5, 5);
    for (int s = 0; s <= 200; ++s)
        if (weit.contains(l.pointAt(s / 200.0)))
            return true;
    return false;
}

// The first label that overlaps another one or a stroke, described; empty when none does.
std::string ueberlappung(const std::vector<Beschriftung>& b, const std::vector<QLineF>& striche) {
    // Checks each pair of labels once (k > i), then each label against every stroke. The first hit
    // is returned as text, so the EXPECT message names the labels involved.
    for (std::size_t i = 0; i < b.size(); ++i) {
        for (std::size_t k = i + 1; k < b.size(); ++k)
            if (b[i].Rechteck.intersects(b[k].Rechteck))
                return (b[i].Text + QStringLiteral(" über ") + b[k].Text).toStdString();
        for (const QLineF& l : striche)
            if (beruehrt(b[i].Rechteck, l))
                return (b[i].Text + QStringLiteral(" über dem Umriss")).toStdString();
    }
    return {};
}

} // namespace

TEST_F(Zeichnen, BerichtsbeschriftungenUeberlappenNichts) {
    if (!mitSchrift())
        GTEST_SKIP() << "keine GUI-Anwendung";
    TZazore z;
    // Loads the example sketch from the test data directory. The outline strokes are built once
    // for all font sizes.
    ASSERT_TRUE(ZazoreLaden(QStringLiteral(ZR_TESTDATA "/beispiel.skz"), z));
    const std::vector<QLineF> striche = umrissStriche(z);
    // The same labels at the screen's places collide: the window's figure
    // runs over its own extension line, wall 1's number into the window's figure.
    MalOptionen unverrueckt = BerichtOptionen;
    // With Ausweichen off, the labels must collide; this shows that the sketch really exercises
    // the avoidance checked below.
    unverrueckt.Ausweichen = false;
    EXPECT_NE(ueberlappung(drucken(z, 30, unverrueckt).beschriftungen, striche), "");

    // No label may overlap another label or the outline at any of three font sizes.
    for (const double schrift : {12.0, 30.0, 60.0}) {
        const Druck d = drucken(z, schrift, BerichtOptionen);
        EXPECT_EQ(ueberlappung(d.beschriftungen, striche), "") << schrift;
        QStringList texte;
        for (const Beschriftung& b : d.beschriftungen) {
            texte << b.Text;
            // Painted where it says: dark pixels inside, on white.
            const QRect innen = b.Rechteck.toRect() & d.bild.rect();
            int dunkel = 0;
            for (int y = innen.top(); y <= innen.bottom(); ++y)
                for (int x = innen.left(); x <= innen.right(); ++x)
                    dunkel += qGray(d.bild.pixel(x, y)) < 100;
            EXPECT_GT(dunkel, 0) << b.Text.toStdString() << " bei " << schrift;
        }
        // Sorting makes the check independent of paint order. 3,00 and 4,00 are each expected
        // exactly twice.
        texte.sort();
        EXPECT_EQ(texte,
                  (QStringList{"1", "1,20 × 1,40", "2", "3", "3,00", "3,00", "4", "4,00", "4,00"}))
            << schrift;
    }
}

TEST_F(Zeichnen, WandnummernWieImAufmass) {
    if (!mitSchrift())
        GTEST_SKIP() << "keine GUI-Anwendung";
    // Index 1 is unmeasured and index 2 is excluded, so neither gets a number. Index 4 is marked
    // -1 and does count. Numbers keep each wall's position, so the survivors print as 1, 4 and 5,
    // not 1, 2, 3.
    TZazore ausgelassen = mitWaenden({wand(100, 100, 900, 100, 4), wand(900, 100, 900, 700, 0),
                                      wand(900, 700, 100, 700, 4, 1), wand(100, 700, 100, 100, 3),
                                      wand(100, 100, 900, 700, 5, -1)});
    ausgelassen.RaumHoehe = QStringLiteral("2,50");
    TZazore trapez;
    trapez.RaumHoehe = QStringLiteral("2,50");
    // Builds the trapezoid template for the screen size. Every wall then gets length 3, so only
    // the template's height wall goes without a number.
    VorlageAnlegen(trapez, Vorlage::Trapez, 1022, 625);
    for (int i = 0; i < trapez.AnzahlWaende; ++i)
        trapez.Waende[std::size_t(i)].Laenge = 3;
    const struct {
        const char* fall;
        TZazore z;
        QStringList nummern;
    } faelle[] = {
        {"ungemessen, nicht berechnet, -1 zählt", ausgelassen, {"1", "4", "5"}},
        {"Trapezhöhe ohne Nummer", trapez, {"1", "2", "3", "4"}},
    };
    for (const auto& f : faelle) {
        QStringList gezeichnet;
        for (const Beschriftung& b : drucken(f.z, 20, BerichtOptionen).beschriftungen)
            if (b.Wandnummer)
                gezeichnet << b.Text;
        QStringList imBaum;
        for (const AufmassKnoten& k : AufmassBerechnen(f.z, 2))
            if (k.Art == KnotenArt::Wand)
                imBaum << QString::number(k.Index + 1);
        EXPECT_EQ(gezeichnet, f.nummern) << f.fall;
        // The printed numbers must match the wall nodes of AufmassBerechnen, in the same order.
        EXPECT_EQ(gezeichnet, imBaum) << f.fall;
    }
    // The screen stays without them.
    for (const Beschriftung& b : drucken(trapez, 20, {}).beschriftungen)
        EXPECT_FALSE(b.Wandnummer);
}

TEST_F(Zeichnen, BerichtsmasseAufDerRichtigenSeiteDesUmrisses) {
    if (!mitSchrift())
        GTEST_SKIP() << "keine GUI-Anwendung";
    // Turns a closed polygon into walls between consecutive corners, with lengths 1, 1.25, 1.5 and
    // so on, so each wall's figure differs.
    const auto raum = [](const QPolygonF& ecken) {
        TZazore z;
        for (int i = 0; i + 1 < ecken.size(); ++i)
            z.Waende[std::size_t(z.AnzahlWaende++)] =
                wand(ecken[i].x(), ecken[i].y(), ecken[i + 1].x(), ecken[i + 1].y(), 1 + i * 0.25);
        z.FormelFelder.resize(std::size_t(z.AnzahlWaende));
        return z;
    };
    // An L whose inner corner lies at the picture's middle: there the middle
    // would send wall figures into the room and an opening's out of it.
    const QPolygonF l{{100, 100}, {700, 100}, {700, 325}, {400, 325},
                      {400, 550}, {100, 550}, {100, 100}};
    TZazore lForm = raum(l);
    // The window lies on the L's inner edge, from (650, 325) to (450, 325).
    lForm.Oeffnungen[0] = {650, 325, 450, 325, 2, 1, 1.2, 0, ArtFenster};
    lForm.AnzahlOeffnungen = 1;
    // A small room whose first wall is crowded: a window, a door and a line
    // meeting the wall's middle; its number still belongs inside.
    const QPolygonF klein{{100, 100}, {500, 100}, {500, 400}, {100, 400}, {100, 100}};
    TZazore eng = raum(klein);
    eng.Oeffnungen[0] = {150, 100, 270, 100, 0, 0.6, 0.8, 0.2, ArtFenster};
    eng.Oeffnungen[1] = {290, 100, 450, 100, 0, 0.8, 2.01, 0, ArtTuer};
    eng.Oeffnungen[2] = {500, 150, 500, 250, 1, 0.5, 0.5, 0, ArtFenster};
    eng.AnzahlOeffnungen = 3;
    eng.Zwischenlinien[0] = {300, 100, 300, 400, 2.5, 0, 0};
    eng.AnzahlZwischenlinien = 1;

    const struct {
        const char* fall;
        const TZazore& z;
        const QPolygonF& ecken;
        QPoint mitte;
        double schrift;
    } faelle[] = {{"L", lForm, l, {400, 325}, 14}, {"eng", eng, klein, {300, 250}, 10}};
    // Only the returned rectangles are judged, so the image is never read. A label's side is its
    // centre's containment under odd-even filling.
    const auto falschSeitig = [](const auto& f, const MalOptionen& optionen) {
        QStringList falsch;
        QImage bild(QSize(1100, 900), QImage::Format_RGB32);
        QPainter p(&bild);
        for (const Beschriftung& b : ZazoreMalen(p, f.z, f.mitte, 2, f.schrift, optionen)) {
            const bool innen = f.ecken.containsPoint(b.Rechteck.center(), Qt::OddEvenFill);
            // Opening figures and wall numbers inside, wall figures outside.
            const bool drinnen = b.Wandnummer || b.Text.contains(QStringLiteral("×"));
            // The line's figure (2,50) stands inside as well.
            if (innen != drinnen && b.Text != QStringLiteral("2,50"))
                falsch << b.Text;
        }
        return falsch;
    };
    for (const auto& f : faelle)
        EXPECT_EQ(falschSeitig(f, BerichtOptionen), QStringList()) << f.fall;
    // With SeiteNachUmriss off, sides follow the middle again, and the L must yield at least one
    // label on the wrong side.
    MalOptionen nachDerMitte = BerichtOptionen;
    nachDerMitte.SeiteNachUmriss = false;
    EXPECT_NE(falschSeitig(faelle[0], nachDerMitte), QStringList());
}
