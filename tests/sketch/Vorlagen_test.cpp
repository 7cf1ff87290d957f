/*
 * Checks VorlageAnlegen, which fills a sketch with the walls of a template outline sized to a
 * drawing area. The tests look at the corner points and wall counts and check that every wall has
 * an empty formula box slot and a zero length. They also check that each outline except the
 * trapezoid's height line closes into a ring, and that freehand creates nothing.
 */
#include <gtest/gtest.h>

#include "sketch/Vorlagen.h"

namespace {

// Collects each wall's start point, truncated to int, so outlines compare as plain corner lists.
std::vector<std::pair<int, int>> punkte(const TZazore& z) {
    std::vector<std::pair<int, int>> p;
    for (int i = 0; i < z.AnzahlWaende; ++i)
        p.emplace_back(int(z.Waende[std::size_t(i)].X1), int(z.Waende[std::size_t(i)].Y1));
    return p;
}

using Punkte = std::vector<std::pair<int, int>>;

} // namespace

// At 1022 by 625 the outline keeps 100 from each edge, spanning x 100 to 922 and y 100 to 525. The
// trapezoid's fifth start point repeats its first corner.
TEST(Vorlagen, UmrisseBei1022x625) {
    const struct {
        Vorlage vorlage;
        Punkte erwartet;
    } faelle[] = {
        {Vorlage::Rechteck, {{100, 100}, {922, 100}, {922, 525}, {100, 525}}},
        {Vorlage::LForm, {{411, 100}, {922, 100}, {922, 525}, {100, 525}, {100, 212}, {411, 212}}},
        {Vorlage::UForm,
         {{100, 100},
          {340, 100},
          {340, 212},
          {681, 212},
          {681, 100},
          {922, 100},
          {922, 525},
          {100, 525}}},
        {Vorlage::Trapez, {{300, 100}, {722, 100}, {922, 525}, {100, 525}, {300, 100}}},
        {Vorlage::Trapez2, {{922, 525}, {100, 525}, {100, 100}, {722, 100}}},
    };
    for (const auto& f : faelle) {
        TZazore z;
        VorlageAnlegen(z, f.vorlage, 1022, 625);
        EXPECT_EQ(punkte(z), f.erwartet) << int(f.vorlage);
        EXPECT_EQ(z.AnzahlWaende, VorlageWandAnzahl(f.vorlage));
        // Every wall gets a formula box slot, but every slot stays empty, as do the lengths.
        EXPECT_EQ(z.FormelFelder.size(), std::size_t(z.AnzahlWaende));
        EXPECT_TRUE(z.hatVorlage());
        EXPECT_FALSE(z.VorlageFreiHand);
        for (int i = 0; i < z.AnzahlWaende; ++i) {
            const TWand& w = z.Waende[std::size_t(i)];
            EXPECT_EQ(w.Laenge, 0);
            EXPECT_EQ(w.NichtBerechnen, 0);
            EXPECT_FALSE(z.FormelFelder[std::size_t(i)].has_value());
        }
    }
}

// Each wall must end where the next starts, and the modulo wraps the last one back to the first.
// The trapezoid is left out because its fifth wall is not part of the ring.
TEST(Vorlagen, UmrissIstGeschlossenAusserTrapezHoehe) {
    for (Vorlage v : {Vorlage::Rechteck, Vorlage::LForm, Vorlage::UForm, Vorlage::Trapez2}) {
        TZazore z;
        VorlageAnlegen(z, v, 1000, 700);
        for (int i = 0; i < z.AnzahlWaende; ++i) {
            const TWand& w = z.Waende[std::size_t(i)];
            const TWand& n = z.Waende[std::size_t((i + 1) % z.AnzahlWaende)];
            EXPECT_EQ(w.X2, n.X1);
            EXPECT_EQ(w.Y2, n.Y1);
        }
    }
    // Wall 3 closes the trapezoid at its first corner (300, 100). Wall 4 drops straight down from
    // there to the base at y 525.
    TZazore t;
    VorlageAnlegen(t, Vorlage::Trapez, 1022, 625);
    EXPECT_EQ(t.Waende[3].X2, 300);
    EXPECT_EQ(t.Waende[3].Y2, 100);
    const TWand& hoehe = t.Waende[4];
    EXPECT_EQ(hoehe.X1, 300);
    EXPECT_EQ(hoehe.Y1, 100);
    EXPECT_EQ(hoehe.X2, 300);
    EXPECT_EQ(hoehe.Y2, 525);
}

TEST(Vorlagen, FreiHandLegtNichtsAn) {
    TZazore z;
    VorlageAnlegen(z, Vorlage::FreiHand, 1022, 625);
    EXPECT_TRUE(z.VorlageFreiHand);
    EXPECT_FALSE(z.hatVorlage());
    EXPECT_EQ(z.AnzahlWaende, 0);
    EXPECT_TRUE(z.FormelFelder.empty());
}
