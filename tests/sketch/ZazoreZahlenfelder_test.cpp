#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "sketch/ZazoreDatei.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

namespace {

const QString Datei = QStringLiteral("0010#Küche.skz");

void dateiSchreiben(const QString& pfad, const QByteArray& bytes) {
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << pfad.toStdString();
    ASSERT_EQ(datei.write(bytes), bytes.size());
}

} // namespace

// Number fields as they stand in a file's bytes: blanks of the code page
// around them, signs, long digit runs and what is no number. The file and
// its lines read alike.
TEST(ZazoreDatei, ZahlenfelderInDenBytes) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(Datei);
    struct Fall {
        QByteArray feld;
        double wert;
        const char* grund; // nullptr: the field reads as wert
    };
    // wertVon picks the tested number out of the model, so the wall table and the box table can
    // share this check.
    const auto pruefen = [&](const QByteArray& satz, const Fall& f, auto wertVon) {
        const QByteArray bytes = "2,50\r\n200\r\nRechteck\r\n" + satz + "\r\n";
        dateiSchreiben(pfad, bytes);
        const std::function<TZazore()> wege[] = {
            [&] {
                TZazore z;
                EXPECT_TRUE(ZazoreLaden(pfad, z));
                return z;
            },
            [&] { return ZazoreAusZeilen(ZazoreTextZeilen(bytes), Datei); },
        };
        // With no exception, the case must carry no reason and the value must match. With an
        // exception, the case must have a reason and the message must match it. ASSERT here leaves
        // only this call of pruefen.
        for (const auto& lesen : wege) {
            try {
                const TZazore z = lesen();
                EXPECT_FALSE(f.grund) << satz.toStdString();
                EXPECT_EQ(wertVon(z), f.wert) << satz.toStdString();
            } catch (const ZazoreDateiFehler& e) {
                ASSERT_TRUE(f.grund) << satz.toStdString() << ": " << e.what();
                EXPECT_EQ(
                    e.meldung(),
                    QString::fromUtf8("Die Zazore „0010#Küche.skz“ ist fehlerhaft: Zeile 4: ") +
                        QString::fromUtf8(f.grund))
                    << satz.toStdString();
            }
        }
    };

    // Blanks such as tab, vertical tab and the no-break byte are trimmed, and a sign is allowed.
    // Long digit runs are rounded to the nearest double. Values whose exponent overflows or
    // underflows are refused, and a 50-character field is quoted cut short with an ellipsis.
    const Fall zahlen[] = {
        {" 1,5 ", 1.5, nullptr},
        {"\t+1,5\x0B", 1.5, nullptr},
        {"\xA0"
         "2\xA0",
         2, nullptr},
        {",5", 0.5, nullptr},
        {"5,", 5, nullptr},
        {"-0,25E+2", -25, nullptr},
        {"1e-2", 0.01, nullptr},
        {"0007", 7, nullptr},
        {"1234567890123456789012345", 1.2345678901234568e24, nullptr},
        {"0,1000000000000000055511151231257827", 0.1, nullptr},
        {"-99999999999999999999", -1e20, nullptr},
        {"\x85"
         "1",
         0, "„…1“ ist keine Zahl."},
        {"\x1F"
         "1",
         0,
         "„\x1F"
         "1“ ist keine Zahl."},
        {"\xB2", 0, "„²“ ist keine Zahl."},
        {"1 5", 0, "„1 5“ ist keine Zahl."},
        {"1,2,3", 0, "„1,2,3“ ist keine Zahl."},
        {"1E", 0, "„1E“ ist keine Zahl."},
        {"E5", 0, "„E5“ ist keine Zahl."},
        {",", 0, "„,“ ist keine Zahl."},
        {"-", 0, "„-“ ist keine Zahl."},
        {"0x10", 0, "„0x10“ ist keine Zahl."},
        {"inf", 0, "„inf“ ist keine Zahl."},
        {"1,5E99999", 0, "„1,5E99999“ ist keine Zahl."},
        {"1E-99999", 0, "„1E-99999“ ist keine Zahl."},
        {QByteArray(50, 'x'), 0, "„xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…“ ist keine Zahl."},
    };
    for (const Fall& f : zahlen) {
        pruefen("Wand|" + f.feld + "|0|1|0|1|0|0", f,
                [](const TZazore& z) { return z.Waende[0].X1; });
    }

    // A value outside 32 bits but inside 64 bits gets the range message, while
    // 9223372036854775808, past the 64-bit maximum, is "keine ganze Zahl". Fractions, exponents
    // and hex are refused.
    const Fall ganze[] = {
        {" 7 ", 7, nullptr},
        {"+7", 7, nullptr},
        {"007", 7, nullptr},
        {"\xA0"
         "7\t",
         7, nullptr},
        {"000000000000000000000000001", 1, nullptr},
        {"-2147483648", -2147483648.0, nullptr},
        {"2147483647", 2147483647, nullptr},
        {"7,0", 0, "„7,0“ ist keine ganze Zahl."},
        {"1e3", 0, "„1e3“ ist keine ganze Zahl."},
        {"0x10", 0, "„0x10“ ist keine ganze Zahl."},
        {"- 7", 0, "„- 7“ ist keine ganze Zahl."},
        {"++7", 0, "„++7“ ist keine ganze Zahl."},
        {"\xB2", 0, "„²“ ist keine ganze Zahl."},
        {"\x85"
         "7",
         0, "„…7“ ist keine ganze Zahl."},
        {"9223372036854775807", 0,
         "„9223372036854775807“ liegt außerhalb von -2147483648 bis 2147483647."},
        {"-9223372036854775808", 0,
         "„-9223372036854775808“ liegt außerhalb von -2147483648 bis 2147483647."},
        {"9223372036854775808", 0, "„9223372036854775808“ ist keine ganze Zahl."},
    };
    for (const Fall& f : ganze) {
        pruefen("RichEdit|1001|Position|" + f.feld + "|2|3|4", f,
                [](const TZazore& z) { return z.Notiz ? double(z.Notiz->Links) : -1.0; });
    }
}
