#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "geometry/Formelfelder.h"

TEST(Formelfelder, GleichBeiEnterUndBeimVerlassen) {
    const struct {
        const char* zeile;
        const char* enter; // nullptr: left alone
        const char* verlassen;
    } faelle[] = {
        {"2,5*3", "2,5*3=", "2,5*3="},
        {"Decke", nullptr, nullptr},
        {"Wand 2*3", "Wand 2*3=", nullptr}, // letters and digits: only Enter
        {"2*(3+4)", "2*(3+4)=", "2*(3+4)="},
        {"2*3+", "2*3+=", nullptr},
        {"2*3=6", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"{2}", "{2}=", "{2}="},
    };
    for (const auto& f : faelle) {
        const QString zeile = QString::fromUtf8(f.zeile);
        const auto enter = ZeileBeiEnter(zeile);
        const auto verlassen = ZeileBeimVerlassen(zeile);
        EXPECT_EQ(enter.value_or(QStringLiteral("-")),
                  f.enter ? QString::fromUtf8(f.enter) : QStringLiteral("-"))
            << f.zeile;
        EXPECT_EQ(verlassen.value_or(QStringLiteral("-")),
                  f.verlassen ? QString::fromUtf8(f.verlassen) : QStringLiteral("-"))
            << f.zeile;
    }
}

TEST(Formelfelder, LageNebenDerWand) {
    const QRect flaeche(287, 0, 1022, 625);
    const QSize groesse(250, 100);
    // Horizontal wall in the upper half: below it, centred.
    EXPECT_EQ(FormelFeldRechteck(TWand{100, 100, 900, 100, 4, 0, 0}, groesse, flaeche),
              QRect(287 + 500 - 125, 100, 250, 100));
    // In the lower half: above it.
    EXPECT_EQ(FormelFeldRechteck(TWand{100, 525, 900, 525, 4, 0, 0}, groesse, flaeche),
              QRect(287 + 500 - 125, 425, 250, 100));
    // Vertical walls: beside, pushed right in the left half.
    EXPECT_EQ(FormelFeldRechteck(TWand{100, 100, 100, 525, 3, 0, 0}, groesse, flaeche),
              QRect(100 + 250, 312 - 50, 250, 100));
    EXPECT_EQ(FormelFeldRechteck(TWand{900, 100, 900, 525, 3, 0, 0}, groesse, flaeche),
              QRect(900, 312 - 50, 250, 100));
}

TEST(Formelfelder, DeckeNotizAmDruckpunktImmerInDerFlaeche) {
    const QRect flaeche(287, 0, 1022, 625);
    const QSize box(250, 100);
    const struct {
        QPoint druck;
        QPoint ecke; // window coordinates
    } faelle[] = {
        {{100, 40}, {387, 40}},     // upper half: at the press, not above the area
        {{400, 400}, {687, 400}},   // lower half: at the press too
        {{1010, 610}, {1059, 525}}, // lower right: pulled back inside
        {{0, 0}, {287, 0}},         {{-20, -5}, {287, 0}},
    };
    for (const auto& f : faelle) {
        const QRect r = DeckeNotizRechteck(f.druck, box, flaeche);
        EXPECT_EQ(r, QRect(f.ecke, box)) << f.druck.x() << "," << f.druck.y();
        EXPECT_TRUE(flaeche.contains(r)) << f.druck.x() << "," << f.druck.y();
    }
    // An area smaller than the box: the box starts at the area's corner.
    EXPECT_EQ(DeckeNotizRechteck({50, 50}, box, QRect(10, 20, 200, 80)),
              QRect(QPoint(10, 20), box));
}
