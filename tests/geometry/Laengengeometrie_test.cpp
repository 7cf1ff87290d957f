#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "QtDrucken.h"
#include "geometry/Laengengeometrie.h"
#include "quantities/Zahlentext.h"
#include "sketch/Vorlagen.h"

namespace {

const QSize Flaeche{1022, 625};

TZazore vorlage(Vorlage v) {
    TZazore z;
    VorlageAnlegen(z, v, Flaeche.width(), Flaeche.height());
    return z;
}

TWand& wand(TZazore& z, int i) {
    return z.Waende[std::size_t(i)];
}

double pixel(const TWand& w) {
    return std::hypot(w.X1 - w.X2, w.Y1 - w.Y2);
}

// Walls given by their corner chain, closed back to the first corner.
TZazore umriss(std::initializer_list<std::pair<double, double>> punkte) {
    TZazore z;
    const std::vector<std::pair<double, double>> p(punkte);
    const int n = int(p.size());
    for (int i = 0; i < n; ++i) {
        const auto& [x1, y1] = p[std::size_t(i)];
        const auto& [x2, y2] = p[std::size_t((i + 1) % n)];
        wand(z, i) = TWand{x1, y1, x2, y2, 0, 0, 0};
    }
    z.AnzahlWaende = n;
    z.FormelFelder.resize(std::size_t(n));
    return z;
}

void formelFeld(TZazore& z, int w, const QStringList& zeilen) {
    z.FormelFelder[std::size_t(w)] = TFormelFeld{w, zeilen.join(u'\n'), 0, 0, 100, 50};
}

// Every wall ends where the next one starts (walls 0 … n-1 as a ring).
void erwarteGeschlossen(const TZazore& z, int n) {
    for (int i = 0; i < n; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        const TWand& v = z.Waende[std::size_t((i + 1) % n)];
        EXPECT_DOUBLE_EQ(w.X2, v.X1) << "Wand " << i;
        EXPECT_DOUBLE_EQ(w.Y2, v.Y1) << "Wand " << i;
    }
}

} // namespace

TEST(Laengengeometrie, ErsteEingabeSetztNurDenMassstab) {
    TZazore z = vorlage(Vorlage::Rechteck);
    formelFeld(z, 0, {QStringLiteral("0,00*2,50")});
    const auto vorher = z.Waende;
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.0, false, Flaeche, 2));
    EXPECT_FALSE(z.MassstabOffen);
    EXPECT_DOUBLE_EQ(z.Massstab, 822 / 4.0);
    EXPECT_EQ(z.FormelFelder[0]->Text, QStringLiteral("4,00*2,50"));
    for (int i = 0; i < 4; ++i) {
        TWand erwartet = vorher[std::size_t(i)];
        erwartet.Laenge = i == 0 ? 4.0 : 0.0;
        EXPECT_EQ(wand(z, i), erwartet) << i;
    }
    EXPECT_FALSE(VorlageErgaenzen(z, 2));
}

TEST(Laengengeometrie, MassstabAusGezeichneterLaenge) {
    // Straight walls count whole pixels; sloped ones their exact length.
    const struct {
        TWand wand;
        double wert;
        double massstab;
    } faelle[] = {
        {{100, 100, 100, 300.7, 0, 0, 0}, 4, 50},
        {{500.9, 100, 100, 100, 0, 0, 0}, 4, 100},
        {{100, 100, 130, 140, 0, 0, 0}, 0.5, 100},
    };
    for (const auto& f : faelle) {
        TZazore z;
        z.Zwischenlinien[0] = TZwischenlinie{f.wand.X1, f.wand.Y1, f.wand.X2, f.wand.Y2, 0, -1, -1};
        z.AnzahlZwischenlinien = 1;
        ASSERT_TRUE(LaengeSetzen(z, 0, f.wert, true, Flaeche, 2));
        EXPECT_DOUBLE_EQ(z.Massstab, f.massstab) << f.wand.X2;
        EXPECT_EQ(z.Zwischenlinien[0].Laenge, f.wert);
        EXPECT_EQ(z.Zwischenlinien[0].X2, f.wand.X2);
        EXPECT_EQ(z.Zwischenlinien[0].Y2, f.wand.Y2);
    }
}

TEST(Laengengeometrie, RechteckBleibtRechteck) {
    TZazore z = vorlage(Vorlage::Rechteck);
    formelFeld(z, 1, {QStringLiteral("0,00*2,50")});
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.0, false, Flaeche, 2));
    ASSERT_TRUE(LaengeSetzen(z, 1, 3.0, false, Flaeche, 2));

    EXPECT_EQ(wand(z, 0).Laenge, 4.0);
    EXPECT_EQ(wand(z, 1).Laenge, 3.0);
    EXPECT_EQ(wand(z, 2).Laenge, 4.0);
    EXPECT_EQ(wand(z, 3).Laenge, 3.0);
    EXPECT_TRUE(VorlageErgaenzen(z, 2));
    EXPECT_EQ(z.FormelFelder[1]->Text, QStringLiteral("3,00*2,50"));

    erwarteGeschlossen(z, 4);
    EXPECT_EQ(wand(z, 0).Y1, wand(z, 0).Y2);
    EXPECT_EQ(wand(z, 1).X1, wand(z, 1).X2);
    EXPECT_EQ(wand(z, 2).Y1, wand(z, 2).Y2);
    EXPECT_EQ(wand(z, 3).X1, wand(z, 3).X2);
    // 3 m at the first scale no longer fits the height: the outline was shrunk,
    // and the scale with it, so the drawing still matches the lengths.
    EXPECT_LT(z.Massstab, 822 / 4.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(pixel(wand(z, i)) / z.Massstab, wand(z, i).Laenge, 1e-9) << i;
    for (int i = 0; i < 4; ++i) {
        EXPECT_GE(wand(z, i).X1, EinpassRand);
        EXPECT_LE(wand(z, i).X1, Flaeche.width() - EinpassRand);
        EXPECT_GE(wand(z, i).Y1, EinpassRand);
        EXPECT_LE(wand(z, i).Y1, Flaeche.height() - EinpassRand);
    }
}

TEST(Laengengeometrie, LetzteWandVerschiebtAnfangVonWandNull) {
    TZazore z = vorlage(Vorlage::Rechteck);
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.11, false, Flaeche, 2)); // 200 pixels per metre
    ASSERT_TRUE(LaengeSetzen(z, 3, 2.0, false, Flaeche, 2));  // runs upwards from y 525

    EXPECT_NEAR(wand(z, 3).Y2, 125, 1e-9);
    EXPECT_EQ(wand(z, 0).X1, 100);
    EXPECT_NEAR(wand(z, 0).Y1, 125, 1e-9);
    // Wall 0 is horizontal: its far end and wall 1's start come along.
    EXPECT_EQ(wand(z, 0).X2, 922);
    EXPECT_NEAR(wand(z, 0).Y2, 125, 1e-9);
    EXPECT_NEAR(wand(z, 1).Y1, 125, 1e-9);
    erwarteGeschlossen(z, 4);
    EXPECT_EQ(wand(z, 1).Laenge, 2.0);
    EXPECT_EQ(wand(z, 2).Laenge, 4.11);
}

TEST(Laengengeometrie, SchraegeFolgewandVerliertNurIhrenAnfang) {
    TZazore z = vorlage(Vorlage::Trapez2); // wall 3 runs sloped from (722, 100) to (922, 525)
    ASSERT_TRUE(LaengeSetzen(z, 0, 6.0, false, Flaeche, 2)); // 822 pixels: 137 per metre
    const TWand wand0 = wand(z, 0);
    ASSERT_TRUE(LaengeSetzen(z, 2, 5.0, false, Flaeche, 2));
    EXPECT_EQ(wand(z, 2), (TWand{100, 100, 785, 100, 5.0, 0, 0}));
    EXPECT_EQ(wand(z, 3), (TWand{785, 100, 922, 525, 0, 0, 0}));
    EXPECT_EQ(wand(z, 0), wand0);
}

TEST(Laengengeometrie, LFormFolgtDenEingabenUndErgaenztDieLetzteWand) {
    TZazore z = vorlage(Vorlage::LForm); // starts at (411, 100)
    formelFeld(z, 0, {QStringLiteral("5,11*2,50")});
    const double werte[] = {5.11, 4.0, 8.0, 2.5, 3.0};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(LaengeSetzen(z, i, werte[i], false, Flaeche, 2)) << i;

    const std::pair<double, double> ecken[] = {{422, 100}, {922, 100}, {922, 500},
                                               {122, 500}, {122, 250}, {422, 250}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(wand(z, i).X1, ecken[i].first, 1e-9) << i;
        EXPECT_NEAR(wand(z, i).Y1, ecken[i].second, 1e-9) << i;
    }
    erwarteGeschlossen(z, 6);
    // Wall 4's far corner dragged wall 0's start along: wall 0 takes its drawn
    // length, in its formula too; the one wall never entered comes from the drawing.
    EXPECT_EQ(wand(z, 0).Laenge, 5.0);
    EXPECT_EQ(z.FormelFelder[0]->Text, QStringLiteral("5,00*2,50"));
    EXPECT_EQ(wand(z, 5).Laenge, 1.5);
    EXPECT_TRUE(VorlageErgaenzen(z, 2));
}

TEST(Laengengeometrie, TrapezHoeheVerschiebtDieObereKante) {
    TZazore z = vorlage(Vorlage::Trapez);
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.22, false, Flaeche, 2)); // 100 pixels per metre
    ASSERT_TRUE(LaengeSetzen(z, 1, 4.5, false, Flaeche, 2));
    // Height refused before wall 2 is measured, and when above the sloped side.
    TZazore vorher = z;
    EXPECT_FALSE(LaengeSetzen(z, 4, 3.0, false, Flaeche, 2));
    EXPECT_EQ(z, vorher);
    ASSERT_TRUE(LaengeSetzen(z, 2, 8.0, false, Flaeche, 2));
    vorher = z;
    EXPECT_FALSE(LaengeSetzen(z, 4, 4.51, false, Flaeche, 2));
    EXPECT_EQ(z, vorher);

    const double unten = wand(z, 2).Y1;
    const double rechtsUnten = wand(z, 1).X2;
    ASSERT_TRUE(LaengeSetzen(z, 4, 3.0, false, Flaeche, 2));
    EXPECT_EQ(wand(z, 2).Y1, unten);
    EXPECT_EQ(wand(z, 1).X2, rechtsUnten);
    EXPECT_NEAR(wand(z, 0).Y1, unten - 300, 1e-9);
    EXPECT_EQ(wand(z, 0).Y1, wand(z, 0).Y2);
    EXPECT_NEAR(wand(z, 0).X2 - wand(z, 0).X1, 422, 1e-9);
    EXPECT_NEAR(pixel(wand(z, 1)), 450, 1e-9); // the sloped side keeps its length
    erwarteGeschlossen(z, 4);
    EXPECT_EQ(wand(z, 4), (TWand{wand(z, 0).X1, wand(z, 0).Y1, wand(z, 0).X1, unten, 3.0, 0, 0}));
    // Wall 3 was skipped in the entry and follows from the drawing.
    EXPECT_EQ(wand(z, 3).Laenge, double(RundenAuf(pixel(wand(z, 3)) / z.Massstab, 2)));
    EXPECT_GT(wand(z, 3).Laenge, 0);
    EXPECT_TRUE(VorlageErgaenzen(z, 2));
}

TEST(Laengengeometrie, FreihandSetztNurMassstabNeu) {
    TZazore z = umriss({{200, 150}, {600, 150}, {600, 450}});
    z.VorlageFreiHand = true;
    z.Massstab = 50;
    z.MassstabOffen = false;
    const auto vorher = z.Waende;
    ASSERT_TRUE(LaengeSetzen(z, 0, 5.0, false, Flaeche, 2));
    EXPECT_DOUBLE_EQ(z.Massstab, 400 / 5.0);
    ASSERT_TRUE(LaengeSetzen(z, 2, 2.5, false, Flaeche, 2));
    EXPECT_DOUBLE_EQ(z.Massstab, 500 / 2.5);
    EXPECT_FALSE(z.MassstabOffen);
    for (int i = 0; i < 3; ++i) {
        TWand erwartet = vorher[std::size_t(i)];
        erwartet.Laenge = i == 0 ? 5.0 : i == 2 ? 2.5 : 0.0;
        EXPECT_EQ(wand(z, i), erwartet) << i;
    }
    EXPECT_FALSE(VorlageErgaenzen(z, 2));

    // Near the edge even a freehand sketch is moved back inside.
    TZazore rand = umriss({{700, 150}, {1000, 150}, {1000, 450}});
    rand.VorlageFreiHand = true;
    ASSERT_TRUE(LaengeSetzen(rand, 1, 3.0, false, Flaeche, 2));
    EXPECT_DOUBLE_EQ(rand.Massstab, 100);
    EXPECT_EQ(wand(rand, 1), (TWand{922, 150, 922, 450, 3.0, 0, 0}));
}

TEST(Laengengeometrie, SchraegeStreckeOhneEindeutigesZielBehaeltIhrEnde) {
    TZazore z = vorlage(Vorlage::Rechteck);
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.0, false, Flaeche, 2));
    const struct {
        double x2, y2;
    } faelle[] = {
        {1e-20, 1e-20}, // end on the start: both candidates equally near
        {1e-300, 200},  // nearly vertical: the slope overflows
    };
    for (const auto& f : faelle) {
        z.Zwischenlinien[0] = TZwischenlinie{0, 0, f.x2, f.y2, 0, -1, -1};
        z.AnzahlZwischenlinien = 1;
        ASSERT_TRUE(LaengeSetzen(z, 0, 1.0, true, Flaeche, 2));
        EXPECT_EQ(z.Zwischenlinien[0], (TZwischenlinie{0, 0, f.x2, f.y2, 1.0, -1, -1})) << f.y2;
    }
}

TEST(Laengengeometrie, UngueltigeEingabenAendernNichts) {
    TZazore z = vorlage(Vorlage::Rechteck);
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.0, false, Flaeche, 2));
    const TZazore vorher = z;
    const struct {
        int index;
        double wert;
        bool linie;
    } faelle[] = {
        {-1, 1, false},
        {4, 1, false},
        {0, 1, true}, // no intermediate line yet
        {1, 0, false},
        {1, -2, false},
        {1, std::numeric_limits<double>::quiet_NaN(), false},
        {1, std::numeric_limits<double>::infinity(), false},
        {1, 1e308, false},    // the pixel length would overflow
        {1, 99999999, false}, // a typo would shrink the outline into a point
        {1, 1000.01, false},
    };
    for (const auto& f : faelle) {
        EXPECT_FALSE(LaengeSetzen(z, f.index, f.wert, f.linie, Flaeche, 2)) << f.index << f.wert;
        EXPECT_EQ(z, vorher);
    }
}

TEST(Laengengeometrie, VorlageErgaenzenRechteck) {
    const struct {
        double vorher[4];
        bool ergebnis;
        double nachher[4];
    } faelle[] = {
        // clang-format off
        {{4, 3, 0, 0}, true,  {4, 3, 4, 3}},
        {{4, 0, 0, 3}, true,  {4, 3, 4, 3}},
        {{0, 3, 4, 0}, true,  {4, 3, 4, 3}},
        {{0, 0, 4, 3}, true,  {4, 3, 4, 3}},
        {{4, 3, 5, 2}, true,  {4, 3, 4, 3}}, // the first pair wins
        {{4, 0, 4, 0}, false, {4, 0, 4, 0}},
        {{0, 3, 0, 0}, false, {0, 3, 0, 0}},
        // clang-format on
    };
    for (const auto& f : faelle) {
        TZazore z = vorlage(Vorlage::Rechteck);
        z.Massstab = 100;
        const auto waende = z.Waende;
        for (int i = 0; i < 4; ++i)
            wand(z, i).Laenge = f.vorher[i];
        EXPECT_EQ(VorlageErgaenzen(z, 2), f.ergebnis) << f.vorher[0] << f.vorher[1];
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(wand(z, i).Laenge, f.nachher[i]) << i;
            EXPECT_EQ(wand(z, i).X2, waende[std::size_t(i)].X2);
            EXPECT_EQ(wand(z, i).Y2, waende[std::size_t(i)].Y2);
        }
    }
}

TEST(Laengengeometrie, VorlageErgaenzenEineFehlendeLaengeAusDerZeichnung) {
    // U-Form at 1022×625: wall 7 runs from (100, 525) to (100, 100), 425 pixels.
    const struct {
        double massstab;
        int nachKomma;
        int offen; // walls left unmeasured: 7, or 6 and 7
        bool ergebnis;
        double wand7;
    } faelle[] = {
        {100, 2, 1, true, 4.25},  {300, 2, 1, true, 1.42}, // 1,41666…
        {400, 3, 1, true, 1.062},                          // 1,0625: half to even
        {100, 2, 2, false, 0},    {0, 2, 1, false, 0},     // no scale, nothing to measure with
    };
    for (const auto& f : faelle) {
        TZazore z = vorlage(Vorlage::UForm);
        z.Massstab = f.massstab;
        for (int i = 0; i < 8 - f.offen; ++i)
            wand(z, i).Laenge = 1;
        EXPECT_EQ(VorlageErgaenzen(z, f.nachKomma), f.ergebnis) << f.massstab;
        EXPECT_EQ(wand(z, 7).Laenge, f.wand7) << f.massstab;
    }
    TZazore frei = umriss({{100, 100}, {400, 100}, {400, 300}});
    frei.VorlageFreiHand = true;
    frei.Massstab = 100;
    wand(frei, 0).Laenge = wand(frei, 1).Laenge = 3;
    EXPECT_FALSE(VorlageErgaenzen(frei, 2));
    EXPECT_EQ(wand(frei, 2).Laenge, 0);
}

TEST(Laengengeometrie, LaengenNachfuehrenUndFormeltext) {
    TZazore z = umriss({{100, 100}, {445.6, 100}, {445.6, 300}, {100, 300}});
    z.Massstab = 100;
    wand(z, 0).Laenge = 3;   // drawn 3,456
    wand(z, 1).Laenge = 2;   // drawn as measured
    wand(z, 2).Laenge = 0;   // unmeasured: stays so
    wand(z, 3).Laenge = 2.5; // drawn 2,00
    formelFeld(z, 0, {QStringLiteral("3,00*2,50"), QStringLiteral("13,00-3,00")});
    formelFeld(z, 3, {QStringLiteral("2,50")});

    TZazore ohneMassstab = z;
    ohneMassstab.Massstab = 0;
    LaengenNachfuehren(ohneMassstab, 2);
    EXPECT_EQ(ohneMassstab.Waende, z.Waende);

    LaengenNachfuehren(z, 2);
    EXPECT_EQ(wand(z, 0).Laenge, 3.46);
    EXPECT_EQ(wand(z, 1).Laenge, 2);
    EXPECT_EQ(wand(z, 2).Laenge, 0);
    EXPECT_EQ(wand(z, 3).Laenge, 2);
    // Plain text replacement: the 3,00 inside 13,00 changes too.
    EXPECT_EQ(z.FormelFelder[0]->Text, QStringLiteral("3,46*2,50\n13,46-3,46"));
    EXPECT_EQ(z.FormelFelder[3]->Text, QStringLiteral("2,00"));
}

TEST(Laengengeometrie, FormelTextErsetzen) {
    const struct {
        double alt, neu;
        int nachKomma;
        const char* vorher;
        const char* nachher;
    } faelle[] = {
        {1, 11, 2, "1,00+1,00", "11,00+11,00"}, // inserted text is not searched again
        {4.001, 4.004, 2, "4,00", "4,00"},      // same text: nothing to do
        {4, 5, 0, "4*2,4", "5*2,5"},
        {0, 3.5, 1, "0,0+10,0", "3,5+13,5"},
    };
    for (const auto& f : faelle) {
        TZazore z = umriss({{100, 100}, {200, 100}, {200, 200}});
        formelFeld(z, 1, {QString::fromUtf8(f.vorher)});
        FormelTextErsetzen(z, 1, f.alt, f.neu, f.nachKomma);
        EXPECT_EQ(z.FormelFelder[1]->Text, QString::fromUtf8(f.nachher)) << f.vorher;
        // Walls without a box, and indices beyond the boxes, are left alone.
        FormelTextErsetzen(z, 0, f.alt, f.neu, f.nachKomma);
        FormelTextErsetzen(z, 7, f.alt, f.neu, f.nachKomma);
        EXPECT_FALSE(z.FormelFelder[0].has_value());
    }
}

TEST(Laengengeometrie, EinpassenVerschiebtNachInnen) {
    // A 400 × 200 box moved by (dx, dy) comes back shifted so that the
    // offending corner lies 100 pixels inside.
    const struct {
        const char* fall;
        double dx, dy;
        double zielX, zielY; // where wall 0's start ends up
    } faelle[] = {
        {"innen", 0, 0, 300, 200},   {"rechts", 300, 0, 522, 200},
        {"unten", 0, 300, 300, 325}, {"links", -260, 0, 100, 200},
        {"oben", 0, -170, 300, 100}, {"rechts unten", 300, 300, 522, 325},
    };
    for (const auto& f : faelle) {
        TZazore z = umriss({{300 + f.dx, 200 + f.dy},
                            {700 + f.dx, 200 + f.dy},
                            {700 + f.dx, 400 + f.dy},
                            {300 + f.dx, 400 + f.dy}});
        z.Massstab = 100;
        z.Zwischenlinien[0] =
            TZwischenlinie{350 + f.dx, 250 + f.dy, 450 + f.dx, 250 + f.dy, 1, -1, -1};
        z.AnzahlZwischenlinien = 1;
        z.Oeffnungen[0] = TFenster{400 + f.dx, 200 + f.dy, 500 + f.dx, 200 + f.dy, 0, 1, 1, 0, 1};
        z.AnzahlOeffnungen = 1;
        EXPECT_TRUE(ZazoreEinpassen(z, Flaeche)) << f.fall;
        const double vx = f.zielX - 300, vy = f.zielY - 200;
        EXPECT_EQ(wand(z, 0).X1, f.zielX) << f.fall;
        EXPECT_EQ(wand(z, 0).Y1, f.zielY) << f.fall;
        EXPECT_EQ(wand(z, 2).X1, 700 + vx) << f.fall;
        EXPECT_EQ(wand(z, 2).Y1, 400 + vy) << f.fall;
        EXPECT_EQ(z.Zwischenlinien[0].X1, 350 + vx) << f.fall;
        EXPECT_EQ(z.Zwischenlinien[0].Y2, 250 + vy) << f.fall;
        EXPECT_EQ(z.Oeffnungen[0].X2, 500 + vx) << f.fall;
        EXPECT_EQ(z.Oeffnungen[0].Y1, 200 + vy) << f.fall;
        EXPECT_EQ(z.Massstab, 100) << f.fall;
    }
}

TEST(Laengengeometrie, EinpassenSchrumpftInZehnProzentSchritten) {
    TZazore z = umriss({{100, 100}, {1200, 100}, {1200, 400}, {100, 400}});
    z.Massstab = 100;
    z.Oeffnungen[0] = TFenster{650, 100, 750, 100, 0, 1, 1.2, 0, 1};
    z.AnzahlOeffnungen = 1;
    EXPECT_TRUE(ZazoreEinpassen(z, Flaeche));
    // Three shrinks about wall 0's start (100, 100): 0,9³ = 0,729.
    EXPECT_NEAR(z.Massstab, 72.9, 1e-9);
    EXPECT_NEAR(wand(z, 1).X1, 100 + 1100 * 0.729, 1e-9);
    EXPECT_NEAR(wand(z, 2).Y1, 100 + 300 * 0.729, 1e-9);
    EXPECT_NEAR(wand(z, 0).X1, 100, 1e-9);
    EXPECT_NEAR(z.Oeffnungen[0].X1, 100 + 550 * 0.729, 1e-9);
    EXPECT_NEAR(z.Oeffnungen[0].X2, 100 + 650 * 0.729, 1e-9);
    EXPECT_NEAR(z.Oeffnungen[0].Y2, 100, 1e-9);
    EXPECT_EQ(z.Oeffnungen[0].Breite, 1);
}

TEST(Laengengeometrie, EinpassenEndetAuchOhnePassendeLoesung) {
    // Too large to shrink into place within the pass limit.
    TZazore riesig = umriss({{100, 100}, {1e300, 100}, {1e300, 400}});
    riesig.Massstab = 100;
    EXPECT_FALSE(ZazoreEinpassen(riesig, Flaeche));
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(wand(riesig, i).X1));
        EXPECT_TRUE(std::isfinite(wand(riesig, i).Y2));
    }
    EXPECT_GT(riesig.Massstab, 0);

    // A drawing area without room for the margins leaves the sketch as it is.
    TZazore klein = umriss({{100, 100}, {150, 100}, {150, 150}});
    const TZazore vorher = klein;
    EXPECT_FALSE(ZazoreEinpassen(klein, QSize(170, 600)));
    EXPECT_EQ(klein, vorher);

    // Coordinates that are no numbers are not shifted around.
    TZazore kaputt =
        umriss({{100, 100}, {std::numeric_limits<double>::infinity(), 100}, {150, 150}});
    const TZazore kaputtVorher = kaputt;
    EXPECT_FALSE(ZazoreEinpassen(kaputt, Flaeche));
    EXPECT_EQ(kaputt, kaputtVorher);
}

TEST(Laengengeometrie, OeffnungenNachfuehren) {
    // Horizontal, sloped (3 down per 2 across), horizontal, vertical.
    TZazore z = umriss({{100, 100}, {500, 100}, {700, 400}, {100, 400}});
    z.Massstab = 100;
    const TFenster oeffnungen[] = {
        {200, 90, 300, 90, 0, 1, 1, 0, 1}, // onto wall 0's line
        {90, 150, 90, 250, 3, 1, 2, 0, 2}, // onto wall 3's line
        {550, 0, 600, 0, 1, 0, 1, 0, 1},   // sloped, no width: x values kept
        {550, 0, 600, 0, 1, 1.3, 1, 0, 1}, // sloped with width 1,3 m
        {10, 20, 30, 40, 7, 1, 1, 0, 1},   // no such wall
        {10, 20, 30, 40, -1, 1, 1, 0, 1},  // no such wall
        {10, 20, 30, 40, std::nan(""), 1, 1, 0, 1},
    };
    int n = 0;
    for (const TFenster& o : oeffnungen)
        z.Oeffnungen[std::size_t(n++)] = o;
    z.AnzahlOeffnungen = n;
    OeffnungenNachfuehren(z);
    const auto& o = z.Oeffnungen;
    EXPECT_EQ(o[0], (TFenster{200, 100, 300, 100, 0, 1, 1, 0, 1}));
    EXPECT_EQ(o[1], (TFenster{100, 150, 100, 250, 3, 1, 2, 0, 2}));
    EXPECT_EQ(o[2].X1, 550);
    EXPECT_EQ(o[2].X2, 600);
    EXPECT_DOUBLE_EQ(o[2].Y1, 175);
    EXPECT_DOUBLE_EQ(o[2].Y2, 250);
    EXPECT_EQ(o[3].X1, 550);
    EXPECT_DOUBLE_EQ(o[3].Y1, 175);
    EXPECT_NEAR(std::hypot(o[3].X2 - o[3].X1, o[3].Y2 - o[3].Y1), 130, 1e-9);
    EXPECT_GT(o[3].X2, o[3].X1); // towards its old end
    EXPECT_NEAR((o[3].Y2 - o[3].Y1) / (o[3].X2 - o[3].X1), 1.5, 1e-9);
    for (int i = 4; i < 7; ++i) {
        EXPECT_EQ(o[std::size_t(i)].X1, 10);
        EXPECT_EQ(o[std::size_t(i)].Y2, 40);
    }
}

TEST(Laengengeometrie, OeffnungsbreiteSetzen) {
    const struct {
        TFenster vorher;
        double breite;
        double x2, y2;
    } faelle[] = {
        // clang-format off
        {{100, 200, 100, 300, 0, 0, 0, 0, 1}, 1.5, 100, 350},
        {{100, 200, 100, 100, 0, 0, 0, 0, 1}, 1.5, 100, 50},
        {{100, 200, 100, 200, 0, 0, 0, 0, 1}, 1.5, 100, 50},  // tie goes upwards
        // Whole pixels decide: 0,1 and 0,9 off both count as 0, so upwards.
        {{100, 200, 100, 200.5, 0, 0, 0, 0, 1}, 0.004, 100, 200 - 0.004 * 100},
        {{100, 200, 50, 200, 0, 0, 0, 0, 1}, 1.5, -50, 200},
        {{0, 0, 30, 40, 0, 0, 0, 0, 1}, 1, 60, 80},
        {{0, 0, -30, -40, 0, 0, 0, 0, 1}, 1, -60, -80},
        // clang-format on
    };
    for (const auto& f : faelle) {
        TZazore z;
        z.Massstab = 100;
        z.Oeffnungen[0] = f.vorher;
        z.AnzahlOeffnungen = 1;
        OeffnungsbreiteSetzen(z, 0, f.breite);
        EXPECT_EQ(z.Oeffnungen[0].X1, f.vorher.X1);
        EXPECT_EQ(z.Oeffnungen[0].Y1, f.vorher.Y1);
        EXPECT_NEAR(z.Oeffnungen[0].X2, f.x2, 1e-9) << f.vorher.X2 << " " << f.vorher.Y2;
        EXPECT_NEAR(z.Oeffnungen[0].Y2, f.y2, 1e-9) << f.vorher.X2 << " " << f.vorher.Y2;
        EXPECT_EQ(z.Oeffnungen[0].Breite, f.vorher.Breite);
        // An index beyond the openings in use touches nothing.
        const TZazore vorher = z;
        OeffnungsbreiteSetzen(z, 1, f.breite);
        OeffnungsbreiteSetzen(z, -1, f.breite);
        EXPECT_EQ(z, vorher);
    }
}

TEST(Laengengeometrie, KleineZazoreWirdBeimOeffnenVergroessert) {
    // 200 × 100 pixels drawn on a small screen, in a corner of a 1800 × 900 area.
    TZazore z = umriss({{150, 120}, {350, 120}, {350, 220}, {150, 220}});
    wand(z, 0).Laenge = 4;
    z.Massstab = 50;
    z.Zwischenlinien[0] = TZwischenlinie{250, 120, 250, 220, 2, 0, 0};
    z.AnzahlZwischenlinien = 1;
    z.Oeffnungen[0] = TFenster{200, 120, 250, 120, 0, 1, 1.2, 0, 1};
    z.AnzahlOeffnungen = 1;
    z.Notiz = TFormelFeld{TagNotiz, {QStringLiteral("Stuck")}, 287 + 150, 120, 185, 89};
    const QSize gross(1800, 900);
    ASSERT_TRUE(ZazoreVergroessern(z, gross, QPoint(287, 0)));
    // The height limits: (900 - 2 · 100) / 100 = 7; the width is centred.
    const double f = 7;
    EXPECT_DOUBLE_EQ(z.Massstab, 50 * f);
    EXPECT_DOUBLE_EQ(wand(z, 0).Laenge, 4);
    EXPECT_DOUBLE_EQ(wand(z, 0).Y1, 100);
    EXPECT_DOUBLE_EQ(wand(z, 2).Y1, 800);
    EXPECT_DOUBLE_EQ(wand(z, 0).X1, (1800 - 200 * f) / 2);
    EXPECT_DOUBLE_EQ(pixel(wand(z, 0)), 200 * f);
    erwarteGeschlossen(z, 4);
    EXPECT_DOUBLE_EQ(z.Zwischenlinien[0].X1, wand(z, 0).X1 + 100 * f);
    EXPECT_DOUBLE_EQ(z.Oeffnungen[0].X1, wand(z, 0).X1 + 50 * f);
    EXPECT_DOUBLE_EQ(z.Oeffnungen[0].X2 - z.Oeffnungen[0].X1, 50 * f); // 1,2 m at the new scale
    EXPECT_EQ(z.Notiz->Links, 287 + int(wand(z, 0).X1));
    EXPECT_EQ(z.Notiz->Oben, 100);
    EXPECT_EQ(z.Notiz->Breite, 185);
    // Already large enough now: a second opening changes nothing.
    const TZazore danach = z;
    EXPECT_FALSE(ZazoreVergroessern(z, gross, QPoint(287, 0)));
    EXPECT_EQ(z, danach);
    EXPECT_TRUE(ZazoreEinpassen(z, gross));
    EXPECT_EQ(z, danach);
}

TEST(Laengengeometrie, ZuGrosseZazoreWirdBeimOeffnenHineingeholt) {
    // Drawn on a larger screen: the bottom wall lies below a 1022 × 625 area.
    TZazore z = umriss({{100, 118}, {900, 118}, {900, 718}, {100, 718}});
    wand(z, 0).Laenge = 4;
    z.Massstab = 200;
    z.Notiz = TFormelFeld{TagNotiz, {QStringLiteral("Stuck")}, 287 + 500, 418, 185, 89};
    ASSERT_TRUE(ZazoreHineinholen(z, Flaeche, QPoint(287, 0)));
    const double f = (625 - 2 * 100) / 600.0; // the height limits
    EXPECT_DOUBLE_EQ(z.Massstab, 200 * f);
    EXPECT_DOUBLE_EQ(wand(z, 0).Laenge, 4);
    EXPECT_DOUBLE_EQ(wand(z, 0).Y1, 100);
    EXPECT_DOUBLE_EQ(wand(z, 2).Y1, 525);
    EXPECT_DOUBLE_EQ(wand(z, 0).X1, (1022 - 800 * f) / 2);
    erwarteGeschlossen(z, 4);
    EXPECT_EQ(z.Notiz->Oben, 100 + int(std::lround(300 * f)));
    EXPECT_EQ(z.Notiz->Breite, 185);
    // Inside now: nothing more to do, and the length rules' fit agrees.
    const TZazore danach = z;
    EXPECT_FALSE(ZazoreHineinholen(z, Flaeche, QPoint(287, 0)));
    EXPECT_TRUE(ZazoreEinpassen(z, Flaeche));
    EXPECT_EQ(z, danach);

    // Small enough but off the edge: moved in at its scale.
    TZazore daneben = umriss({{-200, 100}, {200, 100}, {200, 300}, {-200, 300}});
    daneben.Massstab = 100;
    ASSERT_TRUE(ZazoreHineinholen(daneben, Flaeche));
    EXPECT_DOUBLE_EQ(daneben.Massstab, 100);
    EXPECT_DOUBLE_EQ(wand(daneben, 0).X1, (1022 - 400) / 2.0);
    EXPECT_DOUBLE_EQ(pixel(wand(daneben, 0)), 400);

    // Inside the area, however near its edge, it stays where it is.
    TZazore drinnen = umriss({{0, 0}, {1022, 0}, {1022, 625}, {0, 625}});
    const TZazore vorher = drinnen;
    EXPECT_FALSE(ZazoreHineinholen(drinnen, Flaeche));
    EXPECT_EQ(drinnen, vorher);
}

TEST(Laengengeometrie, VergroessernNurWennDieZazoreKleinIst) {
    struct Fall {
        const char* fall;
        TZazore z;
        QSize flaeche;
    };
    const Fall faelle[] = {
        // Half the width already: it stays, however flat it is.
        {"halbe Breite", umriss({{100, 100}, {611, 100}, {611, 150}, {100, 150}}), Flaeche},
        {"halbe Hoehe", umriss({{100, 100}, {150, 100}, {150, 413}, {100, 413}}), Flaeche},
        {"keine Waende", TZazore{}, Flaeche},
        {"ein Punkt", umriss({{100, 100}, {100, 100}}), Flaeche},
        {"kein Platz fuer die Raender", umriss({{10, 10}, {20, 10}, {20, 20}}), QSize(150, 150)},
        {"keine Zahl",
         umriss({{100, 100}, {std::numeric_limits<double>::quiet_NaN(), 100}, {150, 150}}),
         Flaeche},
    };
    for (const Fall& f : faelle) {
        TZazore z = f.z;
        EXPECT_FALSE(ZazoreVergroessern(z, f.flaeche)) << f.fall;
        if (f.z.AnzahlWaende > 0 && !std::isnan(f.z.Waende[1].X1)) {
            EXPECT_EQ(z, f.z) << f.fall;
        }
    }
    // A line grows along its own direction only.
    TZazore linie = umriss({{100, 100}, {200, 100}});
    ASSERT_TRUE(ZazoreVergroessern(linie, Flaeche));
    EXPECT_DOUBLE_EQ(wand(linie, 0).X1, 100);
    EXPECT_DOUBLE_EQ(wand(linie, 0).X2, 1022 - 100);
    EXPECT_DOUBLE_EQ(wand(linie, 0).Y1, 625 / 2.0);
}
