/*
 * Checks the pure key rules for number fields on plain strings and positions, with no widget. It
 * covers which keys a number field takes, whether the decimals after the first comma are complete
 * and how extra ones are cut, and how a typed key or backspace changes the text and caret.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "input/Tastenregeln.h"

TEST(Tastenregeln, ZahlenfeldNimmtZiffernKommaUndRueckschritt) {
    // Digits and the comma pass unchanged; the streamed code point names the character when a case
    // fails.
    for (const QChar c : QStringLiteral("0123456789,"))
        EXPECT_EQ(ZeichenFuerZahlenfeld(c), c) << int(c.unicode());
    EXPECT_EQ(ZeichenFuerZahlenfeld(QChar(8)), QChar(8));
    // A point is turned into the comma, so either key types the separator.
    EXPECT_EQ(ZeichenFuerZahlenfeld(u'.'), QChar(u','));
    // Signs, operators, exponent letters, space and control characters give no character.
    for (const QChar c : QStringLiteral("a-+*/ eE\r\t\x16"))
        EXPECT_FALSE(ZeichenFuerZahlenfeld(c)) << int(c.unicode());
}

// Each row gives a text, the allowed decimals, whether they are exactly used up, and the text cut
// to fit. For example, "2,755" with 2 has three digits after the comma, so it is not full and is
// cut to "2,75".
TEST(Tastenregeln, NachKommaVollUndKuerzen) {
    const struct {
        const char* text;
        int nachKomma;
        bool voll;
        const char* gekuerzt;
    } faelle[] = {
        // clang-format off
        {"", 2, false, ""},
        {"2", 2, false, "2"},
        {"2,", 2, false, "2,"},
        {"2,7", 2, false, "2,7"},
        {"2,75", 2, true, "2,75"},
        {"2,755", 2, false, "2,75"},
        {",2755", 2, false, ",27"},
        {"2,7,5", 2, false, "2,7,"},  // the first comma counts
        {"2.755", 2, false, "2.755"}, // a point is no separator
        {"3,", 0, true, "3,"},        // with no decimals the comma completes
        {"3,4", 0, false, "3,"},
        {",", 0, true, ","},
        {"1,234", 3, true, "1,234"},
        // clang-format on
    };
    for (const auto& f : faelle) {
        const QString text = QString::fromUtf8(f.text);
        EXPECT_EQ(NachKommaVoll(text, f.nachKomma), f.voll) << f.text;
        EXPECT_EQ(NachKommaKuerzen(text, f.nachKomma), QString::fromUtf8(f.gekuerzt)) << f.text;
    }
}

TEST(Tastenregeln, TasteErsetztAuswahlOderFuegtAmCaretEin) {
    // Caret 2 in "2,5" inserts before the 5, and the caret ends just past the inserted "7", at 3.
    Feldtext f = TasteEinfuegen(QStringLiteral("2,5"), 2, 0, QStringLiteral("7"));
    EXPECT_EQ(f.text, QStringLiteral("2,75"));
    EXPECT_EQ(f.caret, 3);
    // Selection from 0 of length 4 covers all of "0,00", so the key replaces it.
    f = TasteEinfuegen(QStringLiteral("0,00"), 0, 4, QStringLiteral("3"));
    EXPECT_EQ(f.text, QStringLiteral("3"));
    EXPECT_EQ(f.caret, 1);
    f = TasteEinfuegen(QString(), 0, 0, QStringLiteral(","));
    EXPECT_EQ(f.text, QStringLiteral(","));
    EXPECT_EQ(f.caret, 1);
    // A caret beyond the text, as after the text was shortened, types at the end.
    f = TasteEinfuegen(QStringLiteral("2"), 5, 0, QStringLiteral("1"));
    EXPECT_EQ(f.text, QStringLiteral("21"));
    EXPECT_EQ(f.caret, 2);
}

TEST(Tastenregeln, ZurueckLoeschtAuswahlOderZeichenVorDemCaret) {
    // The third argument is the selection length; with 0 the character before the caret goes, here
    // the final "5".
    EXPECT_EQ(ZeichenLoeschen(QStringLiteral("2,75"), 4, 0), QStringLiteral("2,7"));
    EXPECT_EQ(ZeichenLoeschen(QStringLiteral("2,75"), 2, 0), QStringLiteral("275"));
    EXPECT_EQ(ZeichenLoeschen(QStringLiteral("2,75"), 0, 0), QStringLiteral("2,75"));
    // A selection from 1 of length 2 removes ",7" and ignores the caret rule.
    EXPECT_EQ(ZeichenLoeschen(QStringLiteral("2,75"), 1, 2), QStringLiteral("25"));
    EXPECT_EQ(ZeichenLoeschen(QString(), 0, 0), QString());
}
