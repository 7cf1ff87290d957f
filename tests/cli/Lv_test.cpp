/*
 * Runs `aufmass lv` on GAEB tenders. Each position is printed as number, unit, quantity and short
 * text separated by tabs, with the bill's flags in brackets before the text. A file that is no
 * tender, has no positions or is missing gives exit 2 and a one-line message naming only the file.
 * Hostile tenders from feindlich::faelle() run under shell limits on CPU time and address space,
 * so a reader that grows without bound is killed rather than passing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"
#include "tender/FeindlicheLv.h"

namespace {

QString daten(const char* name) {
    return QStringLiteral(ZR_TESTDATA "/") + QString::fromUtf8(name);
}

} // namespace

// The bill's flags in front of the short text; quantities with every digit.
TEST(AufmassLv, PositionenMitTabulatoren) {
    const Lauf lauf = aufmass({"lv", daten("gaeb/malerarbeiten_33.x83")});
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.isEmpty());
    // Units appear as the tender spells them, m² and m2 alike, and quantities to at least three
    // decimals: 210.5 becomes 210,500.
    EXPECT_EQ(lauf.aus, QStringLiteral("01.0010\tm²\t640,000\tWandflächen streichen, Dispersion\n"
                                       "01.0020\tm2\t210,500\t[Eventual] Decken streichen\n"
                                       "01.0030.A\tm\t85,250\tSockel- & Fußleisten\n"
                                       "02.0010\tpsch\t1,000\t[Pauschal] Baustelleneinrichtung\n"
                                       "02.0020\tm²\t640,000\t[Alternativ] Wandflächen "
                                       "Latexanstrich\n"
                                       "02.0030\tm²\t120,000\t[Entfällt] Tapeten entfernen\n"));

    QTemporaryDir ordner;
    QFile vorlage(daten("gaeb/malerarbeiten_33.x83"));
    ASSERT_TRUE(vorlage.open(QIODevice::ReadOnly));
    QByteArray xml = vorlage.readAll();
    // The replaced Qty texts must appear verbatim in the template; otherwise the file stays
    // unchanged and the checks below fail. The new values have more digits than three decimals
    // hold and must come back in full.
    xml.replace("<Qty>640.000</Qty>", "<Qty>12345678.012</Qty>")
        .replace("<Qty>210.5</Qty>", "<Qty>0.0000012345</Qty>");
    QFile datei(ordner.filePath(QStringLiteral("gross.x83")));
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
    datei.write(xml);
    datei.close();
    const Lauf gross = aufmass({"lv", datei.fileName()});
    EXPECT_TRUE(gross.aus.startsWith(QStringLiteral("01.0010\tm²\t12345678,012\t")))
        << gross.aus.toStdString();
    EXPECT_TRUE(gross.aus.contains(QStringLiteral("01.0020\tm2\t0,0000012345\t")))
        << gross.aus.toStdString();
}

TEST(AufmassLv, KeinLeistungsverzeichnisUndFalscherAufruf) {
    const struct {
        const char* datei;
        const char* meldung;
    } faelle[] = {
        {"beispiel.skz", "„beispiel.skz“ ist kein GAEB-Leistungsverzeichnis.\n"},
        {"gaeb/kein_lv.xml", "„kein_lv.xml“ ist kein GAEB-Leistungsverzeichnis.\n"},
        {"gaeb/ohne_positionen.x83", "„ohne_positionen.x83“ enthält keine Positionen.\n"},
        {"gaeb/fehlt.x83", "„fehlt.x83“ gibt es nicht.\n"},
    };
    for (const auto& f : faelle) {
        const Lauf lauf = aufmass({"lv", daten(f.datei)});
        EXPECT_EQ(lauf.code, 2) << f.datei;
        EXPECT_TRUE(lauf.aus.isEmpty()) << f.datei;
        // The message names the file by its bare file name, without the directory.
        EXPECT_EQ(lauf.fehler, QString::fromUtf8(f.meldung));
    }
    for (const QStringList& argumente :
         {QStringList{"lv"}, QStringList{"lv", daten("gaeb/malerarbeiten_33.x83"), "x"},
          QStringList{"lv", "--csv"}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 2) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.fehler.startsWith(QStringLiteral("Aufruf:\n")));
    }
    EXPECT_TRUE(aufmass({"--help"}).aus.contains(QStringLiteral("  aufmass lv DATEI ")));
}

// Each hostile tender under limits of memory and processor time that a
// reader expanding or recursing without bound exceeds: refused with exit
// code 2 and the reason, or listed with the short text cut.
TEST(AufmassLv, FeindseligeAusschreibungenBegrenzt) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const feindlich::Fall& f : feindlich::faelle()) {
        SCOPED_TRACE(f.name);
        const QString pfad = ordner.filePath(QString::fromUtf8(f.name));
        QFile datei(pfad);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        ASSERT_EQ(datei.write(f.inhalt), f.inhalt.size());
        datei.close();
#if defined(__SANITIZE_ADDRESS__)
        // The sanitizer reserves more address space than any limit allows.
        const QString grenzen = QStringLiteral("ulimit -t 60");
#else
        // ulimit -t caps CPU seconds, and -v caps address space in KiB, here 300 × 1024.
        const QString grenzen =
            QStringLiteral("ulimit -t 10; ulimit -v %1").arg(AufmassSpeicherKiB);
#endif
        // The shell applies the limits, then exec replaces it with aufmass: "$0" is the executable
        // passed right after the script, and "$@" is the remaining arguments. If a limit kills the
        // process, QProcess reports a crash and aufmass() leaves code at -1, so neither branch
        // below passes.
        const Lauf lauf =
            aufmass({QStringLiteral("-c"), grenzen + QStringLiteral("; exec \"$0\" \"$@\""),
                     QStringLiteral(ZR_AUFMASS_EXE), QStringLiteral("lv"), pfad},
                    {}, QStringLiteral("/bin/sh"));
        if (f.meldung.isEmpty()) {
            EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
            // An accepted tender prints the cut short text as the last field of the last line.
            EXPECT_TRUE(lauf.aus.endsWith(u'\t' + f.kurz + u'\n'))
                << lauf.aus.left(200).toStdString();
        } else {
            EXPECT_EQ(lauf.code, 2);
            EXPECT_TRUE(lauf.aus.isEmpty());
            // Only the text before the first "(" is compared. If there is none, left(-1) yields
            // the whole message.
            EXPECT_EQ(
                lauf.fehler.left(lauf.fehler.indexOf(u'(')).trimmed(),
                (QStringLiteral("„") + QString::fromUtf8(f.name) + QStringLiteral("“ ") + f.meldung)
                    .trimmed())
                << lauf.fehler.toStdString();
        }
    }
}
