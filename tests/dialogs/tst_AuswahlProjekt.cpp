/*
 * Widget tests for the project picker TAuswahlProjekt. They cover its captions and defaults, the
 * settings written by its boxes and decimal field, and the Disto program start. They also cover
 * creating, opening, deleting and listing projects, the billing rule kept per project, and rooms
 * whose changes wait in recovery files. Modal windows the picker opens (room picker, message
 * boxes, on-screen keyboard, input dialog) are answered through BeiModal and MeldungBeantworten,
 * which must be armed before the click that opens them. initTestCase makes the temporary folder
 * the current directory and the XDG data home. init clears the project and recovery folders and
 * gives every test and data row its own settings file.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Modalhelfer.h"
#include "app/Einstellungen.h"
#include "dialogs/Auswahlliste.h"
#include "dialogs/FormAuswahlProjekt.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Modalergebnis.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"
#include "sketch/Wiederherstellung.h"

namespace {

// Stands in for the launcher's dialogs and the program start.
struct DistoMitschrift {
    // Counts hinweisZeigen calls; distoKastenSchalten expects exactly one, on the first tick of
    // the box.
    int fragen = 0;
    // Paths handed to programmStarten, in call order; nothing is run.
    QStringList gestartet;
    QString wahl; // what the file dialog answers

    // The callbacks capture this, so they may be called only while this DistoMitschrift lives.
    DistoUmgebung umgebung() {
        DistoUmgebung u;
        u.hinweisZeigen = [this] { ++fragen; };
        u.programmWaehlen = [this] { return wahl; };
        u.programmStarten = [this](const QString& p) { gestartet << p; };
        return u;
    }
};

// The tests expect an empty string for a setting that was never written.
QString wert(const QString& name) {
    return Einstellungen::lesen(name);
}

} // namespace

class TestAuswahlProjekt : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    QString m_programm; // a stand-in for DISTO-transfer

    // Column 0 of every row, sorted case-sensitively, so a comparison does not depend on the order
    // the grid shows.
    static QStringList projekte(const TAuswahlProjekt& d) {
        QStringList l;
        for (int i = 0; i < d.StringGrid->rowCount(); ++i)
            l << d.StringGrid->item(i, 0)->text();
        l.sort();
        return l;
    }

    // The first row whose column 0 matches exactly, or -1 when no row does.
    static int zeileVon(const TAuswahlProjekt& d, const QString& name) {
        for (int i = 0; i < d.StringGrid->rowCount(); ++i) {
            if (d.StringGrid->item(i, 0)->text() == name)
                return i;
        }
        return -1;
    }

    static void waehlen(TAuswahlProjekt& d, const QString& name) {
        const QRect zelle =
            d.StringGrid->visualRect(d.StringGrid->model()->index(zeileVon(d, name), 0));
        // Mouse events for an item view go to its viewport, so the click is aimed at the centre of
        // the cell's rectangle there.
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
    }

    static void zeigen(TAuswahlProjekt& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

    static Meldung gemeldet(QPushButton* knopf,
                            QMessageBox::StandardButton antwort = QMessageBox::Ok) {
        // The answer is armed before the click. The click opens the box modally and returns only
        // once the box is answered, and by then *m holds what the box said. If no box comes,
        // gesehen stays false.
        const auto m = MeldungBeantworten(antwort);
        QTest::mouseClick(knopf, Qt::LeftButton);
        return *m;
    }

    // The entries of a folder, for checking that nothing appeared or vanished.
    static QStringList inhalt(const QString& ordner) {
        // Hidden entries are counted too, so a name such as .Haus would show up; . and .. are left
        // out.
        return QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        // Runs once for the whole class. With m_ordner as the current directory, relative paths
        // the dialog might form land inside it, which is what the name test compares against.
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("daten"))));
        // An empty file; the tests only pass its path around and compare it with what was started
        // or stored.
        m_programm = m_ordner.filePath(QStringLiteral("DISTO transfer"));
        QFile f(m_programm);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    void init() {
        // Runs before every test and data row, so whatever a test left in Quandrix is gone before
        // the next one starts.
        QDir(m_ordner.filePath(QStringLiteral("Quandrix"))).removeRecursively();
        // Left behind, they would be offered as changes of removed projects.
        QDir(WiederherstellungsOrdner()).removeRecursively();
        // A clean user for every test.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_ordner.filePath(QStringLiteral("Einstellungen/")) +
                               QTest::currentTestFunction() +
                               QString::fromLatin1(QTest::currentDataTag()));
    }

    void texteUndVorgaben() {
        DistoMitschrift disto;
        // The dialog is only built, not shown, so everything below is what the constructor sets.
        TAuswahlProjekt d(nullptr, QStringLiteral("Vorher"), disto.umgebung());
        QCOMPARE(d.windowTitle(), QStringLiteral("Projektauswahl"));
        QCOMPARE(d.StringGrid->horizontalHeaderItem(0)->text(), QStringLiteral("Bezeichnung"));
        QCOMPARE(d.btErstellen->text(), QStringLiteral("Projekt erstellen"));
        QCOMPARE(d.btLoeschen->text(), QStringLiteral("Projekt löschen"));
        QCOMPARE(d.btEnde->text(), QStringLiteral("Programm Beenden"));
        QCOMPARE(d.chbUpdateCheck->text(), QStringLiteral("Keine Updateüberprüfung"));
        QCOMPARE(d.btUpdate->text(), QStringLiteral("Update"));
        QVERIFY(d.btUpdate->isEnabled());
        QCOMPARE(d.chbDisto->text(), QStringLiteral("Verbindung mit Disto"));
        QCOMPARE(d.lbKomma->text(), QStringLiteral("Nachkommstellen"));
        QCOMPARE(d.VorherigesProjekt, QStringLiteral("Vorher"));
        // Without the close button the window offers no way out except its own buttons.
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));

        // A clean user: decimals 2, both boxes clear, nothing written.
        QCOMPARE(d.edKomma->text(), QStringLiteral("2"));
        QVERIFY(!d.chbUpdateCheck->isChecked());
        QVERIFY(!d.chbDisto->isChecked());
        QCOMPARE(d.StringGrid->rowCount(), 0);
        for (const QString& name : {Einstellungen::AutoUpdate, Einstellungen::NachKomma,
                                    Einstellungen::AutoDisto, Einstellungen::OpenDisto})
            QCOMPARE(wert(name), QString());
        // Building the dialog calls no Disto callback; the sum checks both the notice and the
        // start with one compare.
        QCOMPARE(disto.fragen + disto.gestartet.size(), 0);
    }

    void nurDieEigenenKnoepfeSchliessen() {
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        // Neither Escape nor close() hides the dialog.
        QTest::keyClick(d.StringGrid, Qt::Key_Escape);
        d.close();
        QVERIFY(d.isVisible());

        QTest::mouseClick(d.btEnde, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), Modal::Abort);
        // Ending writes OpenDisto 1, the value that distoBeimAufbau's first row treats as "after
        // program end" and starts Disto for.
        QCOMPARE(wert(Einstellungen::OpenDisto), QStringLiteral("1"));
    }

    void nachKommaWieGetippt() {
        Einstellungen::schreiben(Einstellungen::NachKomma, QStringLiteral("3"));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        QCOMPARE(d.edKomma->text(), QStringLiteral("3"));
        zeigen(d);
        d.edKomma->setFocus();
        d.edKomma->selectAll();
        // The setting follows the field keystroke by keystroke: empty right after Backspace, then
        // x4 as typed.
        QTest::keyClick(d.edKomma, Qt::Key_Backspace);
        QCOMPARE(wert(Einstellungen::NachKomma), QString());
        QTest::keyClicks(d.edKomma, QStringLiteral("x4"));
        QCOMPARE(wert(Einstellungen::NachKomma), QStringLiteral("x4"));
        // x4 is stored but is not a number, so nachKommaStellen falls back to 2.
        QCOMPARE(Einstellungen::nachKommaStellen(), 2);
        d.edKomma->setText(QStringLiteral("4"));
        QCOMPARE(Einstellungen::nachKommaStellen(), 4);

        // A tap on the field brings the on-screen keyboard; its text is taken.
        const auto getippt = BeiModal<TTastatur>([](TTastatur* t) {
            QCOMPARE(t->edText->text(), QStringLiteral("4"));
            t->edText->setText(QStringLiteral("3"));
            t->btOK->click();
        });
        // edKomma still has the focus from the typing above; moving it to the grid first lets the
        // click give edKomma the focus anew.
        d.StringGrid->setFocus();
        QTest::mouseClick(d.edKomma, Qt::LeftButton);
        QTRY_VERIFY(*getippt);
        QCOMPARE(d.edKomma->text(), QStringLiteral("3"));
        QCOMPARE(Einstellungen::nachKommaStellen(), 3);
        // After the keyboard closes, the focus does not return to the field, so the keyboard does
        // not reopen.
        QVERIFY(!d.edKomma->hasFocus());

        // An empty value shows "2" next time and stays empty.
        Einstellungen::schreiben(Einstellungen::NachKomma, QString());
        TAuswahlProjekt wieder(nullptr, QString(), DistoMitschrift().umgebung());
        // The constructor shows 2 for an empty value without writing it back.
        QCOMPARE(wieder.edKomma->text(), QStringLiteral("2"));
        QCOMPARE(wert(Einstellungen::NachKomma), QString());
    }

    void keineUpdatepruefung() {
        // The box reads "Keine Updateüberprüfung", so AutoUpdate 0 shows it ticked, and clearing
        // it writes 1, which turns the check on.
        Einstellungen::schreiben(Einstellungen::AutoUpdate, QStringLiteral("0"));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        QVERIFY(d.chbUpdateCheck->isChecked());
        zeigen(d);
        QTest::mouseClick(d.chbUpdateCheck, Qt::LeftButton, {},
                          QPoint(10, d.chbUpdateCheck->height() / 2));
        QCOMPARE(wert(Einstellungen::AutoUpdate), QStringLiteral("1"));
        QVERIFY(Einstellungen::updatePruefungAn());
        QTest::mouseClick(d.chbUpdateCheck, Qt::LeftButton, {},
                          QPoint(10, d.chbUpdateCheck->height() / 2));
        QCOMPARE(wert(Einstellungen::AutoUpdate), QStringLiteral("0"));
    }

    void distoBeimAufbau_data() {
        QTest::addColumn<QString>("openDisto");
        QTest::addColumn<bool>("startet");
        // OpenDisto 1 (left at program end) or unset starts the program while the dialog is being
        // built; 0 does not.
        QTest::newRow("nach Programmende") << QStringLiteral("1") << true;
        QTest::newRow("noch nie") << QString() << true;
        QTest::newRow("schon gestartet") << QStringLiteral("0") << false;
    }
    void distoBeimAufbau() {
        QFETCH(QString, openDisto);
        QFETCH(bool, startet);
        // AutoDisto 0 means the box is ticked, the same inverted sense as AutoUpdate.
        Einstellungen::schreiben({{Einstellungen::Disto, m_programm},
                                  {Einstellungen::AutoDisto, QStringLiteral("0")},
                                  {Einstellungen::OpenDisto, openDisto}});
        DistoMitschrift disto;
        TAuswahlProjekt d(nullptr, QString(), disto.umgebung());
        QVERIFY(d.chbDisto->isChecked());
        // GemerkterDistoZustand keeps the value read before the start rewrote it.
        QCOMPARE(d.GemerkterDistoZustand, openDisto);
        QCOMPARE(disto.gestartet, startet ? QStringList{m_programm} : QStringList());
        QCOMPARE(disto.fragen, 0);
        // A start rewrites OpenDisto to 0; without a start the value is left as it was.
        QCOMPARE(wert(Einstellungen::OpenDisto), startet ? QStringLiteral("0") : openDisto);
    }

    void distoKastenSchalten() {
        DistoMitschrift disto;
        // No Disto path is stored, so the first tick asks programmWaehlen, which answers with
        // wahl.
        disto.wahl = m_programm;
        TAuswahlProjekt d(nullptr, QString(), disto.umgebung());
        zeigen(d);
        const QPoint kasten(10, d.chbDisto->height() / 2);
        // First use: asked for the program, then started and stored as on.
        QTest::mouseClick(d.chbDisto, Qt::LeftButton, {}, kasten);
        QCOMPARE(disto.fragen, 1);
        QCOMPARE(disto.gestartet, QStringList{m_programm});
        QCOMPARE(wert(Einstellungen::Disto), m_programm);
        QCOMPARE(wert(Einstellungen::AutoDisto), QStringLiteral("0"));
        QCOMPARE(wert(Einstellungen::OpenDisto), QStringLiteral("0"));
        // Clearing the box writes 1 to both AutoDisto and OpenDisto.
        QTest::mouseClick(d.chbDisto, Qt::LeftButton, {}, kasten);
        QCOMPARE(wert(Einstellungen::AutoDisto), QStringLiteral("1"));
        QCOMPARE(wert(Einstellungen::OpenDisto), QStringLiteral("1"));
    }

    void projektErstellenOeffnetSeineZazoren() {
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        // An empty name is refused before anything is made on disk, not even the data root.
        const Meldung leer = gemeldet(d.btErstellen);
        QCOMPARE(leer.titel, QStringLiteral("Eingabe fehlt"));
        QCOMPARE(leer.text, QStringLiteral("Bitte geben Sie eine Projektbezeichnung ein!"));
        QVERIFY(!QFileInfo::exists(DatenWurzel()));

        // No data root yet: it comes with the project. "Ende" comes back here.
        d.edBez->setText(QStringLiteral("Haus Meier"));
        QString titel;
        // Button2 leaves the room picker, whose window title is the project's name, and returns to
        // this dialog.
        BeiModal<TAuswahlRaumAufmass>([&titel](TAuswahlRaumAufmass* a) {
            titel = a->windowTitle();
            QTest::mouseClick(a->Button2, Qt::LeftButton);
        });
        QTest::mouseClick(d.btErstellen, Qt::LeftButton);
        QCOMPARE(titel, QStringLiteral("Haus Meier"));
        // ProjektOrdner's result ends in a separator, since room names are appended to it
        // directly.
        QVERIFY(QFileInfo(ProjektOrdner(QStringLiteral("Haus Meier"))).isDir());
        QVERIFY(d.isVisible());
        QCOMPARE(projekte(d), QStringList{QStringLiteral("Haus Meier")});

        // An existing name opens that project; a new sketch there ends this dialog.
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Neu dazu"))));
        BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* a) {
            a->edBez->setText(QStringLiteral("Küche"));
            QTest::mouseClick(a->btErstellen, Qt::LeftButton);
        });
        QTest::mouseClick(d.btErstellen, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        // A room chosen or made in the room picker closes this dialog with Modal::Cancel and
        // leaves path, file and project in its fields; the first new room is numbered 0010.
        QCOMPARE(d.result(), Modal::Cancel);
        QCOMPARE(d.ZazorenPfad,
                 ProjektOrdner(QStringLiteral("Haus Meier")) + QStringLiteral("0010#Küche"));
        QCOMPARE(d.ProjektName, QStringLiteral("Haus Meier"));
    }

    void ausDerListeInDieZazoren() {
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Alt"))));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus"))));
        QFile f(ProjektOrdner(QStringLiteral("Haus")) + QStringLiteral("5#Flur.skz"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        QCOMPARE(projekte(d), (QStringList{QStringLiteral("Alt"), QStringLiteral("Haus")}));
        // The picker starts on its last row, here row 1.
        QCOMPARE(d.StringGrid->selectionModel()->selectedRows().constFirst().row(), 1);

        // Back with "Ende": the list is read again, with a project added meanwhile.
        BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* a) {
            QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Zwischendurch"))));
            QTest::mouseClick(a->Button2, Qt::LeftButton);
        });
        d.StringGrid->selectRow(zeileVon(d, QStringLiteral("Haus")));
        // Called directly; the opened room picker has a new project folder made while it is open,
        // and after Button2 the list is read again.
        d.StringGridDblClick();
        QCOMPARE(projekte(d), (QStringList{QStringLiteral("Alt"), QStringLiteral("Haus"),
                                           QStringLiteral("Zwischendurch")}));

        BeiModal<TAuswahlRaumAufmass>([](TAuswahlRaumAufmass* a) {
            // Choosing the room picker's first row opens the saved room 5#Flur.
            a->StringGrid->selectRow(0);
            a->StringGridDblClick();
        });
        const QRect zelle =
            d.StringGrid->visualRect(d.StringGrid->model()->index(zeileVon(d, "Haus"), 0));
        // Press and release, then the double click and its closing release: the order of events a
        // real double tap sends to the viewport.
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseDClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseRelease(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), Modal::Cancel);
        // ZazorenPfad is the room's path without .skz; ZazorenDatei is the file that exists on
        // disk.
        QCOMPARE(d.ZazorenPfad, ProjektOrdner(QStringLiteral("Haus")) + QStringLiteral("5#Flur"));
        QCOMPARE(d.ZazorenDatei,
                 ProjektOrdner(QStringLiteral("Haus")) + QStringLiteral("5#Flur.skz"));
        QCOMPARE(d.ProjektName, QStringLiteral("Haus"));
    }

    // "Öffnen" opens the selected project; a single tap only selects.
    void oeffnenKnopfOeffnetDasGewaehlteProjekt() {
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Alt"))));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus"))));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        // Found by object name; its caption and height are checked against AuswahlKnopfHoehe.
        auto* oeffnen = d.findChild<QPushButton*>(QStringLiteral("btOeffnen"));
        QVERIFY(oeffnen);
        QCOMPARE(oeffnen->text(), QStringLiteral("Öffnen"));
        QVERIFY(oeffnen->height() >= AuswahlKnopfHoehe);
        QVERIFY(oeffnen->isEnabled()); // the list starts on its last row
        // With no selection there is nothing to open, so the button is off.
        d.StringGrid->clearSelection();
        QVERIFY(!oeffnen->isEnabled());
        const QRect zelle =
            d.StringGrid->visualRect(d.StringGrid->model()->index(zeileVon(d, "Alt"), 0));
        // The room picker is armed only after this single click, so the click must not open
        // anything.
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QVERIFY(oeffnen->isEnabled());
        QString geoeffnet;
        BeiModal<TAuswahlRaumAufmass>([&geoeffnet](TAuswahlRaumAufmass* a) {
            geoeffnet = a->windowTitle();
            QTest::mouseClick(a->Button2, Qt::LeftButton);
        });
        QTest::mouseClick(oeffnen, Qt::LeftButton);
        QCOMPARE(geoeffnet, QStringLiteral("Alt"));
        QVERIFY(d.isVisible());
    }

    void namenDieDenOrdnerVerlassenWerdenAbgelehnt() {
        QVERIFY(QDir().mkpath(DatenWurzel()));
        // Taken after the data root exists, so the later comparison sees only what the refused
        // names might have made.
        const QStringList vorherHier = inhalt(m_ordner.path());
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        // Typed on the on-screen keyboard, which bypasses every key filter.
        for (const QString& boese : {QStringLiteral("../Raus"), QStringLiteral(".."),
                                     QStringLiteral("a/b"), QStringLiteral(".Haus")}) {
            const auto getippt = BeiModal<TTastatur>([boese](TTastatur* t) {
                t->edText->clear();
                for (const QChar c : boese) {
                    // Taste finds the key for a character; when its caption is not that character,
                    // Shift is pressed first to reach the other layer.
                    QPushButton* taste = t->TouchKeyboard1->Taste(c);
                    QVERIFY(taste);
                    if (taste->text() != QString(c))
                        QTest::mouseClick(t->TouchKeyboard1->btShift, Qt::LeftButton);
                    QTest::mouseClick(taste, Qt::LeftButton);
                }
                QTest::mouseClick(t->btOK, Qt::LeftButton);
            });
            // The previous message box left the window inactive. Reactivating it and moving the
            // focus from the grid to edBez gives edBez the focus anew, which opens the keyboard.
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.StringGrid->setFocus();
            d.edBez->setFocus();
            QTRY_VERIFY(*getippt);
            QCOMPARE(d.edBez->text(), boese);
            // On to the next control, so that the keyboard stays shut.
            QTRY_COMPARE(d.focusWidget(), d.btErstellen);

            const Meldung m = gemeldet(d.btErstellen);
            QCOMPARE(m.titel, QStringLiteral("Eingabefehler"));
            QCOMPARE(m.text, ProjektNameAbgelehnt());
            QVERIFY(d.isVisible());
        }
        // The data root is still empty and m_ordner holds exactly what it held before, so no
        // refused name made a folder anywhere.
        QCOMPARE(inhalt(DatenWurzel()), QStringList());
        QCOMPARE(inhalt(m_ordner.path()), vorherHier);
    }

    void zuLangerProjektname() {
        QVERIFY(QDir().mkpath(DatenWurzel()));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        // 128 characters of ü are refused as too long; the dialog stays open and nothing is made.
        d.edBez->setText(QString(128, u'ü'));
        const Meldung m = gemeldet(d.btErstellen);
        QCOMPARE(m.titel, QStringLiteral("Eingabefehler"));
        QCOMPARE(m.text, ProjektNameZuLang());
        QVERIFY(d.isVisible());
        QCOMPARE(inhalt(DatenWurzel()), QStringList());
    }

    void vobJeProjekt() {
        TAuswahlProjekt leer(nullptr, QString(), DistoMitschrift().umgebung());
        QCOMPARE(leer.chbVob->text(), QStringLiteral("Abrechnung nach VOB/C (DIN 18363)"));
        // With no project listed, there is nothing to set a billing rule on.
        QVERIFY(!leer.chbVob->isEnabled());

        const QString alt = QStringLiteral("Alt");
        const QString haus = QStringLiteral("Haus");
        for (const QString& name : {alt, haus})
            QVERIFY(QDir().mkpath(ProjektOrdner(name)));
        const auto regel = [](const QString& name) {
            return ProjektAbrechnungLesen(ProjektOrdner(name));
        };
        const auto ankreuzen = [](TAuswahlProjekt& d) {
            QTest::mouseClick(d.chbVob, Qt::LeftButton, {}, QPoint(10, d.chbVob->height() / 2));
        };
        {
            TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
            zeigen(d);
            QVERIFY(d.chbVob->isEnabled());
            waehlen(d, alt);
            QVERIFY(!d.chbVob->isChecked());
            ankreuzen(d);
            // Ticking writes VOB/C for Alt alone; Haus has no saved rule.
            QCOMPARE(regel(alt).Regel, Abrechnung::VobC);
            QVERIFY(!regel(haus).Gespeichert);
            // Each new selection shows that project's own rule.
            waehlen(d, haus);
            QVERIFY(!d.chbVob->isChecked());
            waehlen(d, alt);
            QVERIFY(d.chbVob->isChecked());
            // Nothing of it is a room.
            QCOMPARE(ZazorenListe(ProjektOrdner(alt)).size(), std::size_t(0));
        }
        // The next selection shows what the folder says; without its file the
        // project bills by the standard rule again.
        {
            TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
            zeigen(d);
            // A fresh dialog reads the rule back from Alt's folder.
            waehlen(d, alt);
            QVERIFY(d.chbVob->isChecked());
        }
        // With the file removed, Alt reads as never set. Haus is selected first, so that selecting
        // Alt afterwards is a change.
        QVERIFY(QFile::remove(ProjektOrdner(alt) + ProjektDateiName));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        waehlen(d, haus);
        waehlen(d, alt);
        QVERIFY(!d.chbVob->isChecked());
        // Cleared by hand, the standard rule is written down as well.
        ankreuzen(d);
        ankreuzen(d);
        QVERIFY(!d.chbVob->isChecked());
        // After ticking and clearing, Gespeichert is true and the rule is Standard, not absent.
        QVERIFY(regel(alt).Gespeichert);
        QCOMPARE(regel(alt).Regel, Abrechnung::Standard);
    }

    void vobAusDenEinstellungenUebernommen() {
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus"))));
        // An old per-project setting is read when the dialog is built.
        Einstellungen::schreiben(QStringLiteral("AbrechnungVobC/Haus"), QStringLiteral("1"));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        QVERIFY(d.chbVob->isChecked());
        QCOMPARE(ProjektAbrechnungLesen(ProjektOrdner(QStringLiteral("Haus"))).Regel,
                 Abrechnung::VobC);
        // The rule moves into the project's file and the setting is cleared.
        QCOMPARE(wert(QStringLiteral("AbrechnungVobC/Haus")), QString());
    }

    void vobNichtDurchEinenVerweis() {
        const QString draussen = m_ordner.filePath(QStringLiteral("draussen.ini"));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Haus"))));
        // The project file is a link to a path that does not exist.
        QVERIFY(QFile::link(draussen, ProjektOrdner(QStringLiteral("Haus")) + ProjektDateiName));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        const auto m = MeldungBeantworten(QMessageBox::Ok);
        // Writing through the link is refused with an error that names the link; the box stays
        // clear and no file appears at the link's target.
        QTest::mouseClick(d.chbVob, Qt::LeftButton, {}, QPoint(10, d.chbVob->height() / 2));
        QCOMPARE(m->titel, QStringLiteral("Fehler"));
        QVERIFY2(m->text.startsWith(QStringLiteral("Die Abrechnung des Projekts lässt sich nicht "
                                                   "speichern: ")),
                 qPrintable(m->text));
        QVERIFY(m->text.contains(QStringLiteral("Verweis")));
        QVERIFY(!d.chbVob->isChecked());
        QVERIFY(!QFileInfo::exists(draussen));
    }

    void projektLoeschen() {
        const QString draussen = m_ordner.filePath(QStringLiteral("wichtig.txt"));
        {
            QFile f(draussen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("bleibt");
        }
        const QString haus = ProjektOrdner(QStringLiteral("Haus"));
        // Haus holds a subfolder, a link to a file outside it and two rooms. Fotos/ganz-oben links
        // to m_ordner itself, which holds the data root.
        QVERIFY(QDir().mkpath(haus + QStringLiteral("Fotos")));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Anderes"))));
        QVERIFY(QFile::link(draussen, haus + QStringLiteral("verweis.txt")));
        for (const char* zazore : {"0010#Küche.skz", "0020#Bad.skz"}) {
            QFile f(haus + QString::fromUtf8(zazore));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(m_ordner.path(), haus + QStringLiteral("Fotos/ganz-oben")));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);

        d.StringGrid->selectRow(zeileVon(d, QStringLiteral("Haus")));
        const Meldung nein = gemeldet(d.btLoeschen, QMessageBox::No);
        QCOMPARE(nein.titel, QStringLiteral("Projekt löschen"));
        // The count, 2, takes only the .skz files; the folder and the links are not counted.
        QCOMPARE(nein.text,
                 QStringLiteral("Möchten Sie das Projekt „Haus“ mit 2 Zazoren wirklich löschen?"));
        QCOMPARE(nein.symbol, QMessageBox::Warning);
        // No is the default, so Enter keeps the project.
        QCOMPARE(nein.vorgabe, QMessageBox::No);
        QVERIFY(QFileInfo(haus).isDir());

        // Its recovery files go with it, a never saved room's too; other projects keep theirs.
        const QString wieder = WiederherstellungsOrdner();
        const QStringList sicherungen = {
            haus + QStringLiteral("0010#Küche.skz"), haus + QStringLiteral("0030#Neu.skz"),
            ProjektOrdner(QStringLiteral("Anderes")) + QStringLiteral("0010#Küche.skz")};
        // Recovery files for a saved room of Haus, a never saved room 0030#Neu of Haus, and a room
        // of Anderes.
        for (const QString& s : sicherungen)
            WiederherstellungSchreiben(wieder, s, TZazore{});
        gemeldet(d.btLoeschen, QMessageBox::Yes);
        QVERIFY(!QFileInfo::exists(haus));
        QVERIFY(!QFileInfo::exists(WiederherstellungsDatei(wieder, sicherungen[0])));
        QVERIFY(!QFileInfo::exists(WiederherstellungsDatei(wieder, sicherungen[1])));
        QVERIFY(QFileInfo::exists(WiederherstellungsDatei(wieder, sicherungen[2])));
        // The list is read again after deleting, so only Anderes remains.
        QCOMPARE(projekte(d), QStringList{QStringLiteral("Anderes")});
        // The links went, not what they pointed to.
        QFile f(draussen);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("bleibt"));
        // The data root, which ganz-oben's target contains, is still a folder.
        QVERIFY(QFileInfo(DatenWurzel()).isDir());

        // A project gone meanwhile: the failure is reported.
        d.StringGrid->selectRow(0);
        // Anderes is removed underneath the dialog, so deleting it from the list fails.
        QVERIFY(QDir(ProjektOrdner(QStringLiteral("Anderes"))).removeRecursively());
        auto frage = MeldungBeantworten(QMessageBox::Yes);
        std::shared_ptr<Meldung> fehler;
        // Armed after frage; when this hand sees a message box it arms the answer for the error
        // box, and fehler stays null until then.
        BeiModal<QMessageBox>(
            [&fehler](QMessageBox*) { fehler = MeldungBeantworten(QMessageBox::Ok); });
        QTest::mouseClick(d.btLoeschen, Qt::LeftButton);
        QVERIFY(frage->gesehen);
        // QTRY waits until fehler has been set before reading it.
        QTRY_VERIFY(fehler && fehler->gesehen);
        QCOMPARE(fehler->titel, QStringLiteral("Fehler"));
        QCOMPARE(fehler->text,
                 QStringLiteral("Das Projekt „Anderes“ konnte nicht vollständig gelöscht werden."));
        // The list is read again after the failure, and Anderes is gone from disk.
        QCOMPARE(d.StringGrid->rowCount(), 0);
    }

    // Rooms with changes waiting in a recovery file are named at start and open with a press.
    void ungespeicherteAenderungen() {
        const QString mueller = ProjektOrdner(QStringLiteral("Müller"));
        QVERIFY(QDir().mkpath(mueller));
        // The temporary QFile creates the empty room file and closes it at the end of the
        // statement.
        QFile(mueller + QStringLiteral("0010#Küche.skz")).open(QIODevice::WriteOnly);
        const QString wieder = WiederherstellungsOrdner();
        // Rooms under Müller, one saved and one never saved, plus one file outside every project
        // folder. Only the first two get a button.
        const QStringList sicherungen = {
            mueller + QStringLiteral("0010#Küche.skz"), mueller + QStringLiteral("0020#Bad.skz"),
            m_ordner.filePath(QStringLiteral("anderswo/0010#Flur.skz"))};
        for (const QString& s : sicherungen)
            WiederherstellungSchreiben(wieder, s, TZazore{});

        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        QStringList texte;
        for (const QPushButton* k : d.UngespeichertKnoepfe)
            texte << k->text();
        // Each button names the room number, the room and the project in brackets.
        QCOMPARE(texte,
                 (QStringList{QStringLiteral("Ungespeicherte Änderungen: 0010 Küche (Müller)"),
                              QStringLiteral("Ungespeicherte Änderungen: 0020 Bad (Müller)")}));
        QTest::mouseClick(d.UngespeichertKnoepfe[0], Qt::LeftButton);
        // Pressing a button opens that room just as picking it from the room picker would.
        QCOMPARE(d.result(), Modal::Cancel);
        QCOMPARE(d.ZazorenPfad, mueller + QStringLiteral("0010#Küche"));
        QCOMPARE(d.ZazorenDatei, mueller + QStringLiteral("0010#Küche.skz"));
        QCOMPARE(d.ProjektName, QStringLiteral("Müller"));
        for (const QString& s : sicherungen)
            WiederherstellungEntfernen(wieder, s);
    }

    // Two tablets set the billing rule differently: asked when the project
    // opens, the choice kept, the copy gone; "Später" leaves it for next time.
    void projektdateiKonfliktWirdErfragt_data() {
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("vob");
        // The rows give the caption of the button pressed and whether VOB/C should be kept; the
        // part of the copy's name before .ini reappears in the caption of the other device's
        // button.
        QTest::newRow("die andere") << QStringLiteral("Gerät ABCDEFG") << true;
        QTest::newRow("diese") << QStringLiteral("Dieses Gerät") << false;
        QTest::newRow("später") << QStringLiteral("Später") << false;
    }
    void projektdateiKonfliktWirdErfragt() {
        QFETCH(QString, antwort);
        QFETCH(bool, vob);
        const QString ordner = ProjektOrdner(QStringLiteral("Haus"));
        QVERIFY(QDir().mkpath(ordner));
        // The standard rule is written as this device's; success returns an empty string.
        QCOMPARE(ProjektAbrechnungSchreiben(ordner, Abrechnung::Standard), QString());
        const QString kopie =
            ordner + QStringLiteral(".projekt.sync-conflict-20261218-000120-ABCDEFG.ini");
        QFile f(kopie);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The copy holds the opposite rule, VOB/C.
        f.write("[General]\nAbrechnung=VOB/C\n");
        f.close();
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        const auto frage = MeldungBeantworten(antwort);
        // The room picker comes after the question; Button2 closes it so the double click returns.
        const auto zazoren = BeiModal<TAuswahlRaumAufmass>(
            [](TAuswahlRaumAufmass* a) { QTest::mouseClick(a->Button2, Qt::LeftButton); });
        d.StringGrid->selectRow(zeileVon(d, QStringLiteral("Haus")));
        d.StringGridDblClick();
        QVERIFY(frage->gesehen);
        QVERIFY2(frage->text.contains(QStringLiteral("„Abrechnung“")), qPrintable(frage->text));
        QVERIFY2(
            frage->text.contains(QStringLiteral("Dieses Gerät: Standard\nGerät ABCDEFG: VOB/C")),
            qPrintable(frage->text));
        // Später is the default button, so Enter decides nothing.
        QCOMPARE(frage->vorgabeText, QStringLiteral("Später"));
        QTRY_VERIFY(*zazoren);
        QCOMPARE(ProjektAbrechnungLesen(ordner).Regel,
                 vob ? Abrechnung::VobC : Abrechnung::Standard);
        // The copy is deleted once a choice is made, and kept only for Später.
        QCOMPARE(QFileInfo::exists(kopie), antwort == QStringLiteral("Später"));
    }

    // A project made or removed on another tablet shows at once; the
    // selection stays where it was.
    void listeFolgtDerPlatte() {
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Alt"))));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Zweit"))));
        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        waehlen(d, QStringLiteral("Alt"));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Neu"))));
        // QTRY_COMPARE polls, since the list follows the disk some time after the folder appears,
        // not within mkpath.
        QTRY_COMPARE(projekte(d), (QStringList{QStringLiteral("Alt"), QStringLiteral("Neu"),
                                               QStringLiteral("Zweit")}));
        // After the list is refreshed, the selection is checked by the row where Alt now stands.
        QCOMPARE(d.StringGrid->selectionModel()->selectedRows().constFirst().row(),
                 zeileVon(d, QStringLiteral("Alt")));
        QVERIFY(QDir(ProjektOrdner(QStringLiteral("Zweit"))).removeRecursively());
        QTRY_COMPARE(projekte(d), (QStringList{QStringLiteral("Alt"), QStringLiteral("Neu")}));
    }

    // Changes of a room whose project another tablet removed: offered all the
    // same, and saved into a project the user picks.
    void ungespeichertOhneProjektordner() {
        const QString weg = ProjektOrdner(QStringLiteral("Weg"));
        QVERIFY(QDir().mkpath(weg));
        QVERIFY(QDir().mkpath(ProjektOrdner(QStringLiteral("Da"))));
        // Da already holds a saved room, 0010#Bad, which has no recovery file and so gets no
        // button.
        QFile(ProjektOrdner(QStringLiteral("Da")) + QStringLiteral("0010#Bad.skz"))
            .open(QIODevice::WriteOnly);
        const QString wieder = WiederherstellungsOrdner();
        TZazore z;
        z.RaumHoehe = QStringLiteral("2,50");
        WiederherstellungSchreiben(wieder, weg + QStringLiteral("0010#Küche.skz"), z);
        // The project is removed after its recovery file was written, so the file is all that is
        // left of it.
        QVERIFY(QDir(weg).removeRecursively());

        TAuswahlProjekt d(nullptr, QString(), DistoMitschrift().umgebung());
        zeigen(d);
        QCOMPARE(d.UngespeichertKnoepfe.size(), std::size_t(1));
        QCOMPARE(d.UngespeichertKnoepfe[0]->text(),
                 QStringLiteral("Ungespeicherte Änderungen: 0010 Küche (Weg)"));
        QStringList angeboten;
        const auto wahl = BeiModal<QInputDialog>([&angeboten](QInputDialog* e) {
            // The choice offers the removed project first, then the existing ones.
            angeboten = e->comboBoxItems();
            e->setTextValue(QStringLiteral("Da"));
            e->accept();
        });
        QTest::mouseClick(d.UngespeichertKnoepfe[0], Qt::LeftButton);
        QVERIFY(*wahl);
        QCOMPARE(angeboten, (QStringList{QStringLiteral("Weg"), QStringLiteral("Da")}));
        QCOMPARE(d.result(), Modal::Cancel);
        const QString neu = ProjektOrdner(QStringLiteral("Da")) + QStringLiteral("0020#Küche");
        // In Da the room becomes 0020, since Da already has 0010; it has no saved file yet, so
        // ZazorenDatei is empty.
        QCOMPARE(d.ZazorenPfad, neu);
        QCOMPARE(d.ZazorenDatei, QString());
        QCOMPARE(d.ProjektName, QStringLiteral("Da"));
        // The changes wait under the new room; the removed project is not made again.
        QVERIFY(QFileInfo::exists(WiederherstellungsDatei(wieder, neu + QStringLiteral(".skz"))));
        QVERIFY(!QFileInfo::exists(
            WiederherstellungsDatei(wieder, weg + QStringLiteral("0010#Küche.skz"))));
        QVERIFY(!QFileInfo::exists(weg));
        WiederherstellungEntfernen(wieder, neu + QStringLiteral(".skz"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot, data-driven ones once per
// row; the .moc include adds the meta-object code for the class declared in this .cpp file.
QTEST_MAIN(TestAuswahlProjekt)
#include "tst_AuswahlProjekt.moc"
