// The tree shows what is billed: floor, perimeter and ceiling after the
// walls, row for row as `aufmass baum` prints them.

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "cli/AufmassLauf.h"
#include "editor/FormRaumAufmass.h"

namespace {

// 4 × 2 m at 200 pixels per metre.
const QByteArray Rechteck = "2,50\r\n200\r\nRechteck\r\n"
                            "Wand|100|100|900|100|4|0|0\r\nWand|900|100|900|500|2|0|0\r\n"
                            "Wand|900|500|100|500|4|0|0\r\nWand|100|500|100|100|2|0|0\r\n";

// The ceiling box adds 4*2 = 8 and 0,5*1 = 0,5, so the ceiling becomes 8,5 m² instead of following
// the floor's 8 m².
const QByteArray MitDecke =
    Rechteck + "RichEdit|1000|Decke|4*2=|0,5*1=|Position|400|200|250|100\r\n";

// An L: 4 × 3 less 2 × 1,5.
const QByteArray LForm = "2,50\r\n100\r\nL-Form\r\n"
                         "Wand|100|100|500|100|4|0|0\r\nWand|500|100|500|250|1,5|0|0\r\n"
                         "Wand|500|250|300|250|2|0|0\r\nWand|300|250|300|400|1,5|0|0\r\n"
                         "Wand|300|400|100|400|2|0|0\r\nWand|100|400|100|100|3|0|0\r\n";

// One sloped wall: its run of 1 m and rise of 2 m follow from the others.
const QByteArray Schraeg = "2,50\r\n200\r\nFrei\r\n"
                           "Wand|100|100|900|100|4|0|0\r\nWand|900|100|900|500|2|0|0\r\n"
                           "Wand|900|500|300|500|3|0|0\r\nWand|300|500|100|100|2,24|0|0\r\n";

// The node and then its children, depth first, each on its own line indented two spaces per level.
// This is the layout compared against the command-line output.
void knotenText(const QTreeWidgetItem* k, int tiefe, QString& text) {
    text += QString(2 * tiefe, u' ') + k->text(0) + u'\n';
    for (int i = 0; i < k->childCount(); ++i)
        knotenText(k->child(i), tiefe + 1, text);
}

// All top-level branches in order, making the whole tree one text.
QString baumText(const QTreeWidget* baum) {
    QString text;
    for (int i = 0; i < baum->topLevelItemCount(); ++i)
        knotenText(baum->topLevelItem(i), 0, text);
    return text;
}

QStringList obersteKnoten(const QTreeWidget* baum) {
    QStringList texte;
    for (int i = 0; i < baum->topLevelItemCount(); ++i)
        texte << baum->topLevelItem(i)->text(0);
    return texte;
}

} // namespace

class TestBaummengen : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // Raised before each file, so every test gets its own file name, e.g. "011#Raum" for the
    // first.
    int m_nummer = 0;

    // Returns the path without ".skz", the form ZazorenPfad takes. If the file cannot be created
    // it returns an empty string, so the later open fails.
    QString datei(const QByteArray& inhalt) {
        const QString pfad = m_ordner.filePath(QStringLiteral("01%1#Raum").arg(++m_nummer));
        QFile d(pfad + QStringLiteral(".skz"));
        if (!d.open(QIODevice::WriteOnly))
            return {};
        d.write(inhalt);
        return pfad;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void wieAufmassBaum_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<bool>("vob");
        QTest::addColumn<QStringList>("mengen");
        // 4 × 2 gives a floor and ceiling of 8 m² and a perimeter of 4 + 2 + 4 + 2 = 12 m.
        QTest::newRow("Rechteck") << Rechteck << false
                                  << QStringList{QStringLiteral("Bodenfläche (8 m²)"),
                                                 QStringLiteral("Umfang (12 m)"),
                                                 QStringLiteral("Decke (8 m²)")};
        QTest::newRow("Deckenfeld")
            << MitDecke << false
            << QStringList{QStringLiteral("Bodenfläche (8 m²)"), QStringLiteral("Umfang (12 m)"),
                           QStringLiteral("Decke (8,5 m²)")};
        // 4 × 3 − 2 × 1,5 = 12 − 3 = 9 m². The perimeter is 4 + 1,5 + 2 + 1,5 + 2 + 3 = 14 m.
        QTest::newRow("L-Form") << LForm << false
                                << QStringList{QStringLiteral("Bodenfläche (9 m²)"),
                                               QStringLiteral("Umfang (14 m)"),
                                               QStringLiteral("Decke (9 m²)")};
        // The walls form a trapezoid with parallel sides of 4 and 3 m and a depth of 2 m: (4 + 3)
        // / 2 × 2 = 7 m². The perimeter is 4 + 2 + 3 + 2,24 = 11,24 m, where the slope is √(1² +
        // 2²) ≈ 2,24.
        QTest::newRow("schräge Wand")
            << Schraeg << false
            << QStringList{QStringLiteral("Bodenfläche (7 m²)"), QStringLiteral("Umfang (11,24 m)"),
                           QStringLiteral("Decke (7 m²)")};
        QFile beispiel(QStringLiteral(ZR_TESTDATA "/rechenbeispiel.skz"));
        QVERIFY(beispiel.open(QIODevice::ReadOnly));
        // An empty list skips the exact label comparison for this row, while the tree must still
        // match the command's output.
        QTest::newRow("VOB/C") << beispiel.readAll() << true << QStringList();
    }

    void wieAufmassBaum() {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, vob);
        QFETCH(QStringList, mengen);
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = datei(inhalt);
        QVERIFY(f.ZazoreOeffnen());
        // The rule is set after opening, so the tree is computed again to apply it.
        if (vob) {
            f.Abrechnungsregel = Abrechnung::VobC;
            f.AufmassBerechnen();
        }
        QStringList argumente{QStringLiteral("baum"), f.ZazorenPfad};
        if (vob)
            argumente << QStringLiteral("--vob");
        // aufmass runs the command in-process. Its exit code must be 0, and its output must equal
        // the tree's text character for character.
        const Lauf lauf = aufmass(argumente);
        QCOMPARE(lauf.code, 0);
        QCOMPARE(baumText(f.TreeView), lauf.aus);

        // After the walls and before the three totals.
        const QStringList oben = obersteKnoten(f.TreeView);
        const qsizetype n = oben.size();
        // Six rows are needed: the three figures and the three totals after them.
        QVERIFY(n >= 6);
        QVERIFY(oben[n - 6].startsWith(QStringLiteral("Bodenfläche")));
        QVERIFY(oben[n - 5].startsWith(QStringLiteral("Umfang")));
        QVERIFY(oben[n - 4].startsWith(QStringLiteral("Decke")));
        QVERIFY(oben[n - 3].startsWith(QStringLiteral("Gesamtwandfläche: ")));
        // These are the labels of the floor, perimeter and ceiling rows, with their amounts.
        if (!mengen.isEmpty())
            QCOMPARE(oben.mid(n - 6, 3), mengen);
    }

    // The rows under each figure: rectangles of the floor, the walls of the
    // perimeter, the ceiling box's lines or else the floor.
    void zeilenUnterDenMengen() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = datei(MitDecke);
        QVERIFY(f.ZazoreOeffnen());
        const QString text = baumText(f.TreeView);
        // The floor lists its rectangle, and the perimeter lists each wall's length. Because this
        // file has a ceiling box, the ceiling lists that box's lines rather than the floor.
        QVERIFY2(text.contains(QStringLiteral("Bodenfläche (8 m²)\n  Fläche 1: 4,00 × 2,00 = 8,00\n"
                                              "Umfang (12 m)\n  Wand 1: 4,00\n  Wand 2: 2,00\n"
                                              "  Wand 3: 4,00\n  Wand 4: 2,00\n"
                                              "Decke (8,5 m²)\n  4*2=8\n  0,5*1=0,5\n"
                                              "Gesamtwandfläche: ")),
                 qPrintable(text));
    }
};

QTEST_MAIN(TestBaummengen)
#include "tst_Baummengen.moc"
