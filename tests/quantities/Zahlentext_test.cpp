/*
 * Checks conversions between numbers and German decimal text. ZahlZuText prints the general form
 * with up to 15 significant digits. TextZuZahlOpt, TextZuZahl and TextZuGanzzahl parse comma
 * decimals and exponents. FestText prints a fixed count of decimals. GerundetText and RundenAuf
 * round halves to the even neighbour. DezimalLesen and DezimalText keep every digit of a decimal
 * string. Several suites check results against exact integer arithmetic over thousands of
 * generated values, so that rounding follows the decimal value a user typed and not its binary
 * approximation.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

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
    // Rejects a dot, a lone sign, an exponent without digits, inner blanks, a trailing unit, and
    // 1e99999, which is out of range.
    for (const char* text : {"", " ", "2.5", "1,2,3", "-5-", "-", "+", "E5", "1E", "1E+", "abc",
                             "2,5m", "--5", "1 2", "1e99999"}) {
        EXPECT_FALSE(TextZuZahlOpt(QString::fromUtf8(text)).has_value()) << text;
    }
    try {
        TextZuZahl(QStringLiteral("2.5"));
        // FAIL returns from the test body, unlike ADD_FAILURE, which keeps going.
        FAIL() << "keine Ausnahme";
    } catch (const KonvertierungsFehler& e) {
        // TextZuZahl throws instead of returning nothing, and the exception's message quotes the
        // rejected text in German quotation marks.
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
        // Typed values lie just below their decimal text in binary; the first
        // rounding to 10 digits brings them back before the decimals are cut.
        {2.675, 2, "2,68"},
        {2.675L, 2, "2,68"},
        {1.005, 2, "1,01"},
        {0.285, 2, "0,29"},
        {-2.675, 2, "-2,68"},
        {2.674999, 2, "2,67"},
        {0.045, 2, "0,05"},
        {9.9999999996, 2, "10,00"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FestText(f.wert, f.nachKomma), QString::fromUtf8(f.text)) << f.text;
}

TEST(Zahlentext, RundenAufHalbeZurGeradenZahl) {
    // The general form follows the rounding, so trailing zeros vanish: 10 and 1,5. Example: 0.125
    // goes to 0,12 and 8.625 to 8,62, because the even neighbour wins. A digit count of -2 rounds
    // to hundreds, so 1234.5 becomes 1200.
    EXPECT_EQ(GerundetText(1.0L / 8, 2), QStringLiteral("0,12"));
    EXPECT_EQ(GerundetText(2.5L, 0), QStringLiteral("2"));
    EXPECT_EQ(GerundetText(3.5L, 0), QStringLiteral("4"));
    EXPECT_EQ(GerundetText(7.4325L, 2), QStringLiteral("7,43"));
    EXPECT_EQ(GerundetText(10, 2), QStringLiteral("10"));
    EXPECT_EQ(GerundetText(1.5, 2), QStringLiteral("1,5"));
    EXPECT_EQ(GerundetText(1234.5, -2), QStringLiteral("1200"));
    EXPECT_EQ(GerundetText(8.625, 2), QStringLiteral("8,62"));
    EXPECT_EQ(GerundetText(1.5 * 2, 3), QStringLiteral("3"));
    EXPECT_THROW(RundenAuf(1, 21), std::invalid_argument);
    EXPECT_THROW(RundenAuf(1, -21), std::invalid_argument);
}

// Multiplying back by 10^-digits, which no binary number holds, made about
// seven of ten whole numbers at three decimals one too low once cut.
TEST(Zahlentext, RundenAufGibtWasSchonGerundetIstExaktZurueck) {
    // Exact powers of ten as Extended, indexed by decimal count, used to build n/10^d.
    constexpr std::array<Extended, 7> zehnHoch = {1, 1E1L, 1E2L, 1E3L, 1E4L, 1E5L, 1E6L};
    for (int stellen = 0; stellen <= 6; ++stellen) {
        // Whole numbers, negatives included, must come back unchanged at every digit count from 0
        // to 6.
        for (int ganz = 1; ganz <= 1000; ++ganz) {
            ASSERT_EQ(RundenAuf(ganz, stellen), Extended(ganz)) << ganz << " bei " << stellen;
            ASSERT_EQ(RundenAuf(-ganz, stellen), Extended(-ganz)) << -ganz << " bei " << stellen;
        }
        // Every value with up to `stellen` decimals, as typed text gives it
        // (the nearest extended) and as a double holds it.
        for (int dezimalen = 1; dezimalen <= stellen; ++dezimalen) {
            // n from 1 to 20000 over 10^d covers every value with d decimals up to 20000/10^d.
            // Each must be returned unchanged both as Extended and after narrowing to double.
            for (long long n = 1; n <= 20000; ++n) {
                const Extended wert = Extended(n) / zehnHoch[std::size_t(dezimalen)];
                ASSERT_EQ(RundenAuf(wert, stellen), wert) << n << "E-" << dezimalen;
                const double d = double(wert);
                ASSERT_EQ(double(RundenAuf(d, stellen)), d) << n << "E-" << dezimalen;
            }
        }
    }
    // trunc would show a 3 that came back as 2.999… as 2.
    EXPECT_EQ(std::trunc(RundenAuf(3, 3)), 3);
    // Rounding 1/3 to three decimals must give exactly 333 divided by 1000.
    EXPECT_EQ(RundenAuf(1.0L / 3, 3), 333 / 1E3L);
    // 25 and 35 are both halves at -1 digits: 25 goes down to 20 and 35 up to 40, toward the even
    // tens digit.
    EXPECT_EQ(RundenAuf(25, -1), 20);
    EXPECT_EQ(RundenAuf(35, -1), 40);
}

// The rounded form rounds the decimal a sum or product of typed values
// stands for, whichever side of it the binary value lies: compared with the
// same rounding done on whole thousandths or ten-thousandths.
TEST(Zahlentext, GerundeteFormRundetDieGemeinteDezimalzahl) {
    // 12,345 plus 33,21 stands for 45,555, a tie at two decimals that goes to 45,56. Every row
    // below is such a tie settled to the even digit: 2,665 gives 2,66, 0,005 gives 0, and 22,45
    // gives 22,4.
    EXPECT_EQ(GerundetText(TextZuZahl(QStringLiteral("12,345")) +
                               double(TextZuZahl(QStringLiteral("33,21"))),
                           2),
              QStringLiteral("45,56"));
    EXPECT_EQ(GerundetText(2.675, 2), QStringLiteral("2,68"));
    EXPECT_EQ(GerundetText(-2.675, 2), QStringLiteral("-2,68"));
    EXPECT_EQ(GerundetText(2.665, 2), QStringLiteral("2,66"));
    EXPECT_EQ(GerundetText(0.005, 2), QStringLiteral("0"));
    EXPECT_EQ(GerundetText(0.015, 2), QStringLiteral("0,02"));
    EXPECT_EQ(GerundetText(4.075, 2), QStringLiteral("4,08"));
    EXPECT_EQ(GerundetText(22.45, 1), QStringLiteral("22,4"));
    EXPECT_EQ(GerundetText(1.0E7 + 0.125, 2), QStringLiteral("10000000,12"));

    // Reference rounding on integers. n counts units of 10^-(2+wegfallend), and teiler cuts off
    // the dropped digits. A remainder above half, or exactly half with an odd quotient, rounds up.
    // Example: n = 45555 with wegfallend 1 gives q = 4555 and rest 5, which is a tie with odd q,
    // so the result is 4556, printed as 45,56.
    const auto erwartet = [](long long n, int wegfallend) {
        long long teiler = 1;
        for (int i = 0; i < wegfallend; ++i)
            teiler *= 10;
        long long q = n / teiler;
        const long long rest = n % teiler;
        if (2 * rest > teiler || (2 * rest == teiler && q % 2 != 0))
            ++q;
        return ZahlZuText(Extended(q) / 100);
    };
    const auto getippt = [](long long n, int dezimalen) {
        // Writes n with `dezimalen` decimals as typed text, padded so that a digit precedes the
        // comma. For n = 5 and 3 decimals: "0005", then "0,005". The text is parsed and narrowed
        // to double.
        QString text = QString::number(n).rightJustified(dezimalen + 1, u'0');
        text.insert(text.size() - dezimalen, u',');
        return double(TextZuZahl(text));
    };
    // a steps by 7 below 40000, and b scatters below 60000. A sum of thousandths rounds to
    // hundredths by dropping one digit. Products of hundredths, with c in 50..449 and d in
    // 30..329, are ten-thousandths and drop two.
    for (long long a = 0; a < 40000; a += 7) {
        const long long b = (a * 37 + 11) % 60000;
        ASSERT_EQ(GerundetText(getippt(a, 3) + getippt(b, 3), 2), erwartet(a + b, 1))
            << a << " + " << b;
        const long long c = 50 + a % 400, d = 30 + (a / 7) % 300;
        ASSERT_EQ(GerundetText(getippt(c, 2) * getippt(d, 2), 2), erwartet(c * d, 2))
            << c << " * " << d;
    }
}

TEST(Zahlentext, GanzzahlText) {
    // TextZuGanzzahl accepts only whole numbers. 1,5 and empty text give no value.
    EXPECT_EQ(TextZuGanzzahl(QStringLiteral("998")), 998);
    EXPECT_EQ(TextZuGanzzahl(QStringLiteral("-3")), -3);
    EXPECT_FALSE(TextZuGanzzahl(QStringLiteral("1,5")).has_value());
    EXPECT_FALSE(TextZuGanzzahl(QString()).has_value());
    EXPECT_EQ(GanzzahlZuText(-42), QStringLiteral("-42"));
}

// A tender's numbers keep every digit, whatever a double would make of them.
TEST(Zahlentext, DezimalzahlBehaeltJedeZiffer) {
    const struct {
        const char* text;
        const char* gezeigt; // with at least three decimals; nullptr: no number
        double wert;
    } faelle[] = {
        {"12345678.012", "12345678,012", 12345678.012},
        {"640.000", "640,000", 640},
        {" 210,5 ", "210,500", 210.5},
        {"-0.0000012345", "-0,0000012345", -0.0000012345},
        {"99999999999999999999.999", "99999999999999999999,999", 1e20},
        {"0001.50", "1,500", 1.5},
        {".5", "0,500", 0.5},
        {"-0", "0,000", 0},
        {"1.5E3", "1500,000", 1500},
        {"12e-5", "0,00012", 0.00012},
        {"1.2.3", nullptr, 0},
        {"1,5x", nullptr, 0},
        {"", nullptr, 0},
        {"-", nullptr, 0},
        {"1e999", nullptr, 0},
        {"nan", nullptr, 0},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const auto zahl = DezimalLesen(QString::fromUtf8(f.text));
        // ASSERT ends the test on a mismatch, so *zahl below is only used when a value exists.
        ASSERT_EQ(zahl.has_value(), f.gezeigt != nullptr);
        if (!zahl)
            continue;
        // DezimalText pads to at least the given decimals but keeps any further ones:
        // -0,0000012345 and 0,00012 stay complete, and -0 prints as 0,000.
        EXPECT_EQ(DezimalText(*zahl, 3), QString::fromUtf8(f.gezeigt));
        // wert() is compared as the nearest double, so the 23-digit row matches 1e20.
        EXPECT_DOUBLE_EQ(zahl->wert(), f.wert);
    }
    // More digits than any quantity has are no number, a text of zeros is one.
    EXPECT_FALSE(DezimalLesen(QString(DezimalHoechstens + 1, u'7')));
    // The 100000 leading zeros do not count against DezimalHoechstens, and at 0 decimals the value
    // prints as plain 5.
    EXPECT_EQ(DezimalText(*DezimalLesen(QString(100000, u'0') + u'5'), 0), QStringLiteral("5"));
}
