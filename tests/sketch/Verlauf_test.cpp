#include <gtest/gtest.h>

#include "sketch/Verlauf.h"

namespace {

// A state that differs from others by its first wall's length.
VerlaufStand stand(double laenge) {
    VerlaufStand s;
    s.Zazore.AnzahlWaende = 1;
    s.Zazore.Waende[0].Laenge = laenge;
    return s;
}

double laenge(const VerlaufStand* s) {
    return s ? s->Zazore.Waende[0].Laenge : -1;
}

} // namespace

TEST(Verlauf, RueckgaengigUndWiederholenGehenSchrittFuerSchritt) {
    Verlauf v;
    v.beginnen(stand(1));
    EXPECT_FALSE(v.kannRueckgaengig());
    EXPECT_FALSE(v.merken(stand(1))); // nothing changed, no step
    EXPECT_TRUE(v.merken(stand(2)));
    EXPECT_TRUE(v.merken(stand(3)));
    EXPECT_EQ(v.rueckSchritte(), 2);

    EXPECT_EQ(laenge(v.rueckgaengig()), 2);
    EXPECT_EQ(laenge(v.rueckgaengig()), 1);
    EXPECT_EQ(v.rueckgaengig(), nullptr);
    EXPECT_EQ(laenge(&v.stand()), 1);
    EXPECT_EQ(laenge(v.wiederholen()), 2);
    EXPECT_EQ(v.vorSchritte(), 1);

    // A new change after an undo: what was undone cannot come back.
    EXPECT_TRUE(v.merken(stand(5)));
    EXPECT_FALSE(v.kannWiederholen());
    EXPECT_EQ(laenge(v.rueckgaengig()), 2);
    EXPECT_EQ(laenge(v.rueckgaengig()), 1);
}

TEST(Verlauf, NurModellUndVorlagenwahlSindSchritte) {
    Verlauf v;
    VerlaufStand s = stand(1);
    v.beginnen(s);
    s.ZeichnenAktiv = true; // the first corner of a stroke adds nothing
    s.LetzterPunkt = QPoint(5, 5);
    EXPECT_FALSE(v.merken(s));
    s.VorlageOffen = true;
    EXPECT_TRUE(v.merken(s));
    s.Zazore.FormelFelder.push_back(TFormelFeld{0, {QStringLiteral("1+1")}, 1, 2, 3, 4});
    EXPECT_TRUE(v.merken(s));
    s.Zazore.FormelFelder[0]->Text += u'\n'; // a finished box line
    EXPECT_TRUE(v.merken(s));
    EXPECT_EQ(v.rueckSchritte(), 3);
}

TEST(Verlauf, BehaeltDieJuengstenSchritteBisZurTiefe) {
    Verlauf v;
    v.beginnen(stand(0));
    for (int i = 1; i <= VerlaufTiefe + 30; ++i)
        v.merken(stand(i));
    EXPECT_EQ(v.rueckSchritte(), VerlaufTiefe);
    const VerlaufStand* s = nullptr;
    for (int i = 0; i < VerlaufTiefe; ++i)
        s = v.rueckgaengig();
    EXPECT_EQ(laenge(s), 30);
    EXPECT_EQ(v.rueckgaengig(), nullptr);
    // Everything undone can be redone.
    for (int i = 0; i < VerlaufTiefe; ++i)
        s = v.wiederholen();
    EXPECT_EQ(laenge(s), VerlaufTiefe + 30);

    v.beginnen(stand(7)); // another sketch
    EXPECT_FALSE(v.kannRueckgaengig());
    EXPECT_FALSE(v.kannWiederholen());
}
