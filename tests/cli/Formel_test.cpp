/*
 * Runs `aufmass formel` on single expressions. A result goes to stdout with a decimal comma and
 * exit 0. Input with no number is exit 1 with a "Fehler: " line, and a wrong call is exit 2 with
 * the usage on stderr.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"

TEST(AufmassFormel, GibtDenWertAus) {
    const struct {
        QStringList argumente;
        const char* aus;
    } faelle[] = {
        {{"2+3*4"}, "14\n"},
        {{"5*(2-3)"}, "-5\n"},
        {{"(2+3]"}, "-99999\n"},
        {{"1/8"}, "0,12\n"},
        {{"2(3)"}, "23\n"},
        {{"-5-3"}, "-8\n"}, // a leading "-" is the formula, not an option
        {{"1/8", "--nachkomma", "3"}, "0,125\n"},
        {{"--nachkomma", "0", "5/2"}, "2\n"},
        {{"2*3 = 6 m²"}, "6\n"},
    };
    // The default is two decimals: 1/8 = 0,125 prints 0,12, and with --nachkomma 3 it prints
    // 0,125. "2(3)" reads as 23, and the text from "=" on leaves the result unchanged.
    for (const auto& f : faelle) {
        const Lauf lauf = aufmass(QStringList{"formel"} + f.argumente);
        EXPECT_EQ(lauf.code, 0) << f.argumente.join(' ').toStdString();
        EXPECT_EQ(lauf.aus, QString::fromUtf8(f.aus)) << f.argumente.join(' ').toStdString();
    }
}

TEST(AufmassFormel, KeineZahlIstEinFehler) {
    const Lauf lauf = aufmass({"formel", "2.5"});
    EXPECT_EQ(lauf.code, 1);
    EXPECT_TRUE(lauf.aus.isEmpty());
    EXPECT_TRUE(lauf.fehler.startsWith(QStringLiteral("Fehler: "))) << lauf.fehler.toStdString();
    // A dot is not taken as a decimal separator; the message quotes the input in German quotation
    // marks.
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("„2.5“"))) << lauf.fehler.toStdString();
}

TEST(AufmassFormel, FalscherAufrufZeigtDieNutzung) {
    for (const QStringList& argumente : {QStringList{"formel"}, QStringList{"formel", "1", "2"},
                                         QStringList{"formel", "1", "--nachkomma", "21"},
                                         QStringList{"formel", "1", "--nachkomma"}}) {
        // No formula, two formulas, --nachkomma 21 and --nachkomma without a value are all wrong
        // calls.
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 2) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.aus.isEmpty());
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("aufmass formel")));
    }
}
