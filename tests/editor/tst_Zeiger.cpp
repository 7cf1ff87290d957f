/*
 * Exercises the room-sketch editor TRaumAufmass by driving its paint-box mouse handlers, buttons
 * and keypad directly, then checking the walls, openings, lines and formula fields held in its
 * Zazore data. Each slot builds its own form and opens a sketch through oeffnen: either from bytes
 * written as a ".skz" file into the shared temporary folder, or as a new empty sketch. Message
 * boxes and the on-screen keyboard are answered by helpers armed before the click that opens them:
 * meldungAbfangen here, MeldungBeantworten and BeiModal from the modal helper. initTestCase must
 * run first so that the stored settings land in the temporary folder.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "../dialogs/Modalhelfer.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Tippsperre.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"

namespace {

// Clicks the next message box away and keeps its text.
void meldungAbfangen(QString& text) {
    // A zero-delay timer fires only once the event loop runs inside the box's modal exec, so the
    // caller has to arm this before the click that opens the box. The text is captured by
    // reference, and every caller keeps its QString alive through that click. QVERIFY here returns
    // from the lambda alone, so with no box the text stays empty and the caller's compare fails.
    QTimer::singleShot(0, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        box->accept();
    });
}

// Wall coordinates are doubles and are truncated to whole pixels, so the compares below work on
// integer points.
QPoint ecke(const TWand& w, bool ende = false) {
    return ende ? QPoint(int(w.X2), int(w.Y2)) : QPoint(int(w.X1), int(w.Y1));
}

} // namespace

// Only the temporary folder is shared between slots, and each slot opens a sketch under its own
// name, so their files stay apart.
class TestZeiger : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    // The window is shown and made active first because later checks wait for keyboard focus,
    // which an inactive window never gets. The path is set before opening, so ZazoreOeffnen reads
    // the ".skz" file written here. With empty content nothing is written and a new sketch opens.
    void oeffnen(TRaumAufmass& f, const char* name, const QByteArray& inhalt = {}) {
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.ZazorenPfad = m_ordner.filePath(QString::fromUtf8(name));
        if (!inhalt.isEmpty()) {
            QFile d(f.ZazorenPfad + QStringLiteral(".skz"));
            QVERIFY(d.open(QIODevice::WriteOnly));
            d.write(inhalt);
        }
        QVERIFY(f.ZazoreOeffnen());
    }

    // A measured 4 × 3 m rectangle at 200 pixels per metre.
    void rechteck(TRaumAufmass& f, const char* name) {
        f.resize(1310, 800); // room for the whole rectangle: it is not moved in on opening
        // The lengths agree with the pixel spans at 200: 900 − 100 = 800 px is 4 m, and 700 − 100
        // = 600 px is 3 m.
        oeffnen(f, name,
                "2,50\r\n200\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n"
                "Wand|900|100|900|700|3|0|0\r\nWand|900|700|100|700|4|0|0\r\n"
                "Wand|100|700|100|100|3|0|0\r\n");
    }

    // The room height is typed before free-hand mode starts. The template panel hides, and Button2
    // appears, which zurueckUndNeuBeginnen uses to take back a wall.
    void freihand(TRaumAufmass& f, const char* name) {
        oeffnen(f, name);
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btFreiHand->click();
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(!f.Button2->isHidden());
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // Redirects user-scope settings to the temporary folder, so whatever the form stores stays
        // away from the real settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void freihandUmrissSchliesstAufDieErsteEcke() {
        TRaumAufmass f;
        freihand(f, "0010#Frei");
        // A finger or the mouse: the drawing area hands presses to the editor
        // (once the template panel's place is free again).
        QTest::qWait(TTippsperre::VerschwundenSperrzeitMs);
        // A real click through the widget, unlike the direct handler calls after it, only starts
        // the outline at (100, 100) and creates no wall yet.
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(f.Zeichnen.ZeichnenAktiv);
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
        f.PaintBox1MouseDown(500, 130); // near the last y: horizontal
        f.PaintBox1MouseDown(530, 400); // near the last x: vertical
        f.PaintBox1MouseDown(140, 420); // near the first corner's x: aligned with it
        QCOMPARE(ecke(f.Zazore.Waende[2], true), QPoint(100, 400));
        f.PaintBox1MouseDown(130, 140); // near the first corner in both: closes
        QCOMPARE(f.Zazore.AnzahlWaende, 4);
        QVERIFY(!f.Zeichnen.ZeichnenAktiv);
        QCOMPARE(ecke(f.Zazore.Waende[0], true), QPoint(500, 100));
        QCOMPARE(ecke(f.Zazore.Waende[1], true), QPoint(500, 400));
        QCOMPARE(ecke(f.Zazore.Waende[3], true), QPoint(100, 100));
        // After closing, the length field of wall 0 (tag 0) takes the focus so measuring can start
        // at once. FormelFelder holds one entry per wall.
        QVERIFY(f.edLaenge);
        QCOMPARE(f.edLaenge->property("tag").toInt(), 0);
        QTRY_VERIFY(f.edLaenge->hasFocus());
        QCOMPARE(int(f.Zazore.FormelFelder.size()), 4);
    }

    void rechterWinkelUndGummiband() {
        TRaumAufmass f;
        freihand(f, "0011#Winkel");
        // CheckBox1 is switched on for right angles, so each new wall snaps to horizontal or
        // vertical.
        f.CheckBox1->setChecked(true);
        f.PaintBox1MouseDown(300, 300);
        f.PaintBox1MouseMove(301, 302); // within 2 pixels: nothing redrawn
        f.PaintBox1MouseMove(600, 300);
        // (450, 300) lies halfway between the start (300, 300) and the cursor (600, 300), so a red
        // pixel there is the rubber band.
        QCOMPARE(f.ZazorenBitmap.pixelColor(450, 300), QColor(255, 0, 0)); // the rubber band
        // From (300, 300), dx = dy = 200, and the tie is resolved as vertical, which keeps x and
        // gives the end (300, 500).
        f.PaintBox1MouseDown(500, 500); // exactly diagonal: vertical
        QCOMPARE(ecke(f.Zazore.Waende[0], true), QPoint(300, 500));
    }

    void zurueckUndNeuBeginnen() {
        TRaumAufmass f;
        freihand(f, "0012#Zurueck");
        f.PaintBox1MouseDown(100, 100);
        f.PaintBox1MouseDown(400, 100);
        f.PaintBox1MouseDown(400, 400);
        f.PaintBox1MouseDown(700, 450);
        QCOMPARE(f.Zazore.AnzahlWaende, 3);
        // Button2 removes only the last wall and leaves drawing active, so the next click
        // continues from the end of wall 1 at (400, 400).
        f.Button2->click();
        QCOMPARE(f.Zazore.AnzahlWaende, 2);
        QVERIFY(f.Zeichnen.ZeichnenAktiv);
        f.PaintBox1MouseDown(200, 600);
        QCOMPARE(ecke(f.Zazore.Waende[2]), QPoint(400, 400));

        // A scale and a measured length are set, so that "Neu Beginnen" has something to reset.
        // MeldungBeantworten answers the next box and records whether it was seen, with its title
        // and text.
        f.Zazore.Massstab = 100;
        f.Zazore.MassstabOffen = false;
        f.Zazore.Waende[0].Laenge = 3;
        const auto ja = MeldungBeantworten(QMessageBox::Yes);
        f.Button1->click(); // "Neu Beginnen"
        QVERIFY(ja->gesehen);
        QCOMPARE(ja->titel, QStringLiteral("Neu Beginnen"));
        // The question names the sketch by the part of its name after "#".
        QVERIFY(ja->text.contains(QStringLiteral("„Zurueck“")));
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
        QVERIFY(!f.Zeichnen.ZeichnenAktiv);
        QVERIFY(f.Zazore.MassstabOffen);
        QCOMPARE(f.Zazore.Massstab, 0.0);
        // Grey at (450, 100), on the line where wall 0 ran, shows that only the grid is left.
        QCOMPARE(f.ZazorenBitmap.pixelColor(450, 100), QColor(192, 192, 192)); // bare grid
    }

    void werteLoeschenBehaeltDenUmriss() {
        TRaumAufmass f;
        rechteck(f, "0013#Werte");
        // A rectangle opened with measured walls labels Button1 "Werte löschen" instead of "Neu
        // Beginnen".
        QCOMPARE(f.Button1->text(), QStringLiteral("Werte löschen"));
        // Measured lengths go only after a "Ja"; the question stands on "Nein".
        const auto nein = MeldungBeantworten(QMessageBox::No);
        f.Button1->click();
        QVERIFY(nein->gesehen);
        QCOMPARE(
            nein->text,
            QStringLiteral("Möchten Sie alle gemessenen Längen von „Werte“ wirklich löschen?"));
        QCOMPARE(nein->vorgabe, QMessageBox::No);
        QCOMPARE(nein->symbol, QMessageBox::Warning);
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        const auto ja = MeldungBeantworten(QMessageBox::Yes);
        f.Button1->click();
        QVERIFY(ja->gesehen);
        QCOMPARE(f.Zazore.AnzahlWaende, 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(f.Zazore.Waende[std::size_t(i)].Laenge, 0.0);
            QCOMPARE(f.Zazore.Waende[std::size_t(i)].NichtBerechnen, -1.0);
        }
    }

    void notizPerBildschirmtastatur() {
        TRaumAufmass f;
        rechteck(f, "0016#Notiz");
        f.btNotiz->click();
        // In note mode a click places the note box at (500, 400).
        f.PaintBox1MouseDown(500, 400);
        QVERIFY(f.richEditNotiz->isVisible());
        // A tap on the note's second line writes that line on the keyboard.
        const auto getippt = BeiModal<TTastatur>([](TTastatur* t) {
            QCOMPARE(t->edText->text(), QString());
            t->edText->setText(QStringLiteral("Stuck an der Decke"));
            t->btOK->click();
        });
        QTextCursor zweite(f.richEditNotiz->document()->findBlockByNumber(1));
        const QPoint stelle = f.richEditNotiz->cursorRect(zweite).center();
        QTest::qWait(TTippsperre::VerschwundenSperrzeitMs); // the keypad's place is free again
        QTest::mouseClick(f.richEditNotiz->viewport(), Qt::LeftButton, {}, stelle);
        QTRY_VERIFY(*getippt);
        QCOMPARE(f.richEditNotiz->toPlainText(), QStringLiteral("Notiz\nStuck an der Decke"));
    }

    void zuVieleWaendeWerdenAbgelehnt() {
        TRaumAufmass f;
        freihand(f, "0014#Voll");
        // The sketch is filled straight to MaxWaende walls, with one formula field per wall as the
        // editor keeps them, and then a stroke is made active from (300, 300). The next click
        // would add one wall beyond the limit.
        for (int i = 0; i < MaxWaende; ++i) {
            f.Zazore.Waende[std::size_t(i)] = TWand{double(i), 0, double(i + 1), 0, 0, 0, 0};
            f.Zazore.FormelFelder.emplace_back();
        }
        f.Zazore.AnzahlWaende = MaxWaende;
        f.Zeichnen = Strich{QPoint(300, 300), true};
        QString meldung;
        meldungAbfangen(meldung);
        f.PaintBox1MouseDown(600, 600);
        QCOMPARE(meldung, QStringLiteral("Es sind höchstens 100 Wände möglich."));
        // The refused click leaves the wall count unchanged.
        QCOMPARE(f.Zazore.AnzahlWaende, MaxWaende);
    }

    void modusVerlangtGemesseneWaende() {
        TRaumAufmass f;
        oeffnen(f, "0015#Ungemessen");
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        // The rectangle template gives walls without measured lengths, so window mode (Button5) is
        // refused and ModusFenster stays off.
        f.btRechteck->click();
        QString meldung;
        meldungAbfangen(meldung);
        f.Button5->click();
        QCOMPARE(meldung, QStringLiteral("Bitte messen Sie zuerst alle Wände"));
        QVERIFY(!f.ModusFenster);
    }

    void fensterSetzenBemessenKopierenLoeschen() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        rechteck(f, "0016#Fenster");
        f.Button5->click();
        QVERIFY(f.ModusFenster);
        // Clicking 10 px below wall 0 snaps the window onto that wall at y = 100. Its default span
        // of 100 px is 0.5 m at 200 px per metre.
        f.PaintBox1MouseDown(300, 110);
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
        const TFenster& o = f.Zazore.Oeffnungen[0];
        QCOMPARE(o.Art, ArtFenster);
        QCOMPARE(QPointF(o.X1, o.Y1), QPointF(300, 100));
        QCOMPARE(QPointF(o.X2, o.Y2), QPointF(400, 100));
        QCOMPARE(f.Button7->text(), QStringLiteral("Fenster löschen"));
        QVERIFY(!f.edLeibung->isHidden());
        QTRY_VERIFY(f.edBreite->hasFocus());
        QTest::keyClicks(f.edBreite, QStringLiteral("1,20"));
        // The width is applied while it is typed, and X2 follows as 300 + 1.2 × 200 = 540.
        QCOMPARE(o.Breite, 1.2);
        QCOMPARE(o.X2, 300 + 1.2 * 200);
        QTest::keyClicks(f.edHoehe, QStringLiteral("1,40"));
        QCOMPARE(o.Hoehe, 1.4);
        // The area shown in the tree is 1.20 × 1.40 = 1.68 m².
        QCOMPARE(f.TreeView->topLevelItem(0)->child(1)->text(0),
                 QStringLiteral("Fenster (1,68 m²)"));

        // A door, copied onto wall 2: it stays a door with its sizes.
        f.Button6->click();
        // (850, 400) is near the right wall at x = 900. Button6 places a door, which has no reveal
        // field.
        f.PaintBox1MouseDown(850, 400);
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 2);
        QCOMPARE(f.Zazore.Oeffnungen[1].Art, ArtTuer);
        QCOMPARE(f.Button7->text(), QStringLiteral("Tür löschen"));
        QVERIFY(f.edLeibung->isHidden());
        QTest::keyClicks(f.edBreite, QStringLiteral("0,90"));
        f.btFensterKopieren->click();
        // The copy goes onto the wall nearest (600, 690), the bottom wall at y = 700 (index 2),
        // and keeps the door's type and its 0.90 width.
        f.PaintBox1MouseDown(600, 690);
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 3);
        QCOMPARE(f.Zazore.Oeffnungen[2].Art, ArtTuer);
        QCOMPARE(f.Zazore.Oeffnungen[2].Breite, 0.9);
        QCOMPARE(f.Zazore.Oeffnungen[2].WandIndex, 2.0);
        QCOMPARE(f.Button7->text(), QStringLiteral("Fenster löschen"));

        // Deleting the first keeps the others whole and in order.
        f.PaintBox1MouseDown(320, 100);
        // Clicking the first window selects it, and Button7 carries its index in "tag".
        QCOMPARE(f.Button7->property("tag").toInt(), 0);
        f.Button7->click();
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 2);
        // After deleting index 0 the door on wall 1 moves to index 0 and the copied door to index
        // 1, so the order is kept.
        QCOMPARE(f.Zazore.Oeffnungen[0].WandIndex, 1.0);
        QCOMPARE(f.Zazore.Oeffnungen[1].Breite, 0.9);
        QVERIFY(f.Button7->isHidden());
    }

    void fensterAufZwischenlinieWirdAbgelehnt() {
        TRaumAufmass f;
        rechteck(f, "0017#Linie");
        f.btZwischenlinie->click();
        // Two clicks in line mode give one vertical line from (500, 200) to (500, 600) inside the
        // room.
        f.PaintBox1MouseDown(500, 200);
        f.PaintBox1MouseDown(500, 600);
        QCOMPARE(f.Zazore.AnzahlZwischenlinien, 1);
        QCOMPARE(f.Zazore.Zwischenlinien[0].Hoehe, 2.5); // as high as the room
        QVERIFY(f.ZwischenlinieAktiv);
        QCOMPARE(f.Button7->text(), QStringLiteral("Zwischenlinie löschen"));
        QCOMPARE(f.lbBreite->text(), QStringLiteral("Länge"));
        f.Button5->click();
        QString meldung;
        meldungAbfangen(meldung);
        // A window click at (505, 400) lands on the line rather than a wall and is refused. The
        // line stays selected, so Button7 then deletes it.
        f.PaintBox1MouseDown(505, 400);
        QVERIFY(meldung.contains(QStringLiteral("Wand")));
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 0);
        f.Button7->click();
        QCOMPARE(f.Zazore.AnzahlZwischenlinien, 0);
    }

    void formelfeldDeckeUndNotiz() {
        TRaumAufmass f;
        rechteck(f, "0018#Formel");
        f.btFreieFormel->click();
        // Placed near wall 0, the box starts with that wall's length. It is 250 × 100, centred on
        // the click's x: 500 − 125, offset by the paint box's x in the form.
        f.PaintBox1MouseDown(500, 110);
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        QCOMPARE(box->toPlainText(), QStringLiteral("4,00"));
        QCOMPARE(box->geometry(), QRect(f.PaintBox1->x() + 500 - 125, 100, 250, 100));
        // Formula mode ends after one placement.
        QVERIFY(!f.ModusFormel);

        // Typed on the keypad: Enter closes the formula line with "=".
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Focusing a formula box makes it the active field and enables the keypad's operator keys.
        QCOMPARE(f.AktivesFormelFeld, box);
        QVERIFY(f.Panelnb->nbMul->isEnabled());
        box->moveCursor(QTextCursor::End);
        f.Panelnb->nbMul->click();
        f.Panelnb->nb2->click();
        f.Panelnb->nbEnter->click();
        QCOMPARE(box->toPlainText(), QStringLiteral("4,00*2=\n"));
        // AufmassBerechnen lists the box under the room as "Zusatz Wand 1" and evaluates 4,00*2 =
        // 8.
        f.AufmassBerechnen();
        const QTreeWidgetItem* zusatz = f.TreeView->topLevelItem(0)->child(1);
        QCOMPARE(zusatz->text(0), QStringLiteral("Zusatz Wand 1"));
        QCOMPARE(zusatz->child(0)->text(0), QStringLiteral("4,00*2=8"));

        // The ceiling box: placed once, its button waits until it is deleted.
        f.btFreieFormelDecke->click();
        f.PaintBox1MouseDown(400, 500);
        // Only one ceiling box can exist, so its button stays disabled until Button7 deletes the
        // box.
        QVERIFY(!f.btFreieFormelDecke->isEnabled());
        QCOMPARE(f.richEditDecke->toPlainText(), QStringLiteral("Decke\n"));
        QVERIFY(f.Zazore.Decke.has_value());
        f.richEditDecke->setFocus();
        QTRY_COMPARE(f.AktivesFormelFeld, f.richEditDecke);
        QCOMPARE(f.Button7->text(), QStringLiteral("Freieformel löschen"));
        f.Button7->click();
        QVERIFY(f.btFreieFormelDecke->isEnabled());
        QVERIFY(f.richEditDecke->isHidden());
        QVERIFY(!f.Zazore.Decke.has_value());
    }

    void neueLaengeErsetztDieAlteImFormelfeld() {
        TRaumAufmass f;
        rechteck(f, "0020#Ersetzen");
        f.btFreieFormel->click();
        f.PaintBox1MouseDown(500, 110);
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        box->setPlainText(QStringLiteral("4,00*0,5="));
        // Clicking just above wall 0 selects it, so the keypad types into its length field.
        f.PaintBox1MouseDown(300, 95); // select wall 0: its field and the keypad
        QVERIFY(f.edLaenge);
        QCOMPARE(f.EingabeFeld, f.edLaenge);
        f.edLaenge->selectAll();
        for (QPushButton* t : {f.Panelnb->nb5, f.Panelnb->nbKomma, f.Panelnb->nb0, f.Panelnb->nb0})
            t->click();
        QCOMPARE(f.Zazore.Waende[0].Laenge, 5.0);
        // The wall's new length 5,00 replaces the old 4,00 inside the formula, both in the widget
        // and in the stored field text.
        QCOMPARE(box->toPlainText(), QStringLiteral("5,00*0,5="));
        QCOMPARE(f.Zazore.FormelFelder[0]->Text, QStringLiteral("5,00*0,5="));
    }

    void zieheDieGanzeSkizze() {
        TRaumAufmass f;
        rechteck(f, "0019#Ziehen");
        // A press on empty space inside the room starts dragging the whole sketch instead of
        // selecting anything.
        f.PaintBox1MouseDown(500, 400); // empty space inside the room
        QVERIFY(f.Verschieben);
        f.PaintBox1MouseMove(520, 390);
        // The move of (+20, −10) shifts every corner, so (100, 100) becomes (120, 90).
        QCOMPARE(ecke(f.Zazore.Waende[0]), QPoint(120, 90));
        f.PaintBox1MouseUp();
        QVERIFY(!f.Verschieben);
        // After the release, mouse moves no longer move the sketch.
        f.PaintBox1MouseMove(600, 600);
        QCOMPARE(ecke(f.Zazore.Waende[0]), QPoint(120, 90));
    }

    // While the sketch is dragged a box without the focus shows as its picture
    // and the real box follows hidden; on release it stands where the picture was.
    void boxenFahrenBeimZiehenMit() {
        TRaumAufmass f;
        f.show();
        rechteck(f, "0021#Boxen ziehen");
        f.btFreieFormel->click();
        f.PaintBox1MouseDown(500, 110);
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        // Taking the focus away is what lets the box be drawn as a picture while the sketch is
        // dragged.
        f.Button5->setFocus(); // the box has given up the focus
        const QPoint vorher = box->pos();
        f.PaintBox1MouseDown(500, 400);
        QVERIFY(f.Verschieben);
        f.PaintBox1MouseMove(520, 390);
        QVERIFY(box->isHidden());
        QCOMPARE(f.PaintBox1->Abbilder.size(), std::size_t(1));
        // Pictures are kept in paint-box coordinates, so the paint box's own position is
        // subtracted from the box's moved position.
        QCOMPARE(f.PaintBox1->Abbilder[0].pos, vorher + QPoint(20, -10) - f.PaintBox1->pos());
        f.PaintBox1MouseUp();
        QVERIFY(f.PaintBox1->Abbilder.empty());
        QVERIFY(!box->isHidden());
        QCOMPARE(box->pos(), vorher + QPoint(20, -10));

        // Dragged out over the left edge, it stays hidden after the release.
        f.PaintBox1MouseDown(500, 400);
        // A move of −1100 px carries the box past the left edge, where no picture is drawn and the
        // box stays hidden after the release.
        f.PaintBox1MouseMove(-600, 400);
        QVERIFY(f.PaintBox1->Abbilder.empty());
        f.PaintBox1MouseUp();
        QVERIFY(box->isHidden());
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the modal helpers need.
QTEST_MAIN(TestZeiger)
#include "tst_Zeiger.moc"
