/*
 * Checks the hit tests and sketch-building helpers: how near a press must be to a line, which
 * wall, intermediate line, opening or formula box a press selects, how a stroke's next end point
 * is snapped, and how walls, intermediate lines and openings are added to a TZazore. The
 * anonymous-namespace helpers build a closed outline and append lines or openings by raising the
 * matching count. The tests then call the functions on that state and compare the results, or
 * whole TZazore values, against hand-worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QtDrucken.h"
#include "geometry/Geometrie.h"

namespace {

// Walls given by their corner chain, closed back to the first corner.
TZazore umriss(std::vector<QPointF> ecken) {
    // Builds one wall per corner, from corner i to corner i+1. The other wall fields stay zero, so
    // no wall has a measured length yet.
    TZazore z;
    const int n = int(ecken.size());
    for (int i = 0; i < n; ++i) {
        const QPointF a = ecken[std::size_t(i)];
        // The modulo wraps the last wall back to corner 0: with four corners, wall 3 runs from
        // corner 3 to corner 0.
        const QPointF b = ecken[std::size_t((i + 1) % n)];
        z.Waende[std::size_t(i)] = TWand{a.x(), a.y(), b.x(), b.y(), 0, 0, 0};
    }
    z.AnzahlWaende = n;
    // One empty formula box slot per wall, so tests can index FormelFelder by wall number.
    z.FormelFelder.resize(std::size_t(n));
    return z;
}

// 400 × 300 rectangle with its first corner at (100, 100).
TZazore rechteck() {
    // Wall 0 is the top edge at y 100, wall 1 the right edge at x 500, wall 2 the bottom at y 400,
    // and wall 3 the left edge at x 100.
    return umriss({{100, 100}, {500, 100}, {500, 400}, {100, 400}});
}

// Appends at the next free slot and raises AnzahlZwischenlinien by one. The last three fields are
// always 0, -1, -1.
void linie(TZazore& z, double x1, double y1, double x2, double y2) {
    z.Zwischenlinien[std::size_t(z.AnzahlZwischenlinien++)] =
        TZwischenlinie{x1, y1, x2, y2, 0, -1, -1};
}

// Appends an opening of type ArtFenster tied to wall index wand. Width, height and reveal keep
// TFenster's defaults.
void oeffnung(TZazore& z, double x1, double y1, double x2, double y2, int wand) {
    TFenster o;
    o.X1 = x1;
    o.Y1 = y1;
    o.X2 = x2;
    o.Y2 = y2;
    o.WandIndex = wand;
    o.Art = ArtFenster;
    z.Oeffnungen[std::size_t(z.AnzahlOeffnungen++)] = o;
}

} // namespace

// The cases show the rule. The segment's box is widened by t on every side, and straight segments
// hit anywhere inside it. Sloped ones are measured in y while the slope is at most 3, and in x
// beyond that. Example: on (0,0)–(100,300) the line is at y 210 for x 70, so (70,150) is 60 off
// and misses. At x 66 the line is at y 198, so (66,150) is 48 off and hits.
TEST(Geometrie, AufGerade) {
    const struct {
        const char* fall;
        double x1, y1, x2, y2;
        int x, y, t;
        bool treffer;
    } faelle[] = {
        // Straight segments hit anywhere in the enlarged box, also past their ends.
        {"waagrecht, Ecke der Box", 100, 100, 300, 100, 350, 150, 50, true},
        {"waagrecht, links daneben", 100, 100, 300, 100, 49, 100, 50, false},
        {"waagrecht, 51 darunter", 100, 100, 300, 100, 200, 151, 50, false},
        {"senkrecht, Ecke der Box", 100, 300, 100, 100, 50, 50, 50, true},
        {"senkrecht, 51 daneben", 100, 100, 100, 300, 151, 200, 50, false},
        {"Linientoleranz 20", 100, 100, 300, 100, 200, 120, LinienToleranz, true},
        {"Linientoleranz 21", 100, 100, 300, 100, 200, 79, LinienToleranz, false},
        // Slope exactly 3 is measured along y: 20 pixels beside it is 60 in y.
        {"Steigung 3, y-Abstand 60", 0, 0, 100, 300, 70, 150, 50, false},
        {"Steigung 3, y-Abstand 48", 0, 0, 100, 300, 66, 150, 50, true},
        // Slope 3.01 is steep and measured along x.
        {"Steigung 3,01, x-Abstand 20", 0, 0, 100, 301, 70, 150, 50, true},
        {"Steigung -3,01, x-Abstand 20", 0, 301, 100, 0, 70, 150, 50, true},
        {"Steigung -3,01, x-Abstand 51", 0, 301, 100, 0, 101, 150, 50, false},
        // Shallow slope: y distance, inclusive.
        {"flach, y-Abstand 50", 0, 0, 200, 100, 100, 100, 50, true},
        {"flach, y-Abstand 51", 0, 0, 200, 100, 100, 101, 50, false},
        {"flach, hinter dem Ende in der Box", 0, 0, 200, 100, 240, 120, 50, true},
        {"flach, auf der Verlaengerung ausserhalb der Box", 0, 0, 200, 100, 260, 130, 50, false},
    };
    // The case name is printed with a failure so the broken row can be found.
    for (const auto& f : faelle)
        EXPECT_EQ(AufGerade(f.x1, f.y1, f.x2, f.y2, f.x, f.y, f.t), f.treffer) << f.fall;
}

TEST(Geometrie, WandSuchenZwischenlinieVorWand) {
    TZazore z = rechteck();
    linie(z, 300, 50, 300, 250);  // crosses wall 0 at (300, 100)
    linie(z, 150, 150, 250, 250); // sloped, inside the room
    const struct {
        int x, y;
        bool linieAusgewaehlt;
        TrefferArt art;
        int index;
        bool achsparallel;
    } faelle[] = {
        {310, 100, false, TrefferArt::Zwischenlinie, 0, true},
        {320, 100, false, TrefferArt::Zwischenlinie, 0, true}, // 20 inclusive
        {321, 100, false, TrefferArt::Wand, 0, true},          // only the wall
        {200, 205, false, TrefferArt::Zwischenlinie, 1, false},
        {110, 110, false, TrefferArt::Wand, 0, true}, // walls 0 and 3 hit: lower index
        {500, 250, false, TrefferArt::Wand, 1, true},
        {300, 250, false, TrefferArt::Zwischenlinie, 0, true},
        {700, 700, false, TrefferArt::Keiner, -1, false},
        // A selected line: a press beside every line misses even on a wall …
        {500, 250, true, TrefferArt::Keiner, -1, false},
        // … while another line is still found.
        {200, 205, true, TrefferArt::Zwischenlinie, 1, false},
    };
    for (const auto& f : faelle) {
        // The result carries the kind of hit, the index within that kind, and whether the hit
        // segment is axis-parallel. A miss gives Keiner, -1 and false.
        const WandTreffer t = WandSuchen(z, f.x, f.y, f.linieAusgewaehlt);
        EXPECT_EQ(t.Art, f.art) << f.x << "," << f.y;
        EXPECT_EQ(t.Index, f.index) << f.x << "," << f.y;
        EXPECT_EQ(t.Achsparallel, f.achsparallel) << f.x << "," << f.y;
    }
}

// The wall has slope 1, so at x 300 it lies at y 300. The press (300,260) is 40 off and hits
// within the wall tolerance of 50, while (300,240) is 60 off and misses.
TEST(Geometrie, WandSuchenSchraegeWand) {
    TZazore z = umriss({{100, 100}, {400, 400}, {100, 400}});
    EXPECT_EQ(WandSuchen(z, 300, 260, false).Index, 0); // 40 off wall 0's line
    EXPECT_FALSE(WandSuchen(z, 300, 260, false).Achsparallel);
    EXPECT_EQ(WandSuchen(z, 300, 240, false).Art, TrefferArt::Keiner); // 60 off
}

// When several walls are within reach, the nearest one wins, and ties go to the lower index. Wall
// 1 runs from (500,100) to (540,140).
TEST(Geometrie, WandSuchenNaechsteWandGewinnt) {
    // A short slanted wall 1 cuts the corner between two long straight walls.
    const TZazore z = umriss({{100, 100}, {500, 100}, {540, 140}, {540, 400}, {100, 400}});
    const struct {
        int x, y, wand;
    } faelle[] = {
        {530, 120, 1}, // 7 from the short wall, 36 from the end of wall 0
        {525, 140, 1}, // 11 from it, 15 from wall 2
        {480, 110, 0}, // 10 from wall 0, 21 from the short wall
        {538, 180, 2}, // 2 from wall 2, 40 from the short wall's end
        {500, 100, 0}, // the corner itself: equally near, the lower index
    };
    // Only the index is compared; each case's comment gives the distances that decide it.
    for (const auto& f : faelle)
        EXPECT_EQ(WandSuchen(z, f.x, f.y, false).Index, f.wand) << f.x << "," << f.y;
}

// Openings 0 and 1 overlap on wall 0, and the first match in index order is returned. The press
// (340,140) lies past opening 1's end at x 300 but still inside its widened box. -1 means no
// opening was hit.
TEST(Geometrie, OeffnungSuchenErsteInIndexfolge) {
    TZazore z = rechteck();
    oeffnung(z, 150, 100, 250, 100, 0);
    oeffnung(z, 200, 100, 300, 100, 0);
    oeffnung(z, 500, 150, 500, 250, 1);
    EXPECT_EQ(OeffnungSuchen(z, 220, 110), 0);
    EXPECT_EQ(OeffnungSuchen(z, 340, 140), 1); // past the end, in the box
    EXPECT_EQ(OeffnungSuchen(z, 460, 290), 2);
    EXPECT_EQ(OeffnungSuchen(z, 300, 300), -1);
}

namespace {

// The drawing area sits at (10, 60) in the window; a box at window (110, 160)
// of 100 × 50 covers (100, 100) … (200, 150) in drawing-area pixels.
const QPoint BildPos{10, 60};

// The box's window position (110,160) minus BildPos (10,60) gives (100,100) in drawing-area
// pixels. Its size is 100 × 50.
TFormelFeld feld(int tag) {
    return TFormelFeld{tag, {QStringLiteral("1")}, 110, 160, 100, 50};
}

} // namespace

// The body counts as hit within 50 pixels of the box, limits included. The grip sits at the lower
// right corner, (200,150) in drawing pixels, and is hit within 5 pixels on each axis: (205,155)
// hits, (206,156) misses, and (200,144) is 6 off in y and misses.
TEST(Geometrie, FormelFeldKoerperUndEcke) {
    TZazore z = rechteck();
    // The slot number and the tag are both 2 here, so the returned 2 is the slot index.
    z.FormelFelder[2] = feld(2);
    const struct {
        int x, y;
        int koerper, ecke;
    } faelle[] = {
        {50, 50, 2, -1},                                         // body enlarged by 50, inclusive
        {49, 100, -1, -1},                                       // 51 left of the box
        {250, 200, 2, -1}, {251, 150, -1, -1}, {205, 155, 2, 2}, // grip 5 off diagonally
        {195, 145, 2, 2},  {206, 156, 2, -1},                    // 6 off
        {200, 144, 2, -1},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(FormelFeldSuchen(z, f.x, f.y, BildPos), f.koerper) << f.x << "," << f.y;
        EXPECT_EQ(FormelFeldEckeSuchen(z, f.x, f.y, BildPos), f.ecke) << f.x << "," << f.y;
    }
}

// Slots are scanned in index order. The optional predicate receives each box's tag and hides a box
// when it returns false, so the overlapping slot 3 is found once slot 1 is hidden.
TEST(Geometrie, FormelFeldErsterSichtbarerSlot) {
    TZazore z = rechteck();
    z.FormelFelder[1] = feld(1);
    z.FormelFelder[3] = feld(3);
    EXPECT_EQ(FormelFeldSuchen(z, 150, 120, BildPos), 1);
    const auto ohneEins = [](int tag) { return tag != 1; };
    EXPECT_EQ(FormelFeldSuchen(z, 150, 120, BildPos, ohneEins), 3);
    EXPECT_EQ(FormelFeldEckeSuchen(z, 200, 150, BildPos, ohneEins), 3);
    const auto keins = [](int) { return false; };
    EXPECT_EQ(FormelFeldSuchen(z, 150, 120, BildPos, keins), -1);
    EXPECT_EQ(FormelFeldEckeSuchen(z, 200, 150, BildPos, keins), -1);
}

// With neither Decke nor Notiz set, both searches find nothing and return -1.
TEST(Geometrie, DeckeVorNotizUndNurPlatzierteKaesten) {
    TZazore z;
    EXPECT_EQ(DeckeNotizSuchen(z, 150, 120, BildPos), -1);
    EXPECT_EQ(DeckeNotizEckeSuchen(z, 200, 150, BildPos), -1);

    // Both searches return the tag constant of the box that was hit, not a slot index.
    z.Notiz = feld(TagNotiz);
    EXPECT_EQ(DeckeNotizSuchen(z, 150, 120, BildPos), TagNotiz);
    z.Decke = feld(TagDecke);
    // Both boxes lie at the same place, and the ceiling box is checked first, so it wins.
    EXPECT_EQ(DeckeNotizSuchen(z, 150, 120, BildPos), TagDecke);
    // (204,146) lies 4 pixels from the grip corner (200,150) on each axis.
    EXPECT_EQ(DeckeNotizEckeSuchen(z, 204, 146, BildPos), TagDecke);

    // A hidden ceiling box is hit neither in its body nor at its grip.
    const auto deckeVersteckt = [](int tag) { return tag != TagDecke; };
    EXPECT_EQ(DeckeNotizSuchen(z, 150, 120, BildPos, deckeVersteckt), TagNotiz);
    EXPECT_EQ(DeckeNotizEckeSuchen(z, 204, 146, BildPos, deckeVersteckt), TagNotiz);
    // With the note removed and the ceiling hidden, nothing is left to hit.
    z.Notiz.reset();
    EXPECT_EQ(DeckeNotizSuchen(z, 150, 120, BildPos, deckeVersteckt), -1);
    EXPECT_EQ(DeckeNotizEckeSuchen(z, 204, 146, BildPos, deckeVersteckt), -1);
}

// The pointer p snaps to a line through the last point l when it is within 50 of l's x, giving a
// vertical wall. Otherwise it snaps within 50 of l's y, giving a horizontal wall. Either
// coordinate may also snap to the start s, and snapping to s in both closes the outline. With
// rechtwinklig set, the result is always axis-parallel: l (400,400) and p (130,420) give y 400
// from l, then x 100 from s.
TEST(Geometrie, SegmentEndpunkt) {
    const QPointF s{100, 100};
    const struct {
        const char* fall;
        QPoint l, p;
        bool rechtwinklig;
        QPointF ende;
        bool schliesst;
    } faelle[] = {
        {"senkrecht zum letzten Punkt", {400, 100}, {430, 300}, false, {400, 300}, false},
        {"senkrecht bei genau 50", {400, 100}, {450, 300}, false, {400, 300}, false},
        {"frei bei 51", {400, 100}, {451, 300}, false, {451, 300}, false},
        {"waagrecht zum letzten Punkt", {400, 300}, {600, 340}, false, {600, 300}, false},
        {"x am Anfang ausgerichtet", {400, 300}, {140, 420}, false, {100, 420}, false},
        {"y am Anfang ausgerichtet", {400, 300}, {250, 150}, false, {250, 100}, false},
        {"schliesst in beiden Koordinaten", {400, 300}, {130, 140}, false, {100, 100}, true},
        {"schliesst bei genau 50", {400, 300}, {150, 150}, false, {100, 100}, true},
        {"schliesst nicht bei 51", {400, 300}, {151, 150}, false, {151, 100}, false},
        {"rechtwinklig waagrecht", {400, 100}, {600, 130}, true, {600, 100}, false},
        {"rechtwinklig diagonal wird senkrecht", {400, 100}, {500, 200}, true, {400, 200}, false},
        {"rechtwinklig x am Anfang", {400, 400}, {130, 420}, true, {100, 400}, false},
        {"rechtwinklig y am Anfang", {400, 400}, {410, 130}, true, {400, 100}, false},
        {"rechtwinklig schliesst auch schraeg", {400, 400}, {140, 140}, true, {100, 100}, true},
    };
    // Each case passes a fresh start s, so the cases do not depend on one another.
    for (const auto& f : faelle) {
        const SegmentEnde e = SegmentEndpunkt(f.l, s, f.p, f.rechtwinklig);
        EXPECT_EQ(e.Punkt, f.ende) << f.fall;
        EXPECT_EQ(e.Schliesst, f.schliesst) << f.fall;
    }
}

// A closing end takes the exact unrounded start, and alignment uses x 100.6 as it stands, not
// rounded to a pixel.
TEST(Geometrie, SegmentEndpunktSchliesstGenauAufDieErsteEcke) {
    // A first corner off the pixel grid (the sketch was shrunk to fit).
    const QPointF s{100.6, 99.4};
    // The press (120,130) is 19.4 from s in x and 30.6 in y, so both coordinates close.
    const SegmentEnde e = SegmentEndpunkt({400, 300}, s, {120, 130}, false);
    EXPECT_TRUE(e.Schliesst);
    EXPECT_EQ(e.Punkt, s);
    EXPECT_EQ(SegmentEndpunkt({400, 300}, s, {120, 420}, false).Punkt, QPointF(100.6, 420));
}

// Each call adds one wall from the stroke's last point and moves LetzterPunkt to the snapped end.
// The fourth step snaps back to (100,100), which reports Geschlossen and ends the stroke. The
// third step is 10 off y 300 and 20 off the start's x, so it becomes (100,300).
TEST(Geometrie, FreihandUmrissWirdGeschlossen) {
    TZazore z;
    Strich strich{{100, 100}, true};
    const struct {
        QPoint p;
        QPointF ende;
        SegmentStatus status;
    } schritte[] = {
        {{400, 110}, {400, 100}, SegmentStatus::Angefuegt},
        {{410, 300}, {400, 300}, SegmentStatus::Angefuegt},
        {{120, 310}, {100, 300}, SegmentStatus::Angefuegt},
        {{90, 120}, {100, 100}, SegmentStatus::Geschlossen},
    };
    // Holds the expected start of each wall, which is the previous end.
    QPointF vorher{100, 100};
    for (int i = 0; i < 4; ++i) {
        const auto& s = schritte[i];
        const SegmentErgebnis e = SegmentAnfuegen(z, strich, s.p, false, false);
        EXPECT_EQ(e.Status, s.status) << i;
        // Anfang is reported as a whole-pixel QPoint, while Ende keeps floating-point coordinates.
        EXPECT_EQ(e.Anfang, vorher.toPoint()) << i;
        EXPECT_EQ(e.Ende, s.ende) << i;
        EXPECT_EQ(z.Waende[std::size_t(i)],
                  (TWand{vorher.x(), vorher.y(), s.ende.x(), s.ende.y(), 0, 0, 0}))
            << i;
        EXPECT_EQ(strich.LetzterPunkt, s.ende.toPoint()) << i;
        vorher = s.ende;
    }
    EXPECT_EQ(z.AnzahlWaende, 4);
    EXPECT_FALSE(strich.ZeichnenAktiv);
    // Four walls leave four empty formula box slots.
    EXPECT_EQ(z.FormelFelder, std::vector<std::optional<TFormelFeld>>(4));
}

// When the last argument is true, an intermediate line is added instead of a wall. Its last field
// is taken from RaumHoehe, which must use a decimal comma: "2,50" gives 2.5, while an empty text,
// "2.50" or words give -1. The end (300,210) snaps horizontal to y 200.
TEST(Geometrie, ZwischenlinieNimmtDieRaumhoehe) {
    const struct {
        const char* raumHoehe;
        double hoehe;
    } faelle[] = {{"3", 3}, {"2,50", 2.5}, {"", -1}, {"2.50", -1}, {"zwei", -1}};
    for (const auto& f : faelle) {
        TZazore z = rechteck();
        z.RaumHoehe = QString::fromUtf8(f.raumHoehe);
        Strich strich{{200, 200}, true};
        const SegmentErgebnis e = SegmentAnfuegen(z, strich, {300, 210}, false, true);
        EXPECT_EQ(e.Status, SegmentStatus::Angefuegt) << f.raumHoehe;
        // ASSERT stops this case here, because the next check reads slot 0.
        ASSERT_EQ(z.AnzahlZwischenlinien, 1) << f.raumHoehe;
        EXPECT_EQ(z.Zwischenlinien[0], (TZwischenlinie{200, 200, 300, 200, 0, -1.0, f.hoehe}))
            << f.raumHoehe;
        // The outline and the stroke's last point are not touched.
        EXPECT_EQ(z.AnzahlWaende, 4);
        EXPECT_EQ(z.FormelFelder.size(), 4u);
        // An intermediate line neither moves the stroke's last point nor ends the stroke.
        EXPECT_EQ(strich.LetzterPunkt, QPoint(200, 200));
        EXPECT_TRUE(strich.ZeichnenAktiv);
    }
}

// The first loop fills every wall slot with end points 200 apart along y 0. The second fills every
// intermediate line slot.
TEST(Geometrie, VolleArraysVerweigernSegmente) {
    TZazore z;
    Strich strich{{0, 0}, true};
    for (int i = 0; i < MaxWaende; ++i)
        ASSERT_EQ(SegmentAnfuegen(z, strich, {(i + 1) * 200, 0}, false, false).Status,
                  SegmentStatus::Angefuegt);
    for (int k = 0; k < MaxZwischenlinien; ++k)
        ASSERT_EQ(SegmentAnfuegen(z, strich, {300, 300}, false, true).Status,
                  SegmentStatus::Angefuegt);
    // Copies taken before the refused calls, so the test can show that nothing changed.
    const TZazore voll = z;
    const Strich stand = strich;
    // A full wall array refuses with WaendeVoll, and a full line array refuses with
    // ZwischenlinienVoll.
    EXPECT_EQ(SegmentAnfuegen(z, strich, {500, 500}, false, false).Status,
              SegmentStatus::WaendeVoll);
    EXPECT_EQ(SegmentAnfuegen(z, strich, {500, 500}, false, true).Status,
              SegmentStatus::ZwischenlinienVoll);
    EXPECT_EQ(z, voll);
    EXPECT_EQ(strich.LetzterPunkt, stand.LetzterPunkt);
    EXPECT_TRUE(strich.ZeichnenAktiv);
}

// Slot 1 already holds a box although only one wall exists. After wall 1 is appended, both slots
// are empty, so the new wall starts without a box.
TEST(Geometrie, NeueWandBekommtLeerenSlotTrotzAltemKasten) {
    TZazore z = umriss({{100, 100}, {500, 100}});
    z.AnzahlWaende = 1;
    z.FormelFelder = {std::nullopt, TFormelFeld{1, {QStringLiteral("x")}, 0, 0, 10, 10}};
    Strich strich{{500, 100}, true};
    SegmentAnfuegen(z, strich, {500, 400}, false, false);
    EXPECT_EQ(z.FormelFelder, std::vector<std::optional<TFormelFeld>>(2));
}

// The opening starts where p's x meets the wall. On straight walls it then runs 100 pixels toward
// larger coordinates, whichever way the wall was drawn. On the sloped walls it runs toward smaller
// x.
TEST(Geometrie, OeffnungsLage) {
    // On a 4:3 slope, 100 pixels along the wall is 100 / (5/3) = 60 in x and 80 in y.
    const double d = 100 / std::sqrt(1 + 16.0 / 9); // 60 in x on a 4:3 slope
    const struct {
        const char* fall;
        TWand wand;
        QPoint p;
        QPointF a, b;
    } faelle[] = {
        {"senkrecht, nach unten", {100, 100, 100, 400}, {130, 200}, {100, 200}, {100, 300}},
        {"senkrecht aufwaerts gezeichnet", {100, 400, 100, 100}, {70, 200}, {100, 200}, {100, 300}},
        {"waagrecht, nach rechts", {100, 100, 500, 100}, {200, 130}, {200, 100}, {300, 100}},
        {"waagrecht nach links gezeichnet",
         {500, 100, 100, 100},
         {200, 70},
         {200, 100},
         {300, 100}},
        {"schraeg fallend", {0, 0, 300, 400}, {150, 0}, {150, 200}, {150 - d, 200 - d * 4 / 3}},
        {"schraeg steigend", {0, 400, 300, 0}, {150, 0}, {150, 200}, {150 - d, 200 + d * 4 / 3}},
    };
    for (const auto& f : faelle) {
        // The last check confirms that every opening is NeueOeffnungLaenge pixels long.
        const OeffnungsStrecke s = OeffnungsLage(f.wand, f.p);
        EXPECT_NEAR(s.A.x(), f.a.x(), 1e-9) << f.fall;
        EXPECT_NEAR(s.A.y(), f.a.y(), 1e-9) << f.fall;
        EXPECT_NEAR(s.B.x(), f.b.x(), 1e-9) << f.fall;
        EXPECT_NEAR(s.B.y(), f.b.y(), 1e-9) << f.fall;
        EXPECT_NEAR(std::hypot(s.A.x() - s.B.x(), s.A.y() - s.B.y()), NeueOeffnungLaenge, 1e-9)
            << f.fall;
    }
}

// A new opening on wall 0 at (200,120) becomes (200,100)–(300,100) with zero size fields. When
// copied from opening 0, the new one takes Breite, Hoehe, Leibung and Art but gets its own
// position on its own wall.
TEST(Geometrie, OeffnungAnlegenNeuUndAlsKopie) {
    TZazore z = rechteck();
    ASSERT_EQ(OeffnungAnlegen(z, 0, {200, 120}, -1), OeffnungStatus::Angelegt);
    ASSERT_EQ(z.AnzahlOeffnungen, 1);
    EXPECT_EQ(z.Oeffnungen[0], (TFenster{200, 100, 300, 100, 0, 0, 0, 0, 0}));

    z.Oeffnungen[0].Breite = 1.2;
    z.Oeffnungen[0].Hoehe = 1.4;
    z.Oeffnungen[0].Leibung = 0.3;
    z.Oeffnungen[0].Art = ArtTuer;
    ASSERT_EQ(OeffnungAnlegen(z, 1, {480, 150}, 0), OeffnungStatus::Angelegt);
    EXPECT_EQ(z.Oeffnungen[1], (TFenster{500, 150, 500, 250, 1, 1.2, 1.4, 0.3, ArtTuer}));

    // A copy source that is no opening any more copies nothing.
    ASSERT_EQ(OeffnungAnlegen(z, 2, {300, 400}, 7), OeffnungStatus::Angelegt);
    EXPECT_EQ(z.Oeffnungen[2], (TFenster{300, 400, 400, 400, 2, 0, 0, 0, 0}));
}

// Wall indices outside 0 to AnzahlWaende − 1 give UngueltigeWand. Once the openings are full, the
// result is Voll. Either refusal leaves the whole TZazore unchanged.
TEST(Geometrie, OeffnungAnlegenVerweigert) {
    TZazore z = rechteck();
    const TZazore leer = z;
    EXPECT_EQ(OeffnungAnlegen(z, 4, {200, 100}, -1), OeffnungStatus::UngueltigeWand);
    EXPECT_EQ(OeffnungAnlegen(z, -1, {200, 100}, -1), OeffnungStatus::UngueltigeWand);
    EXPECT_EQ(z, leer);
    // The loop cycles through walls 0 to 3, so each call names a valid wall until MaxOeffnungen is
    // reached.
    for (int j = 0; j < MaxOeffnungen; ++j)
        ASSERT_EQ(OeffnungAnlegen(z, j % 4, {200, 200}, -1), OeffnungStatus::Angelegt);
    const TZazore voll = z;
    EXPECT_EQ(OeffnungAnlegen(z, 0, {200, 100}, -1), OeffnungStatus::Voll);
    EXPECT_EQ(z, voll);
}
