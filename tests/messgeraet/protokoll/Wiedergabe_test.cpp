/*
 * Checks WiedergabeLesen, which turns a recording's text into replay entries, each with a delay in
 * milliseconds, a profile, bytes and a disconnect flag. Comment and blank lines give no entry. Any
 * malformed line makes the whole read fail with a message that names its line.
 */
#include <gtest/gtest.h>

#include "messgeraet/protokoll/Wiedergabe.h"

// A recording's lines: frames, the link dropping, and lines that are neither,
// which name their line and give nothing.
TEST(Wiedergabe, RahmenUndAbbruch) {
    QString fehler;
    // The header comment and the blank line are skipped, so three entries remain, and the spaces
    // around the disconnect line are tolerated.
    const auto rahmen = WiedergabeLesen("# Kopf\n\n400 glm C0 55\n 300  GETRENNT \n0 disto 00 00 "
                                        "40 40\n",
                                        fehler);
    ASSERT_TRUE(rahmen) << fehler.toStdString();
    ASSERT_EQ(rahmen->size(), 3u);
    EXPECT_EQ((*rahmen)[0].VerzoegerungMs, 400);
    EXPECT_EQ((*rahmen)[0].Profil, Messprofil::Glm);
    EXPECT_EQ((*rahmen)[0].Bytes, QByteArray("\xC0\x55"));
    EXPECT_FALSE((*rahmen)[0].Getrennt);
    EXPECT_TRUE((*rahmen)[1].Getrennt);
    EXPECT_EQ((*rahmen)[1].VerzoegerungMs, 300);
    EXPECT_TRUE((*rahmen)[1].Bytes.isEmpty());
    EXPECT_EQ((*rahmen)[2].Profil, Messprofil::Disto);
    EXPECT_EQ((*rahmen)[2].Bytes.size(), 4);

    for (const char* zeile : {"300 getrennt 00", "300 bluetooth 00", "300 glm C0 5", "-1 glm C0",
                              "glm C0", "300 glm XY"}) {
        fehler.clear();
        EXPECT_FALSE(WiedergabeLesen(QByteArray("0 glm C0\n") + zeile, fehler)) << zeile;
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Zeile 2 "))) << fehler.toStdString();
    }
}
