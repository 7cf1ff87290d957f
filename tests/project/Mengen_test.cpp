#include <gtest/gtest.h>

#include <QDirIterator>

#include "QtDrucken.h"
#include "Raeume.h"
#include "project/Mengen.h"

namespace {

struct Zeile {
    const char* text;
    const char* ausdruck;
    std::optional<double> ergebnis;
};

void zeilenVergleichen(const std::vector<MengenZeile>& ist, const std::vector<Zeile>& soll) {
    ASSERT_EQ(ist.size(), soll.size());
    std::size_t i = 0;
    for (const Zeile& s : soll) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ist[i].Text, QString::fromUtf8(s.text));
        EXPECT_EQ(ist[i].Ausdruck, QString::fromUtf8(s.ausdruck));
        ASSERT_EQ(ist[i].Ergebnis.has_value(), s.ergebnis.has_value());
        if (s.ergebnis) {
            EXPECT_NEAR(*ist[i].Ergebnis, *s.ergebnis, 1e-12);
        }
        ++i;
    }
}

} // namespace

TEST(Mengen, KuecheZeilenJeArt) {
    const RaumSumme k = RaumSummeBerechnen(kueche(), 2);
    zeilenVergleichen(MengenZeilen(k, MengenArt::Wandflaeche, 2),
                      {{"Wand 1", "4,00*2,50", 10},
                       {"Wand 2", "3,00*2,50", 7.5},
                       {"Fenster", "-1,20*1,40", -1.68},
                       {"Leibung", "(1,20+2*1,40)*0,25", 1},
                       {"Wand 3", "4,00*2,50", 10},
                       {"Wand 4", "3,00*2,50", 7.5},
                       {"Tür", "-0,90*2,10", -1.89}});
    zeilenVergleichen(MengenZeilen(k, MengenArt::Fensterflaeche, 2),
                      {{"Wand 2 Fenster", "1,20*1,40", 1.68}});
    zeilenVergleichen(MengenZeilen(k, MengenArt::Tuerflaeche, 2),
                      {{"Wand 4 Tür", "0,90*2,10", 1.89}});
    zeilenVergleichen(MengenZeilen(k, MengenArt::Deckenflaeche, 2),
                      {{"Decke wie Bodenfläche", "", std::nullopt}, {"Fläche 1", "4,00*3,00", 12}});
    zeilenVergleichen(MengenZeilen(k, MengenArt::Umfang, 2), {{"Wand 1", "4,00", 4},
                                                              {"Wand 2", "3,00", 3},
                                                              {"Wand 3", "4,00", 4},
                                                              {"Wand 4", "3,00", 3}});
    zeilenVergleichen(MengenZeilen(k, MengenArt::Fenster, 2),
                      {{"Wand 2 Fenster 1,20 × 1,40", "1", 1}});

    // Under VOB/C both openings are measured over: text rows, nothing deducted,
    // no reveal, no window area; the window is still one piece.
    const RaumSumme vob = RaumSummeBerechnen(kueche(), 2, Abrechnung::VobC);
    zeilenVergleichen(MengenZeilen(vob, MengenArt::Wandflaeche, 2),
                      {{"Wand 1", "4,00*2,50", 10},
                       {"Wand 2", "3,00*2,50", 7.5},
                       {"Fenster 1,20 × 1,40 = 1,68 übermessen", "", std::nullopt},
                       {"Wand 3", "4,00*2,50", 10},
                       {"Wand 4", "3,00*2,50", 7.5},
                       {"Tür 0,90 × 2,10 = 1,89 übermessen", "", std::nullopt}});
    EXPECT_TRUE(MengenZeilen(vob, MengenArt::Fensterflaeche, 2).empty());
    EXPECT_EQ(MengeDerArt(vob, MengenArt::Fensterflaeche), 0.0);
    EXPECT_EQ(MengeDerArt(vob, MengenArt::Fenster), 1.0);
}

// The ceiling box's lines where they give a total, else the floor; an L
// floor in rectangles; a wall box's lines among the wall's rows.
TEST(Mengen, BoxenUndBodenrechtecke) {
    TZazore l = umriss({{100, 100}, {300, 100}, {300, 500}, {250, 500}, {250, 450}, {100, 450}},
                       {6, 4, 3, 2.55, 3, 1.45});
    l.FormelFelder[0] =
        TFormelFeld{0, QStringLiteral("2*0,3*2,55=\nNische\n0,885*2,01="), 0, 0, 1, 1};
    RaumSumme s = RaumSummeBerechnen(l, 2);
    zeilenVergleichen(MengenZeilen(s, MengenArt::Bodenflaeche, 2),
                      {{"Fläche 1", "3,00*1,45", 4.35}, {"Fläche 2", "3,00*4,00", 12}});
    EXPECT_EQ(MengeDerArt(s, MengenArt::Deckenflaeche), 16.35);
    const auto wand = MengenZeilen(s, MengenArt::Wandflaeche, 2);
    ASSERT_GE(wand.size(), 4u);
    zeilenVergleichen({wand.begin() + 1, wand.begin() + 4}, {{"2*0,3*2,55=", "2*0,3*2,55", 1.53},
                                                             {"Nische", "", std::nullopt},
                                                             {"0,885*2,01=", "0,885*2,01", 1.78}});
    EXPECT_TRUE(wand[1].Genau);
    EXPECT_FALSE(wand[3].Genau); // 1,77885 shown as 1,78

    l.Decke = TFormelFeld{TagDecke, QStringLiteral("Decke\n4*3=\n-1*0,5="), 0, 0, 1, 1};
    s = RaumSummeBerechnen(l, 2);
    zeilenVergleichen(
        MengenZeilen(s, MengenArt::Deckenflaeche, 2),
        {{"Decke", "", std::nullopt}, {"4*3=", "4*3", 12}, {"-1*0,5=", "-1*0,5", -0.5}});
    EXPECT_EQ(MengeDerArt(s, MengenArt::Deckenflaeche), 11.5);

    // A line in error: no ceiling, and never the floor in its place.
    l.Decke->Text = QStringLiteral("Decke\n4*3=\n(2+3]=");
    s = RaumSummeBerechnen(l, 2);
    EXPECT_FALSE(ZahlGueltig(*MengeDerArt(s, MengenArt::Deckenflaeche)));
    zeilenVergleichen(
        MengenZeilen(s, MengenArt::Deckenflaeche, 2),
        {{"Decke", "", std::nullopt},
         {"4*3=12", "", std::nullopt},
         {"(2+3]=Fehler", "", std::nullopt},
         {"Keine Deckenfläche: die Deckenformel hat einen Fehler", "", std::nullopt}});
}

// A floor with one sloped wall: its rectangles and the triangle they hold
// beyond it (or lack), each counted as shown, adding up to the floor; only a
// floor taken from the drawing stays one row, marked "≈".
TEST(Mengen, SchraegerBodenInZeilen) {
    // 2,40 × 1,80 with a corner cut 0,70 × 0,70, the sloped wall as wall 3.
    const TZazore bad =
        umriss({{0, 0}, {240, 0}, {240, 110}, {170, 180}, {0, 180}}, {2.4, 1.1, 0.99, 1.7, 1.8});
    const TZazore trapez = umriss({{0, 0}, {400, 0}, {400, 300}, {100, 300}}, {4, 3, 3, 3.1623});
    // An L whose inner corner is sloped: two rectangles, then the triangle.
    const TZazore l = umriss({{0, 0}, {400, 0}, {400, 100}, {200, 100}, {100, 300}, {0, 300}},
                             {4, 1, 2, 2.2361, 1, 3});
    TZazore gezeichnet;
    gezeichnet.RaumHoehe = QStringLiteral("2,5");
    VorlageAnlegen(gezeichnet, Vorlage::Trapez, 1022, 625);
    for (int i = 0; i < 5; ++i)
        gezeichnet.Waende[std::size_t(i)].Laenge = 4;
    gezeichnet.Massstab = 100;
    const struct {
        const char* fall;
        TZazore z;
        std::vector<const char*> zeilen;
        double boden;
    } faelle[] = {
        {"Bad",
         bad,
         {"Fläche 1: 2,40 × 1,80 = 4,32", "Dreieck: − 0,70 × 0,70 / 2 = 0,24",
          "Schräge Wand 3: 0,99 m, errechnet 0,99 m"},
         4.08},
        {"Trapez",
         trapez,
         {"Fläche 1: 4,00 × 3,00 = 12,00", "Dreieck: − 1,00 × 3,00 / 2 = 1,50",
          "Schräge Wand 4: 3,16 m, errechnet 3,16 m"},
         10.5},
        {"L",
         l,
         {"Fläche 1: 2,00 × 3,00 = 6,00", "Fläche 2: 2,00 × 1,00 = 2,00",
          "Dreieck: − 1,00 × 2,00 / 2 = 1,00",
          "Schräge Wand 4: 2,24 m, errechnet 2,24 m"},
         7},
        {"aus der Zeichnung", gezeichnet, {"≈ Boden aus der Zeichnung: 26,44"}, 26.44},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fall);
        const RaumSumme s = RaumSummeBerechnen(f.z, 2);
        const auto zeilen = MengenZeilen(s, MengenArt::Bodenflaeche, 2);
        QStringList texte;
        for (const MengenZeile& z : zeilen)
            texte << ZeilenText(z, 2);
        QStringList soll;
        for (const char* z : f.zeilen)
            soll << QString::fromUtf8(z);
        EXPECT_EQ(texte, soll);
        EXPECT_NEAR(*MengeDerArt(s, MengenArt::Bodenflaeche), f.boden, 1e-9);
        EXPECT_NEAR(ZeilenSumme(zeilen, 2), f.boden, 1e-9);
    }
}

// Every kind's rows add up to the figure printed for it, in every fixture
// sketch, at several decimals and under both rules; a tie such as
// 4,25 × 2,50 = 10,625 is where a wall rounded once would differ.
TEST(Mengen, ZeilenErgebenDieGedrucktenZahlen) {
    std::vector<std::pair<QString, TZazore>> raeume;
    TZazore gleichstand = kueche();
    gleichstand.Waende[0].Laenge = 4.25;
    gleichstand.Oeffnungen[0].WandIndex = 0;
    gleichstand.Oeffnungen[0].Breite = 1;
    gleichstand.Oeffnungen[0].Hoehe = 1.01;
    gleichstand.Oeffnungen[0].Leibung = 0;
    raeume.emplace_back(QStringLiteral("Gleichstand"), gleichstand);
    raeume.emplace_back(QStringLiteral("Küche"), kueche());
    QDirIterator it(QStringLiteral(ZR_TESTDATA), {QStringLiteral("*.skz")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        TZazore z;
        ASSERT_TRUE(ZazoreLaden(pfad, z)) << pfad.toStdString();
        raeume.emplace_back(pfad, z);
    }
    ASSERT_GE(raeume.size(), 6u);
    for (const auto& [name, z] : raeume) {
        for (const Abrechnung regel : {Abrechnung::Standard, Abrechnung::VobC}) {
            for (int nachKomma : {0, 1, 2, 3}) {
                const RaumSumme s = RaumSummeBerechnen(z, nachKomma, regel);
                for (const MengenArt art : AlleMengenArten) {
                    SCOPED_TRACE(
                        (name + u' ' + MengenArtName(art) + u' ' + QString::number(nachKomma))
                            .toStdString());
                    const auto menge = MengeDerArt(s, art);
                    const auto zeilen = MengenZeilen(s, art, nachKomma);
                    if (menge && ZahlGueltig(*menge)) {
                        EXPECT_NEAR(ZeilenSumme(zeilen, nachKomma), *menge, 1e-9);
                    } else if (menge) {
                        EXPECT_EQ(ZeilenSumme(zeilen, nachKomma), 0); // "Fehler" adds nothing
                    } else {
                        EXPECT_EQ(zeilen.size(), 1u);
                    }
                }
            }
        }
    }
    const RaumSumme s = RaumSummeBerechnen(gleichstand, 2);
    EXPECT_NEAR(s.Flaechen->Wand, 10.62 - 1.01 + 7.5 + 10 - 1.89 + 7.5, 1e-9);
}

// What a painter bills on the three-room project: the skirting is the
// perimeter less every door on the outline (excluded walls too, and under
// VOB/C as well, which measures over areas, not lengths); the reveals are the
// wall rows' reveals, by area and by the length their row multiplies.
TEST(Mengen, SockelUndLeibungenDesMalers) {
    const auto laden = [](const char* datei) {
        TZazore z;
        EXPECT_TRUE(
            ZazoreLaden(QStringLiteral(ZR_TESTDATA "/Maler/") + QString::fromUtf8(datei), z));
        return z;
    };
    // The perimeter's rows, then the door's: 0,885 counts as shown, halves to even.
    const std::vector<Zeile> sockel = {{"Wand 1", "4,00", 4},          {"Wand 2", "2,30", 2.3},
                                       {"Wand 3", "1,50", 1.5},        {"Wand 4", "1,20", 1.2},
                                       {"Wand 5", "2,50", 2.5},        {"Wand 6", "3,50", 3.5},
                                       {"Wand 5 Tür", "-0,885", -0.88}};
    TZazore ausgenommen = laden("0020#Küche.skz");
    ausgenommen.Waende[4].NichtBerechnen = 1;
    const struct {
        const char* name;
        TZazore zazore;
        Abrechnung regel;
        MengenArt art;
        std::vector<Zeile> zeilen;
        double menge;
    } faelle[] = {
        {"Küche", laden("0020#Küche.skz"), Abrechnung::Standard, MengenArt::Sockel, sockel, 14.12},
        {"Küche, Wand 5 nicht berechnet", ausgenommen, Abrechnung::VobC, MengenArt::Sockel, sockel,
         14.12},
        {"Küche",
         laden("0020#Küche.skz"),
         Abrechnung::Standard,
         MengenArt::Leibungsflaeche,
         {{"Wand 1 Leibung", "(1,76+2*1,38)*0,24", 1.08}},
         1.08},
        {"Küche",
         laden("0020#Küche.skz"),
         Abrechnung::Standard,
         MengenArt::Leibungslaenge,
         {{"Wand 1 Leibung", "1,76+2*1,38", 4.52}},
         4.52},
        // The window of 2,43 m² is measured over: no reveal is added.
        {"Küche", laden("0020#Küche.skz"), Abrechnung::VobC, MengenArt::Leibungslaenge, {}, 0},
        {"Wohnzimmer",
         laden("0010#Wohnzimmer.skz"),
         Abrechnung::Standard,
         MengenArt::Sockel,
         {{"Wand 1", "5,20", 5.2},
          {"Wand 2", "3,85", 3.85},
          {"Wand 3", "5,20", 5.2},
          {"Wand 4", "3,85", 3.85}},
         18.1},
        // A window without a reveal adds none.
        {"Bad", laden("0030#Bad.skz"), Abrechnung::Standard, MengenArt::Leibungsflaeche, {}, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(std::string(f.name) + ' ' + MengenArtName(f.art).toStdString());
        const RaumSumme s = RaumSummeBerechnen(f.zazore, 2, f.regel);
        zeilenVergleichen(MengenZeilen(s, f.art, 2), f.zeilen);
        ASSERT_TRUE(MengeDerArt(s, f.art));
        EXPECT_NEAR(*MengeDerArt(s, f.art), f.menge, 1e-12);
    }

    // A perimeter in error stays one, however wide the doors that come off it.
    TZazore riesig = kueche();
    riesig.Waende[0].Laenge = 2e15;
    for (int j = 1; j <= 2; ++j)
        riesig.Oeffnungen[std::size_t(j)] = {100, 600, 100, 420, 3, 9e14, 2.1, 0, ArtTuer};
    riesig.AnzahlOeffnungen = 3;
    EXPECT_FALSE(ZahlGueltig(*MengeDerArt(RaumSummeBerechnen(riesig, 2), MengenArt::Sockel)));

    // Without all walls measured there is no skirting, and a row says why.
    TZazore offen = laden("0020#Küche.skz");
    offen.Waende[2].Laenge = 0;
    const RaumSumme s = RaumSummeBerechnen(offen, 2);
    EXPECT_FALSE(MengeDerArt(s, MengenArt::Sockel));
    zeilenVergleichen(MengenZeilen(s, MengenArt::Sockel, 2),
                      {{"Sockel: nicht alle Wände gemessen", "", std::nullopt}});
}
