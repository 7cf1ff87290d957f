// The editor used as a user does: boxes where the finger was, the right wall
// for a press, values from the transfer program, typos and fresh totals.

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/Einstellungen.h"
#include "dialogs/Modalhelfer.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "editor/Tastenhelfer.h"
#include "messgeraet/protokoll/Wiedergabe.h"

namespace {

// A measured 4 × 2 m rectangle at 200 pixels per metre, inside the drawing
// area of the window's design size.
const QByteArray Rechteck = "2,50\r\n200\r\nRechteck\r\n"
                            "Wand|100|100|900|100|4|0|0\r\nWand|900|100|900|500|2|0|0\r\n"
                            "Wand|900|500|100|500|4|0|0\r\nWand|100|500|100|100|2|0|0\r\n";

QStringList baumTexte(const QTreeWidget* baum) {
    QStringList texte;
    for (int i = 0; i < baum->topLevelItemCount(); ++i)
        texte << baum->topLevelItem(i)->text(0);
    return texte;
}

// The three totals at the tree's end.
QStringList summen(const QTreeWidget* baum) {
    const QStringList texte = baumTexte(baum);
    return texte.mid(texte.size() - 3);
}

} // namespace

class TestBedienung : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    int m_nummer = 0;

    // Opens a sketch in a new file; without content the template panel shows.
    void oeffnen(TRaumAufmass& f, const QByteArray& inhalt = {}) {
        f.resize(1469, 722); // a drawing area of 1022 × 625, the sketches' own
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.ZazorenPfad =
            m_ordner.filePath(QStringLiteral("01%1#Raum").arg(++m_nummer, 2, 10, QLatin1Char('0')));
        if (!inhalt.isEmpty()) {
            QFile d(f.ZazorenPfad + QStringLiteral(".skz"));
            QVERIFY(d.open(QIODevice::WriteOnly));
            d.write(inhalt);
        }
        QVERIFY(f.ZazoreOeffnen());
    }

    // A new "Rechteck" sketch with room height 2,50 and wall 0's field focused.
    void neuesRechteck(TRaumAufmass& f) {
        oeffnen(f);
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btRechteck->click();
        QVERIFY(f.edLaenge);
        QTRY_VERIFY(f.edLaenge->hasFocus());
    }

    void tippen(TRaumAufmass& f, const QString& tasten) { ZiffernTippen(f.Panelnb, tasten); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    void deckeUndNotizAmFingerMitFokus() {
        TRaumAufmass f;
        oeffnen(f, Rechteck);
        const QRect flaeche = f.PaintBox1->geometry();
        f.btFreieFormelDecke->click();
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, QPoint(300, 40));
        // At the press, also in the upper half, and not over the tree.
        QCOMPARE(f.richEditDecke->geometry(),
                 QRect(flaeche.topLeft() + QPoint(300, 40), QSize(250, 100)));
        QTRY_COMPARE(QApplication::focusWidget(), f.richEditDecke);

        // "Notiz" pressed with the finger keeps the focus until it is disabled.
        f.btNotiz->setFocus();
        f.btNotiz->click();
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {},
                          QPoint(flaeche.width() - 10, flaeche.height() - 10));
        const QRect notiz = f.richEditNotiz->geometry();
        QVERIFY(flaeche.contains(notiz));
        QCOMPARE(notiz.bottomRight(), flaeche.bottomRight());
        QTRY_COMPARE(QApplication::focusWidget(), f.richEditNotiz);
        QCOMPARE(f.AktivesFormelFeld, f.richEditNotiz);
        f.Panelnb->nb7->click();
        QCOMPARE(f.richEditNotiz->toPlainText(), QStringLiteral("Notiz\n7"));
        QCOMPARE(f.richEditDecke->toPlainText(), QStringLiteral("Decke\n"));
        f.Button7->click(); // "Freieformel löschen" takes the note, not the ceiling box
        QVERIFY(f.richEditNotiz->isHidden());
        QVERIFY(!f.richEditDecke->isHidden());
        QVERIFY(f.btNotiz->isEnabled());
    }

    void zwischenwandStehtSoHochWieDerRaum() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        oeffnen(f, Rechteck);
        f.Button5->click();
        f.PaintBox1MouseDown(300, 110);
        QTRY_VERIFY(f.edBreite->hasFocus());
        tippen(f, QStringLiteral("1,00"));
        QTRY_VERIFY(f.edHoehe->hasFocus());
        tippen(f, QStringLiteral("1,00")); // the opening edits now show 1,00
        QCOMPARE(f.Zazore.Oeffnungen[0].Hoehe, 1.0);

        f.btZwischenlinie->click();
        f.PaintBox1MouseDown(500, 150);
        f.PaintBox1MouseDown(500, 450);
        QVERIFY(f.ZwischenlinieAktiv);
        QCOMPARE(f.edHoehe->text(), QStringLiteral("2,50"));
        QTRY_VERIFY(f.edBreite->hasFocus());
        tippen(f, QStringLiteral("2,00"));
        QCOMPARE(f.Zazore.Zwischenlinien[0].Laenge, 2.0);
        QCOMPARE(f.Zazore.Zwischenlinien[0].Hoehe, 2.5);
        const QStringList baum = baumTexte(f.TreeView);
        const int linie = int(baum.indexOf(QStringLiteral("Zwischenwand 1 (5 m²)")));
        QVERIFY2(linie >= 0, qPrintable(baum.join(u'|')));
        QCOMPARE(f.TreeView->topLevelItem(linie)->child(0)->text(0),
                 QStringLiteral("2,00 × 2,50 = 5,00"));
    }

    void fensterAufDieNaechsteWand() {
        TRaumAufmass f;
        // Wall 1 is a short slant across the corner of two long walls; the outline is
        // wider than half the drawing area, so opening leaves its size alone.
        oeffnen(f, "2,50\r\n100\r\nFreihand\r\n"
                   "Wand|100|100|640|100|5,4|0|0\r\nWand|640|100|680|140|0,57|0|0\r\n"
                   "Wand|680|140|680|400|2,6|0|0\r\nWand|680|400|100|400|5,8|0|0\r\n"
                   "Wand|100|400|100|100|3|0|0\r\n");
        QCOMPARE(f.Zazore.Waende[1].X1, 640.0);
        f.Button5->click();
        f.PaintBox1MouseDown(665, 140); // 11 from the slant, 15 from wall 2, 47 from wall 0
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
        const TFenster& o = f.Zazore.Oeffnungen[0];
        QCOMPARE(o.WandIndex, 1.0);
        QCOMPARE(QPointF(o.X1, o.Y1), QPointF(665, 125)); // on the slant's own line
    }

    void distoWerteGehenInsFeld() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        neuesRechteck(f);
        QStringList gestartet;
        f.Disto.programmStarten = [&gestartet](const QString& p) { gestartet << p; };
        Einstellungen::schreiben(Einstellungen::Disto, QStringLiteral(ZR_TESTDATA "/beispiel.skz"));
        f.btDisto->click();
        Einstellungen::schreiben(Einstellungen::Disto, QString());
        QCOMPARE(gestartet.size(), 1);
        QCOMPARE(QApplication::focusWidget(), f.edLaenge);
        // What the transfer program types reaches the wall's field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4,00"));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
    }

    // The recorded meter stands in for a laser meter: its measurements go
    // into the focused wall as if typed, the outline follows, a disturbed
    // frame is only counted, and without a field nothing changes.
    void messgeraetMisstDieWaende() {
        qputenv(WiedergabeVariable, ZR_TESTDATA "/messgeraet/rechteck.txt");
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        neuesRechteck(f);
        qunsetenv(WiedergabeVariable);
        QVERIFY(f.lbMessgeraet->isVisible());
        QCOMPARE(f.lbMessgeraet->text(), QStringLiteral("Messgerät: Wiedergabe verbunden"));
        const auto& w = f.Zazore.Waende;
        QTRY_COMPARE(w[0].Laenge, 4.0);
        QTRY_VERIFY(f.lbMessgeraet->text().contains(QStringLiteral("verworfen")));
        QCOMPARE(w[1].Laenge, 0.0);
        QTRY_COMPARE(w[1].Laenge, 3.0);
        QCOMPARE(w[2].Laenge, 4.0); // the rectangle follows
        QCOMPARE(w[3].Laenge, 3.0);
        const TZazore vorher = f.Zazore;
        f.Button5->setFocus();
        QTRY_VERIFY(f.lbMessgeraet->text().contains(QStringLiteral("bitte erst")));
        QCOMPARE(f.Zazore, vorher);
        QTRY_COMPARE_WITH_TIMEOUT(f.lbMessgeraet->text(),
                                  QStringLiteral("Messgerät: keines verbunden"), 8000);
    }

    // The link drops between two walls: the label says so, what was measured
    // stays, and the measurement after the meter is back goes on where the
    // painter was.
    void messgeraetAbbruchVerliertNichts() {
        qputenv(WiedergabeVariable, ZR_TESTDATA "/messgeraet/abbruch.txt");
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        neuesRechteck(f);
        qunsetenv(WiedergabeVariable);
        const auto& w = f.Zazore.Waende;
        QTRY_COMPARE(w[0].Laenge, 4.0);
        QTRY_COMPARE(f.lbMessgeraet->text(),
                     QStringLiteral("Messgerät: Wiedergabe getrennt, suche …"));
        QCOMPARE(w[0].Laenge, 4.0);
        QCOMPARE(w[1].Laenge, 0.0);
        QCOMPARE(QApplication::focusWidget(), f.edLaenge);
        QTRY_COMPARE(w[1].Laenge, 3.0);
        QCOMPARE(w[2].Laenge, 4.0);
    }

    // Two measurements in quick succession: the second is a value of its own
    // for the next wall, not digits typed past the first one's decimals.
    void messungGleichNachDerVorigenGehtInsNaechsteFeld() {
        TRaumAufmass f;
        neuesRechteck(f);
        QTRY_COMPARE(QApplication::focusWidget(), f.edLaenge);
        f.MesswertEintragen(4.0);
        QTRY_COMPARE(f.edLaenge->property("tag").toInt(), 1);
        f.MesswertEintragen(3.0);
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QCOMPARE(f.Zazore.Waende[1].Laenge, 3.0);
        QVERIFY(!f.lbHinweis->isVisible());
    }

    void unplausibleWerteWerdenAbgelehnt() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        neuesRechteck(f);
        tippen(f, QStringLiteral("4,00"));
        QCOMPARE(f.edLaenge->property("tag").toInt(), 1);
        const TZazore vorher = f.Zazore;
        tippen(f, QStringLiteral("99999999"));
        auto meldung = MeldungBeantworten(QMessageBox::Ok);
        f.Panelnb->nbEnter->click();
        QVERIFY2(meldung->text.contains(QStringLiteral("Länge")), qPrintable(meldung->text));
        QVERIFY(meldung->text.contains(QStringLiteral("99999999")));
        QCOMPARE(f.Zazore, vorher); // the outline is untouched
        QVERIFY(f.edLaenge);        // and the same wall waits for its value
        QCOMPARE(f.edLaenge->property("tag").toInt(), 1);
        QCOMPARE(f.focusWidget(), f.edLaenge);
        f.activateWindow(); // as the window manager does once the message is gone
        QTRY_VERIFY(f.edLaenge->hasFocus());
        tippen(f, QStringLiteral("3,00"));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 3.0);
        QCOMPARE(f.Zazore.Waende[2].Laenge, 4.0);

        // Opening sizes: more than 100 m is refused, wider than the wall is asked.
        f.Button5->click();
        const TWand& w0 = f.Zazore.Waende[0];
        f.PaintBox1MouseDown(int(w0.X1) + 20, int(w0.Y1) + 10);
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
        const TFenster& o = f.Zazore.Oeffnungen[0];
        meldung = MeldungBeantworten(QMessageBox::No);
        QTest::keyClicks(f.edBreite, QStringLiteral("5,00"));
        QVERIFY2(meldung->text.contains(QStringLiteral("breiter als Wand 1")),
                 qPrintable(meldung->text));
        QCOMPARE(o.Breite, 0.0);
        QCOMPARE(f.edBreite->text(), QStringLiteral("0,00"));
        meldung = MeldungBeantworten(QMessageBox::Yes);
        f.edBreite->selectAll();
        QTest::keyClicks(f.edBreite, QStringLiteral("5,00"));
        QCOMPARE(o.Breite, 5.0); // a door across a corner may be wider
        meldung = MeldungBeantworten(QMessageBox::Ok);
        f.edHoehe->selectAll();
        QTest::keyClicks(f.edHoehe, QStringLiteral("150,00"));
        QVERIFY2(meldung->text.contains(QStringLiteral("Höhe")), qPrintable(meldung->text));
        QCOMPARE(o.Hoehe, 0.0);
        QCOMPARE(f.edHoehe->text(), QStringLiteral("0,00"));
    }

    // "0,885" for a door's width: with two decimals the field is full after
    // "0,88"; the "5" lands nowhere, and the hint says what was taken.
    void ueberzaehligeZifferGibtEinenHinweis() {
        for (const int nachKomma : {2, 3}) {
            TRaumAufmass f;
            oeffnen(f, Rechteck);
            f.NachKomma = nachKomma;
            f.Button6->click();
            const TWand& w0 = f.Zazore.Waende[0];
            f.PaintBox1MouseDown(int(w0.X1) + 20, int(w0.Y1) + 10);
            QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
            QTRY_VERIFY(f.edBreite->hasFocus());
            const QString hoehe = f.edHoehe->text();
            tippen(f, QStringLiteral("0,885"));
            const TFenster& tuer = f.Zazore.Oeffnungen[0];
            if (nachKomma == 2) {
                QCOMPARE(tuer.Breite, 0.88);
                QCOMPARE(f.edHoehe->text(), hoehe);
                QVERIFY(f.lbHinweis->isVisible());
                QCOMPARE(f.lbHinweis->text(),
                         QStringLiteral("Nur 2 Nachkommastellen: 0,88 übernommen. Für Millimeter 3 "
                                        "Nachkommastellen in der Projektauswahl einstellen."));
            } else {
                QCOMPARE(tuer.Breite, 0.885);
                QVERIFY(!f.lbHinweis->isVisible());
            }
        }
    }

    // The same from a keyboard in the wall lengths; a touch on the next field
    // later starts its own value.
    void ueberzaehligeZifferInDerWandlaenge() {
        TRaumAufmass f;
        neuesRechteck(f);
        for (const QChar c : QStringLiteral("4,005"))
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QVERIFY(f.edLaenge);
        QCOMPARE(f.edLaenge->property("tag").toInt(), 1);
        QCOMPARE(f.edLaenge->text(), QStringLiteral("0,00"));
        QVERIFY(f.lbHinweis->text().startsWith(QStringLiteral("Nur 2 Nachkommastellen: 4,00 ")));
        QTest::qWait(1100); // the next value, typed after a look at the wall
        tippen(f, QStringLiteral("3,00"));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 3.0);
    }

    // A placed or copied wall box takes the keys; the wall's length field
    // under it does not.
    void neueWandboxNimmtDieTasten() {
        TRaumAufmass f;
        oeffnen(f, Rechteck);
        f.btFreieFormel->click();
        const auto mitte = [&f](int wand) {
            const TWand& w = f.Zazore.Waende[std::size_t(wand)];
            return QPoint(int(w.X1 + w.X2) / 2, int(w.Y1 + w.Y2) / 2);
        };
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, mitte(0));
        QPlainTextEdit* box = f.FormelFeldBoxen.at(0);
        QVERIFY(box);
        QCOMPARE(f.AktivesFormelFeld, box);
        QVERIFY(!f.edLaenge);
        tippen(f, QStringLiteral("12"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
        QCOMPARE(box->toPlainText(), QStringLiteral("4,00123"));
        QCOMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QTRY_COMPARE(QApplication::focusWidget(), box);

        f.btFensterKopieren->click(); // "Freieformel kopieren"
        // Wall 1 where the keypad, over the drawing area's corner, leaves it free.
        QVERIFY(f.Panelnb->isVisible());
        const QPoint frei(mitte(1).x(), f.Panelnb->geometry().bottom() + 20);
        QVERIFY(!f.Panelnb->geometry().contains(f.PaintBox1->mapTo(&f, frei)));
        QTest::mouseClick(f.PaintBox1, Qt::LeftButton, {}, frei);
        QPlainTextEdit* kopie = f.FormelFeldBoxen.at(1);
        QVERIFY(kopie);
        QVERIFY(!f.edLaenge);
        tippen(f, QStringLiteral("4"));
        f.Panelnb->nbEnter->click();
        QCOMPARE(kopie->toPlainText(), QStringLiteral("4,001234=\n"));
        QCOMPARE(box->toPlainText(), QStringLiteral("4,00123"));
        QCOMPARE(f.Zazore.Waende[1].Laenge, 2.0);
        QTRY_COMPARE(QApplication::focusWidget(), kopie);
    }

    void baumZeigtImmerDieAktuelleSkizze() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        oeffnen(f, Rechteck);
        QCOMPARE(summen(f.TreeView).at(0), QStringLiteral("Gesamtwandfläche: 30 m²"));
        auto werteFrage = MeldungBeantworten(QMessageBox::Yes);
        f.Button1->click(); // "Werte löschen"
        QVERIFY(werteFrage->gesehen);
        QCOMPARE(summen(f.TreeView), (QStringList{QStringLiteral("Gesamtwandfläche: 0 m²"),
                                                  QStringLiteral("Fensterfläche: 0 m²"),
                                                  QStringLiteral("Türfläche: 0 m²")}));

        oeffnen(f, QByteArray(Rechteck).replace("Rechteck", "Freihand"));
        f.Button5->click();
        f.PaintBox1MouseDown(300, 110);
        QTest::keyClicks(f.edBreite, QStringLiteral("1,00"));
        QTest::keyClicks(f.edHoehe, QStringLiteral("1,00"));
        QCOMPARE(summen(f.TreeView).at(1), QStringLiteral("Fensterfläche: 1 m²"));
        f.PaintBox1MouseDown(320, 100);
        f.Button7->click(); // "Fenster löschen"
        QCOMPARE(summen(f.TreeView).at(1), QStringLiteral("Fensterfläche: 0 m²"));

        f.btZwischenlinie->click();
        f.PaintBox1MouseDown(500, 150);
        f.PaintBox1MouseDown(500, 450);
        QTest::keyClicks(f.edBreite, QStringLiteral("2,00"));
        QCOMPARE(baumTexte(f.TreeView).at(4), QStringLiteral("Zwischenwand 1 (5 m²)"));
        f.PaintBox1MouseDown(500, 300);
        QCOMPARE(f.Button7->text(), QStringLiteral("Zwischenlinie löschen"));
        f.Button7->click();
        QCOMPARE(summen(f.TreeView).at(0), QStringLiteral("Gesamtwandfläche: 30 m²"));

        f.Button2->click(); // "Zurück": wall 4 goes
        QCOMPARE(summen(f.TreeView).at(0), QStringLiteral("Gesamtwandfläche: 25 m²"));
        f.edHoeheRaumInZazore->setFocus();
        QTRY_VERIFY(f.edHoeheRaumInZazore->hasFocus());
        f.edHoeheRaumInZazore->clear();
        f.Button8->setFocus(); // leaving the cleared room height
        QTRY_COMPARE(baumTexte(f.TreeView).at(0), QStringLiteral("Keine Raumhöhe eingetragen"));
        f.edHoeheRaumInZazore->setText(QStringLiteral("2,50"));
        auto neuFrage = MeldungBeantworten(QMessageBox::Yes);
        f.Button1->click(); // "Neu Beginnen"
        QVERIFY(neuFrage->gesehen);
        QCOMPARE(summen(f.TreeView).at(0), QStringLiteral("Gesamtwandfläche: 0 m²"));
    }

    void neueVorlageLaesstSichNeuBeginnen() {
        TRaumAufmass f;
        oeffnen(f, Rechteck);
        QCOMPARE(f.Button1->text(), QStringLiteral("Werte löschen")); // a stored template
        oeffnen(f);
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btLForm->click();
        QCOMPARE(f.Button1->text(), QStringLiteral("Neu Beginnen"));
        QVERIFY(f.Button2->isHidden());
        f.Button1->click();
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
    }

    void wandZeigtNurIhreEigenenFelder() {
        TRaumAufmass f;
        oeffnen(f, Rechteck);
        f.Button6->click();
        f.PaintBox1MouseDown(300, 110);
        QCOMPARE(f.Button7->text(), QStringLiteral("Tür löschen"));
        QVERIFY(!f.edBreite->isHidden());
        // Placing a wall's formula box selects the wall without a plain press.
        f.btFreieFormel->click();
        f.PaintBox1MouseDown(910, 300);
        QVERIFY(f.FormelFeldBoxen.at(1));
        QCOMPARE(f.AuswahlIndex, 1);
        QVERIFY(!f.edLaenge); // the box takes the keys, no field hidden under it
        QVERIFY(!f.chbNichtBerechnen->isHidden());
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 f.lbBreite, f.lbHoehe, f.lbLeibung, f.edBreite, f.edHoehe, f.edLeibung})
            QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
        QCOMPARE(f.Button7->text(), QStringLiteral("Freieformel löschen"));
        QCOMPARE(f.Button7->property("tag").toInt(), -1);
    }
};

QTEST_MAIN(TestBedienung)
#include "tst_Bedienung.moc"
