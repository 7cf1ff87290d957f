/*
 * Drives the length entry of a new rectangular sketch in TRaumAufmass through the on-screen keypad
 * and through key presses, checking what each entered value does. Every test builds its own form
 * and, through rechteck, opens an empty sketch, sets the room height and picks the Rechteck
 * template, so the length field edLaenge has focus on wall 0. A value is taken once it has
 * NachKomma decimals, or on Enter; it is then written to Zazore.Waende and the field moves on to
 * the next wall. The field's "tag" property tells which wall it belongs to, and the field is gone
 * once every wall is measured.
 */
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "editor/Tastenhelfer.h"

class TestLaengeneingabe : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    // A new "Rechteck" sketch with room height 2,50 and wall 0's field focused.
    void rechteck(TRaumAufmass& f, int nachKomma = 2) {
        // NachKomma is set before the sketch opens, because the field's first text already follows
        // it: "0,00" with two decimals, "0" with none.
        f.NachKomma = nachKomma;
        f.show();
        f.activateWindow();
        // Without an active window the field cannot take focus, and the wait at the end of this
        // helper would time out.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // No file exists under this name, so the sketch opens empty and offers the template
        // buttons.
        f.ZazorenPfad = m_ordner.filePath(QStringLiteral("0010#Küche"));
        QVERIFY(f.ZazoreOeffnen());
        // The height is filled in before the template is picked; an empty height opens a modal
        // height query (see tst_RaumAufmass), which would block here.
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btRechteck->click();
        QVERIFY(f.edLaenge);
        // Focus reaches the field later than the click, so this polls instead of checking once.
        QTRY_VERIFY(f.edLaenge->hasFocus());
        QVERIFY(!f.Panelnb->isHidden());
    }

    // Sends the characters to the keypad panel Panelnb rather than to the line edit.
    void tippen(TRaumAufmass& f, const QString& tasten) { ZiffernTippen(f.Panelnb, tasten); }

    // Returns the wall index kept in the field's "tag" property, or -1 once no length field exists
    // any more.
    int feldWand(const TRaumAufmass& f) {
        return f.edLaenge ? f.edLaenge->property("tag").toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // Points user-scope QSettings at the temporary directory, so no test reads or writes the
        // real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void typischerRaum() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f);
        tippen(f, QStringLiteral("4,00"));
        // The first length also fixes the drawing's scale, checked by the next two lines.
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QVERIFY(f.Zazore.Massstab > 0);
        QVERIFY(!f.Zazore.MassstabOffen);
        QCOMPARE(feldWand(f), 1);
        QTRY_VERIFY(f.edLaenge->hasFocus());
        // On a rectangle, walls 2 and 3 take the lengths of the opposite walls 0 and 1, so two
        // values measure all four walls.
        tippen(f, QStringLiteral("3,00"));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 3.0);
        QCOMPARE(f.Zazore.Waende[2].Laenge, 4.0);
        QCOMPARE(f.Zazore.Waende[3].Laenge, 3.0);
        QVERIFY(!f.edLaenge); // every wall measured: the entry sequence ends
        // The rectangle stays a rectangle with sides in the ratio 4 : 3.
        const TWand& w0 = f.Zazore.Waende[0];
        const TWand& w1 = f.Zazore.Waende[1];
        // Wall 0 stays horizontal and wall 1 vertical; their pixel lengths keep the measured 4 : 3
        // ratio within 0.01.
        QCOMPARE(w0.Y1, w0.Y2);
        QCOMPARE(w1.X1, w1.X2);
        QVERIFY(qAbs((w0.X2 - w0.X1) / (w1.Y2 - w1.Y1) - 4.0 / 3.0) < 0.01);

        const QTreeWidgetItem* wand1 = f.TreeView->topLevelItem(0);
        // The wall heading rounds its area, while the child line shows the formula with two
        // decimals: 4,00 × 2,50 = 10,00.
        QCOMPARE(wand1->text(0), QStringLiteral("Wand 1 (10 m²)"));
        QCOMPARE(wand1->child(0)->text(0), QStringLiteral("4,00 × 2,50 = 10,00"));
        // The total comes from 4 + 3 + 4 + 3 = 14 m of wall at 2,50 m height, i.e. 35 m².
        QCOMPARE(f.TreeView->topLevelItem(7)->text(0), QStringLiteral("Gesamtwandfläche: 35 m²"));
    }

    // With two decimals "3,4" is still incomplete, so the field stays on wall 0; the second
    // decimal completes 3,45 and moves on to wall 1.
    void vollstaendigErstNachAllenNachkommastellen() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f);
        tippen(f, QStringLiteral("3,4"));
        QCOMPARE(feldWand(f), 0);
        QCOMPARE(f.edLaenge->text(), QStringLiteral("3,4"));
        tippen(f, QStringLiteral("5"));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 3.45);
        QCOMPARE(feldWand(f), 1);
    }

    void ohneNachkommastellenSchliesstDasKomma() {
        TRaumAufmass f;
        // With no decimals the field starts at "0". A typed "5" does not complete the value; only
        // the comma does.
        rechteck(f, 0);
        QCOMPARE(f.edLaenge->text(), QStringLiteral("0"));
        tippen(f, QStringLiteral("5"));
        QCOMPARE(feldWand(f), 0);
        tippen(f, QStringLiteral(","));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 5.0);
        QCOMPARE(feldWand(f), 1);
    }

    void rueckTasteUndEnter() {
        TRaumAufmass f;
        // Three decimals make "3,45" incomplete, so the back key can still edit the field.
        rechteck(f, 3);
        tippen(f, QStringLiteral("3,45"));
        f.Panelnb->nbBack->click();
        QCOMPARE(f.edLaenge->text(), QStringLiteral("3,4"));
        // After the back key the cursor sits at the end of "3,4", position 3, so further digits
        // are appended.
        QCOMPARE(f.edLaenge->cursorPosition(), 3);
        f.Panelnb->nbEnter->click(); // a value without all decimals is finished with Enter
        QCOMPARE(f.Zazore.Waende[0].Laenge, 3.4);
        QCOMPARE(feldWand(f), 1);
    }

    void tastaturMitPunktUndUndZeichen() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f);
        // A keyboard or the transfer program typing a point enters a comma.
        QTest::keyClicks(f.edLaenge, QStringLiteral("4.0"));
        QCOMPARE(f.edLaenge->text(), QStringLiteral("4,0"));
        // The "x" does not end up in the value: the following 0 completes "4,00", which is taken
        // for wall 0.
        QTest::keyClicks(f.edLaenge, QStringLiteral("x0"));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QCOMPARE(feldWand(f), 1);
        // "&" goes back to the previous wall; with the keypad shown nothing is committed.
        QTest::keyClicks(f.edLaenge, QStringLiteral("&"));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 0.0);
    }

    void keineZahlWirdAbgelehnt() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f);
        // The scale has to be fixed first, so this test concerns wall 1, the second value.
        tippen(f, QStringLiteral("4,00")); // fixes the scale
        // Enabling the arithmetic keys lets "2+1" reach the field.
        for (QPushButton* t : f.Panelnb->rechenTasten())
            t->setEnabled(true);
        tippen(f, QStringLiteral("2+1"));
        QString meldung;
        // The zero timer fires inside the message box's own event loop, after the blocking click
        // below has opened it. It records the text and closes the box.
        QTimer::singleShot(0, [&meldung] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            meldung = box->text();
            box->accept();
        });
        f.Panelnb->nbEnter->click();
        // The message quotes the refused text in German quotation marks and names the field.
        QVERIFY(meldung.contains(QStringLiteral("„2+1“")));
        QVERIFY(meldung.contains(QStringLiteral("Länge")));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 0.0);
    }

    void raumhoeheWirdBeimVerlassenGerechnet() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f);
        tippen(f, QStringLiteral("4,00"));
        // Taking focus selects the whole height "2,50", so the first typed character replaces it.
        f.edHoeheRaumInZazore->setFocus();
        QTRY_VERIFY(f.edHoeheRaumInZazore->hasFocus());
        QTRY_COMPARE(f.edHoeheRaumInZazore->selectedText(), QStringLiteral("2,50"));
        QTest::keyClicks(f.edHoeheRaumInZazore, QStringLiteral("3"));
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("3"));
        QTest::keyClicks(f.edHoeheRaumInZazore, QStringLiteral(",00"));
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("3,00"));
        // Once "3,00" is complete, wall 1's heading is recalculated with the new height: 4 × 3,00
        // = 12 m².
        QCOMPARE(f.TreeView->topLevelItem(0)->text(0), QStringLiteral("Wand 1 (12 m²)"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs the private slots in order.
QTEST_MAIN(TestLaengeneingabe)
#include "tst_Laengeneingabe.moc"
