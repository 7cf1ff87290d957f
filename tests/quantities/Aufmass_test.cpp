/*
 * Checks the wall-area takeoff. AufmassBerechnen turns a sketch into a tree of nodes, and
 * AufmassText prints that tree indented, one node per line, so most tests compare printed text.
 * The helpers build a TZazore step by step: raum sets only the room height, wand appends walls,
 * and oeffnung and formel attach openings and formula boxes to a wall by its zero-based index. The
 * cases cover standard and VOB C billing, rounding of shown and deducted values, skipped walls,
 * the index each node carries for selection, formula box evaluation, overflow shown as Fehler, and
 * the text of single rows.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "quantities/Aufmass.h"
#include "quantities/Zahlentext.h"

namespace {

TZazore raum(const QString& hoehe) {
    TZazore z;
    z.RaumHoehe = hoehe;
    return z;
}

// Each wall gets an empty formula slot, so FormelFelder stays indexed like Waende; formel writes
// into that slot, so a wall must be added before its box. A nichtBerechnen of 1 drops the wall
// together with its openings, while -1 still counts, as the trapezoid test shows.
void wand(TZazore& z, double laenge, double nichtBerechnen = 0) {
    z.Waende[std::size_t(z.AnzahlWaende++)] = TWand{0, 0, 100, 0, laenge, nichtBerechnen, 0};
    z.FormelFelder.emplace_back();
}

// The wall index is stored as a double and is zero-based: index 0 is printed as Wand 1.
void oeffnung(TZazore& z, int wandIndex, double art, double breite, double hoehe,
              double leibung = 0) {
    z.Oeffnungen[std::size_t(z.AnzahlOeffnungen++)] =
        TFenster{0, 0, 100, 0, double(wandIndex), breite, hoehe, leibung, art};
}

void formel(TZazore& z, int wandIndex, const QStringList& zeilen) {
    TFormelFeld f;
    f.Tag = wandIndex;
    f.Text = zeilen.join(u'\n');
    z.FormelFelder[std::size_t(wandIndex)] = f;
}

QString text(const TZazore& z, int nachKomma = 2, Abrechnung abrechnung = Abrechnung::Standard) {
    return AufmassText(AufmassBerechnen(z, nachKomma, abrechnung));
}

} // namespace

// Worked example: 4 × 2,5 = 10, less the window 1,68 and the door 1,89, plus the window reveal
// (1,20 + 2 × 1,40) × 0,25 = 1,00, gives 7,43. The reveal counts the width once and the height
// twice.
TEST(Aufmass, RechenbeispielMitLeibungUndTuer) {
    TZazore z = raum(QStringLiteral("2,50"));
    wand(z, 4);
    oeffnung(z, 0, ArtFenster, 1.2, 1.4, 0.25);
    oeffnung(z, 0, ArtTuer, 0.9, 2.1);
    EXPECT_EQ(text(z), QStringLiteral("Wand 1 (7,43 m²)\n"
                                      "  4,00 × 2,50 = 10,00\n"
                                      "  Fenster (1,68 m²)\n"
                                      "    1,20 × 1,40 = 1,68\n"
                                      "      Leibung (1,20 + 2 × 1,40) × 0,25 = 1,00\n"
                                      "  Tür (1,89 m²)\n"
                                      "    0,90 × 2,10 = 1,89\n"
                                      "Gesamtwandfläche: 7,43 m²\n"
                                      "Fensterfläche: 1,68 m²\n"
                                      "Türfläche: 1,89 m²\n"));
}

// Under VOB C an opening of at most 2,5 m² is measured over. It is listed with its area but
// neither deducted from the wall nor added to the window and door totals, and its reveal is not
// shown.
TEST(Aufmass, VobKleineOeffnungenUebermessenGrosseMitLeibungAbgezogen) {
    TZazore z = raum(QStringLiteral("2,50"));
    wand(z, 4);
    oeffnung(z, 0, ArtFenster, 1.2, 1.4, 0.25);
    oeffnung(z, 0, ArtTuer, 0.9, 2.1);
    EXPECT_EQ(text(z, 2, Abrechnung::VobC), QStringLiteral("Wand 1 (10 m²)\n"
                                                           "  4,00 × 2,50 = 10,00\n"
                                                           "  Fenster (1,68 m², übermessen)\n"
                                                           "    1,20 × 1,40 = 1,68\n"
                                                           "  Tür (1,89 m², übermessen)\n"
                                                           "    0,90 × 2,10 = 1,89\n"
                                                           "Gesamtwandfläche: 10 m²\n"
                                                           "Fensterfläche: 0 m²\n"
                                                           "Türfläche: 0 m²\n"));
    // 10 - 3 + (2 + 2 * 1,5) * 0,25
    oeffnung(z, 0, ArtFenster, 2, 1.5, 0.25);
    // The 3 m² window is above the limit, so it is deducted and its reveal added back, and only
    // this window reaches Fensterfläche.
    const auto baum = AufmassBerechnen(z, 2, Abrechnung::VobC);
    EXPECT_EQ(AufmassText(baum), QStringLiteral("Wand 1 (8,25 m²)\n"
                                                "  4,00 × 2,50 = 10,00\n"
                                                "  Fenster (1,68 m², übermessen)\n"
                                                "    1,20 × 1,40 = 1,68\n"
                                                "  Tür (1,89 m², übermessen)\n"
                                                "    0,90 × 2,10 = 1,89\n"
                                                "  Fenster (3 m²)\n"
                                                "    2,00 × 1,50 = 3,00\n"
                                                "      Leibung (2,00 + 2 × 1,50) × 0,25 = 1,25\n"
                                                "Gesamtwandfläche: 8,25 m²\n"
                                                "Fensterfläche: 3 m²\n"
                                                "Türfläche: 0 m²\n"));
    // Openings measured over still select what they stand for.
    const AufmassKnoten& klein = baum[0].Kinder[1].Kinder[0];
    // The wall's children are its base row followed by the opening nodes. The measured-over
    // window's row still points to opening 0, and the big window's row points to opening 2.
    EXPECT_EQ(klein.Art, KnotenArt::Oeffnung);
    EXPECT_EQ(klein.Index, 0);
    EXPECT_EQ(baum[0].Kinder[3].Kinder[0].Index, 2);

    // Without the rule the same wall deducts all three as before.
    EXPECT_EQ(text(z).section(u'\n', 0, 0), QStringLiteral("Wand 1 (5,68 m²)"));
}

// Each case is judged on the exact product, not on the two decimals printed; the per-case notes
// trace the results.
TEST(Aufmass, VobGrenzeVergleichtDieUngerundeteFlaeche) {
    const struct {
        double art, breite, hoehe, leibung;
        const char* wand; // room height 2, wall 5 long: 10 m² before openings
    } faelle[] = {
        {ArtTuer, 1, 2.5, 0, "Wand 1 (10 m²)"},       // exactly 2,5: measured over
        {ArtFenster, 0.4, 6.25, 0, "Wand 1 (10 m²)"}, // 2,5 from decimals
        {ArtFenster, 1, 2.501, 0, "Wand 1 (7,5 m²)"}, // shown as 2,50, deducted as 2,50
        {ArtTuer, 1, 2.501, 0, "Wand 1 (7,5 m²)"},    // 7,499 rounded for display
        {ArtFenster, 1.5, 2, 0.2, "Wand 1 (8,1 m²)"}, // 10 + (1,5 + 4) * 0,2 - 3
    };
    for (const auto& f : faelle) {
        TZazore z = raum(QStringLiteral("2"));
        wand(z, 5);
        oeffnung(z, 0, f.art, f.breite, f.hoehe, f.leibung);
        EXPECT_EQ(text(z, 2, Abrechnung::VobC).section(u'\n', 0, 0), QString::fromUtf8(f.wand))
            << f.breite << " x " << f.hoehe;
    }
}

// Wall 0 has length 0 and is left out, so the first node is wall index 1. It is followed by the
// intermediate line and then three total rows that select nothing.
TEST(Aufmass, KnotenTragenWasSieAuswaehlen) {
    TZazore z = raum(QStringLiteral("2,50"));
    wand(z, 0);
    wand(z, 3);
    oeffnung(z, 1, ArtTuer, 1, 2);
    formel(z, 1, {QStringLiteral("2*3=")});
    // Length 2, not excluded, own height 2.
    z.Zwischenlinien[0] = TZwischenlinie{0, 0, 0, 100, 2, -1, 2};
    z.AnzahlZwischenlinien = 1;
    const auto baum = AufmassBerechnen(z, 2);
    ASSERT_EQ(baum.size(), 5u);
    const AufmassKnoten& w = baum[0];
    EXPECT_EQ(w.Art, KnotenArt::Wand);
    EXPECT_EQ(w.Index, 1);
    EXPECT_TRUE(w.Aufgeklappt);
    // The base row selects its wall. The door and box group headers select nothing; only the
    // door's own row selects opening 0.
    EXPECT_EQ(w.Kinder[0].Index, 1);
    const AufmassKnoten& tuer = w.Kinder[1];
    EXPECT_EQ(tuer.Art, KnotenArt::Nichts);
    EXPECT_EQ(tuer.Kinder[0].Art, KnotenArt::Oeffnung);
    EXPECT_EQ(tuer.Kinder[0].Index, 0);
    const AufmassKnoten& zusatz = w.Kinder[2];
    EXPECT_EQ(zusatz.Art, KnotenArt::Nichts);
    EXPECT_EQ(zusatz.Kinder[0].Art, KnotenArt::Nichts);
    const AufmassKnoten& linie = baum[1];
    EXPECT_EQ(linie.Art, KnotenArt::Zwischenlinie);
    EXPECT_EQ(linie.Index, 0);
    for (std::size_t i = 2; i < 5; ++i)
        EXPECT_EQ(baum[i].Art, KnotenArt::Nichts);
}

// Wall 2 has length 0 and is dropped with its window. Wall 3 is excluded with its window and its
// 100 m² box. Wall 4 counts despite its flag of -1. The fifth wall is the trapezoid's height line,
// so its door is ignored. What remains is 1 × 2 twice, 4 m².
TEST(Aufmass, AusgelasseneWaendeUndTrapezHoehe) {
    TZazore z = raum(QStringLiteral("2"));
    z.VorlageTrapez = true;
    wand(z, 1);
    wand(z, 0);    // not measured
    wand(z, 2, 1); // excluded, with its window
    wand(z, 1, -1);
    wand(z, 5); // the trapezoid's height line
    oeffnung(z, 1, ArtFenster, 1, 1);
    oeffnung(z, 2, ArtFenster, 1, 1);
    oeffnung(z, 4, ArtTuer, 1, 1);
    formel(z, 2, {QStringLiteral("100=")});
    EXPECT_EQ(text(z), QStringLiteral("Wand 1 (2 m²)\n"
                                      "  1,00 × 2,00 = 2,00\n"
                                      "Wand 4 (2 m²)\n"
                                      "  1,00 × 2,00 = 2,00\n"
                                      "Gesamtwandfläche: 4 m²\n"
                                      "Fensterfläche: 0 m²\n"
                                      "Türfläche: 0 m²\n"));
}

// Every opening deducts the area its row shows, so the wall adds up.
TEST(Aufmass, OeffnungenZiehenIhrenGezeigtenWertAb) {
    // 6 - 1,5 - 0,33 - 0 = 4,17: each deduction is the rounded figure shown, so the 0,004 m² door
    // deducts nothing. Both doors appear under one Tür node.
    TZazore z = raum(QStringLiteral("3"));
    wand(z, 2);
    oeffnung(z, 0, ArtTuer, 1, 1.5);
    oeffnung(z, 0, ArtFenster, 0.333, 1); // 0,333 -> deducts 0,33
    oeffnung(z, 0, ArtTuer, 1, 0.004);
    // Measures with more decimals than shown keep them.
    EXPECT_EQ(text(z), QStringLiteral("Wand 1 (4,17 m²)\n"
                                      "  2,00 × 3,00 = 6,00\n"
                                      "  Tür (1,5 m²)\n"
                                      "    1,00 × 1,50 = 1,50\n"
                                      "    1,00 × 0,004 = 0,00\n"
                                      "  Fenster (0,33 m²)\n"
                                      "    0,333 × 1,00 = 0,33\n"
                                      "Gesamtwandfläche: 4,17 m²\n"
                                      "Fensterfläche: 0,33 m²\n"
                                      "Türfläche: 1,5 m²\n"));
}

// Each case gives the box lines and the expected entries, the last entry being the box total. A
// line ending in = shows its result, and a lone = closes the formula lines above it. A line
// holding text is shown with its value appended, and formula lines never closed are dropped.
// Errors show Fehler and add nothing, and 0*5= prints no figure. The total drops trailing zeros,
// as in 2,8.
TEST(Aufmass, FormelFeld) {
    const struct {
        QStringList zeilen;
        QStringList eintraege;
    } faelle[] = {
        {{"2*3", "="}, {"2*3=6", "6"}},
        {{"0,5*4="}, {"0,5*4=2", "2"}},
        {{"1,25*1 m", "-2,7*1 m"}, {"1,25*1 m1,25", "-2,7*1 m-2,7", "-1,45"}},
        {{"2*0,3*2,55="}, {"2*0,3*2,55=1,53", "1,53"}},
        // decimal halves to even, not the binary value just below
        {{"2,675=", "0,125="}, {"2,675=2,68", "0,125=0,12", "2,8"}},
        {{"(2+3]=", "1,5="}, {"(2+3]=Fehler", "1,5=1,5", "1,5"}},
        {{"2*3", "4"}, {"0"}}, // only formula characters: waits, never shown
        {{"Notiz", "0*5="}, {"Notiz", "0*5=", "0"}},
        {{"(2+3]="}, {"(2+3]=Fehler", "0"}},
        {{"2.5 m"}, {"2.5 mFehler", "0"}}, // bare point number: conversion error
        {{"1/0="}, {"1/0=Fehler", "0"}},
        {{}, {"0"}},
    };
    for (const auto& f : faelle) {
        TFormelFeld feld;
        feld.Tag = 0;
        feld.Text = f.zeilen.join(u'\n');
        EXPECT_EQ(FormelFeldAuswerten(feld, 2), f.eintraege) << f.zeilen.join('/').toStdString();
    }
}

// On wall 1 the box adds 2*3 = 6 to 10, and the bad line shows Fehler and adds nothing, giving 16.
// Wall 2's box never closes, so it shows 0 and adds nothing to its 5. The box total entry itself
// is not printed in the tree.
TEST(Aufmass, ZusatzflaecheImBaum) {
    TZazore z = raum(QStringLiteral("2,5"));
    wand(z, 4);
    formel(z, 0, {QStringLiteral("2*3"), QStringLiteral("="), QStringLiteral("(1+]=")});
    wand(z, 2);
    formel(z, 1, {QStringLiteral("2*3")});
    EXPECT_EQ(text(z), QStringLiteral("Wand 1 (16 m²)\n"
                                      "  4,00 × 2,50 = 10,00\n"
                                      "  Zusatz Wand 1\n"
                                      "    2*3=6\n"
                                      "    (1+]=Fehler\n"
                                      "Wand 2 (5 m²)\n"
                                      "  2,00 × 2,50 = 5,00\n"
                                      "  Zusatz Wand 2\n"
                                      "    0\n"
                                      "Gesamtwandfläche: 21 m²\n"
                                      "Fensterfläche: 0 m²\n"
                                      "Türfläche: 0 m²\n"));
}

TEST(Aufmass, RaumhoeheUndZwischenwaende) {
    TZazore z = raum(QString());
    wand(z, 4);
    // No old numbers: one line says what is missing.
    const AufmassBaum ohne = AufmassBerechnen(z, 2);
    ASSERT_EQ(ohne.size(), 1u);
    EXPECT_EQ(ohne[0].Text, QStringLiteral("Keine Raumhöhe eingetragen"));
    EXPECT_EQ(ohne[0].Art, KnotenArt::Nichts);
    z.RaumHoehe = QStringLiteral("2.5");
    EXPECT_EQ(text(z), QStringLiteral("Raum Höhe ist keine Zahl\n"));

    z = raum(QStringLiteral("2,5"));
    z.Zwischenlinien[0] = TZwischenlinie{0, 0, 0, 100, 2, -1, 3};
    z.Zwischenlinien[1] = TZwischenlinie{0, 0, 0, 100, 2, -1, -1}; // no height: room height
    z.Zwischenlinien[2] = TZwischenlinie{0, 0, 0, 100, 0, -1, 3};  // not measured
    z.Zwischenlinien[3] = TZwischenlinie{0, 0, 0, 100, 2, 1, 3};   // excluded
    z.AnzahlZwischenlinien = 4;
    // At one decimal the rows show 2,0 × 3,0 = 6,0, while the headers drop trailing zeros; 6 + 5 =
    // 11.
    EXPECT_EQ(text(z, 1), QStringLiteral("Zwischenwand 1 (6 m²)\n"
                                         "  2,0 × 3,0 = 6,0\n"
                                         "Zwischenwand 2 (5 m²)\n"
                                         "  2,0 × 2,5 = 5,0\n"
                                         "Gesamtwandfläche: 11 m²\n"
                                         "Fensterfläche: 0 m²\n"
                                         "Türfläche: 0 m²\n"));
}

// No area is shown wrapped, infinite or undefined: such an area reads
// "Fehler" and counts as 0 in the totals.
TEST(Aufmass, UebergrosseFlaechenSindFehler) {
    TZazore z = raum(QStringLiteral("2,50"));
    wand(z, 4);
    wand(z, 2);
    // Ten thousand lines of 999999999999999 sum far past the limit: each line still shows its
    // number, but the total reads Fehler.
    formel(z, 1, QStringList(10000, QStringLiteral("999999999999999=")));
    const QStringList box = FormelFeldAuswerten(*z.FormelFelder[1], 2);
    EXPECT_EQ(box.last(), QStringLiteral("Fehler"));
    EXPECT_EQ(box.first(), QStringLiteral("999999999999999=999999999999999"));
    wand(z, 1E308); // its area is infinite
    wand(z, 1E308); // and minus an infinite door undefined
    oeffnung(z, 3, ArtTuer, 1E308, 1E308);
    oeffnung(z, 0, ArtFenster, 1E200, 1E200);
    // Wall 1's window of 1E200 × 1E200 overflows, so that wall reads Fehler. Wall 2's box total is
    // Fehler and counts as 0, leaving 2 × 2,5 = 5. Walls 3 and 4 are infinite or undefined. The
    // totals therefore hold only the 5 m² and no openings.
    const AufmassBaum baum = AufmassBerechnen(z, 2);
    QStringList oben;
    for (const AufmassKnoten& k : baum)
        oben << k.Text;
    EXPECT_EQ(oben, (QStringList{
                        QStringLiteral("Wand 1 (Fehler m²)"), QStringLiteral("Wand 2 (5 m²)"),
                        QStringLiteral("Wand 3 (Fehler m²)"), QStringLiteral("Wand 4 (Fehler m²)"),
                        QStringLiteral("Gesamtwandfläche: 5 m²"),
                        QStringLiteral("Fensterfläche: 0 m²"), QStringLiteral("Türfläche: 0 m²")}));
    EXPECT_EQ(baum[0].Kinder[1].Text, QStringLiteral("Fenster (Fehler m²)"));
    EXPECT_TRUE(baum[0].Kinder[1].Kinder[0].Text.endsWith(QStringLiteral(" = Fehler")));
    EXPECT_EQ(baum[3].Kinder[1].Kinder[0].Text.section(QStringLiteral(" = "), 1),
              QStringLiteral("Fehler"));

    // Just below the limit is still a number.
    TZazore knapp = raum(QStringLiteral("1"));
    // Fifteen nines times a height of 1 still print in full.
    wand(knapp, 999999999999999.0);
    EXPECT_TRUE(text(knapp).startsWith(QStringLiteral("Wand 1 (999999999999999 m²)")))
        << text(knapp).toStdString();
}

// Rows as a client reads them: every computed row with its result, one
// multiplication sign "×" with blanks, measures with the decimals shown; a
// box line as typed; the expression itself stays machine-readable.
TEST(Aufmass, ZeilenTexte) {
    // Getippt makes the box line print as typed, with its result appended and no spaced ×.
    MengenZeile box = WertZeile(QStringLiteral("2,5*2="), QStringLiteral("2,5*2"), 5, 5);
    box.Getippt = true;
    const struct {
        MengenZeile zeile;
        bool mitText;
        const char* text;
    } faelle[] = {
        {WertZeile(QStringLiteral("Wand 1"), QStringLiteral("4,85*2,55"), 12.37, 4.85L * 2.55L),
         true, "Wand 1: 4,85 × 2,55 = 12,37"},
        {WertZeile(QStringLiteral("Wand 1"), QStringLiteral("4,00*2,50"), 10, 10), false,
         "4,00 × 2,50 = 10,00"},
        {WertZeile(QStringLiteral("Fenster"), QStringLiteral("-1,20*1,40"), -1.68, -1.68), true,
         "Fenster: − 1,20 × 1,40 = 1,68"},
        {WertZeile(QStringLiteral("Leibung"), QStringLiteral("(1,76+2*1,38)*0,24"), 1.08,
                   4.52L * 0.24L),
         true, "Leibung: (1,76 + 2 × 1,38) × 0,24 = 1,08"},
        {WertZeile(QStringLiteral("Dreieck"), QStringLiteral("-0,70*0,70/2"), -0.24, -0.245L), true,
         "Dreieck: − 0,70 × 0,70 / 2 = 0,24"},
        {WertZeile(QStringLiteral("Wand 2"), QStringLiteral("3,50"), 3.5, 3.5), true,
         "Wand 2: 3,50"},
        {WertZeile(QStringLiteral("Wand 2"), QStringLiteral("3,505"), 3.5, 3.505L), true,
         "Wand 2: 3,505 = 3,50"},
        {WertZeile(QStringLiteral("Wand 1 Tür 0,90 × 2,10"), QStringLiteral("1"), 1, 1), true,
         "Wand 1 Tür 0,90 × 2,10: 1"},
        {box, true, "2,5*2=5"},
        {WertZeile(QStringLiteral("Wand 1"), QStringLiteral("4,00*2,50"), 1E300, 1E300), true,
         "Wand 1: 4,00 × 2,50 = Fehler"},
        {TextZeile(QStringLiteral("Nische")), true, "Nische"},
    };
    // The expected texts show several rules. A negative expression gets a leading minus sign and a
    // positive result. The label is dropped when mitText is false. The = part is left out when the
    // expression already equals the figure, and 1E300 prints as Fehler.
    for (const auto& f : faelle)
        EXPECT_EQ(ZeilenText(f.zeile, 2, f.mitText), QString::fromUtf8(f.text));

    // A measure with binary residue keeps the decimals shown: 1,60 × 1,80.
    TZazore z = raum(QStringLiteral("2,50"));
    // 1,6 plus binary noise still prints as 1,60, with no extra decimals.
    wand(z, 1.6 + 1E-16 * 3);
    EXPECT_TRUE(text(z).contains(QStringLiteral("1,60 × 2,50 = 4,00"))) << text(z).toStdString();
    // 0.1 + 0.2 lies just above 0,3 in binary but prints as 0,30, whereas 0,885 has a real third
    // decimal and keeps it.
    EXPECT_EQ(MassText(0.1 + 0.2, 2), QStringLiteral("0,30"));
    EXPECT_EQ(MassText(0.885, 2), QStringLiteral("0,885"));
}
