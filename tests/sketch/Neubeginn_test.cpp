/*
 * Tests for clearing, restarting and stepping back a room sketch (TZazore). The helpers build
 * outlines by feeding presses to SegmentAnfuegen through a Strich that the test keeps, so drawing
 * can go on after each operation. WerteLoeschen is expected to clear measured values and keep the
 * geometry. NeuBeginnen is expected to empty the outline and report the wall boxes it dropped.
 * Zurueck is expected to remove the last wall with its openings and box, and to report the point
 * from which the next press continues.
 */
#include <gtest/gtest.h>

#include <vector>

#include "QtDrucken.h"
#include "geometry/Geometrie.h"
#include "geometry/Laengengeometrie.h"
#include "sketch/Neubeginn.h"
#include "sketch/Vorlagen.h"

namespace {

// Drawing area handed to VorlageAnlegen and LaengeSetzen.
const QSize Flaeche{1022, 625};

// Fixed content, so two boxes with the same tag compare equal; the tag is a wall index or
// TagDecke/TagNotiz.
TFormelFeld kasten(int tag) {
    return TFormelFeld{tag, {QStringLiteral("1,00*2,50")}, 300, 200, 100, 50};
}

// The X range is offset by the wall index, and Breite is what tells openings apart once Zurueck
// has compacted the array.
TFenster fenster(int wand, double breite) {
    TFenster o;
    o.X1 = 10 * wand;
    o.X2 = 10 * wand + 100;
    o.WandIndex = wand;
    o.Breite = breite;
    o.Art = ArtFenster;
    return o;
}

// A freehand outline drawn with the pointer: first corner, then one press each.
TZazore freihand(std::vector<QPoint> druecke, Strich& strich) {
    // The Strich is an out-parameter so the caller can keep drawing; n presses give n-1 walls, and
    // a last press on the first corner closes the outline.
    TZazore z;
    z.VorlageFreiHand = true;
    z.RaumHoehe = QStringLiteral("2,50");
    strich = Strich{druecke.front(), true};
    for (std::size_t i = 1; i < druecke.size(); ++i)
        SegmentAnfuegen(z, strich, druecke[i], false, false);
    return z;
}

} // namespace

// Only values are reset: each length becomes 0 and NichtBerechnen becomes -1. Openings, boxes and
// the scale stay as they are.
TEST(Neubeginn, WerteLoeschenBehaeltDenUmriss) {
    TZazore z;
    VorlageAnlegen(z, Vorlage::Rechteck, Flaeche.width(), Flaeche.height());
    for (int i = 0; i < 4; ++i)
        z.Waende[std::size_t(i)].Laenge = 3 + i;
    z.Waende[2].NichtBerechnen = 1.0;
    z.Zwischenlinien[0] = TZwischenlinie{200, 200, 300, 200, 1.5, 1.0, 2.5};
    z.AnzahlZwischenlinien = 1;
    z.Oeffnungen[0] = fenster(1, 1.2);
    z.AnzahlOeffnungen = 1;
    z.FormelFelder[1] = kasten(1);
    z.Massstab = 150;
    z.MassstabOffen = false;

    TZazore erwartet = z;
    for (int i = 0; i < 4; ++i) {
        erwartet.Waende[std::size_t(i)].Laenge = 0;
        erwartet.Waende[std::size_t(i)].NichtBerechnen = -1.0;
    }
    // The line keeps its coordinates; only its three values return to 0, -1 and 0.
    erwartet.Zwischenlinien[0] = TZwischenlinie{200, 200, 300, 200, 0, -1.0, 0};

    WerteLoeschen(z);
    EXPECT_EQ(z, erwartet);
}

// The expected state is a default sketch that keeps the room height, the ceiling and note boxes,
// and freehand mode; VorlageRechteck is not carried over.
TEST(Neubeginn, NeuBeginnenLeertDieSkizzeUndIhreWandkaesten) {
    Strich strich;
    TZazore z = freihand({{100, 100}, {500, 100}, {500, 400}, {100, 400}, {100, 100}}, strich);
    z.FormelFelder[1] = kasten(1);
    z.FormelFelder[3] = kasten(3);
    z.Decke = kasten(TagDecke);
    z.Notiz = kasten(TagNotiz);
    z.Zwischenlinien[0] = TZwischenlinie{200, 200, 300, 200, 1.5, -1.0, 2};
    z.AnzahlZwischenlinien = 1;
    z.Oeffnungen[0] = fenster(0, 1.0);
    z.AnzahlOeffnungen = 1;
    z.Massstab = 100;
    z.MassstabOffen = false;
    z.VorlageRechteck = true;

    TZazore erwartet;
    erwartet.RaumHoehe = z.RaumHoehe;
    erwartet.VorlageFreiHand = true;
    erwartet.Decke = z.Decke;
    erwartet.Notiz = z.Notiz;

    // Only the indices of the wall boxes are returned, in ascending order; Decke and Notiz are not
    // among them.
    EXPECT_EQ(NeuBeginnen(z), (std::vector<int>{1, 3}));
    EXPECT_EQ(z, erwartet);

    // The next outline starts from scratch and its first length fixes the scale.
    strich = Strich{{200, 200}, true};
    SegmentAnfuegen(z, strich, {600, 200}, false, false);
    SegmentAnfuegen(z, strich, {600, 500}, false, false);
    // Each new wall adds one empty box slot, so two walls give two slots.
    EXPECT_EQ(z.FormelFelder.size(), 2u);
    EXPECT_FALSE(z.FormelFelder[1].has_value());
    // Wall 0 runs from x=200 to x=600, 400 px; setting it to 4.0 m fixes the scale at 400 / 4 =
    // 100.
    ASSERT_TRUE(LaengeSetzen(z, 0, 4.0, false, Flaeche, 2));
    EXPECT_DOUBLE_EQ(z.Massstab, 100);
}

// With three walls, wall 2 is removed along with openings 1 and 3 and box 2. The remaining
// openings 0 and 2 close up to indices 0 and 1, and the scale stays fixed.
TEST(Neubeginn, ZurueckEntferntDieLetzteWandUndSetztDenStrichFort) {
    Strich strich;
    TZazore z = freihand({{100, 100}, {500, 100}, {500, 400}, {300, 500}}, strich);
    ASSERT_EQ(z.AnzahlWaende, 3);
    z.Oeffnungen[0] = fenster(1, 1.0);
    z.Oeffnungen[1] = fenster(2, 2.0);
    z.Oeffnungen[2] = fenster(0, 3.0);
    z.Oeffnungen[3] = fenster(2, 4.0);
    z.AnzahlOeffnungen = 4;
    z.FormelFelder[0] = kasten(0);
    z.FormelFelder[2] = kasten(2);
    z.Zwischenlinien[0] = TZwischenlinie{200, 200, 300, 200, 1.5, -1.0, 2};
    z.AnzahlZwischenlinien = 1;
    z.Massstab = 100;
    z.MassstabOffen = false;
    const TZazore vorher = z;

    const ZurueckErgebnis e = Zurueck(z);
    EXPECT_FALSE(e.NeuBegonnen);
    EXPECT_EQ(e.EntfernteWand, 2);
    EXPECT_EQ(e.EntfernteOeffnungen, (std::vector<int>{1, 3}));
    EXPECT_EQ(e.EntfernteFelder, (std::vector<int>{2}));
    // The start point of the removed wall, which is also the end of wall 1.
    EXPECT_EQ(e.LetzterPunkt, QPoint(500, 400));

    EXPECT_EQ(z.AnzahlWaende, 2);
    EXPECT_EQ(z.Waende[0], vorher.Waende[0]);
    EXPECT_EQ(z.Waende[1], vorher.Waende[1]);
    ASSERT_EQ(z.AnzahlOeffnungen, 2);
    EXPECT_EQ(z.Oeffnungen[0], vorher.Oeffnungen[0]);
    EXPECT_EQ(z.Oeffnungen[1], vorher.Oeffnungen[2]);
    ASSERT_EQ(z.FormelFelder.size(), 2u);
    EXPECT_EQ(z.FormelFelder[0], vorher.FormelFelder[0]);
    EXPECT_EQ(z.AnzahlZwischenlinien, 1);
    EXPECT_EQ(z.Massstab, 100);
    EXPECT_FALSE(z.MassstabOffen);

    // The next press draws wall 2 from the end of wall 1.
    strich = Strich{e.LetzterPunkt, true};
    // The wall is recorded as ending at (100, 400), not at the pressed point (110, 430).
    SegmentAnfuegen(z, strich, {110, 430}, false, false);
    EXPECT_EQ(z.Waende[2], (TWand{500, 400, 100, 400, 0, 0, 0}));
    EXPECT_EQ(z.FormelFelder.size(), 3u);
    EXPECT_FALSE(z.FormelFelder[2].has_value());
}

// The start of the removed wall is cut toward zero: 250.7 becomes 250 and -30.8 becomes -30, not
// -31.
TEST(Neubeginn, ZurueckSchneidetDenLetztenPunktZurNullHin) {
    TZazore z;
    z.Waende[0] = TWand{100, 100, 250.7, -30.8, 0, 0, 0};
    z.Waende[1] = TWand{250.7, -30.8, 400, 300, 0, 0, 0};
    z.AnzahlWaende = 2;
    z.FormelFelder.resize(2);
    EXPECT_EQ(Zurueck(z).LetzterPunkt, QPoint(250, -30));
}

// Removing the only wall counts as a restart, so the scale is reset to 0 and open again. A second
// call on an empty sketch reports wall -1 and changes nothing.
TEST(Neubeginn, ZurueckAufDerEinzigenWandOderOhneWandBeginntNeu) {
    Strich strich;
    TZazore z = freihand({{100, 100}, {500, 100}}, strich);
    z.Oeffnungen[0] = fenster(0, 1.0);
    z.AnzahlOeffnungen = 1;
    z.FormelFelder[0] = kasten(0);
    z.Massstab = 100;
    z.MassstabOffen = false;

    ZurueckErgebnis e = Zurueck(z);
    EXPECT_TRUE(e.NeuBegonnen);
    EXPECT_EQ(e.EntfernteWand, 0);
    EXPECT_EQ(e.EntfernteOeffnungen, (std::vector<int>{0}));
    EXPECT_EQ(e.EntfernteFelder, (std::vector<int>{0}));
    EXPECT_EQ(z.AnzahlWaende, 0);
    EXPECT_EQ(z.AnzahlOeffnungen, 0);
    EXPECT_TRUE(z.FormelFelder.empty());
    EXPECT_TRUE(z.MassstabOffen);
    EXPECT_EQ(z.Massstab, 0);

    const TZazore leer = z;
    e = Zurueck(z);
    EXPECT_TRUE(e.NeuBegonnen);
    EXPECT_EQ(e.EntfernteWand, -1);
    EXPECT_TRUE(e.EntfernteFelder.empty());
    EXPECT_EQ(z, leer);
}

// Closing after Zurueck on a template ends at the first corner, and a press 20/30 px away is close
// enough to close the outline.
TEST(Neubeginn, SchliessenNachZurueckFaengtAnDerVorlagenecke) {
    // A template outline starts at (100, 100), not where any stroke began.
    TZazore z;
    VorlageAnlegen(z, Vorlage::Rechteck, Flaeche.width(), Flaeche.height());
    const TWand w0 = z.Waende[0];
    const ZurueckErgebnis e = Zurueck(z);
    ASSERT_EQ(z.AnzahlWaende, 3);
    EXPECT_EQ(UmrissStartpunkt(z), QPointF(w0.X1, w0.Y1));

    Strich strich{e.LetzterPunkt, true};
    const SegmentErgebnis s =
        SegmentAnfuegen(z, strich, {int(w0.X1) + 20, int(w0.Y1) + 30}, false, false);
    EXPECT_EQ(s.Status, SegmentStatus::Geschlossen);
    EXPECT_FALSE(strich.ZeichnenAktiv);
    EXPECT_EQ(z.Waende[3].X2, w0.X1);
    EXPECT_EQ(z.Waende[3].Y2, w0.Y1);
}
