#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "Raeume.h"
#include "project/Raumsumme.h"

TEST(Raumsumme, KuecheHatFlaechenBodenUndUmfang) {
    const RaumSumme s = RaumSummeBerechnen(kueche(), 2);
    ASSERT_TRUE(s.Flaechen);
    // The sums of the rows the tree shows.
    EXPECT_NEAR(s.Flaechen->Wand, 32.43, 1e-9);
    EXPECT_NEAR(s.Flaechen->Fenster, 1.68, 1e-12);
    EXPECT_NEAR(s.Flaechen->Tuer, 1.89, 1e-12);
    EXPECT_DOUBLE_EQ(*s.Boden, 12);
    EXPECT_FALSE(s.BodenUngefaehr);
    EXPECT_DOUBLE_EQ(*s.Umfang, 14);
    EXPECT_FALSE(s.Baum.empty());
}

// Outlines of horizontal and vertical walls take their area from the lengths
// alone; slanted ones from the drawing at its scale.
TEST(Raumsumme, BodenUndUmfangDesUmrisses) {
    // An L drawn freehand far out of proportion: 6 × 4 less a 3 × 2 corner.
    const auto l = [](double dritteWand) {
        return umriss({{100, 100}, {300, 100}, {300, 500}, {250, 500}, {250, 450}, {100, 450}},
                      {6, 4, 3, 2, dritteWand, 2});
    };
    TZazore ohneMass = l(3);
    ohneMass.Waende[2].Laenge = 0;
    TZazore trapez;
    trapez.RaumHoehe = QStringLiteral("2,5");
    VorlageAnlegen(trapez, Vorlage::Trapez, 1022, 625);
    for (int i = 0; i < 5; ++i)
        trapez.Waende[std::size_t(i)].Laenge = 4;
    trapez.Waende[4].Laenge = 99; // the height line is no wall of the room
    trapez.Massstab = 100;
    TZazore ohneMassstab = trapez;
    ohneMassstab.Massstab = 0;
    // Walls 1 and 3 slanted, and the drawing 10 pixels short of closing.
    TZazore offen = umriss({{0, 0}, {300, 0}, {310, 300}, {0, 300}}, {3, 3, 3, 3});
    offen.Waende[3].X2 = 10;
    // A bathroom 2,40 × 1,80 with one corner cut 0,70 × 0,70: the sloped wall
    // runs as the others leave it, 4,32 - 0,245 = 4,075 m² to two decimals.
    const auto bad = [](double schraege) {
        return umriss({{0, 0}, {240, 0}, {240, 110}, {170, 180}, {0, 180}},
                      {2.4, 1.1, schraege, 1.7, 1.8});
    };
    // The same corner drawn far from 45 degrees: the lengths decide.
    TZazore badVerzerrt = bad(0.99);
    badVerzerrt.Waende[2].X2 = badVerzerrt.Waende[3].X1 = 100;

    const struct {
        const char* fall;
        TZazore z;
        std::optional<double> boden;
        bool ungefaehr;
        std::optional<double> umfang;
        const char* hinweis;
    } faelle[] = {
        {"L aus den Längen", l(3), 18, false, 20, ""},
        {"L vertippt", l(3.12), std::nullopt, false, 20.12, "Umriss schließt nicht: 12 cm"},
        {"Wand ohne Maß", ohneMass, std::nullopt, false, std::nullopt, ""},
        // (422 + 822) / 2 × 425 pixels at 100 pixels per metre
        {"Trapez aus der Zeichnung", trapez, 26.44, true, 16, ""},
        {"Trapez ohne Maßstab", ohneMassstab, std::nullopt, false, 16, ""},
        {"offene Zeichnung", offen, std::nullopt, false, 12, "Umriss schließt nicht: 10 cm"},
        {"Bad mit Schräge", bad(0.99), 4.08, false, 7.99, ""},
        {"Bad, Schräge verzerrt gezeichnet", badVerzerrt, 4.08, false, 7.99, ""},
        {"Bad, Schräge 1 cm daneben", bad(1.0), 4.08, false, 8, ""},
        {"Bad, Schräge vertippt", bad(1.2), std::nullopt, false, 8.2,
         "Schräge Wand 3: 1,20 m, errechnet 0,99 m"},
        {"keine Wände", TZazore{}, std::nullopt, false, std::nullopt, ""},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const RaumSumme s = RaumSummeBerechnen(f.z, 2);
        EXPECT_EQ(s.Boden.has_value(), f.boden.has_value());
        if (s.Boden && f.boden) {
            EXPECT_NEAR(*s.Boden, *f.boden, 1e-9);
        }
        EXPECT_EQ(s.BodenUngefaehr, f.ungefaehr);
        EXPECT_EQ(s.Umfang.has_value(), f.umfang.has_value());
        if (s.Umfang && f.umfang) {
            EXPECT_NEAR(*s.Umfang, *f.umfang, 1e-9);
        }
        EXPECT_EQ(s.BodenHinweis, QString::fromUtf8(f.hinweis));
    }
    EXPECT_EQ(RaumSummeBerechnen(bad(0.99), 2).BodenPruefung,
              QStringLiteral("Schräge Wand 3: 0,99 m, errechnet 0,99 m"));
}

TEST(Raumsumme, DeckeNotizUndFehlendeRaumhoehe) {
    TZazore z = kueche();
    z.Decke = TFormelFeld{TagDecke, QStringLiteral("4*3=\n0,5*\n2 Schräge"), 0, 0, 10, 10};
    z.Notiz = TFormelFeld{TagNotiz, QStringLiteral("Tapete ab\n"), 0, 0, 10, 10};
    RaumSumme s = RaumSummeBerechnen(z, 2);
    EXPECT_EQ(s.Decke, (QStringList{QStringLiteral("4*3=12"), QStringLiteral("0,5*2 Schräge1")}));
    EXPECT_EQ(s.DeckeSumme, 13);
    EXPECT_EQ(s.Notiz, (QStringList{QStringLiteral("Tapete ab"), QString()}));

    z.RaumHoehe.clear();
    s = RaumSummeBerechnen(z, 2);
    EXPECT_FALSE(s.Flaechen);
    EXPECT_DOUBLE_EQ(*s.Boden, 12); // the outline needs no height
    z.RaumHoehe = QStringLiteral("hoch");
    EXPECT_FALSE(RaumSummeBerechnen(z, 2).Flaechen);
}
