/*
 * Tests the touch keyboard dialog TTastatur. It checks that every character key exists, takes no
 * focus and is at least finger-sized, and that tapping keys types into the focused field, with
 * shift lasting for one character. It also checks that OK, Abbrechen, the keyboard's Enter and
 * Escape each end the dialog with their own result, that TastaturFuerFeld copies the text back
 * only on OK, and that the dialog stays centred on its owner. The zeigen helper waits until the
 * field really has focus, because key taps land in the focused field.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "Modalhelfer.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Modalergebnis.h"

class TestTastatur : public QObject {
    Q_OBJECT

    static void zeigen(TTastatur& t) {
        t.show();
        // Focus moves only after activation has been processed, so QTRY polls instead of checking
        // once.
        QVERIFY(QTest::qWaitForWindowActive(&t));
        QTRY_VERIFY(t.edText->hasFocus());
    }

    // Types text on the keys, with shift where the character needs it.
    static void tippen(TBildschirmTastatur* k, const QString& text) {
        // A space has its own bar and no entry in Taste, so it is handled before the lookup.
        for (const QChar c : text) {
            if (c == u' ') {
                QTest::mouseClick(k->btLeer, Qt::LeftButton);
                continue;
            }
            // Taste finds a key by either of its labels, so a null result means the character is
            // not on the keyboard at all.
            QPushButton* taste = k->Taste(c);
            QVERIFY2(taste, qPrintable(QString(c)));
            // Button text treats a single '&' as a mnemonic marker, so the ampersand key reads
            // "&&". Shift is pressed when the key's current label differs from the wanted
            // character. For example, 'K' is found on the key that reads "k", so shift is clicked
            // first.
            const bool shift = taste->text() != (c == u'&' ? QStringLiteral("&&") : QString(c));
            if (shift)
                QTest::mouseClick(k->btShift, Qt::LeftButton);
            // This checks that shift really swapped the label before the key is pressed, so a
            // shift that failed to toggle is caught here and not as wrong text later.
            QCOMPARE(taste->text(), c == u'&' ? QStringLiteral("&&") : QString(c));
            QTest::mouseClick(taste, Qt::LeftButton);
        }
    }

private Q_SLOTS:
    void tastenFuerFinger() {
        TTastatur t(nullptr);
        QVERIFY(t.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(t.btOK->text(), QStringLiteral("OK"));
        QCOMPARE(t.btCancel->text(), QStringLiteral("Abbrechen"));
        zeigen(t);
        // Both layers of the keyboard, plain and shifted, so the lookup by character is checked
        // for every label.
        const QString alle = QStringLiteral("^1234567890ß´qwertzuiopü+asdfghjklöä#<yxcvbnm,.-"
                                            "°!\"§$%&/()=?`QWERTZUIOPÜ*ASDFGHJKLÖÄ'>YXCVBNM;:_");
        for (const QChar c : alle) {
            QPushButton* taste = t.TouchKeyboard1->Taste(c);
            QVERIFY2(taste, qPrintable(QString(c)));
            QCOMPARE(taste->focusPolicy(), Qt::NoFocus);
            // 60 pixels is the minimum size expected for a fingertip.
            QVERIFY(taste->width() >= 60 && taste->height() >= 60);
        }
        for (QPushButton* b : {t.btOK, t.btCancel, t.TouchKeyboard1->btEnter,
                               t.TouchKeyboard1->btBack, t.TouchKeyboard1->btShift})
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        // The space bar must be wider than four 60-pixel keys together.
        QVERIFY(t.TouchKeyboard1->btLeer->width() > 4 * 60);
    }

    void tastenTippenInsFokusfeld() {
        TTastatur t(nullptr);
        t.edText->setText(QStringLiteral("Alt"));
        zeigen(t);
        // With "Alt" selected, the first typed character replaces it, so the field ends up holding
        // only the typed text.
        t.edText->selectAll();
        tippen(t.TouchKeyboard1, QStringLiteral("Küche 2/Öl & ß"));
        QCOMPARE(t.edText->text(), QStringLiteral("Küche 2/Öl & ß"));
        // Shift holds for one character.
        QVERIFY(!t.TouchKeyboard1->Umschaltung());
        QCOMPARE(t.TouchKeyboard1->Taste(u'a')->text(), QStringLiteral("a"));
        // Two backspaces remove " ß" from "Küche 2/Öl & ß", leaving "Küche 2/Öl &".
        QTest::mouseClick(t.TouchKeyboard1->btBack, Qt::LeftButton);
        QTest::mouseClick(t.TouchKeyboard1->btBack, Qt::LeftButton);
        QCOMPARE(t.edText->text(), QStringLiteral("Küche 2/Öl &"));
        // The keys have NoFocus, so clicking them never pulls focus out of the text field.
        QVERIFY(t.edText->hasFocus());
        QVERIFY(t.isVisible());

        // The keyboard's own Enter key ends the dialog like OK.
        QTest::mouseClick(t.TouchKeyboard1->btEnter, Qt::LeftButton);
        QCOMPARE(t.result(), Modal::Ok);
        QVERIFY(!t.isVisible());
    }

    void endeMitKnoepfenUndTasten_data() {
        QTest::addColumn<QString>("wie");
        QTest::addColumn<int>("ergebnis");
        QTest::newRow("OK") << QStringLiteral("OK") << Modal::Ok;
        QTest::newRow("Abbrechen") << QStringLiteral("Abbrechen") << Modal::Abort;
        QTest::newRow("Enter der Tastatur") << QStringLiteral("Return") << Modal::Ok;
        // Escape yields Modal::Cancel, while the Abbrechen button yields Modal::Abort.
        QTest::newRow("Escape") << QStringLiteral("Escape") << Modal::Cancel;
    }
    void endeMitKnoepfenUndTasten() {
        QFETCH(QString, wie);
        QFETCH(int, ergebnis);
        QLineEdit feld;
        feld.setText(QStringLiteral("vorher"));
        // The lambda works on the TTastatur that TastaturFuerFeld opens. It appends " neu" to the
        // text taken over from the field and then ends the dialog the way the row names.
        BeiModal<TTastatur>([wie](TTastatur* t) {
            QTest::keyClicks(t->edText, QStringLiteral(" neu"));
            if (wie == QStringLiteral("OK"))
                QTest::mouseClick(t->btOK, Qt::LeftButton);
            else if (wie == QStringLiteral("Abbrechen"))
                QTest::mouseClick(t->btCancel, Qt::LeftButton);
            else
                QTest::keyClick(t->edText,
                                wie == QStringLiteral("Return") ? Qt::Key_Return : Qt::Key_Escape);
        });
        // True only when the dialog ended with Modal::Ok.
        const bool ok = TastaturFuerFeld(nullptr, &feld);
        QCOMPARE(ok, ergebnis == Modal::Ok);
        // Only OK takes the text; nothing filters it.
        QCOMPARE(feld.text(), ok ? QStringLiteral("vorher neu") : QStringLiteral("vorher"));
    }

    void mittigUeberDemBesitzer() {
        QWidget besitzer;
        // The owner sits at 100,80 and is 700 × 600, so its centre is a fixed point to compare
        // against.
        besitzer.setGeometry(100, 80, 700, 600);
        besitzer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&besitzer));
        TTastatur t(&besitzer);
        zeigen(t);
        // Wider than the test screen: kept on it, centred in height.
        QVERIFY(qAbs(t.frameGeometry().center().y() - besitzer.frameGeometry().center().y()) < 3);
        // Even when it is wider than the screen, the dialog's top-left corner must stay within the
        // available screen area.
        QVERIFY(t.screen()->availableGeometry().contains(t.frameGeometry().topLeft()));
    }
};

QTEST_MAIN(TestTastatur)
#include "tst_Tastatur.moc"
