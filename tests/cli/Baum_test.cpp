/*
 * Runs `aufmass baum` on room files and checks the printed tree exactly: each wall with its
 * measure rows and openings, then floor, perimeter and ceiling, then the totals. Sample rooms come
 * from the test data directory. Small hand-written files go into a temporary directory through
 * dateiSchreiben. The exit code separates the outcomes: 0 for a tree, 1 for a file that is missing
 * or cannot be read (naming the file and line), and 2 for a wrong call.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"

namespace {

// ZR_TESTDATA is a string literal joined with "/" at compile time, and the name is appended as
// UTF-8.
QString daten(const char* name) {
    return QStringLiteral(ZR_TESTDATA "/") + QString::fromUtf8(name);
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void. The QFile destructor flushes and closes the file on return, before the caller hands the
// path to aufmass. WriteOnly truncates, so writing the same name again replaces the old content.
QString dateiSchreiben(const QTemporaryDir& ordner, const char* name, const QByteArray& inhalt) {
    const QString pfad = ordner.filePath(QString::fromUtf8(name));
    QFile f(pfad);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    return pfad;
}

} // namespace

TEST(AufmassBaum, RechenbeispielWieImBaum) {
    const Lauf lauf = aufmass({"baum", daten("rechenbeispiel.skz")});
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    // Worked numbers: the wall 4,00 × 2,50 = 10,00, less the window 1,68 and the door 1,89, plus
    // the reveal 1,00, gives 7,43. A single wall gives no closed outline, so that is reported
    // under Bodenfläche and again under Decke, while the perimeter still adds the wall length.
    EXPECT_EQ(lauf.aus, QStringLiteral("Wand 1 (7,43 m²)\n"
                                       "  4,00 × 2,50 = 10,00\n"
                                       "  Fenster (1,68 m²)\n"
                                       "    1,20 × 1,40 = 1,68\n"
                                       "      Leibung (1,20 + 2 × 1,40) × 0,25 = 1,00\n"
                                       "  Tür (1,89 m²)\n"
                                       "    0,90 × 2,10 = 1,89\n"
                                       "Bodenfläche\n"
                                       "  Bodenfläche: Umriss schließt nicht: 400 cm\n"
                                       "Umfang (4 m)\n"
                                       "  Wand 1: 4,00\n"
                                       "Decke\n"
                                       "  Bodenfläche: Umriss schließt nicht: 400 cm\n"
                                       "Gesamtwandfläche: 7,43 m²\n"
                                       "Fensterfläche: 1,68 m²\n"
                                       "Türfläche: 1,89 m²\n"));
}

TEST(AufmassBaum, VobUebermisstKleineOeffnungen) {
    // With --vob both openings are measured over: the wall keeps its full 10 m², the reveal row
    // disappears, and the window and door totals drop to 0 m², while each opening is still listed
    // with its area.
    const Lauf lauf = aufmass({"baum", "--vob", daten("rechenbeispiel.skz")});
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.aus, QStringLiteral("Wand 1 (10 m²)\n"
                                       "  4,00 × 2,50 = 10,00\n"
                                       "  Fenster (1,68 m², übermessen)\n"
                                       "    1,20 × 1,40 = 1,68\n"
                                       "  Tür (1,89 m², übermessen)\n"
                                       "    0,90 × 2,10 = 1,89\n"
                                       "Bodenfläche\n"
                                       "  Bodenfläche: Umriss schließt nicht: 400 cm\n"
                                       "Umfang (4 m)\n"
                                       "  Wand 1: 4,00\n"
                                       "Decke\n"
                                       "  Bodenfläche: Umriss schließt nicht: 400 cm\n"
                                       "Gesamtwandfläche: 10 m²\n"
                                       "Fensterfläche: 0 m²\n"
                                       "Türfläche: 0 m²\n"));
}

TEST(AufmassBaum, BeispielMitFormelfeldUndNachkomma) {
    // --nachkomma may follow the file name. Wall 1 is 10,0 − 1,68 + 1,00 = 9,32, shown as 9,3. The
    // total 35,5 equals the sum of the shown wall figures 9,3 + 8,7 + 10 + 7,5. The perimeter is 4
    // + 3 + 4 + 3 = 14, and the ceiling repeats the floor's 4,0 × 3,0 = 12.
    const Lauf lauf = aufmass({"baum", daten("beispiel.skz"), "--nachkomma", "1"});
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_EQ(lauf.aus, QStringLiteral("Wand 1 (9,3 m²)\n"
                                       "  4,0 × 2,5 = 10,0\n"
                                       "  Fenster (1,7 m²)\n"
                                       "    1,2 × 1,4 = 1,7\n"
                                       "      Leibung (1,2 + 2 × 1,4) × 0,25 = 1,0\n"
                                       "Wand 2 (8,7 m²)\n"
                                       "  3,0 × 2,5 = 7,5\n"
                                       "  Zusatz Wand 2\n"
                                       "    0,5*2,5=1,2\n"
                                       "Wand 3 (10 m²)\n"
                                       "  4,0 × 2,5 = 10,0\n"
                                       "Wand 4 (7,5 m²)\n"
                                       "  3,0 × 2,5 = 7,5\n"
                                       "Bodenfläche (12 m²)\n"
                                       "  Fläche 1: 4,0 × 3,0 = 12,0\n"
                                       "Umfang (14 m)\n"
                                       "  Wand 1: 4,0\n"
                                       "  Wand 2: 3,0\n"
                                       "  Wand 3: 4,0\n"
                                       "  Wand 4: 3,0\n"
                                       "Decke (12 m²)\n"
                                       "  Decke wie Bodenfläche\n"
                                       "  Fläche 1: 4,0 × 3,0 = 12,0\n"
                                       "Gesamtwandfläche: 35,5 m²\n"
                                       "Fensterfläche: 1,7 m²\n"
                                       "Türfläche: 0 m²\n"));
}

// Typed decimals come back as typed, and whole results at three decimals are
// not one too low.
TEST(AufmassBaum, GetippteZahlenUndGanzeErgebnisse) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // The first line, 2,675, is the room height, as the expected rows show. The RichEdit line adds
    // the free formula row 1,5*2 = 3 to wall 1.
    const QString pfad = dateiSchreiben(ordner, "0010#Bad.skz",
                                        "2,675\r\n200\r\nRechteck\r\nWand|0|0|1000|0|5|0|0\r\n"
                                        "RichEdit|0|1,5*2=|Position|1|2|250|100\r\n");
    const Lauf drei = aufmass({"baum", pfad, "--nachkomma", "3"});
    EXPECT_EQ(drei.code, 0) << drei.fehler.toStdString();
    // At three decimals, 5,000 × 2,675 = 13,375 plus 3 gives 16,375 with no last digit lost.
    EXPECT_EQ(drei.aus, QStringLiteral("Wand 1 (16,375 m²)\n"
                                       "  5,000 × 2,675 = 13,375\n"
                                       "  Zusatz Wand 1\n"
                                       "    1,5*2=3\n"
                                       "Bodenfläche\n"
                                       "  Bodenfläche: Umriss schließt nicht: 500 cm\n"
                                       "Umfang (5 m)\n"
                                       "  Wand 1: 5,000\n"
                                       "Decke\n"
                                       "  Bodenfläche: Umriss schließt nicht: 500 cm\n"
                                       "Gesamtwandfläche: 16,375 m²\n"
                                       "Fensterfläche: 0 m²\n"
                                       "Türfläche: 0 m²\n"));
    // A measure with more decimals than shown keeps them, so that the row
    // can be recomputed: 5 × 2,675 = 13,375, plus 3, 16,38.
    const Lauf zwei = aufmass({"baum", pfad});
    EXPECT_TRUE(zwei.aus.startsWith(QStringLiteral("Wand 1 (16,38 m²)\n  5,00 × 2,675 = 13,38\n")))
        << zwei.aus.toStdString();
}

TEST(AufmassBaum, LeereRaumhoeheUndFehler) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const auto datei = [&](const char* name, const QByteArray& inhalt) {
        return dateiSchreiben(ordner, name, inhalt);
    };
    // An empty first line means no room height: the tree starts with a notice and the run still
    // exits 0.
    const Lauf leer =
        aufmass({"baum", datei("leer.skz", "\r\n0\r\nRechteck\r\nWand|0|0|1|0|4|0|0\r\n")});
    EXPECT_EQ(leer.code, 0);
    // Floor and perimeter need no room height.
    EXPECT_TRUE(leer.aus.startsWith(QStringLiteral("Keine Raumhöhe eingetragen\nBodenfläche\n")))
        << leer.aus.toStdString();

    // Each broken file and the line its error must name: only two lines, so the third is missing;
    // a Wand with seven fields instead of eight; an "x" in a Wand; a RichEdit before any Wand; and
    // a RichEdit with seven fields.
    const struct {
        const char* inhalt;
        const char* zeile;
    } kaputt[] = {
        {"2,5\r\n0\r\n", "Zeile 3"},
        {"2,5\r\n0\r\nRechteck\r\nWand|0|0|1|0|4|0\r\n", "Zeile 4"},
        {"2,5\r\n0\r\nRechteck\r\nWand|0|0|1|0|4|0|0\r\nWand|0|0|1|x|4|0|0\r\n", "Zeile 5"},
        {"2,5\r\n0\r\nRechteck\r\nRichEdit|0|2*3=|Position|1|2|3|4\r\nWand|0|0|1|0|4|0|0\r\n",
         "Zeile 4"},
        {"2,5\r\n0\r\nRechteck\r\nWand|0|0|1|0|4|0|0\r\nRichEdit|0|2*3=|1|2|3|4\r\n", "Zeile 5"},
    };
    for (const auto& k : kaputt) {
        // Every case rewrites the same kaputt.skz, so stderr must name that file and the case's
        // line.
        const QString pfad = datei("kaputt.skz", k.inhalt);
        const Lauf lauf = aufmass({"baum", pfad});
        // A broken file gives exit 1 and nothing on stdout, not a partial tree.
        EXPECT_EQ(lauf.code, 1) << k.inhalt;
        EXPECT_TRUE(lauf.aus.isEmpty()) << k.inhalt;
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("kaputt.skz")))
            << lauf.fehler.toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(k.zeile))) << lauf.fehler.toStdString();
    }

    // A missing file is also exit 1. No file at all, or --nachkomma 21 (outside the 0 to 20 the
    // help names), is a wrong call with exit 2.
    const Lauf fehlt = aufmass({"baum", ordner.filePath(QStringLiteral("gibtsnicht.skz"))});
    EXPECT_EQ(fehlt.code, 1);
    EXPECT_EQ(aufmass({"baum"}).code, 2);
    EXPECT_EQ(aufmass({"baum", daten("beispiel.skz"), "--nachkomma", "21"}).code, 2);
}
