#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "../dialogs/Modalhelfer.h"
#include "app/Einstellungen.h"
#include "dialogs/FormAuswahlProjekt.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Tippsperre.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "editor/Tastenhelfer.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"

// The whole way through a room: start, project, sketch, template, lengths, a
// window, "Speichern/Ende", and out through "Programm Beenden".
class TestAblauf : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;

    void tippen(TRaumAufmass& f, const QString& tasten) { ZiffernTippen(f.Panelnb, tasten); }

    // Selects a project by a click on its row; true when it is listed.
    static bool projektWaehlen(TAuswahlProjekt* p, const QString& name) {
        const auto treffer = p->StringGrid->findItems(name, Qt::MatchExactly);
        if (treffer.isEmpty())
            return false;
        const QRect zelle = p->StringGrid->visualItemRect(treffer.first());
        // A press at once would be held as a second tap on what was there before.
        QTest::qWait(TTippsperre::SperrzeitMs);
        QTest::mouseClick(p->StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        return true;
    }

    // On to the project's sketches, and the first one opened.
    static void ersteZazoreOeffnen(TAuswahlProjekt* p) {
        BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* s) {
            s->StringGrid->selectRow(0);
            s->StringGridDblClick();
        });
        p->StringGridDblClick();
    }

    // The window shown and active with a new sketch of that name open.
    static bool zazoreOeffnen(TRaumAufmass& f, const QString& name) {
        f.show();
        f.activateWindow();
        if (!QTest::qWaitForWindowActive(&f))
            return false;
        f.ZazorenPfad = DatenWurzel() + name;
        return f.ZazoreOeffnen();
    }

    static QString baumAnfang(const TRaumAufmass& f) {
        return f.TreeView->topLevelItemCount() ? f.TreeView->topLevelItem(0)->text(0) : QString();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("0"));
    }

    void typischerRaumVonAnfangBisEnde() {
        TRaumAufmass f;
        f.NachtippMs = 0; // values typed back to back, faster than a finger
        // The name field of the sketch selection brings up the on-screen keyboard.
        auto tastaturZu = BeiModal<TTastatur>([](TTastatur* t) { t->btCancel->click(); });
        // No update check with "AutoUpdate" "0": the project selection comes first.
        std::shared_ptr<bool> zazoreGewaehlt;
        auto projektGewaehlt = BeiModal<TAuswahlProjekt>([&zazoreGewaehlt](TAuswahlProjekt* p) {
            // A new project goes straight on to its sketches.
            zazoreGewaehlt = BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* s) {
                s->edBez->setText(QStringLiteral("Küche"));
                s->btErstellen->click();
            });
            p->edBez->setText(QStringLiteral("Muster"));
            p->btErstellen->click();
        });
        QVERIFY(f.Eroeffnen());
        QVERIFY(*projektGewaehlt);
        QVERIFY(zazoreGewaehlt && *zazoreGewaehlt);
        QCOMPARE(f.ProjektName, QStringLiteral("Muster"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Zimmerriss Küche"));
        QVERIFY(f.ZazorenPfad.endsWith(QStringLiteral("0010#Küche.skz")));

        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QVERIFY(f.Panel1->isVisible());
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btRechteck->click();
        QTRY_VERIFY(f.edLaenge && f.edLaenge->hasFocus());
        tippen(f, QStringLiteral("4,00"));
        QTRY_VERIFY(f.edLaenge && f.edLaenge->hasFocus());
        tippen(f, QStringLiteral("3,00"));
        f.Button5->click();
        const TWand& w0 = f.Zazore.Waende[0];
        f.PaintBox1MouseDown(int(w0.X1 + 50), int(w0.Y1 + 5));
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
        QTRY_VERIFY(f.edBreite->hasFocus());
        QTest::keyClicks(f.edBreite, QStringLiteral("1,20"));
        QTest::keyClicks(f.edHoehe, QStringLiteral("1,40"));
        const QString datei = f.ZazorenPfad;

        // "Speichern/Ende": the sketch selection lists the room; "Ende" leads to
        // the project selection, and "Programm Beenden" there ends the program.
        auto nichtGetippt = BeiModal<TTastatur>([](TTastatur* t) { t->btCancel->click(); });
        QStringList zeile;
        auto auswahlGesehen = BeiModal<TAuswahlRaumAufmass>([&zeile](TAuswahlRaumAufmass* s) {
            zeile << s->StringGrid->item(0, 0)->text() << s->StringGrid->item(0, 1)->text();
            s->Button2->click();
        });
        auto beendet = BeiModal<TAuswahlProjekt>([](TAuswahlProjekt* p) { p->btEnde->click(); });
        f.Button8->click();
        QVERIFY(*auswahlGesehen);
        QVERIFY(*beendet);
        QCOMPARE(zeile, (QStringList{QStringLiteral("0010"), QStringLiteral("Küche")}));
        QVERIFY(f.isHidden());

        QFile gespeichert(datei);
        QVERIFY(gespeichert.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = gespeichert.readAll().split('\n');
        QCOMPARE(zeilen.size(), 3 + 4 + 1 + 1); // the last line end leaves an empty rest
        QCOMPARE(zeilen[0], QByteArray("2,50\r"));
        QCOMPARE(zeilen[2], QByteArray("Rechteck\r"));
        for (int i = 3; i < 7; ++i)
            QVERIFY(zeilen[i].startsWith("Wand|"));
        QVERIFY(zeilen[7].startsWith("Fenster|"));
        QVERIFY(zeilen[7].contains("|1,2|1,4|0|1"));
    }

    // A row listed from "0030#Kind.SKZ" opens that file's content and
    // "Speichern/Ende" writes back into it, with no second file beside it.
    void zeileMitGrossGeschriebenerEndung() {
        const QString ordner = ProjektOrdner(QStringLiteral("Kinder"));
        QVERIFY(QDir().mkpath(ordner));
        QFile datei(ordner + QStringLiteral("0030#Kind.SKZ"));
        QVERIFY(datei.open(QIODevice::WriteOnly));
        datei.write("2,5\r\n0\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n");
        datei.close();

        TRaumAufmass f;
        f.ProjektName = QStringLiteral("Kinder");
        auto nichtGetippt = BeiModal<TTastatur>([](TTastatur* t) { t->btCancel->click(); });
        auto gewaehlt = BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* s) {
            s->StringGrid->selectRow(0);
            s->StringGridDblClick();
        });
        f.Button8->click(); // nothing open yet: straight to the sketch selection
        QVERIFY(*gewaehlt);
        QCOMPARE(f.windowTitle(), QStringLiteral("Zimmerriss Kind"));
        QCOMPARE(f.Zazore.AnzahlWaende, 1);
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("2,5"));

        f.edHoeheRaumInZazore->setText(QStringLiteral("2,60"));
        Q_EMIT f.edHoeheRaumInZazore->editingFinished();
        // Nothing of the closed room shows behind the selection.
        QString titel;
        int knoten = -1;
        auto ende = BeiModal<TAuswahlRaumAufmass>([&](TAuswahlRaumAufmass* s) {
            titel = f.windowTitle();
            knoten = f.TreeView->topLevelItemCount();
            s->Button2->click();
        });
        auto beendet = BeiModal<TAuswahlProjekt>([](TAuswahlProjekt* p) { p->btEnde->click(); });
        f.Button8->click();
        QVERIFY(*ende);
        QVERIFY(*beendet);
        QCOMPARE(titel, QStringLiteral("Zimmerriss"));
        QCOMPARE(knoten, 0);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(),
                 QByteArray("2,60\r\n0\r\nRechteck\r\nWand|100|100|900|100|4|0|0\r\n"));
        QCOMPARE(QDir(ordner).entryList(QDir::Files), QStringList{QStringLiteral("0030#Kind.SKZ")});
    }

    void doppeltippAufZazoreErstellenWaehltKeineVorlage() {
        TRaumAufmass f;
        f.ProjektName = QStringLiteral("Doppeltipp");
        QVERIFY(ProjektAnlegen(DatenWurzel(), f.ProjektName));
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        auto erstellt = BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* s) {
            s->edBez->setText(QStringLiteral("Flur"));
            QTest::qWait(TTippsperre::SperrzeitMs); // the dialog's own appearance
            QTest::mouseClick(s->btErstellen, Qt::LeftButton);
        });
        f.Button8Click();
        QVERIFY(*erstellt);
        QVERIFY(f.Panel1->isVisible());
        // The second tap lands where "Zazore erstellen" was: the template panel.
        QTest::qWait(100);
        QTest::mouseClick(f.btRechteck, Qt::LeftButton);
        QVERIFY(f.Panel1->isVisible());
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
        // A tap meant for the panel picks its template.
        QTest::qWait(TTippsperre::SperrzeitMs);
        QTest::mouseClick(f.btRechteck, Qt::LeftButton);
        QVERIFY(f.Panel1->isHidden());
        QCOMPARE(f.Zazore.AnzahlWaende, 4);
    }

    void danebenGetipptZaehltSofort() {
        // Only the place the newcomer covers is held: a press elsewhere counts at once.
        TRaumAufmass f;
        QVERIFY(zazoreOeffnen(f, QStringLiteral("0010#Daneben")));
        f.edRaumHoehe->setText(QStringLiteral("2,50"));
        f.btFreiHand->click();
        QTest::qWait(TTippsperre::VerschwundenSperrzeitMs); // where the template panel went
        f.edHoeheRaumInZazore->setFocus();
        QVERIFY(f.Panelnb->isVisible());
        QPushButton* sieben = nullptr;
        for (QPushButton* t : f.Panelnb->tasten())
            if (t->text() == QStringLiteral("7"))
                sieben = t;
        QVERIFY(sieben);
        QTest::mouseClick(sieben, Qt::LeftButton);
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("2,50"));
        QTest::mouseClick(f.CheckBox1, Qt::LeftButton);
        QVERIFY(f.CheckBox1->isChecked());
        QTest::qWait(TTippsperre::SperrzeitMs);
        f.edHoeheRaumInZazore->setFocus();
        QTest::mouseClick(sieben, Qt::LeftButton);
        QCOMPARE(f.edHoeheRaumInZazore->text(), QStringLiteral("7"));
    }

    // The keypad closes by itself once the decimals are full: the habitual tap on
    // its "Enter" does not choose the template that lay beneath it.
    void tippAufDieVerschwundeneTastatur() {
        TRaumAufmass f;
        QVERIFY(zazoreOeffnen(f, QStringLiteral("0010#Enter")));
        QVERIFY(f.Panel1->isVisible());
        f.edRaumHoehe->setFocus();
        QVERIFY(f.Panelnb->isVisible());
        const QPoint enter = f.Panelnb->nbEnter->mapTo(&f, f.Panelnb->nbEnter->rect().center());
        tippen(f, QStringLiteral("2,60"));
        QVERIFY(f.Panelnb->isHidden());
        QWidget* darunter = f.childAt(enter);
        QVERIFY(darunter);
        QTest::mouseClick(darunter, Qt::LeftButton, {}, darunter->mapFrom(&f, enter));
        QVERIFY(f.Panel1->isVisible());
        QCOMPARE(f.Zazore.AnzahlWaende, 0);
        // Meant for the template, later: it counts.
        QTest::qWait(TTippsperre::VerschwundenSperrzeitMs);
        QTest::mouseClick(darunter, Qt::LeftButton, {}, darunter->mapFrom(&f, enter));
        QVERIFY(f.Panel1->isHidden());
        QVERIFY(f.Zazore.AnzahlWaende > 0);
    }

    // The box in the project selection is the project's; the next room opened
    // in that project is billed by it.
    void vobKastenGiltFuerDieRaeumeDesProjekts() {
        QVERIFY(QDir().mkpath(QStringLiteral("Quandrix/Haus")));
        QVERIFY(QFile::copy(QStringLiteral(ZR_TESTDATA "/rechenbeispiel.skz"),
                            QStringLiteral("Quandrix/Haus/0010#Wohnen.skz")));
        TRaumAufmass f;
        auto keineTastatur = BeiModal<TTastatur>([](TTastatur* t) { t->btCancel->click(); });
        bool angehakt = false;
        auto erst = BeiModal<TAuswahlProjekt>([&angehakt](TAuswahlProjekt* p) {
            QVERIFY(projektWaehlen(p, QStringLiteral("Haus")));
            QVERIFY(!p->chbVob->isChecked());
            QTest::mouseClick(p->chbVob, Qt::LeftButton, {}, QPoint(10, p->chbVob->height() / 2));
            angehakt = p->chbVob->isChecked();
            ersteZazoreOeffnen(p);
        });
        QVERIFY(f.Eroeffnen());
        QVERIFY(*erst);
        QVERIFY(angehakt);
        QCOMPARE(baumAnfang(f), QStringLiteral("Wand 1 (10 m²)"));
        QCOMPARE(f.TreeView->topLevelItem(0)->child(1)->text(0),
                 QStringLiteral("Fenster (1,68 m², übermessen)"));
        QCOMPARE(ProjektAbrechnungLesen(QStringLiteral("Quandrix/Haus")).Regel, Abrechnung::VobC);

        // The rule is the folder's: without its file, deleted by hand, the box
        // is clear and the next room is billed by the standard rule.
        QVERIFY(QFile::remove(QStringLiteral("Quandrix/Haus/") + ProjektDateiName));
        bool nochAngehakt = true;
        auto zurueck = BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* s) {
            s->Button2->click(); // "Ende": on to the project selection
        });
        auto dann = BeiModal<TAuswahlProjekt>([&nochAngehakt](TAuswahlProjekt* p) {
            QVERIFY(projektWaehlen(p, QStringLiteral("Haus")));
            nochAngehakt = p->chbVob->isChecked();
            ersteZazoreOeffnen(p);
        });
        f.Button8->click();
        QVERIFY(*zurueck);
        QVERIFY(*dann);
        QVERIFY(!nochAngehakt);
        QCOMPARE(baumAnfang(f), QStringLiteral("Wand 1 (7,43 m²)"));
        Q_UNUSED(keineTastatur);
    }
};

QTEST_MAIN(TestAblauf)
#include "tst_Ablauf.moc"
