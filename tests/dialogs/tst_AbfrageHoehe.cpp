/*
 * Widget tests for the height prompt TAbfrageHoehe: its captions, the on-screen keypad and the
 * keyboard, which both keep a height to a given count of decimals, and the result that OK,
 * Abbrechen, Enter and the Disto key leave behind. Each test builds the dialog with a null parent
 * and a decimal count. It shows the dialog through zeigen, so that the height field holds the
 * focus, then drives the keypad with mouse clicks or the field with key clicks. init gives each
 * test function its own QSettings folder inside one temporary directory, so no setting written in
 * one test reaches the next.
 */
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/FormAbfrageHoehe.h"
#include "dialogs/Ziffernblock.h"

// m_ordner lives as long as the test object, so every test's settings folder and the Disto file
// sit in one directory that is removed at the end of the run.
class TestAbfrageHoehe : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    // Shown and active, with the focus in the height field, as the user meets it.
    static void zeigen(TAbfrageHoehe& d) {
        // The window must be active before setFocus; QTRY_VERIFY then polls until the focus change
        // has been processed. A failing QVERIFY here returns from zeigen only, but the failure is
        // still recorded for the running test.
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edHoehe->setFocus();
        QTRY_VERIFY(d.edHoehe->hasFocus());
    }

    // Clicks each key in list order, so the dialog handles every tap in turn, as it would when a
    // user taps the keypad.
    static void tippen(const QList<QPushButton*>& tasten) {
        for (QPushButton* t : tasten)
            QTest::mouseClick(t, Qt::LeftButton);
    }

private Q_SLOTS:
    void init() {
        // init runs before every test function; the settings path is m_ordner plus the function's
        // name, so values such as Einstellungen::Disto start out unset in each test.
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_ordner.path() + QStringLiteral("/") + QTest::currentTestFunction());
    }

    void texteUndTasten() {
        TAbfrageHoehe d(nullptr, 2);
        QCOMPARE(d.windowTitle(), QStringLiteral("Achtung! - Keine Höhe angegeben"));
        QCOMPARE(d.cbDontRemember->text(), QStringLiteral("Nicht mehr Erinnern"));
        QCOMPARE(d.btOK->text(), QStringLiteral("OK"));
        QCOMPARE(d.btAbbrechen->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(d.Panelnb->btDisto->text(), QStringLiteral("Disto"));
        // The four arithmetic keys of the shared keypad are switched off, since a height takes no
        // operators.
        for (QPushButton* t :
             {d.Panelnb->nbDiv, d.Panelnb->nbMul, d.Panelnb->nbMinus, d.Panelnb->nbPlus})
            QVERIFY(!t->isEnabled());
        // The dialog is never shown here; the key size is read from the widget as it was built.
        QVERIFY(d.Panelnb->nb5->width() >= 61 && d.Panelnb->nb5->height() >= 61);
    }

    void keypadNimmtZweiNachkommastellen() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        // With 2 decimals, 2 then comma then 7 gives 2,7, one decimal short, so the field keeps
        // the focus.
        tippen({d.Panelnb->nb2, d.Panelnb->nbKomma, d.Panelnb->nb7});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,7"));
        QVERIFY(d.edHoehe->hasFocus());
        tippen({d.Panelnb->nb5});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,75"));
        // A complete height ends the typing.
        QTRY_VERIFY(!d.edHoehe->hasFocus());
        QCOMPARE(QApplication::focusWidget(), d.btOK);
        // The focus has moved to btOK, and the text staying 2,75 shows that a full height refuses
        // both another digit and a second comma.
        tippen({d.Panelnb->nb5, d.Panelnb->nbKomma});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,75"));

        // Back deletes the character before the caret, which stands at the end, 4; the caret ends
        // at 3, the new end, and the height has room for one decimal again.
        tippen({d.Panelnb->nbBack});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,7"));
        QCOMPARE(d.edHoehe->cursorPosition(), 3);
        tippen({d.Panelnb->nb0});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,70"));

        // Enter on the keypad accepts the dialog and hides it, like the OK button.
        tippen({d.Panelnb->nbEnter});
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
    }

    void keypadTipptAmCaret() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        tippen({d.Panelnb->nb2, d.Panelnb->nb5});
        // The caret is placed between 2 and 5, so the comma is inserted there rather than
        // appended.
        d.edHoehe->setCursorPosition(1);
        tippen({d.Panelnb->nbKomma});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,5"));
        QCOMPARE(d.edHoehe->cursorPosition(), 2);
        // The back key in the middle keeps the caret's offset.
        tippen({d.Panelnb->nbBack});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("25"));
        QCOMPARE(d.edHoehe->cursorPosition(), 2);
        // A selection is replaced.
        d.edHoehe->setSelection(0, 2);
        tippen({d.Panelnb->nb3});
        QCOMPARE(d.edHoehe->text(), QStringLiteral("3"));
        // A comma at the start with too many digits behind it: the surplus goes.
        tippen({d.Panelnb->nb4, d.Panelnb->nb5});
        d.edHoehe->setCursorPosition(0);
        tippen({d.Panelnb->nbKomma});
        // Trace: 345 with the comma put at 0 gives ,345, three digits after the comma for a limit
        // of two, so the last 5 is cut to ,34; that also completes the height, so the focus
        // leaves.
        QCOMPARE(d.edHoehe->text(), QStringLiteral(",34"));
        QTRY_VERIFY(!d.edHoehe->hasFocus());
    }

    void tastatur_data() {
        QTest::addColumn<int>("nachKomma");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("text");
        // Rows give the decimal count, the typed keys and the expected text: a dot becomes a comma
        // and the third decimal is dropped.
        QTest::newRow("Punkt wird Komma") << 2 << QStringLiteral("2.755") << QStringLiteral("2,75");
        QTest::newRow("Buchstaben und Minus")
            << 2 << QStringLiteral("a2-b,x5") << QStringLiteral("2,5");
        QTest::newRow("dritte Stelle") << 2 << QStringLiteral("12,345") << QStringLiteral("12,34");
        // With 0 decimals the comma is still taken, but no digit after it is.
        QTest::newRow("null Stellen") << 0 << QStringLiteral("3,4") << QStringLiteral("3,");
        // Without a comma the digits before it are not limited; three are kept.
        QTest::newRow("ohne Komma") << 2 << QStringLiteral("275") << QStringLiteral("275");
    }
    void tastatur() {
        QFETCH(int, nachKomma);
        QFETCH(QString, getippt);
        QFETCH(QString, text);
        TAbfrageHoehe d(nullptr, nachKomma);
        zeigen(d);
        QTest::keyClicks(d.edHoehe, getippt);
        QCOMPARE(d.edHoehe->text(), text);
        // result stays 0, its starting value, so no typed key, not even one that completes the
        // height, closes the dialog.
        QCOMPARE(d.result(), 0);
    }

    void rueckschrittUndVolleHoehe() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        QTest::keyClicks(d.edHoehe, QStringLiteral("2,75"));
        // The keyboard's Backspace frees a decimal place just as the keypad's back key does.
        QTest::keyClick(d.edHoehe, Qt::Key_Backspace);
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,7"));
        QTest::keyClick(d.edHoehe, Qt::Key_9);
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,79"));
        // A complete height takes no further digit, wherever the caret stands.
        QTest::keyClick(d.edHoehe, Qt::Key_Home);
        QTest::keyClick(d.edHoehe, Qt::Key_1);
        QCOMPARE(d.edHoehe->text(), QStringLiteral("2,79"));
    }

    void enterSchliesstMitOkAuchLeer() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        // An empty height is not refused: Return accepts with the field still empty.
        QTest::keyClick(d.edHoehe, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.edHoehe->text(), QString());
    }

    void okGibtKastenZurueck() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        tippen({d.Panelnb->nb3});
        // The press lands 10 pixels in from the left, half way down, rather than at the widget's
        // centre.
        QTest::mouseClick(d.cbDontRemember, Qt::LeftButton, {},
                          QPoint(10, d.cbDontRemember->height() / 2));
        QVERIFY(d.cbDontRemember->isChecked());
        QTest::mouseClick(d.btOK, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.edHoehe->text(), QStringLiteral("3"));
        // Accepting leaves both the typed height and the box's state readable after the dialog has
        // closed.
        QVERIFY(d.cbDontRemember->isChecked());
    }

    void abbrechenGibtRejected() {
        TAbfrageHoehe d(nullptr, 2);
        zeigen(d);
        tippen({d.Panelnb->nb3});
        QTest::mouseClick(d.btAbbrechen, Qt::LeftButton);
        // The typed 3 does not matter; Abbrechen rejects and hides the dialog.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
    }

    void distoStartetUndFokussiertHoehe() {
        // The stored Disto path is made to name an existing, empty file before the dialog is
        // built.
        const QString programm = m_ordner.filePath(QStringLiteral("disto"));
        QFile datei(programm);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.close();
        Einstellungen::schreiben(Einstellungen::Disto, programm);

        TAbfrageHoehe d(nullptr, 2);
        QStringList gestartet;
        // Replacing programmStarten records each requested path and runs no process, so the test
        // can compare the paths with programm.
        d.Disto.programmStarten = [&](const QString& pfad) { gestartet << pfad; };
        zeigen(d);
        tippen({d.Panelnb->nb2, d.Panelnb->nbKomma, d.Panelnb->nb7, d.Panelnb->nb5});
        // The full height 2,75 first moves the focus away, so the focus coming back afterwards
        // shows that the Disto key sets it.
        QTRY_VERIFY(!d.edHoehe->hasFocus());
        tippen({d.Panelnb->btDisto});
        QCOMPARE(gestartet, QStringList{programm});
        QTRY_VERIFY(d.edHoehe->hasFocus());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot as a
// test; the .moc include adds the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestAbfrageHoehe)
#include "tst_AbfrageHoehe.moc"
