/*
 * Checks FormelAuswerten, which evaluates a typed arithmetic formula to a number with a given
 * count of digits. Most suites are tables of rows run through one helper: each row's result is
 * printed by ZahlZuText and compared as text with the expected general form. The suites cover
 * operator rank and the three bracket kinds, where the input is cut off, the error value
 * FormelFehlerWert, overflow, length and nesting bounds, the KonvertierungsFehler thrown for
 * leftover text, and the allowed digit range. The last suite calls ZweierRechnung directly, the
 * helper that computes one operator between two operands.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "QtDrucken.h"
#include "quantities/Formel.h"

namespace {

// One table row: the formula, the expected printed result, and the digit count for
// FormelAuswerten, which is 2 unless the row gives a third value.
struct Fall {
    const char* formel;
    const char* ergebnis; // general form of the value
    int stellen = 2;
};

// Converts the UTF-8 literal so that umlauts survive, and compares printed text rather than
// numbers. Binary noise in a result therefore fails a row only if it reaches the printed digits.
// The streamed message names the formula and the digit count of a failing row.
void pruefen(const Fall& f) {
    const QString formel = QString::fromUtf8(f.formel);
    EXPECT_EQ(ZahlZuText(FormelAuswerten(formel, f.stellen)), QString::fromUtf8(f.ergebnis))
        << f.formel << " mit " << f.stellen << " Stellen";
}

} // namespace

TEST(Formel, RechnetMitRangUndKlammern) {
    // Worked rows: 8/2*2 gives 8, so equal ranks run left to right. 5/2 at 0 digits gives 2 and
    // 7/2 gives 4, so halves go to the even neighbour. 1234/10 at -1 digits turns 123.4 into 120.
    // 2(3) gives 23 because the brackets drop away and the digits join.
    const Fall faelle[] = {
        {"2*3", "6"},
        {"2,5*3", "7,5"},
        {"2.5*3", "7,5"},
        {"2.5*2", "5"},
        {"2+3*4", "14"},
        {"8/2*2", "8"},
        {"(2+3)*4", "20"},
        {"[2+3]*{4-1}", "15"},
        {"((2+3)*2)", "10"},
        {"{[(1+1)*2]+1}*2", "10"},
        {"[(2+3)]", "5"},
        {"5-(2-3)", "6"},  // 5--1 folded to 5+1
        {"5*(2-3)", "-5"}, // 5*-1
        {"5-3-2-1", "-1"},
        {"-5-3-2-1", "-11"},
        {"-5*2-3-1", "-14"},
        {"2*-3", "-6"},
        {"1/8", "0,12"},
        {"7", "7"},
        {"-5", "-5"},
        {"2(3)", "23"}, // no implicit multiplication
        {"(2+3)(4+5)", "59"},
        {"5/2", "2", 0}, // halves to even
        {"7/2", "4", 0},
        {"1/3*3", "1"}, // the third is held with 15 digits
        {"1/3*3", "0,999999999999999", 20},
        {"2/3", "0,666666666666667", 15},
        {"1234/10", "120", -1},
    };
    for (const auto& f : faelle)
        pruefen(f);
}

// Without an "=", the first blank ends the formula and trailing letters are dropped, so 2*3m2
// gives 6. Text that leaves no formula, a lone operator and a doubled sign all give 0 rather than
// FormelFehlerWert.
TEST(Formel, SchneidetDieEingabeZu) {
    const Fall faelle[] = {
        {"2*3 = 6", "6"},                   // blanks dropped, cut at "="
        {"2 * 3 = 6", "6"},                 //
        {"2*3=", "6"},      {"2*3 m", "6"}, // cut at the blank
        {"2 * 3", "2"},                     // no "=", so the first blank ends it
        {" 2*3", "0"},                      // a leading blank leaves nothing
        {" 2*3 = 6", "0"},  {"Wand 2*3", "0"}, {"2*3m2", "6"}, {"=5", "0"},  {"", "0"},
        {"0", "0"},         {"+", "0"},        {"*", "0"},     {"--5", "0"}, {"+-5*2", "0"},
    };
    for (const auto& f : faelle)
        pruefen(f);
}

TEST(Formel, ErkannteFehlerGebenDenFehlerwert) {
    // Every row expects FormelFehlerWert: mismatched or empty brackets, a dangling operator, more
    // than one comma in a number, and division by zero. (0-99999)+1 also gives -99999 rather than
    // -99998, so an intermediate result equal to the error value is carried through as an error.
    const Fall faelle[] = {
        {"(2+3]", "-99999"},       {"()", "-99999"},    {"(2+[3)]", "-99999"},
        {")2+3(", "-99999"},       {"(2+3", "-99999"},  {"2+3}", "-99999"},
        {"5-[()]", "-99999"},      {"-5--3", "-99999"}, // split at the last "-": -5- is no number
        {"2+", "-99999"},          {"2*3+", "-99999"},  {"1,2,3+1", "-99999"},
        {"1/1000000", "-99999"}, // 1E-6: its "-" reads as an operator
        {"(1)+-2--3", "-99999"}, // only the "+-" is folded, 1-2--3 then fails
        {"(0-99999)+1", "-99999"}, {"1/0", "-99999"},   {"0/0", "-99999"},
        {"5/(2-2)", "-99999"},     {"1/0,0", "-99999"},
    };
    for (const auto& f : faelle)
        pruefen(f);
}

TEST(Formel, UeberlaufIstEinFehler) {
    // 28 factors come close to 1E308; the 29th leaves the double range.
    const auto potenz = [](int faktoren) {
        // Builds the text 99999999999*99999999999*… with `faktoren` factors, each about 1E11.
        return QStringLiteral("99999999999") +
               QStringLiteral("*99999999999").repeated(faktoren - 1);
    };
    // The bound 1E307 lies well below the product, which is just under 1E308, so this check does
    // not depend on the last digits.
    EXPECT_GT(FormelAuswerten(potenz(28), 0), 1E307L);
    EXPECT_EQ(FormelAuswerten(potenz(29), 0), FormelFehlerWert);
}

TEST(Formel, UebergrosseFormelnGebenDenFehlerwert) {
    // 1+1+…+1 right at the length bound still works.
    QString lang = QStringLiteral("1") + QStringLiteral("+1").repeated(4999);
    // One "1" plus 4999 copies of "+1" is 1 + 2·4999 = 9999 characters and sums to 5000. Appending
    // one more "+1" makes 10001 characters, which must give the error value. The bound therefore
    // lies between these two lengths.
    ASSERT_EQ(lang.size(), 9999);
    EXPECT_EQ(FormelAuswerten(lang, 2), 5000);
    lang += QStringLiteral("+1");
    EXPECT_EQ(FormelAuswerten(lang, 2), FormelFehlerWert);

    // Wraps 1+1 in `tiefe` matching round brackets. Exactly FormelHoechstKlammern levels must
    // still give 2, and one level more gives the error value.
    const auto verschachtelt = [](int tiefe) {
        return QStringLiteral("(").repeated(tiefe) + QStringLiteral("1+1") +
               QStringLiteral(")").repeated(tiefe);
    };
    EXPECT_EQ(FormelAuswerten(verschachtelt(FormelHoechstKlammern), 2), 2);
    EXPECT_EQ(FormelAuswerten(verschachtelt(FormelHoechstKlammern + 1), 2), FormelFehlerWert);

    // Whatever follows the "=" does not count.
    EXPECT_EQ(FormelAuswerten(QStringLiteral("2*3 = ") + QString(100000, u'x'), 2), 6);
}

TEST(Formel, EinTextDerKeineZahlBleibtIstEinKonvertierungsfehler) {
    const struct {
        const char* formel;
        const char* rest; // the text that failed to convert
    } faelle[] = {{"2.5", "2.5"}, {"1,2,3", "1,2,3"}, {"(2.5)", "2.5"}, {"(*5)", "*5"}};
    for (const auto& f : faelle) {
        try {
            FormelAuswerten(QString::fromUtf8(f.formel), 2);
            // Reached only when no exception was thrown. ADD_FAILURE lets the remaining rows still
            // run.
            ADD_FAILURE() << f.formel << ": keine Ausnahme";
        } catch (const KonvertierungsFehler& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(f.rest)) << f.formel;
        }
    }
}

TEST(Formel, StellenAusserhalbDesBereichs) {
    // The digit count must lie in -20..20: 20 is accepted, while 21 and -21 throw
    // std::invalid_argument.
    EXPECT_THROW(FormelAuswerten(QStringLiteral("2*3"), 21), std::invalid_argument);
    EXPECT_THROW(FormelAuswerten(QStringLiteral("2*3"), -21), std::invalid_argument);
    EXPECT_EQ(FormelAuswerten(QStringLiteral("2*3"), 20), 6);
}

TEST(Formel, ZweierRechnungTeiltAmOperator) {
    // ZweierRechnung takes one expression and its operator and returns text. Without a second
    // operand, as in -5 with "-" or 5 with "+", or on division by zero, it returns the error value
    // as text. 1/3 shows the 15 significant digits.
    const struct {
        const char* text;
        QChar op;
        const char* ergebnis;
    } faelle[] = {
        {"-5-3", u'-', "-8"}, // leading sign: split at the last "-"
        {"5--3", u'-', "8"},  // otherwise at the first
        {"2.5*2", u'*', "5"},   {"1/4", u'/', "0,25"}, {"1/0", u'/', "-99999"},
        {"-5", u'-', "-99999"}, {"5", u'+', "-99999"}, {"1/3", u'/', "0,333333333333333"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(ZweierRechnung(QString::fromUtf8(f.text), f.op), QString::fromUtf8(f.ergebnis))
            << f.text;
    }
    // Every dot is replaced, not only the first.
    EXPECT_EQ(PunktInKomma(QStringLiteral("1.2.3")), QStringLiteral("1,2,3"));
}
