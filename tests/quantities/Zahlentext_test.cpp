#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "quantities/Zahlentext.h"

TEST(Zahlentext, AllgemeineForm) {
    const struct {
        Extended wert;
        const char* text;
    } faelle[] = {
        {0, "0"},
        {100, "100"},
        {4.25, "4,25"},
        {-1, "-1"},
        {0.5, "0,5"},
        {1E-5L, "0,00001"},
        {1E-6L, "1E-6"},
        {1.5E20L, "1,5E20"},
        {1E15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {-2.5E-7L, "-2,5E-7"},
        {1.0L / 3, "0,333333333333333"},
        {2.0L / 3, "0,666666666666667"},
        {0.1 + 0.2, "0,3"}, // 15 digits hide the binary noise
        {12345.678, "12345,678"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ZahlZuText(f.wert), QString::fromUtf8(f.text)) << f.text;
}

TEST(Zahlentext, TextZuZahlLiestKommaUndExponent) {
    const struct {
        const char* text;
        Extended wert;
    } faelle[] = {
        {"4,25", 4.25L}, {"-1", -1}, {"+3", 3},        {"1E-6", 1E-6L}, {"1,5E20", 1.5E20L},
        {",5", 0.5L},    {"5,", 5},  {" 2,50 ", 2.5L}, {"1e+3", 1000},
    };
    for (const auto& f : faelle) {
        const auto wert = TextZuZahlOpt(QString::fromUtf8(f.text));
        ASSERT_TRUE(wert.has_value()) << f.text;
        EXPECT_EQ(*wert, f.wert) << f.text;
    }
}

TEST(Zahlentext, TextZuZahlLehntAbWasKeineZahlIst) {
    for (const char* text : {"", " ", "2.5", "1,2,3", "-5-", "-", "+", "E5", "1E", "1E+", "abc",
                             "2,5m", "--5", "1 2", "1e99999"}) {
        EXPECT_FALSE(TextZuZahlOpt(QString::fromUtf8(text)).has_value()) << text;
    }
    try {
        TextZuZahl(QStringLiteral("2.5"));
        FAIL() << "keine Ausnahme";
    } catch (const KonvertierungsFehler& e) {
        EXPECT_EQ(e.meldung(), QStringLiteral("„2.5“ ist keine gültige Zahl."));
    }
}

TEST(Zahlentext, FesteFormRundetAufZehnStellenUndNachKomma) {
    const struct {
        Extended wert;
        int nachKomma;
        const char* text;
    } faelle[] = {
        {4, 2, "4,00"},
        {1.68, 2, "1,68"},
        {2.5, 2, "2,50"},
        {0.125, 2, "0,13"},
        {-1.5, 1, "-1,5"},
        {0.004, 2, "0,00"},
        {-0.004, 2, "0,00"},
        {0.006, 2, "0,01"},
        {9.999, 2, "10,00"},
        {3.14159, 0, "3"},
        {1234567.891234, 4, "1234567,8910"},
        {0, 3, "0,000"},
        {1.2, 5, "1,20000"},
        {123456789012.0, 2, "123456789000,00"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FestText(f.wert, f.nachKomma), QString::fromUtf8(f.text)) << f.text;
}

TEST(Zahlentext, RundenAufHalbeZurGeradenZahl) {
    EXPECT_EQ(GerundetText(1.0L / 8, 2), QStringLiteral("0,12"));
    EXPECT_EQ(GerundetText(2.5L, 0), QStringLiteral("2"));
    EXPECT_EQ(GerundetText(3.5L, 0), QStringLiteral("4"));
    EXPECT_EQ(GerundetText(7.4325L, 2), QStringLiteral("7,43"));
    EXPECT_EQ(GerundetText(10, 2), QStringLiteral("10"));
    EXPECT_EQ(GerundetText(1.5, 2), QStringLiteral("1,5"));
    EXPECT_EQ(GerundetText(1234.5, -2), QStringLiteral("1200"));
    EXPECT_THROW(RundenAuf(1, 21), std::invalid_argument);
    EXPECT_THROW(RundenAuf(1, -21), std::invalid_argument);
}

TEST(Zahlentext, GanzzahlText) {
    EXPECT_EQ(TextZuGanzzahl(QStringLiteral("998")), 998);
    EXPECT_EQ(TextZuGanzzahl(QStringLiteral("-3")), -3);
    EXPECT_FALSE(TextZuGanzzahl(QStringLiteral("1,5")).has_value());
    EXPECT_FALSE(TextZuGanzzahl(QString()).has_value());
    EXPECT_EQ(GanzzahlZuText(-42), QStringLiteral("-42"));
}
