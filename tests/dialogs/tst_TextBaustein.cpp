/*
 * Tests the text-module dialog TTextBaustein. It keeps a list of room names in
 * Temp/Aufmaß-AutoformelRaum.txt below the current directory and hands a chosen or typed text to a
 * target field of the window that opened it. Before each test, init gives a fresh owner window
 * with two line edits, focus on the one that is not the target, and no Temp folder, so the file is
 * absent unless dateiSchreiben writes it. Message boxes are answered in advance through
 * MeldungBeantworten, whose record reports what was shown.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "Modalhelfer.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/FormTextBaustein.h"

class TestTextBaustein : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // The absolute path where the dialog is expected to read and write its list.
    QString m_datei;
    QWidget* m_fenster = nullptr; // the window that opens the dialog
    QLineEdit* m_ziel = nullptr;  // its field to fill

    // The list's rows in display order. The expected lists show entries sorted without regard to
    // case, e.g. "bad" before "Küche", and "Abstellraum" before "BAD".
    QStringList liste(const TTextBaustein& d) const {
        QStringList l;
        for (int i = 0; i < d.lbBaustein->count(); ++i)
            l << d.lbBaustein->item(i)->text();
        return l;
    }

    QByteArray datei() const {
        QFile f(m_datei);
        // When the file is missing, "<fehlt>" is returned, so the result differs from any real
        // content and shows up in a failure message.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

    void dateiSchreiben(const QByteArray& inhalt) {
        // The relative path resolves inside the temporary folder, because initTestCase made that
        // folder the current directory.
        QVERIFY(QDir().mkpath(QStringLiteral("Temp")));
        QFile f(m_datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    static void zeigen(TTextBaustein& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

    static QString gewaehlt(const TTextBaustein& d) {
        const auto items = d.lbBaustein->selectedItems();
        return items.isEmpty() ? QString() : items.constFirst()->text();
    }

    // Presses a button that answers with a message box; returns what it said.
    static Meldung gemeldet(QPushButton* knopf,
                            QMessageBox::StandardButton antwort = QMessageBox::Ok) {
        // The answer must be armed before the click, because the box opens modally during the
        // click. The returned record is read only after the click returns.
        const auto m = MeldungBeantworten(antwort);
        QTest::mouseClick(knopf, Qt::LeftButton);
        return *m;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // The dialog's relative Temp path then lands in the temporary folder and never in the real
        // working directory.
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        m_datei = m_ordner.filePath(QStringLiteral("Temp/Aufmaß-AutoformelRaum.txt"));
    }

    void init() {
        // Removing Temp gives every test a start with no module file.
        QDir(m_ordner.filePath(QStringLiteral("Temp"))).removeRecursively();
        m_fenster = new QWidget;
        auto* anderes = new QLineEdit(m_fenster);
        m_ziel = new QLineEdit(m_fenster);
        m_ziel->move(0, 40);
        m_fenster->show();
        QVERIFY(QTest::qWaitForWindowActive(m_fenster));
        // Focus is put on the other field, so that taking over can be shown to move focus to
        // m_ziel.
        anderes->setFocus();
    }

    // Deleting the owner also deletes both line edits it parents. Each test's dialog is a local
    // and is already gone by then.
    void cleanup() { delete m_fenster; }

    void ersterGebrauchLegtDateiAn() {
        TTextBaustein d(m_fenster, m_ziel);
        QCOMPARE(d.windowTitle(), QStringLiteral("Raumbezeichnung"));
        QCOMPARE(d.btNeu->text(), QStringLiteral("Speichern"));
        QCOMPARE(d.btaendern->text(), QStringLiteral("Ändern"));
        QCOMPARE(d.btloeschen->text(), QStringLiteral("Löschen"));
        QCOMPARE(d.ButtonOk->text(), QStringLiteral("Ü&bernehmen"));
        QCOMPARE(d.ButtonCancel->text(), QStringLiteral("&Abbrechen"));
        zeigen(d);
        QCOMPARE(d.lbBaustein->count(), 0);
        QCOMPARE(d.edText->text(), QString());

        // Saving with an empty field only reports an error and creates no file.
        const Meldung leer = gemeldet(d.btNeu);
        QCOMPARE(leer.titel, QStringLiteral("Eingabefehler"));
        QCOMPARE(leer.text, QStringLiteral("Bitte einen Text eingeben."));
        QVERIFY(!QFileInfo::exists(m_datei));

        d.edText->setText(QStringLiteral("Küche"));
        QTest::mouseClick(d.btNeu, Qt::LeftButton);
        // The file is compared byte for byte: one entry per line ending in CR LF, with the umlaut
        // stored as the single byte the expected value shows, not as UTF-8.
        QCOMPARE(datei(), QByteArray("K\xfc"
                                     "che\r\n"));
        // Enter in the field saves as well.
        d.edText->setText(QStringLiteral("bad"));
        QTest::keyClick(d.edText, Qt::Key_Return);
        // The new entry is sorted into the list, becomes the selection, and is selected in the
        // field.
        QCOMPARE(liste(d), (QStringList{QStringLiteral("bad"), QStringLiteral("Küche")}));
        QCOMPARE(gewaehlt(d), QStringLiteral("bad"));
        QCOMPARE(d.edText->selectedText(), QStringLiteral("bad"));
        // The window's focus, whether or not the window is active again.
        QCOMPARE(d.focusWidget(), d.edText);
    }

    // A text-module file that may not be read (here a link to a file
    // elsewhere) is reported and never written over.
    void unlesbareDateiBleibtUnberuehrt() {
        const QString draussen = m_ordner.filePath(QStringLiteral("wichtig.txt"));
        {
            QFile f(draussen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Bad\r\n");
        }
        QVERIFY(QDir().mkpath(QStringLiteral("Temp")));
        // The module file becomes a symbolic link to a file outside Temp, which the dialog must
        // refuse to read.
        QVERIFY(QFile::link(draussen, m_datei));
        // The error appears while the constructor runs, so the answer is armed before the dialog
        // is built.
        const auto m = MeldungBeantworten(QMessageBox::Ok);
        TTextBaustein d(m_fenster, m_ziel);
        QVERIFY(m->gesehen);
        QCOMPARE(m->titel, QStringLiteral("Fehler"));
        QVERIFY2(m->text.startsWith(QStringLiteral("Die Textbausteine können nicht gelesen "
                                                   "werden:\n")) &&
                     m->text.contains(QStringLiteral("Verknüpfung")),
                 qPrintable(m->text));
        zeigen(d);
        // With all three editing buttons disabled, the dialog has no way to write the file.
        for (QPushButton* b : {d.btNeu, d.btaendern, d.btloeschen})
            QVERIFY(!b->isEnabled());
        d.edText->setText(QStringLiteral("Neu"));
        // Return, which otherwise saves, must leave the linked file's content and the link itself
        // as they were.
        QTest::keyClick(d.edText, Qt::Key_Return);
        QFile f(draussen);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Bad\r\n"));
        QVERIFY(QFileInfo(m_datei).isSymLink());
    }

    void doppelteWerdenAbgelehntGrossKleinNicht() {
        // The file lists "Bad" and then "Flur", so "Flur" is the last entry.
        dateiSchreiben("Bad\r\nFlur\r\n");
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        // The last module is shown at the start.
        QCOMPARE(gewaehlt(d), QStringLiteral("Flur"));
        QCOMPARE(d.edText->text(), QStringLiteral("Flur"));

        d.edText->setText(QStringLiteral("Bad"));
        // The duplicate check compares exactly: "Bad" is rejected, while "BAD" below is accepted
        // as a new entry.
        const Meldung doppelt = gemeldet(d.btNeu);
        QCOMPARE(doppelt.titel, QStringLiteral("Eingabefehler"));
        QCOMPARE(doppelt.text, QStringLiteral("Textbaustein schon vorhanden."));
        d.edText->setText(QStringLiteral("BAD"));
        QTest::mouseClick(d.btNeu, Qt::LeftButton);
        QCOMPARE(liste(d), (QStringList{QStringLiteral("BAD"), QStringLiteral("Bad"),
                                        QStringLiteral("Flur")}));

        // Changing a module into its own text is a duplicate too.
        d.lbBaustein->setCurrentRow(2);
        // Row 2 of BAD, Bad, Flur is "Flur", so renaming it to its own text counts as a duplicate.
        d.edText->setText(QStringLiteral("Flur"));
        QCOMPARE(gemeldet(d.btaendern).text, QStringLiteral("Textbaustein schon vorhanden."));
        d.edText->setText(QStringLiteral("Abstellraum"));
        // Renaming replaces "Flur" with "Abstellraum", re-sorts the list, selects the new entry,
        // and rewrites the file in the new order.
        QTest::mouseClick(d.btaendern, Qt::LeftButton);
        QCOMPARE(liste(d), (QStringList{QStringLiteral("Abstellraum"), QStringLiteral("BAD"),
                                        QStringLiteral("Bad")}));
        QCOMPARE(gewaehlt(d), QStringLiteral("Abstellraum"));
        QCOMPARE(datei(), QByteArray("Abstellraum\r\nBAD\r\nBad\r\n"));

        d.edText->clear();
        // An empty text is refused for a change just as it is for saving.
        QCOMPARE(gemeldet(d.btaendern).text, QStringLiteral("Bitte einen Text eingeben."));
    }

    void ohneAuswahl() {
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        d.edText->setText(QStringLiteral("Flur"));
        // No file exists, so the list is empty. Change, delete and take-over each ask for a
        // selection, even though the field holds text.
        for (QPushButton* knopf : {d.btaendern, d.btloeschen, d.ButtonOk}) {
            const Meldung m = gemeldet(knopf);
            QCOMPARE(m.titel, QStringLiteral("Auswahlfehler"));
            QCOMPARE(m.text, QStringLiteral("Bitte einen Textbaustein auswählen."));
        }
        QVERIFY(d.isVisible());
        // None of the refused presses closed the dialog or touched the target field.
        QCOMPARE(m_ziel->text(), QString());
    }

    void loeschenBisZumLetzten() {
        dateiSchreiben("Bad\r\nFlur\r\n");
        {
            TTextBaustein d(m_fenster, m_ziel);
            zeigen(d);
            d.lbBaustein->setCurrentRow(0);
            // Answering No keeps both entries. The question is a warning with No as the default
            // button.
            const Meldung nein = gemeldet(d.btloeschen, QMessageBox::No);
            QCOMPARE(nein.titel, QStringLiteral("Warnung"));
            QCOMPARE(nein.text,
                     QStringLiteral("Möchten Sie den Textbaustein „Bad“ wirklich löschen?"));
            QCOMPARE(nein.symbol, QMessageBox::Warning);
            QCOMPARE(nein.vorgabe, QMessageBox::No);
            QCOMPARE(liste(d).size(), 2);

            // Yes deletes "Bad", selects the remaining "Flur", and rewrites the file.
            gemeldet(d.btloeschen, QMessageBox::Yes);
            QCOMPARE(liste(d), QStringList{QStringLiteral("Flur")});
            QCOMPARE(gewaehlt(d), QStringLiteral("Flur"));
            QCOMPARE(datei(), QByteArray("Flur\r\n"));
            // Deleting the last entry empties the field and removes the file, instead of leaving
            // an empty one behind.
            gemeldet(d.btloeschen, QMessageBox::Yes);
            QCOMPARE(liste(d), QStringList());
            QCOMPARE(d.edText->text(), QString());
            QVERIFY(!QFileInfo::exists(m_datei));
        }
        // A new dialog finds no file and so shows an empty list.
        TTextBaustein wieder(m_fenster, m_ziel);
        QCOMPARE(wieder.lbBaustein->count(), 0);
    }

    void uebernehmen_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("uebergeben");
        // Text edited in the field wins over the selected module. An empty field falls back to the
        // selected module.
        QTest::newRow("bearbeitet, nicht gespeichert")
            << QStringLiteral("Bad oben") << QStringLiteral("Bad oben");
        QTest::newRow("leeres Feld: der Baustein") << QString() << QStringLiteral("Bad");
    }
    void uebernehmen() {
        QFETCH(QString, feld);
        QFETCH(QString, uebergeben);
        dateiSchreiben("Bad\r\nFlur\r\n");
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        d.lbBaustein->setCurrentRow(0);
        d.edText->setText(feld);
        QTest::mouseClick(d.ButtonOk, Qt::LeftButton);
        // Taking over accepts the dialog, fills the target, returns focus to it, and does not save
        // the edited text into the file.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(m_ziel->text(), uebergeben);
        QTRY_VERIFY(m_ziel->hasFocus());
        QCOMPARE(datei(), QByteArray("Bad\r\nFlur\r\n"));
    }

    void doppelklickUebernimmtAbbrechenNicht() {
        dateiSchreiben("Bad\r\nFlur\r\n");
        {
            TTextBaustein d(m_fenster, m_ziel);
            zeigen(d);
            const QRect zeile = d.lbBaustein->visualItemRect(d.lbBaustein->item(0));
            // A single click loads the row into the field, and a double click on the same row
            // takes it over and accepts.
            QTest::mouseClick(d.lbBaustein->viewport(), Qt::LeftButton, {}, zeile.center());
            QCOMPARE(d.edText->text(), QStringLiteral("Bad"));
            QTest::mouseDClick(d.lbBaustein->viewport(), Qt::LeftButton, {}, zeile.center());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(m_ziel->text(), QStringLiteral("Bad"));
        }
        m_ziel->clear();
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        // Cancel rejects the dialog, and the target keeps its cleared text.
        QTest::mouseClick(d.ButtonCancel, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(m_ziel->text(), QString());
    }

    void textPerBildschirmtastatur() {
        dateiSchreiben("Bad\r\n");
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        // The program's own focus on the text brings no keyboard; a tap does.
        QCOMPARE(d.focusWidget(), d.edText);
        // This short pause would let a wrongly opened keyboard appear before the check.
        QTest::qWait(20);
        QVERIFY(!qobject_cast<TTastatur*>(QApplication::activeModalWidget()));
        // Armed before the tap. The keyboard must open with the field's text, which is then
        // changed and confirmed with OK.
        const auto getippt = BeiModal<TTastatur>([](TTastatur* t) {
            QCOMPARE(t->edText->text(), QStringLiteral("Bad"));
            t->edText->setText(QStringLiteral("Bad oben"));
            t->btOK->click();
        });
        QTest::mouseClick(d.edText, Qt::LeftButton);
        // getippt turns true once the lambda has run, so this waits for the keyboard to be
        // handled.
        QTRY_VERIFY(*getippt);
        QCOMPARE(d.edText->text(), QStringLiteral("Bad oben"));
        // Confirming the keyboard returns its text to the field and leaves the text-module dialog
        // open.
        QVERIFY(d.isVisible());
    }

    void pfeiltastenWandernDurchDieListe() {
        dateiSchreiben("A\r\nB\r\nC\r\n");
        TTextBaustein d(m_fenster, m_ziel);
        zeigen(d);
        // At the start the last entry is selected, so Down from there has nowhere to go.
        QCOMPARE(gewaehlt(d), QStringLiteral("C"));
        QTest::keyClick(d.edText, Qt::Key_Down);
        QCOMPARE(gewaehlt(d), QStringLiteral("C"));
        QTest::keyClick(d.edText, Qt::Key_Up);
        QTest::keyClick(d.edText, Qt::Key_Up);
        QCOMPARE(gewaehlt(d), QStringLiteral("A"));
        QCOMPARE(d.edText->text(), QStringLiteral("A"));
        // Up from the first entry stays on "A", so the list does not wrap.
        QTest::keyClick(d.edText, Qt::Key_Up);
        QCOMPARE(gewaehlt(d), QStringLiteral("A"));
        QTest::keyClick(d.edText, Qt::Key_Down);
        QCOMPARE(d.edText->text(), QStringLiteral("B"));
        // Moving by arrow key selects the field's text, so typing replaces it.
        QCOMPARE(d.edText->selectedText(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TestTextBaustein)
#include "tst_TextBaustein.moc"
