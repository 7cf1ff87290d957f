/*
 * Tests the room measuring editor TRaumAufmass on a small drawing of two walls. It covers placing
 * a window and a door by tapping the first wall, the quantity tree they produce, what tapping tree
 * nodes selects and shows, that a tap on the tree brings no keypad, that the tree column stays as
 * wide as its longest visible line, and that a free formula box survives closing and reopening.
 * oeffnen shows the window and then writes and opens the .skz file. oeffnungSetzen picks a mode,
 * taps the wall and types the measures.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "dialogs/Tippsperre.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"

class TestBaumauswahl : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    // One 4 m wall at 200 pixels per metre, room height 2,50.
    QString oeffnen(TRaumAufmass& f, const char* name) {
        f.show();
        f.activateWindow();
        // QVERIFY returns from the enclosing function, which cannot be done from a function
        // returning QString, so the check is wrapped in a lambda.
        [&] { QVERIFY(QTest::qWaitForWindowActive(&f)); }();
        const QString pfad = m_ordner.filePath(QString::fromUtf8(name)) + QStringLiteral(".skz");
        QFile d(pfad);
        d.open(QIODevice::WriteOnly);
        // The file gives a room height of 2,50 and 200 pixels per metre, then the walls with their
        // end points and length. For example, 100 to 900 on x is 800 pixels, which is the 4 m of
        // wall 1.
        d.write("2,50\r\n200\r\nFreihand\r\nWand|100|100|900|100|4|0|0\r\n"
                "Wand|900|100|900|500|2|0|0\r\n");
        d.close();
        [&] { QVERIFY(f.DateiOeffnen(pfad)); }();
        return pfad;
    }

    void oeffnungSetzen(TRaumAufmass& f, QPushButton* modus, int x, const char* breite,
                        const char* hoehe, const char* leibung = nullptr) {
        modus->click();
        // y=105 lies just beside wall 1, which runs along y=100, so the tap hits that wall at x.
        f.PaintBox1MouseDown(x, 105);
        // Typing only starts once the tap has moved focus to the width field.
        QTRY_VERIFY(f.edBreite->hasFocus());
        QTest::keyClicks(f.edBreite, QString::fromUtf8(breite));
        QTest::keyClicks(f.edHoehe, QString::fromUtf8(hoehe));
        if (leibung)
            QTest::keyClicks(f.edLeibung, QString::fromUtf8(leibung));
    }

    QStringList baum(const QTreeWidgetItem* knoten, int tiefe = 0) {
        // Each level indents by two spaces, matching the expected strings.
        QStringList zeilen{QString(tiefe * 2, u' ') + knoten->text(0)};
        for (int i = 0; i < knoten->childCount(); ++i)
            zeilen += baum(knoten->child(i), tiefe + 1);
        return zeilen;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // Settings written by the editor go into the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void rechenbeispielMitFensterUndTuer() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        oeffnen(f, "0010#Beispiel");
        oeffnungSetzen(f, f.Button5, 200, "1,20", "1,40", "0,25");
        const TFenster& fenster = f.Zazore.Oeffnungen[0];
        QCOMPARE(fenster.X1, 200.0);
        // X2 is X1 plus the width in pixels: 200 + 1,20 × 200 = 440.
        QCOMPARE(fenster.X2, 200 + 1.2 * 200);
        QCOMPARE(fenster.Leibung, 0.25);
        oeffnungSetzen(f, f.Button6, 600, "0,90", "2,10");
        // Wall 1 works out to 10,00 − 1,68 (window) − 1,89 (door) + 1,00 (reveal) = 7,43. The
        // reveal is (1,20 + 2 × 1,40) × 0,25 = 4,00 × 0,25.
        QCOMPARE(
            baum(f.TreeView->topLevelItem(0)),
            (QStringList{"Wand 1 (7,43 m²)", "  4,00 × 2,50 = 10,00", "  Fenster (1,68 m²)",
                         "    1,20 × 1,40 = 1,68", "      Leibung (1,20 + 2 × 1,40) × 0,25 = 1,00",
                         "  Tür (1,89 m²)", "    0,90 × 2,10 = 1,89"}));
    }

    void baumSpalteFolgtDerLaengstenZeile() {
        // Long lines scroll sideways: the column is as wide as the longest
        // line shown, also after the tree changes or a branch opens.
        TRaumAufmass f;
        oeffnen(f, "0012#Breit");
        QTreeWidget* baum = f.TreeView;
        // Measuring afresh changes nothing: the column was measured already.
        const auto passt = [baum] {
            const int breite = baum->columnWidth(0);
            baum->resizeColumnToContents(0);
            QCOMPARE(baum->columnWidth(0), breite);
        };
        passt();
        // A long formula makes the deepest line the longest.
        f.btFreieFormel->click();
        f.PaintBox1MouseDown(500, 105);
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        // Thirty terms of "1,25" joined by '+' and ending in '=' give a line far longer than any
        // other.
        box->setPlainText(QStringList(30, QStringLiteral("1,25")).join(u'+') + u'=');
        f.AufmassBerechnen();
        passt();
        // Child 0 is the wall's own line, so the formula group follows at index 1.
        QTreeWidgetItem* zusatz = baum->topLevelItem(0)->child(1);
        QCOMPARE(zusatz->text(0), QStringLiteral("Zusatz Wand 1"));
        const int offen = baum->columnWidth(0);
        // Collapsing hides the long formula line, so the column must shrink to the longest line
        // still shown.
        baum->collapseItem(zusatz);
        passt();
        QVERIFY(baum->columnWidth(0) < offen);
        baum->expandItem(zusatz);
        passt();
        QCOMPARE(baum->columnWidth(0), offen);
    }

    void baumknotenWaehlenAus() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        oeffnen(f, "0011#Baum");
        oeffnungSetzen(f, f.Button5, 200, "1,20", "1,40", "0,25");
        oeffnungSetzen(f, f.Button6, 600, "0,90", "2,10");
        f.AufmassBerechnen();
        // Leaving an edit rebuilds the tree: look the nodes up for every press.
        const auto wand1 = [&f] { return f.TreeView->topLevelItem(0); };

        // Top-level item 1 is wall 2, whose length field carries the zero-based wall index 1.
        // Choosing it shows neither the keypad nor a delete button.
        f.TreeViewMouseDown(f.TreeView->topLevelItem(1));
        QVERIFY(f.edLaenge);
        QCOMPARE(f.edLaenge->property("tag").toInt(), 1);
        QVERIFY(f.Panelnb->isHidden());
        QVERIFY(f.Button7->isHidden());

        // Child 2 of wall 1 is the door group. The door has no reveal field, and the delete
        // button's tag 1 is the door's place after the window.
        f.TreeViewMouseDown(wand1()->child(2)->child(0)); // the door's line
        QCOMPARE(f.edBreite->text(), QStringLiteral("0,90"));
        QVERIFY(f.edLeibung->isHidden());
        QCOMPARE(f.Button7->text(), QStringLiteral("Tür löschen"));
        QCOMPARE(f.btFensterKopieren->text(), QStringLiteral("Tür kopieren"));
        QCOMPARE(f.Button7->property("tag").toInt(), 1);

        // The window shows its reveal of 0,25, and the button text names the kind of opening.
        f.TreeViewMouseDown(wand1()->child(1)->child(0)); // the window's line
        QCOMPARE(f.edLeibung->text(), QStringLiteral("0,25"));
        QVERIFY(!f.edLeibung->isHidden());
        QCOMPARE(f.Button7->text(), QStringLiteral("Fenster löschen"));

        // Groups and totals select nothing and hide what was shown.
        f.TreeViewMouseDown(wand1()->child(1));
        QVERIFY(!f.edLaenge);
        QVERIFY(f.Button7->isHidden());
        QVERIFY(f.edBreite->isHidden());
        QCOMPARE(f.AuswahlIndex, -1);
        // The last top-level row is a total, which, like a group, selects nothing.
        f.TreeViewMouseDown(f.TreeView->topLevelItem(f.TreeView->topLevelItemCount() - 1));
        QVERIFY(!f.edLaenge);
    }

    void baumtippOeffnetKeineTastaturUnterDemFinger() {
        TRaumAufmass f;
        oeffnen(f, "0012#Finger");
        oeffnungSetzen(f, f.Button6, 600, "0,90", "2,10");
        f.AufmassBerechnen();
        QTreeWidgetItem* tuer = f.TreeView->topLevelItem(0)->child(1)->child(0);
        const QPoint stelle = f.TreeView->visualItemRect(tuer).center();
        QTest::qWait(TTippsperre::VerschwundenSperrzeitMs); // the keypad closed after "2,10"
        QTest::mouseClick(f.TreeView->viewport(), Qt::LeftButton, {}, stelle);
        // A tap on the door's line moves focus to the width field without opening the keypad.
        QTRY_VERIFY(f.edBreite->hasFocus());
        QCOMPARE(f.edBreite->text(), QStringLiteral("0,90"));
        QVERIFY(f.Panelnb->isHidden());
        // The second tap of a double tap meets the tree again, not a key.
        QTest::qWait(100);
        QTest::mouseClick(f.TreeView->viewport(), Qt::LeftButton, {}, stelle);
        QTest::qWait(20);
        QVERIFY(f.Panelnb->isHidden());
        // The second tap has not changed the width.
        QCOMPARE(f.Zazore.Oeffnungen[0].Breite, 0.9);
        // Touching the field brings the keypad for it.
        QTest::mouseClick(f.edBreite, Qt::LeftButton);
        QVERIFY(f.Panelnb->isVisible());
        QCOMPARE(f.EingabeFeld, f.edBreite);
        // Touching the field selects its text, so a typed value replaces it.
        QTRY_COMPARE(f.edBreite->selectedText(), QStringLiteral("0,90"));
    }

    void formelfeldRechnetUndBleibtBeimSpeichern() {
        QString pfad;
        QRect rechteck;
        {
            TRaumAufmass f;
            pfad = oeffnen(f, "0012#Formel");
            f.btFreieFormel->click();
            // In free-formula mode, a tap on wall 1 creates a formula box for that wall.
            f.PaintBox1MouseDown(500, 105);
            QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
            QVERIFY(box);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("2,5*3"));
            // Return finishes the line by appending '=' and a line break.
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(box->toPlainText(), QStringLiteral("2,5*3=\n"));
            // Enter finishes the line: the tree counts it at once.
            QCOMPARE(baum(f.TreeView->topLevelItem(0)),
                     (QStringList{"Wand 1 (17,5 m²)", "  4,00 × 2,50 = 10,00", "  Zusatz Wand 1",
                                  "    2,5*3=7,5"}));
            // Moving the box shows that its position is saved and restored, not just its text.
            box->move(box->pos() + QPoint(10, 20));
            rechteck = box->geometry();
            f.close(); // "Speichern/Ende"
        }
        // A fresh editor opens the same file, so everything checked below came from the file.
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        // The line break after the last line makes no line of its own.
        QCOMPARE(box->toPlainText(), QStringLiteral("2,5*3="));
        // The box comes back with exactly the geometry it had when the first editor closed.
        QCOMPARE(box->geometry(), rechteck);
        QCOMPARE(f.TreeView->topLevelItem(0)->text(0), QStringLiteral("Wand 1 (17,5 m²)"));
    }
};

QTEST_MAIN(TestBaumauswahl)
#include "tst_Baumauswahl.moc"
