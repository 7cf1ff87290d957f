// Undo and redo in the editor: each change is one step that brings back the
// model, the tree and the boxes, with nothing selected and the keypad hidden.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"

namespace {

// Reads the example sketch from the test data folder. If the file can't be read it returns an
// empty array, and oeffnen then starts a new sketch instead of writing a file.
QByteArray beispiel() {
    QFile f(QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Flattens the tree into one line per item, indented two spaces per level of depth, so two trees
// can be compared as string lists. For example, a child of a top item becomes "  text". The
// std::function is there because the lambda calls itself.
QStringList baum(const QTreeWidget* b) {
    QStringList zeilen;
    const std::function<void(const QTreeWidgetItem*, int)> knoten = [&](const QTreeWidgetItem* k,
                                                                        int tiefe) {
        zeilen << QString(tiefe * 2, u' ') + k->text(0);
        for (int i = 0; i < k->childCount(); ++i)
            knoten(k->child(i), tiefe + 1);
    };
    for (int i = 0; i < b->topLevelItemCount(); ++i)
        knoten(b->topLevelItem(i), 0);
    return zeilen;
}

// For each character, clicks every keypad button whose text equals it. A character with no
// matching button is skipped without notice.
void tippen(TRaumAufmass& f, const QString& tasten) {
    for (const QChar c : tasten) {
        for (QPushButton* t : f.Panelnb->tasten())
            if (t->text() == QString(c))
                t->click();
    }
}

// Drags the sketch from a point inside the room, in two moves.
void ziehen(TRaumAufmass& f, int dx) {
    // The first move goes to 2 * dx and the second comes back to dx, so the sketch ends up moved
    // by dx. The 120-drag test expects X1 to grow by exactly 1 per drag, which holds only if the
    // last position is what counts.
    f.PaintBox1MouseDown(500, 400);
    f.PaintBox1MouseMove(500 + 2 * dx, 400);
    f.PaintBox1MouseMove(500 + dx, 400);
    f.PaintBox1MouseUp();
}

} // namespace

class TestVerlauf : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // Counts the sketches opened so far, so each one gets a file name of its own.
    int m_nummer = 0;

    // Opens a sketch with this file content (none: a new sketch) in a shown window.
    void oeffnen(TRaumAufmass& f, const QByteArray& inhalt) {
        f.resize(1310, 800); // room for the whole example: it is not moved in on opening
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The number is padded to four digits: the first sketch is "0010#Raum", the second
        // "0020#Raum".
        const QString pfad = m_ordner.filePath(
            QStringLiteral("%1#Raum").arg(++m_nummer * 10, 4, 10, QLatin1Char('0')));
        // Empty content writes no file, so ZazoreOeffnen finds nothing at the path and starts a
        // new sketch.
        if (!inhalt.isEmpty()) {
            QFile d(pfad + QStringLiteral(".skz"));
            QVERIFY(d.open(QIODevice::WriteOnly));
            d.write(inhalt);
        }
        f.ZazorenPfad = pfad;
        QVERIFY(f.ZazoreOeffnen());
        // A freshly opened sketch has no history in either direction.
        QVERIFY(!f.btRueckgaengig->isEnabled());
        QVERIFY(!f.btWiederholen->isEnabled());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // Settings, and anything written under XDG_DATA_HOME, go into the temporary folder rather
        // than the user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("daten"))));
    }

    void aenderungZurueckUndWieder() {
        // Each case has a name that is printed, the file content to open, and the change to make.
        const struct {
            const char* name;
            QByteArray datei;
            std::function<void(TRaumAufmass&)> aendern;
        } faelle[] = {
            {"Länge", beispiel(),
             [](TRaumAufmass& f) {
                 f.PaintBox1MouseDown(900, 400); // wall 1
                 f.PaintBox1MouseUp();
                 // edLaenge is a pointer that must be non-null once the wall is selected, or the
                 // typing below has nowhere to go.
                 QVERIFY(f.edLaenge);
                 tippen(f, QStringLiteral("3,50"));
                 // The decimal comma in "3,50" is read as 3.5.
                 QCOMPARE(f.Zazore.Waende[1].Laenge, 3.5);
             }},
            {"Fenster", beispiel(),
             [](TRaumAufmass& f) {
                 f.Button5Click();
                 f.PaintBox1MouseDown(700, 700); // wall 2
                 f.PaintBox1MouseUp();
                 // A press on Button5 followed by a tap on the wall adds one opening, so the count
                 // becomes 2.
                 QCOMPARE(f.Zazore.AnzahlOeffnungen, 2);
             }},
            {"Neu Beginnen",
             "2,50\r\n0\r\nFreihand\r\nWand|100|100|900|100|0|0|0\r\nWand|900|100|900|500|0|0|"
             "0\r\n",
             [](TRaumAufmass& f) {
                 // On this freehand sketch Button1 reads "Neu Beginnen", and clicking it removes
                 // every wall.
                 QCOMPARE(f.Button1->text(), QStringLiteral("Neu Beginnen"));
                 f.Button1->click();
                 QCOMPARE(f.Zazore.AnzahlWaende, 0);
             }},
        };
        // Each case gets a fresh window and its own numbered file.
        for (const auto& fall : faelle) {
            qInfo() << fall.name;
            TRaumAufmass f;
            oeffnen(f, fall.datei);
            const TZazore vor = f.Zazore;
            const QStringList baumVor = baum(f.TreeView);
            fall.aendern(f);
            // A failed QVERIFY inside the lambda returns only from the lambda, so the failure has
            // to be caught here to stop the loop.
            if (QTest::currentTestFailed())
                return;
            // The change becomes an undo step only through this call. After it, undo is enabled
            // and redo is not.
            f.VerlaufMerken();
            const TZazore nach = f.Zazore;
            const QStringList baumNach = baum(f.TreeView);
            QVERIFY(nach != vor);
            QVERIFY(f.btRueckgaengig->isEnabled());
            QVERIFY(!f.btWiederholen->isEnabled());

            // Undo brings back the model and the tree, and clears the editing state: the keypad is
            // hidden, there is no length box, Button7 and edBreite are hidden, and there is one
            // formula box per formula field.
            f.btRueckgaengig->click();
            QVERIFY(f.Zazore == vor);
            QCOMPARE(baum(f.TreeView), baumVor);
            QVERIFY(f.Panelnb->isHidden());
            QVERIFY(!f.edLaenge);
            QVERIFY(f.Button7->isHidden() && f.edBreite->isHidden());
            QCOMPARE(f.FormelFeldBoxen.size(), vor.FormelFelder.size());
            QVERIFY(!f.btRueckgaengig->isEnabled());
            QVERIFY(f.btWiederholen->isEnabled());

            // Redo restores exactly the state after the change and puts the history back at its
            // end.
            f.btWiederholen->click();
            QVERIFY(f.Zazore == nach);
            QCOMPARE(baum(f.TreeView), baumNach);
            QVERIFY(f.btRueckgaengig->isEnabled());
            QVERIFY(!f.btWiederholen->isEnabled());
        }
    }

    // 120 steps are recorded, but the history keeps only 100. Undoing all 100 leaves X1 at x0 +
    // 20, because the first 20 drags fell out of the history.
    void hundertSchritteUndNeueZazoreLeert() {
        TRaumAufmass f;
        oeffnen(f, beispiel());
        const double x0 = f.Zazore.Waende[0].X1;
        for (int i = 0; i < 120; ++i) {
            ziehen(f, 1); // one drag is one step, however many moves
            f.VerlaufMerken();
        }
        QCOMPARE(f.Zazore.Waende[0].X1, x0 + 120);
        QCOMPARE(f.ZazorenVerlauf.rueckSchritte(), 100);
        for (int i = 0; i < 100; ++i)
            f.btRueckgaengig->click();
        QVERIFY(!f.btRueckgaengig->isEnabled());
        QCOMPARE(f.Zazore.Waende[0].X1, x0 + 20);
        // The formula box positions follow the model after undo.
        QCOMPARE(f.FormelFeldBoxen.at(1)->x(), f.Zazore.FormelFelder.at(1)->Links);

        // No file exists at this path, so a new sketch opens, and its history is empty both ways.
        f.ZazorenPfad = m_ordner.filePath(QStringLiteral("9990#Anderer"));
        QVERIFY(f.ZazoreOeffnen());
        QCOMPARE(f.ZazorenVerlauf.rueckSchritte(), 0);
        QCOMPARE(f.ZazorenVerlauf.vorSchritte(), 0);
        QVERIFY(!f.btRueckgaengig->isEnabled());
        QVERIFY(!f.btWiederholen->isEnabled());
    }

    void vorlageZurueckBringtDasVorlagenfeld() {
        TRaumAufmass f;
        oeffnen(f, {});
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btRechteck->click();
        f.VerlaufMerken();
        f.btRueckgaengig->click();
        // Undoing the rectangle template brings the template panel back with no walls.
        QVERIFY(!f.Panel1->isHidden());
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
        // Redo stays within reach of a finger on the template panel.
        QCOMPARE(f.childAt(f.btWiederholen->geometry().center()), f.btWiederholen);
        f.btWiederholen->click();
        QVERIFY(f.Panel1->isHidden());
        // Redo brings back all four walls, marks the sketch as a rectangle template, and keeps
        // Button2 hidden.
        QCOMPARE(f.Zazore.AnzahlWaende, 4);
        QVERIFY(f.Zazore.VorlageRechteck);
        QVERIFY(f.Button2->isHidden());
    }

    void freihandZeichnetNachDemZurueckWeiter() {
        TRaumAufmass f;
        oeffnen(f, {});
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btFreiHand->click();
        for (const QPoint p : {QPoint(100, 100), QPoint(500, 100), QPoint(500, 400)}) {
            f.PaintBox1MouseDown(p.x(), p.y());
            f.PaintBox1MouseUp();
            f.VerlaufMerken();
        }
        // Three taps make two walls, since the first tap only sets the start point.
        QCOMPARE(f.Zazore.AnzahlWaende, 2);
        f.btRueckgaengig->click();
        QCOMPARE(f.Zazore.AnzahlWaende, 1);
        f.PaintBox1MouseDown(500, 300); // the stroke goes on from the end of wall 0
        f.PaintBox1MouseUp();
        QCOMPARE(f.Zazore.AnzahlWaende, 2);
        // The new wall starts at the end of wall 0, (500,100), and not at the end of the wall that
        // was undone, (500,400).
        QCOMPARE(QPointF(f.Zazore.Waende[1].X1, f.Zazore.Waende[1].Y1), QPointF(500, 100));
    }

    void formelfeldUndTastatur() {
        TRaumAufmass f;
        oeffnen(f, beispiel());
        ziehen(f, 5);
        f.VerlaufMerken();
        const double gezogen = f.Zazore.Waende[0].X1;
        QPlainTextEdit* box = f.FormelFeldBoxen.at(1);
        const QString text = box->toPlainText();

        // In the box its typing goes first, by button and by key.
        box->setFocus();
        // Focus arrives through an event, so the check is retried until it holds.
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClicks(box, QStringLiteral("7"));
        QVERIFY(box->toPlainText() != text);
        // While the box holds typing, the undo button reverts that typing first and leaves the
        // sketch where it was dragged.
        f.btRueckgaengig->click();
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(f.Zazore.Waende[0].X1, gezogen);
        QTest::keyClicks(box, QStringLiteral("7"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(f.Zazore.Waende[0].X1, gezogen);
        // With no typing left the key undoes the sketch.
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        // QTRY_COMPARE keeps polling until the value matches or the wait runs out.
        QTRY_COMPARE(f.Zazore.Waende[0].X1, gezogen - 5);
        // Both Ctrl+Y and Ctrl+Shift+Z redo when pressed on the window.
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QTRY_COMPARE(f.Zazore.Waende[0].X1, gezogen);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(f.Zazore.Waende[0].X1, gezogen - 5);
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(f.Zazore.Waende[0].X1, gezogen);

        // A finished box line is a step of its own.
        box = f.FormelFeldBoxen.at(1);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QCoreApplication::processEvents(); // entering the box is done
        // The step count is taken only after entering the box has finished, so the typing alone
        // must not add a step.
        const int schritte = f.ZazorenVerlauf.rueckSchritte();
        QTest::keyClicks(box, QStringLiteral("2*3"));
        // Lets pending events run, so any step the typing would add shows up before the count is
        // compared.
        QTest::qWait(0);
        QCOMPARE(f.ZazorenVerlauf.rueckSchritte(), schritte);
        QTest::keyClick(box, Qt::Key_Return);
        // Return finishes the line and adds exactly one step, and the model's formula text then
        // contains it.
        QTRY_COMPARE(f.ZazorenVerlauf.rueckSchritte(), schritte + 1);
        QVERIFY(f.Zazore.FormelFelder.at(1)->Text.contains(QStringLiteral("2*3")));
    }
};

// Creates the application and runs every private slot of the test object in turn.
QTEST_MAIN(TestVerlauf)
#include "tst_Verlauf.moc"
