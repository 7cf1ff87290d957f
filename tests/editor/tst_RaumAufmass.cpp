/*
 * Exercises the room sketch editor TRaumAufmass as a whole: opening .skz sketch files from a
 * temporary directory, the picture it draws into ZazorenBitmap (checked by pixel colours), the
 * texts in its tree, creating sketches from templates, the room height query, the meter button,
 * saving and layout. Sketch files are written by the sketch helper in a line format of height, a
 * number, the template name and one "Wand|…" or "RichEdit|…" line per element, separated by CRLF.
 * Modal dialogs are answered by arranging the answer before the call that opens them:
 * naechsterDialog queues a zero-timer and BeiModal installs a handler. Settings go to the
 * temporary directory.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/FormAbfrageHoehe.h"
#include "dialogs/FormMessgeraet.h"
#include "dialogs/Modalhelfer.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "messgeraet/protokoll/Wiedergabe.h"

namespace {

// Answers the next modal dialog once it is up.
template <typename Dialog, typename Antwort> void naechsterDialog(Antwort antwort) {
    // The timer has to be queued before the call that opens the dialog; it fires once that call
    // blocks in the dialog's event loop, where activeModalWidget is the dialog.
    QTimer::singleShot(0, [antwort] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failing QVERIFY here only leaves the lambda; QtTest still records the failure.
        QVERIFY(dialog);
        antwort(dialog);
    });
}

// Only top-level items are collected, not their child formula lines.
QStringList baumTexte(const QTreeWidget* baum) {
    QStringList texte;
    for (int i = 0; i < baum->topLevelItemCount(); ++i)
        texte << baum->topLevelItem(i)->text(0);
    return texte;
}

// Reads the form's off-screen picture, so the results do not depend on what the screen shows.
QColor farbe(const TRaumAufmass& f, int x, int y) {
    return f.ZazorenBitmap.pixelColor(x, y);
}

} // namespace

class TestRaumAufmass : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    // Returns the path without extension, the form that ZazorenPfad takes. A file, with ".skz"
    // appended, is written only when content is given; without content nothing exists and the
    // sketch opens empty.
    QString sketch(const char* name, const QByteArray& inhalt = {}) {
        const QString pfad = m_ordner.filePath(QString::fromUtf8(name));
        if (!inhalt.isEmpty()) {
            QFile f(pfad + QStringLiteral(".skz"));
            f.open(QIODevice::WriteOnly);
            f.write(inhalt);
        }
        return pfad;
    }

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    // Drawn on a larger screen, the example's bottom wall would lie below the area.
    void zuGrossGezeichnetKommtHerein() {
        // Left at its default size, the drawing area is 595 pixels high.
        TRaumAufmass f;
        f.show();
        QFile beispiel(QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
        QVERIFY(beispiel.open(QIODevice::ReadOnly));
        f.ZazorenPfad = sketch("0011#Bad unten", beispiel.readAll());
        QVERIFY(f.ZazoreOeffnen());
        QCOMPARE(f.PaintBox1->height(), 595);
        // Wall 2 is moved up to 100 pixels above the area's bottom edge, 595 − 100 = 495, while
        // its measured length stays 4.
        QCOMPARE(f.Zazore.Waende[2].Y1, 595.0 - 100);
        QCOMPARE(f.Zazore.Waende[2].Laenge, 4.0);
    }

    void beispielZeigtWaendeFensterRasterUndBaum() {
        TRaumAufmass f;
        f.resize(1469, 830); // room for the whole example: it is not moved in on opening
        f.show();
        QFile beispiel(QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
        QVERIFY(beispiel.open(QIODevice::ReadOnly));
        f.ZazorenPfad = sketch("0010#Bad oben", beispiel.readAll());
        QVERIFY(f.ZazoreOeffnen());
        // The title takes the part of the name after "#".
        QCOMPARE(f.windowTitle(), QStringLiteral("Zimmerriss Bad oben"));
        QVERIFY(f.Panel1->isHidden());
        QCOMPARE(f.ZazorenBitmap.size(), f.PaintBox1->size());
        // The picture has exactly the size of the drawing area at this window size.
        QCOMPARE(f.ZazorenBitmap.size(), QSize(1022, 733));

        QCOMPARE(farbe(f, 700, 100), QColor(255, 0, 0));     // wall 0, not current
        QCOMPARE(farbe(f, 900, 400), QColor(255, 0, 0));     // wall 1
        QCOMPARE(farbe(f, 400, 100), QColor(0, 128, 0));     // the window lies on top
        // One pixel to the right of the grid line the background shows, so the grid is one pixel
        // wide at x = 500.
        QCOMPARE(farbe(f, 500, 555), QColor(192, 192, 192)); // grid line
        QCOMPARE(farbe(f, 505, 555), QColor(255, 255, 255)); // background
        // The wall's dimension line outside the room, the window's inside.
        QCOMPARE(farbe(f, 700, 50), QColor(0, 0, 0));
        QCOMPARE(farbe(f, 350, 130), QColor(0, 0, 0));

        const QStringList baum = baumTexte(f.TreeView);
        QCOMPARE(baum.first(), QStringLiteral("Wand 1 (9,32 m²)"));
        // The last three tree items are the totals for walls, windows and doors.
        QCOMPARE(baum.mid(baum.size() - 3),
                 (QStringList{QStringLiteral("Gesamtwandfläche: 35,57 m²"),
                              QStringLiteral("Fensterfläche: 1,68 m²"),
                              QStringLiteral("Türfläche: 0 m²")}));
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("2,50"));
        QVERIFY(f.Button2->isHidden());
        // For a template sketch the second button stays hidden and the first one clears values.
        QCOMPARE(f.Button1->text(), QStringLiteral("Werte löschen"));
    }

    // The pictures are drawn when the panel first shows, large captions on all.
    void vorlagenKnoepfeMitBildUndGrosserSchrift() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = sketch("0020#Neu");
        QVERIFY(f.ZazoreOeffnen());
        QVERIFY(f.Panel1->isVisible());
        for (const QToolButton* b :
             {f.btFreiHand, f.btRechteck, f.btTrapez, f.btLForm, f.btUForm, f.btTrapez2}) {
            // The sketch's name is printed with a failure, so the button missing its picture can
            // be seen.
            QVERIFY2(!b->icon().isNull(), qPrintable(b->text()));
            QCOMPARE(b->font().pixelSize(), 20);
        }
        QCOMPARE(f.edRaumHoehe->font().pixelSize(), 20);
    }

    void neueZazoreZeigtVorlagenUndLegtSieAn_data() {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<QPoint>("ecke1");
        QTest::addColumn<QPoint>("ecke2");
        // knopf indexes the button array in the test body, in the order Rechteck, L-Form, U-Form,
        // Trapez, Trapez2, not in the order of these rows. The two corners are wall 1's end points
        // after the template is laid out.
        QTest::newRow("Rechteck") << 0 << QPoint(811, 100) << QPoint(811, 495);
        QTest::newRow("L-Form") << 1 << QPoint(811, 100) << QPoint(811, 495);
        QTest::newRow("U-Form") << 2 << QPoint(303, 100) << QPoint(303, 197);
        QTest::newRow("Trapez") << 3 << QPoint(611, 100) << QPoint(811, 495);
        QTest::newRow("Trapez2") << 4 << QPoint(100, 495) << QPoint(100, 100);
    }
    void neueZazoreZeigtVorlagenUndLegtSieAn() {
        QFETCH(int, knopf);
        QFETCH(QPoint, ecke1);
        QFETCH(QPoint, ecke2);
        TRaumAufmass f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.ZazorenPfad = sketch("0020#Neu");
        QVERIFY(f.ZazoreOeffnen());
        QVERIFY(f.Panel1->isVisible());
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        const QToolButton* knoepfe[] = {f.btRechteck, f.btLForm, f.btUForm, f.btTrapez,
                                        f.btTrapez2};
        // The array holds pointers to const, so clicking needs the cast.
        const_cast<QToolButton*>(knoepfe[knopf])->click();
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(f.Button2->isHidden());
        const TWand& w1 = f.Zazore.Waende[1];
        QCOMPARE(QPoint(int(w1.X1), int(w1.Y1)), ecke1);
        QCOMPARE(QPoint(int(w1.X2), int(w1.Y2)), ecke2);
        // Each wall gets one formula field.
        QCOMPARE(int(f.Zazore.FormelFelder.size()), f.Zazore.AnzahlWaende);
        QVERIFY(f.edLaenge);
        QCOMPARE(f.edLaenge->property("tag").toInt(), 0);
        QCOMPARE(f.edLaenge->text(), QStringLiteral("0,00"));
        QTRY_VERIFY(f.edLaenge->hasFocus());
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("2,50"));
        const TWand& w0 = f.Zazore.Waende[0];
        // The midpoint of wall 0 is drawn blue, the colour of the current wall, while the other
        // walls are red.
        QCOMPARE(farbe(f, int((w0.X1 + w0.X2) / 2), int((w0.Y1 + w0.Y2) / 2)),
                 QColor(0, 0, 255)); // wall 0 is current
    }

    // The query for the room height opens as the painter measures it: the
    // meter's value goes into its field and is taken as if typed with Enter.
    void messungInDieHoehenabfrage() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = sketch("0033#Messen");
        QVERIFY(f.ZazoreOeffnen());
        QString fokus;
        // The dialog's focus is read first. The meter value is then delivered while the dialog is
        // open, the way a measurement arrives.
        naechsterDialog<TAbfrageHoehe>([&f, &fokus](TAbfrageHoehe* d) {
            if (QTest::qWaitForWindowActive(d) && QApplication::focusWidget())
                fokus = QApplication::focusWidget()->objectName();
            f.MesswertEintragen(2.5);
            // Taking the value may already have closed the dialog; rejecting only happens if it is
            // still open.
            if (d->isVisible())
                d->reject();
        });
        f.btRechteck->click();
        QCOMPARE(fokus, QStringLiteral("edHoehe"));
        QCOMPARE(f.edRaumHoehe->text(), QStringLiteral("2,50"));
    }

    void leereRaumhoeheFragtErstUndAbbrechenLegtTrotzdemAn() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = sketch("0030#Frage");
        QVERIFY(f.ZazoreOeffnen());
        // Cancelling the query still creates the four walls of the rectangle and leaves the height
        // empty.
        naechsterDialog<TAbfrageHoehe>([](TAbfrageHoehe* d) { d->btAbbrechen->click(); });
        f.btRechteck->click();
        QCOMPARE(f.Zazore.AnzahlWaende, 4);
        QVERIFY(f.edRaumHoehe->text().isEmpty());
        QVERIFY(!f.HoeheNichtErinnern);

        // OK with "Nicht mehr Erinnern" takes the height; later templates ask no more.
        f.ZazorenPfad = sketch("0031#Frage");
        QVERIFY(f.ZazoreOeffnen());
        naechsterDialog<TAbfrageHoehe>([](TAbfrageHoehe* d) {
            d->edHoehe->setText(QStringLiteral("2,75"));
            d->cbDontRemember->setChecked(true);
            d->btOK->click();
        });
        // OK carries 2,75 into both the template height field and the sketch's height field, and
        // the checkbox sets HoeheNichtErinnern.
        f.btLForm->click();
        QCOMPARE(f.edRaumHoehe->text(), QStringLiteral("2,75"));
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("2,75"));
        QVERIFY(f.HoeheNichtErinnern);
        f.ZazorenPfad = sketch("0032#Frage");
        QVERIFY(f.ZazoreOeffnen());
        f.edRaumHoehe->clear();
        // No answer is queued here, so the test only finishes if this click shows no query.
        f.btUForm->click(); // would block on a dialog if it asked
        // The U-form template has eight walls.
        QCOMPARE(f.Zazore.AnzahlWaende, 8);
    }

    void freihandNachVorlageBietetZurueckWieder() {
        TRaumAufmass f;
        f.show();
        // Opened from a file, a Rechteck sketch keeps the second button hidden, while a Freihand
        // sketch shows it and renames the first.
        f.ZazorenPfad =
            sketch("0040#Vorlage", "2,5\r\n0\r\nRechteck\r\nWand|100|100|900|100|0|0|0\r\n");
        QVERIFY(f.ZazoreOeffnen());
        QVERIFY(f.Button2->isHidden());
        f.ZazorenPfad =
            sketch("0041#Frei", "2,5\r\n0\r\nFreihand\r\nWand|100|100|900|100|0|0|0\r\n");
        QVERIFY(f.ZazoreOeffnen());
        QVERIFY(!f.Button2->isHidden());
        QCOMPARE(f.Button1->text(), QStringLiteral("Neu Beginnen"));
    }

    void kaputteDateiWirdGemeldetUndNichtGeoeffnet() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad =
            sketch("0050#Gut", "2,5\r\n0\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n");
        QVERIFY(f.ZazoreOeffnen());
        const QByteArray kaputt = "2,5\r\n0\r\nRechteck\r\nWand|1|2|x|4|5|6|7\r\n";
        const QString pfad = sketch("0051#Kaputt", kaputt);
        f.ZazorenPfad = pfad;
        QString meldung;
        naechsterDialog<QMessageBox>([&meldung](QMessageBox* box) {
            meldung = box->text();
            box->accept();
        });
        // The error box is answered by the queued handler; opening returns false.
        QVERIFY(!f.ZazoreOeffnen());
        QVERIFY(meldung.contains(QStringLiteral("0051#Kaputt.skz")));
        QVERIFY(meldung.contains(QStringLiteral("Zeile 4")));
        // The open sketch stays as it was and the broken file is untouched.
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QFile datei(pfad + QStringLiteral(".skz"));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), kaputt);
    }

    // Without DISTO-transfer the button opens the meter dialog, here with the
    // recorded meter; once the program is known the button starts it.
    void distoKnopfOhneProgrammZeigtMessgeraet() {
        // The environment variable points the meter search at a recorded session, which then
        // appears as the single device "Wiedergabe".
        qputenv(WiedergabeVariable, ZR_TESTDATA "/messgeraet/rechteck.txt");
        TRaumAufmass f;
        QStringList gestartet;
        // Starting an external program is replaced by recording its path, so nothing is launched.
        f.Disto.programmStarten = [&gestartet](const QString& p) { gestartet << p; };
        QStringList gelistet;
        const auto gesehen = BeiModal<TMessgeraet>([&gelistet](TMessgeraet* d) {
            for (int i = 0; i < d->lvGeraete->rowCount(); ++i)
                gelistet << d->lvGeraete->item(i, 0)->text();
            d->btSchliessen->click();
        });
        f.btDisto->click();
        // The variable is removed right after the click, so later tests see no recorded meter.
        qunsetenv(WiedergabeVariable);
        QVERIFY(*gesehen);
        QCOMPARE(gelistet, QStringList{QStringLiteral("Wiedergabe")});
        QVERIFY(gestartet.isEmpty());

        // With a path in the Disto setting, the button calls programmStarten with it and keeps it
        // in DistoPfad instead of opening the meter dialog.
        Einstellungen::schreiben(Einstellungen::Disto, QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
        f.btDisto->click();
        QCOMPARE(gestartet, QStringList{QStringLiteral(ZR_TESTDATA "/beispiel.skz")});
        QCOMPARE(f.DistoPfad, QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
        // The setting is emptied again, so later tests find no program configured.
        Einstellungen::schreiben(Einstellungen::Disto, QString());
    }

    void dateiArgumentSpeichertBeimEnde() {
        const QString pfad =
            sketch("0060#Datei", "2,5\r\n0\r\nRechteck\r\n") + QStringLiteral(".skz");
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        QCOMPARE(f.windowTitle(), QStringLiteral("Zimmerriss Datei"));
        f.edHoeheRaumInZazore->setText(QStringLiteral("2,60"));
        // setText does not emit editingFinished, so it is emitted here to make the form take the
        // new height.
        Q_EMIT f.edHoeheRaumInZazore->editingFinished();
        f.close(); // closing is "Speichern/Ende"
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The height is written with two decimals and CRLF line ends, and the rest of the header
        // is kept.
        QCOMPARE(datei.readAll(), QByteArray("2,60\r\n0\r\nRechteck\r\n"));
    }

    // "|" separates the fields of the file: typing, pasting (dropping alike) and
    // input methods cannot put it into a box.
    void boxNimmtKeinenTrenner() {
        TRaumAufmass f;
        f.show();
        f.ZazorenPfad = sketch("0070#Trenner", "2,5\r\n0\r\nFreihand\r\n"
                                               "RichEdit|1001|Notiz|Position|300|300|250|100\r\n");
        QVERIFY(f.ZazoreOeffnen());
        QPlainTextEdit* box = f.richEditNotiz;
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral("a|b"));
        QApplication::clipboard()->setText(QStringLiteral("c|d"));
        box->paste();
        QInputMethodEvent eingabe;
        eingabe.setCommitString(QStringLiteral("e|f"));
        QCoreApplication::sendEvent(box, &eingabe);
        // Each of "a|b", "c|d" and "e|f" arrives without its "|", so the note ends as "Notiz" plus
        // "abcdef".
        QCOMPARE(box->toPlainText(), QStringLiteral("Notizabcdef"));
        // A refused key alone leaves a selection standing.
        box->selectAll();
        QTest::keyClick(box, '|');
        // Select-all then "|" keeps the whole text: the refused key does not delete the selection.
        QCOMPARE(box->toPlainText(), QStringLiteral("Notizabcdef"));
    }

    void notizMitZeilePositionKommtZurueck() {
        const QString pfad =
            sketch("0071#Notiz",
                   "2,5\r\n0\r\nFreihand\r\nRichEdit|1001|Notiz|Position|300|300|250|100\r\n") +
            QStringLiteral(".skz");
        {
            TRaumAufmass f;
            f.show();
            QVERIFY(f.DateiOeffnen(pfad));
            f.richEditNotiz->setPlainText(QStringLiteral("Position\nlinks\n"));
            f.close();
        }
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QVERIFY(datei.readAll().endsWith(
            "\r\nRichEdit|1001|Position|links|Position|300|300|250|100\r\n"));
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        // The trailing newline is dropped, so "Position\nlinks\n" comes back as "Position\nlinks".
        QCOMPARE(f.richEditNotiz->toPlainText(), QStringLiteral("Position\nlinks"));
    }

    // A file copied from another system may say ".SKZ"; it is opened and
    // saved as it is named, with no second file beside it.
    void grossGeschriebeneEndungBleibtDieDatei() {
        const QString pfad = m_ordner.filePath(QStringLiteral("0030#Kind.SKZ"));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("2,5\r\n0\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n");
        datei.close();
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        QCOMPARE(f.windowTitle(), QStringLiteral("Zimmerriss Kind"));
        // The file's single wall line gives exactly one wall.
        QCOMPARE(f.Zazore.AnzahlWaende, 1);
        f.edHoeheRaumInZazore->setText(QStringLiteral("2,60"));
        Q_EMIT f.edHoeheRaumInZazore->editingFinished();
        f.close();
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(),
                 QByteArray("2,60\r\n0\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n"));
        // No lower-case ".skz" file is created next to the upper-case one.
        QVERIFY(!QFileInfo::exists(m_ordner.filePath(QStringLiteral("0030#Kind.skz"))));
    }

    void fensterWaechstMitSeinenAnkern() {
        TRaumAufmass f;
        f.show();
        // The test resizes the window after showing it, so the layout has to follow the resize.
        f.resize(1510, 792);
        // The tree takes 30 % of the width, the drawing area the rest.
        QCOMPARE(f.PaintBox1->geometry(), QRect(458, 0, 1051, 695));
        // The bar and the buttons under the tree keep to the bottom; the tree grows.
        QCOMPARE(f.Button8->geometry().top(), 598 + 100);
        QCOMPARE(f.edLeibung->geometry().bottom(), f.height() - 9);
        QCOMPARE(f.TreeView->geometry(), QRect(-1, 0, 453, 402 + 100));
        QCOMPARE(f.Panel1->geometry(), f.rect());
    }

    // Both windows get the same size before showing, so their child geometries can be compared one
    // to one.
    void nachDemZeigenGebautGleichtDemSofortGebauten() {
        // The program shows its window before building the controls.
        const auto zustand = [](TRaumAufmass& f) {
            QStringList z;
            for (QWidget* w : f.findChildren<QWidget*>()) {
                if (w->isVisibleTo(&f))
                    z << QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(QString::fromLatin1(w->metaObject()->className()))
                             .arg(w->x())
                             .arg(w->y())
                             .arg(w->width())
                             .arg(w->height());
            }
            // findChildren order may differ between the two windows, so the descriptions are
            // sorted before comparing.
            z.sort();
            return z;
        };
        TRaumAufmass sofort;
        sofort.resize(1510, 792);
        sofort.show();
        // Aufbau::Spaeter creates the window without controls; ControlsAufbauen adds them after
        // show.
        TRaumAufmass spaeter(TRaumAufmass::Aufbau::Spaeter);
        spaeter.resize(1510, 792);
        spaeter.show();
        spaeter.ControlsAufbauen();
        QVERIFY(QTest::qWaitForWindowExposed(&spaeter));
        QCOMPARE(zustand(spaeter), zustand(sofort));
        QCOMPARE(spaeter.minimumSize(), sofort.minimumSize());
        // The picture follows the drawing area built later, too.
        QCOMPARE(spaeter.ZazorenBitmap.size(), spaeter.PaintBox1->size());
        QVERIFY(spaeter.Button8->isVisible());
        QVERIFY(!spaeter.Panelnb->isVisible());
    }

    void kleinstesFensterZeigtJedesBedienelement() {
        TRaumAufmass f;
        // Fits a 1280 × 800 and a 1366 × 768 tablet with the window's frame,
        // its title bar and a task bar.
        QVERIFY2(f.minimumWidth() <= 1266, qPrintable(QString::number(f.minimumWidth())));
        QVERIFY(f.minimumHeight() <= 660);
        f.show();
        // Qt clamps a resize below the minimum size, so the window ends up at exactly its minimum.
        f.resize(1, 1);
        QCOMPARE(f.size(), f.minimumSize());
        // Everything that can show at one time: an opening's controls with the keypad.
        for (QWidget* w :
             {static_cast<QWidget*>(f.Button7), static_cast<QWidget*>(f.btFensterKopieren),
              static_cast<QWidget*>(f.edBreite), static_cast<QWidget*>(f.edHoehe),
              static_cast<QWidget*>(f.edLeibung), static_cast<QWidget*>(f.lbBreite),
              static_cast<QWidget*>(f.lbHoehe), static_cast<QWidget*>(f.lbLeibung),
              static_cast<QWidget*>(f.Panelnb)})
            w->show();
        const QList<QWidget*> bedienung = {f.Button1,
                                           f.Button2,
                                           f.Button5,
                                           f.Button6,
                                           f.Button7,
                                           f.Button8,
                                           f.btFensterKopieren,
                                           f.btFreieFormel,
                                           f.btFreieFormelDecke,
                                           f.btNotiz,
                                           f.btZwischenlinie,
                                           f.CheckBox1,
                                           f.edBreite,
                                           f.edHoehe,
                                           f.edLeibung,
                                           f.edHoeheRaumInZazore,
                                           f.Label2,
                                           f.Panelnb};
        // Each control lies inside the window and overlaps no other control in the list; comparing
        // every pair catches any overlap.
        for (QWidget* w : bedienung) {
            QVERIFY(f.rect().contains(w->geometry()));
            for (QWidget* v : bedienung)
                QVERIFY(w == v || !w->geometry().intersects(v->geometry()));
        }
        // For a finger, and no caption cut off whatever it says.
        for (QPushButton* b : f.findChildren<QPushButton*>())
            QVERIFY(b->height() >= 34);
        for (QLineEdit* e :
             {f.edBreite, f.edHoehe, f.edLeibung, f.edHoeheRaumInZazore, f.edRaumHoehe})
            QVERIFY(e->height() >= 34);
        for (const char* text : {"Zwischenlinie löschen", "Freieformel löschen"}) {
            f.Button7->setText(QString::fromUtf8(text));
            // The two longest captions that Button7 gets must fit with 8 pixels to spare.
            QVERIFY(f.Button7->fontMetrics().horizontalAdvance(f.Button7->text()) + 8 <=
                    f.Button7->width());
        }
        // The longest caption of the copy button is checked the same way.
        f.btFensterKopieren->setText(QStringLiteral("Freieformel kopieren"));
        QVERIFY(f.btFensterKopieren->fontMetrics().horizontalAdvance(f.btFensterKopieren->text()) +
                    8 <=
                f.btFensterKopieren->width());
    }
};

// Creates the QApplication and runs the test slots.
QTEST_MAIN(TestRaumAufmass)
#include "tst_RaumAufmass.moc"
