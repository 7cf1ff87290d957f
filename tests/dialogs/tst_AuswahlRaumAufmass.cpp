/*
 * Drives the room selection dialog TAuswahlRaumAufmass through Qt Test, against a temporary folder
 * that serves as both working directory and settings location. Each test lays out sketch files
 * (".skz") in the project folder, builds the dialog and simulates clicks, key presses and answers.
 * The helpers BeiModal and MeldungBeantworten answer message boxes and nested modal dialogs, with
 * callbacks that run once the next such window appears. The tests check the listed rows, the path
 * and signal the dialog yields, deletion together with recovery files, the report and GAEB
 * exports, sync conflict copies and the on-screen keyboard path. init() wipes the data, temp and
 * report folders before each test, so files left by one test never reach the next.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "Modalhelfer.h"
#include "app/Einstellungen.h"
#include "dialogs/Auswahlliste.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/FormKonflikt.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/FormTextBaustein.h"
#include "dialogs/Modalergebnis.h"
#include "project/Projektsumme.h"
#include "project/Raeume.h"
#include "project/Zuordnung.h"
#include "report/Poppler.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"
#include "sketch/Wiederherstellung.h"

// Stands in for the desktop's viewer.
class Betrachter : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the handler, in order; the report tests compare it with the single file
    // or folder they expect.
    QList<QUrl> geoeffnet;
public Q_SLOTS:
    // The slot's name must match the string "oeffnen" given to QDesktopServices::setUrlHandler,
    // because Qt invokes the handler by that name.
    void oeffnen(const QUrl& url) { geoeffnet << url; }
};

// Qt Test runs the private slots one after another and calls init() before each; the members below
// are shared by all of them.
class TestAuswahlRaumAufmass : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // The project most tests use; the expected report files are named after it.
    const QString m_projekt = QStringLiteral("Haus Meier");

    // The result is concatenated directly with file names throughout, so it is used as a folder
    // path ending in a separator.
    QString ordner() const { return ProjektOrdner(m_projekt); }

    // Creates the project folder and an empty file per name; with an empty list it only makes the
    // folder. A failed QVERIFY here returns from this helper alone, and the calling test goes on
    // with the failure recorded.
    void dateien(const QStringList& namen) {
        QVERIFY(QDir().mkpath(ordner()));
        for (const QString& n : namen) {
            QFile f(ordner() + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }

    // Joins columns 0 and 1 of each row as "number / designation"; a row without a number yields "
    // / Notizen". Both items must exist in every row, or item() yields null.
    static QStringList zeilen(const TAuswahlRaumAufmass& d) {
        QStringList l;
        for (int i = 0; i < d.StringGrid->rowCount(); ++i)
            l << d.StringGrid->item(i, 0)->text() + QStringLiteral(" / ") +
                     d.StringGrid->item(i, 1)->text();
        return l;
    }

    // Clicks, key events and focus changes in the tests need the window to be active, so this
    // waits for activation and not just for the show.
    static void zeigen(TAuswahlRaumAufmass& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }

    // Aims at the middle of the designation column of the given row.
    static void doppelklick(TAuswahlRaumAufmass& d, int zeile) {
        const QRect zelle = d.StringGrid->visualRect(d.StringGrid->model()->index(zeile, 1));
        // What a real double click delivers: press, release, double click, release.
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseDClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QTest::mouseRelease(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
    }

    // The answer is registered before the click because the box opens inside the click and blocks
    // until answered. The returned Meldung records what the box showed, and whether it was shown
    // at all.
    static Meldung gemeldet(QPushButton* knopf,
                            QMessageBox::StandardButton antwort = QMessageBox::Ok) {
        const auto m = MeldungBeantworten(antwort);
        QTest::mouseClick(knopf, Qt::LeftButton);
        // By now the box has been answered within mouseClick, so the record is complete.
        return *m;
    }

    // Focuses edBez, types on the on-screen keyboard that opens, and ends it with Enter.
    static void amBildschirmTippen(TAuswahlRaumAufmass& d, const QString& text) {
        // The callback runs once the TTastatur opens. Where a key's caption differs from the
        // wanted character (for example an upper-case letter on a key that shows lower case),
        // shift is pressed first. The returned handle turns true once the callback has run.
        const auto getippt = BeiModal<TTastatur>([text](TTastatur* t) {
            t->edText->clear();
            for (const QChar c : text) {
                QPushButton* taste = t->TouchKeyboard1->Taste(c);
                QVERIFY(taste);
                if (taste->text() != QString(c))
                    QTest::mouseClick(t->TouchKeyboard1->btShift, Qt::LeftButton);
                QTest::mouseClick(taste, Qt::LeftButton);
            }
            // Enter ends the keyboard and hands its text to edBez.
            QTest::mouseClick(t->TouchKeyboard1->btEnter, Qt::LeftButton);
        });
        // The test's windows are not modal: the platform does not activate them again.
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        // Focus goes to another widget first because setFocus on a widget that already has focus
        // sends no focus-in event, and it is edBez's focus-in that opens the keyboard.
        d.btErstellen->setFocus();
        d.edBez->setFocus();
        // The keyboard opens through the event loop, so this polls until the callback has run.
        QTRY_VERIFY(*getippt);
        // The focus moves past the text-module button, so the keyboard stays shut.
        QTRY_COMPARE(d.focusWidget(), d.btErstellen);
        QCOMPARE(d.edBez->text(), text);
    }

    // What pressing "Bericht" led to.
    struct BerichtLauf {
        Meldung meldung;          // the message naming the files
        QStringList knoepfe;      // its buttons' captions
        int niedrigsterKnopf = 0; // the height of its lowest button
        QList<QUrl> geoeffnet;    // what reached the desktop's viewer
        Meldung ohneProgramm;     // the note when nothing could open it
    };

    // Presses "Bericht" in the shown dialog and answers the message after it
    // with the button `knopf`; without `betrachter` no program opens anything.
    BerichtLauf berichtErstellen(TAuswahlRaumAufmass& d,
                                 const QString& knopf = QStringLiteral("Öffnen"),
                                 bool betrachter = true) {
        // Shared so that the callback, which runs later inside the click, writes into the same
        // record that is returned.
        auto lauf = std::make_shared<BerichtLauf>();
        // Lives only for this call; the handler is unset again before it goes out of scope.
        Betrachter ansicht;
        if (betrachter)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &ansicht, "oeffnen");
        else // a desktop where no program opens the file
            d.Oeffnen = [](const QUrl&) { return false; };
        zeigen(d);
        std::shared_ptr<Meldung> hinweis;
        // Answers the message that follows the report: it records title, text, icon and button
        // captions, then clicks the button with the caption knopf.
        BeiModal<QMessageBox>([lauf, knopf, betrachter, &hinweis](QMessageBox* box) {
            lauf->meldung = {box->windowTitle(), box->text(), box->icon(), {}, true};
            // Starts high so that the first button's height always wins the minimum.
            lauf->niedrigsterKnopf = 1000;
            QAbstractButton* gewaehlt = nullptr;
            for (QAbstractButton* b : box->buttons()) {
                lauf->knoepfe << b->text();
                lauf->niedrigsterKnopf = std::min(lauf->niedrigsterKnopf, b->height());
                if (b->text() == knopf)
                    gewaehlt = b;
            }
            // A missing caption fails here, and the QVERIFY returns from the callback only.
            QVERIFY(gewaehlt);
            // The note about the missing program opens from within the click below, so its answer
            // must be registered first.
            if (!betrachter)
                hinweis = MeldungBeantworten(QMessageBox::Ok);
            gewaehlt->click();
        });
        QTest::mouseClick(d.btBericht, Qt::LeftButton);
        // Unset so that later tests never reach the destroyed Betrachter.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        lauf->geoeffnet = ansicht.geoeffnet;
        // The note is copied only if it actually appeared; otherwise ohneProgramm stays unseen.
        if (hinweis && hinweis->gesehen)
            lauf->ohneProgramm = *hinweis;
        return *lauf;
    }

private Q_SLOTS:
    // With the working directory and the QSettings user path inside the temporary folder, the
    // program's data, temp and report folders and its settings all land there.
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
    }

    // The report path is also removed as a plain file, because berichtFehlerWirdGemeldet writes a
    // file of that name.
    void init() {
        QDir(m_ordner.filePath(QStringLiteral("Quandrix"))).removeRecursively();
        QDir(m_ordner.filePath(QStringLiteral("Temp"))).removeRecursively();
        QDir(m_ordner.filePath(QStringLiteral("Berichte"))).removeRecursively();
        QFile::remove(m_ordner.filePath(QStringLiteral("Berichte")));
    }

    // dreiRaeume writes sample rooms into the data folder; the list shows 4 rows, one of them an
    // unreadable sketch, as konfliktMarkeUndBeideFassungen lists.
    void berichtNebenDemDatenordner() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        // A snapshot of the project folder, compared after the report: any new file there would
        // show up as a sketch in the list.
        const QStringList vorher =
            QDir(ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        const BerichtLauf lauf = berichtErstellen(d);

        const QString pdf = m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.pdf"));
        const QString csvPfad = m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.csv"));
        // The message names both files in full, with buttons for fingers.
        QVERIFY(lauf.meldung.gesehen);
        QVERIFY2(lauf.meldung.text.contains(QDir::toNativeSeparators(pdf)),
                 qPrintable(lauf.meldung.text));
        QVERIFY2(lauf.meldung.text.contains(QDir::toNativeSeparators(csvPfad)),
                 qPrintable(lauf.meldung.text));
        QStringList knoepfe = lauf.knoepfe;
        knoepfe.sort();
        QCOMPARE(knoepfe, (QStringList{QStringLiteral("Ordner öffnen"), QStringLiteral("Schließen"),
                                       QStringLiteral("Öffnen")}));
        // Buttons must be at least AuswahlKnopfHoehe tall to be usable by touch.
        QVERIFY(lauf.niedrigsterKnopf >= AuswahlKnopfHoehe);
        // With the default "Öffnen", exactly one URL reaches the viewer: the PDF.
        QCOMPARE(lauf.geoeffnet, QList<QUrl>{QUrl::fromLocalFile(pdf)});
        QVERIFY(!lauf.ohneProgramm.gesehen);

        QCOMPARE(pdfSeiten(pdf), 4);
        QFile csv(csvPfad);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Each CSV line starts with the room number and name separated by semicolons.
        QVERIFY(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("0010;Küche;")));
        // Nothing new in the project: it would be listed as a sketch.
        QCOMPARE(QDir(ordner()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
        QCOMPARE(d.StringGrid->rowCount(), 4);
    }

    // Each row gives a button caption and the path, relative to the temporary folder, that should
    // reach the viewer.
    void berichtMeldungOeffnet_data() {
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("ziel"); // below the data root's parent; empty: nothing
        QTest::newRow("Öffnen") << QStringLiteral("Öffnen")
                                << QStringLiteral("Berichte/Haus Meier.pdf");
        QTest::newRow("Ordner öffnen")
            << QStringLiteral("Ordner öffnen") << QStringLiteral("Berichte");
        QTest::newRow("Schließen") << QStringLiteral("Schließen") << QString();
    }
    void berichtMeldungOeffnet() {
        QFETCH(QString, knopf);
        QFETCH(QString, ziel);
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        const BerichtLauf lauf = berichtErstellen(d, knopf);
        // An empty target means no URL at all reached the viewer.
        QCOMPARE(lauf.geoeffnet, ziel.isEmpty()
                                     ? QList<QUrl>()
                                     : QList<QUrl>{QUrl::fromLocalFile(m_ordner.filePath(ziel))});
    }

    // With no program able to open the PDF, a note gives the exact text with the file's native
    // path.
    void berichtOhnePdfProgrammSagtWoErLiegt() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        const BerichtLauf lauf = berichtErstellen(d, QStringLiteral("Öffnen"), false);
        QVERIFY(lauf.ohneProgramm.gesehen);
        const QString pdf =
            QDir::toNativeSeparators(m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.pdf")));
        QCOMPARE(lauf.ohneProgramm.text,
                 QStringLiteral("Kein Programm zum Öffnen von PDF-Dateien gefunden. "
                                "Der Bericht liegt in: ") +
                     pdf);
    }

    void berichtNachDerAbrechnungDesProjekts() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        // Writes the VOB/C billing choice for the project first; an empty result is taken as
        // success here.
        QCOMPARE(ProjektAbrechnungSchreiben(ordner(), Abrechnung::VobC), QString());
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        QCOMPARE(d.StringGrid->rowCount(), 4);
        berichtErstellen(d);
        QFile csv(m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // The kitchen's window and door are measured over: nothing deducted.
        QVERIFY(QString::fromUtf8(csv.readAll())
                    .contains(QStringLiteral("0010;Küche;35,00;0,00;0,00;12,00;12,00;14,00")));
        const QString pdf = m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.pdf"));
        QVERIFY(pdfText(pdf, 1).contains(QStringLiteral("Abrechnung nach VOB/C")));
    }

    // A plain file in place of the report folder makes writing fail; the error message must name
    // that folder.
    void berichtFehlerWirdGemeldet() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        dateiSchreiben(m_ordner.filePath(QStringLiteral("Berichte")), "kein Ordner");
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        const Meldung m = gemeldet(d.btBericht);
        QVERIFY(m.gesehen);
        QCOMPARE(m.titel, QStringLiteral("Fehler"));
        QVERIFY2(m.text.contains(QStringLiteral("Berichte")), qPrintable(m.text));
    }

    // Imports a GAEB bill of quantities and assigns the project's wall area to position 01.0010,
    // so an x31 file can be written beside the report.
    void gaebNebenDemBericht() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        LvImportieren(ordner(), QStringLiteral(ZR_TESTDATA "/gaeb/malerarbeiten_33.x83"));
        Zuordnung z;
        z.Projekt[MengenArt::Wandflaeche] = QStringLiteral("01.0010");
        QCOMPARE(ZuordnungSchreiben(ordner(), z), QString());
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        // Registered by caption, since the GAEB message has a "Schließen" button rather than a
        // standard one.
        const auto m = MeldungBeantworten(QStringLiteral("Schließen"));
        QTest::mouseClick(d.btGaeb, Qt::LeftButton);
        QVERIFY(m->gesehen);
        QCOMPARE(m->titel, QStringLiteral("GAEB"));
        const QString x31 = m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.x31"));
        // The file in full, what is left without a position, and the unreadable room.
        QVERIFY2(m->text.contains(QDir::toNativeSeparators(x31)), qPrintable(m->text));
        QVERIFY2(m->text.contains(QStringLiteral("Keiner Position zugeordnet: Fensterfläche")),
                 qPrintable(m->text));
        QVERIFY2(m->text.contains(QStringLiteral("Nicht gelesen:\nDie Zazore „0030#Kaputt.skz“")),
                 qPrintable(m->text));
        QFile datei(x31);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        // The room number ends up as the part number in the x31 file.
        QVERIFY(datei.readAll().contains(R"(RNoPart="0010")"));
    }

    // Without an imported bill of quantities the export fails with an error, and no x31 file is
    // left behind.
    void gaebOhneLeistungsverzeichnis() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        const Meldung m = gemeldet(d.btGaeb);
        QVERIFY(m.gesehen);
        QCOMPARE(m.titel, QStringLiteral("Fehler"));
        QVERIFY(!m.text.isEmpty());
        QVERIFY(!QFileInfo::exists(m_ordner.filePath(QStringLiteral("Berichte/Haus Meier.x31"))));
    }

    void knoepfePassenAufKleineSchirme() {
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        // 1310 × 692 less the window's frame and title bar.
        QVERIFY2(d.minimumSizeHint().height() <= 640,
                 qPrintable(QString::number(d.minimumSizeHint().height())));
    }

    // Rows are sorted by number, with "5" shown padded as "0005". A file without "#" comes last
    // with an empty number, and the "Fotos" subfolder is not listed.
    void listeMitNummernAufgefuellt() {
        dateien({QStringLiteral("0010#Küche.skz"), QStringLiteral("0020#Bad.skz"),
                 QStringLiteral("5#Flur.skz"), QStringLiteral("Notizen.skz")});
        QVERIFY(QDir().mkpath(ordner() + QStringLiteral("Fotos")));
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        QCOMPARE(d.windowTitle(), m_projekt);
        QCOMPARE(d.StringGrid->horizontalHeaderItem(0)->text(), QStringLiteral("Raum-Nr."));
        QCOMPARE(d.StringGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Bezeichnung"));
        QCOMPARE(d.btErstellen->text(), QStringLiteral("Zazore erstellen"));
        QCOMPARE(d.btdelete->text(), QStringLiteral("Zazore löschen"));
        QCOMPARE(d.Button2->text(), QStringLiteral("Ende"));
        QCOMPARE(zeilen(d),
                 (QStringList{QStringLiteral("0005 / Flur"), QStringLiteral("0010 / Küche"),
                              QStringLiteral("0020 / Bad"), QStringLiteral(" / Notizen")}));
        // The list starts with its last row selected, here the unnumbered row 3.
        QCOMPARE(d.StringGrid->selectionModel()->selectedRows().constFirst().row(), 3);
    }

    // Numbers step by 10 and are padded to four digits. After 9990 comes 10000, which sorts as
    // text before 9990, so with both present the last row is still 9990 and the next is again
    // 10000 with a different designation. Unnumbered rows are skipped when finding the last
    // number.
    void neueZazoreBekommtDieNaechsteNummer_data() {
        QTest::addColumn<QStringList>("vorhanden");
        QTest::addColumn<QString>("nummer");
        QTest::newRow("leeres Projekt") << QStringList() << QStringLiteral("0010");
        QTest::newRow("nach 0010")
            << QStringList{QStringLiteral("0010#Küche.skz")} << QStringLiteral("0020");
        QTest::newRow("nach 9990")
            << QStringList{QStringLiteral("9990#A.skz")} << QStringLiteral("10000");
        QTest::newRow("10000 steht vor 9990")
            << QStringList{QStringLiteral("9990#A.skz"), QStringLiteral("10000#B.skz")}
            << QStringLiteral("10000");
        QTest::newRow("nach der letzten Zeile mit Nummer")
            << QStringList{QStringLiteral("0020#Bad.skz"), QStringLiteral("Notizen.skz")}
            << QStringLiteral("0030");
    }
    // Creating a room closes the dialog with Cancel and sets ZazorenPfad without extension,
    // leaving ZazorenDatei empty. ZazoreGewaehlt is emitted once with that path.
    void neueZazoreBekommtDieNaechsteNummer() {
        QFETCH(QStringList, vorhanden);
        QFETCH(QString, nummer);
        dateien(vorhanden);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        QSignalSpy gewaehlt(&d, &TAuswahlRaumAufmass::ZazoreGewaehlt);
        zeigen(d);
        d.edBez->setText(QStringLiteral("Küche"));
        QTest::mouseClick(d.btErstellen, Qt::LeftButton);
        QCOMPARE(d.result(), Modal::Cancel);
        QVERIFY(!d.isVisible());
        const QString pfad = ordner() + nummer + QStringLiteral("#Küche");
        QCOMPARE(d.ZazorenPfad, pfad);
        QCOMPARE(d.ProjektName, m_projekt);
        QCOMPARE(d.ZazorenDatei, QString());
        QCOMPARE(gewaehlt.size(), 1);
        QCOMPARE(gewaehlt.constFirst().at(0).toString(), pfad);
        // Nothing is written here: the editor starts the new sketch.
        QVERIFY(!QFileInfo::exists(pfad + QStringLiteral(".skz")));
    }

    // A file name over 255 bytes could never be saved, and closing the editor
    // saves: such a designation is refused here.
    void zuLangeBezeichnung_data() {
        // Worked numbers: "0010#" (5) + 246 + ".skz" (4) = 255 bytes, which is refused. With 239
        // letters it is 248 bytes, and the temporary file's seven more make exactly 255, which is
        // accepted. 124 × "ä" is 248 bytes in UTF-8, so the whole name is 257, which is refused.
        QTest::addColumn<QString>("bezeichnung");
        QTest::addColumn<bool>("angenommen");
        QTest::newRow("250 Zeichen") << QString(250, u'a') << false;
        // 255 bytes with the temporary file's seven: "0010#", 239 letters, ".skz"
        QTest::newRow("Dateiname mit Ersatzdatei genau 255 Bytes") << QString(239, u'a') << true;
        QTest::newRow("Dateiname genau 255 Bytes") << QString(246, u'a') << false;
        QTest::newRow("Umlaute zählen doppelt") << QString(124, u'ä') << false;
    }

    void zuLangeBezeichnung() {
        QFETCH(QString, bezeichnung);
        QFETCH(bool, angenommen);
        // Only the empty project folder is needed, so the new room gets 0010.
        dateien({});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        d.edBez->setText(bezeichnung);
        if (angenommen) {
            QTest::mouseClick(d.btErstellen, Qt::LeftButton);
            QCOMPARE(d.ZazorenPfad, ordner() + QStringLiteral("0010#") + bezeichnung);
            return;
        }
        const Meldung m = gemeldet(d.btErstellen);
        QCOMPARE(m.titel, QStringLiteral("Eingabefehler"));
        QCOMPARE(m.text, RaumBezeichnungZuLang());
        QVERIFY(d.isVisible());
        QCOMPARE(d.ZazorenPfad, QString());
    }

    // An empty designation gives "Eingabe fehlt" and leaves the dialog open with nothing chosen.
    void ohneBezeichnungNichts() {
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        const Meldung m = gemeldet(d.btErstellen);
        QCOMPARE(m.titel, QStringLiteral("Eingabe fehlt"));
        QCOMPARE(m.text, QStringLiteral("Bitte geben Sie eine Raumbezeichnung ein!"));
        QVERIFY(d.isVisible());
        QCOMPARE(d.ZazorenPfad, QString());
    }

    // Typed keys are filtered: '/', '#', '.', '(' and ')' are dropped, while letters, digits,
    // spaces, quotes and '@' pass.
    void tastenfilterNurFuerGetippteZeichen() {
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        QTest::keyClicks(d.edBez, QStringLiteral("Bad/oben#1.OG (alt) 'A'@x"));
        QCOMPARE(d.edBez->text(), QStringLiteral("Badoben1OG alt 'A'@x"));
        for (const QString& zeichen :
             {QStringLiteral("ß"), QStringLiteral("§"), QStringLiteral("°"), QStringLiteral("´"),
              QStringLiteral("ä"), QStringLiteral("Ü")}) {
            // Sent with Key_unknown and only the text set, so the filter must decide by the text:
            // ß, §, ° and ´ are dropped, ä and Ü are kept.
            QKeyEvent druck(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, zeichen);
            QApplication::sendEvent(d.edBez, &druck);
        }
        QCOMPARE(d.edBez->text(), QStringLiteral("Badoben1OG alt 'A'@xäÜ"));
        // Editing keys such as Backspace still pass the filter.
        QTest::keyClick(d.edBez, Qt::Key_Backspace);
        QCOMPARE(d.edBez->text(), QStringLiteral("Badoben1OG alt 'A'@xä"));
    }

    // The on-screen keyboard bypasses the key filter, so the check on create must still refuse "/"
    // and "..".
    void bildschirmtastaturUmgehtDenFilterNichtDiePruefung() {
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        for (const QString& boese : {QStringLiteral("Bad/oben"), QStringLiteral("..")}) {
            amBildschirmTippen(d, boese);
            // A QVERIFY failure inside the helper does not end this test, so it stops here
            // explicitly.
            if (QTest::currentTestFailed())
                return;
            const Meldung m = gemeldet(d.btErstellen);
            QCOMPARE(m.titel, QStringLiteral("Eingabefehler"));
            QCOMPARE(m.text, RaumBezeichnungAbgelehnt());
            QVERIFY(d.isVisible());
            QCOMPARE(d.ZazorenPfad, QString());
        }
        // A "#" from the keyboard stays: the designation is all after the first one.
        amBildschirmTippen(d, QStringLiteral("Bad#oben"));
        QTest::mouseClick(d.btErstellen, Qt::LeftButton);
        QCOMPARE(d.ZazorenPfad, ordner() + QStringLiteral("0010#Bad#oben"));
    }

    // Sorted rows: 0005 Flur, 0010 Küche, then Notizen. Opening row 0 must give the file's real
    // name "5#Flur", not the padded number.
    void doppelklickOeffnetDieEchteDatei() {
        dateien({QStringLiteral("0010#Küche.skz"), QStringLiteral("5#Flur.skz"),
                 QStringLiteral("Notizen.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        // Without a number nothing opens.
        doppelklick(d, 2);
        QVERIFY(d.isVisible());
        doppelklick(d, 0);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), Modal::Cancel);
        QCOMPARE(d.ZazorenPfad, ordner() + QStringLiteral("5#Flur"));
        QCOMPARE(d.ZazorenDatei, ordner() + QStringLiteral("5#Flur.skz"));
        QCOMPARE(d.ProjektName, m_projekt);
    }

    // "Öffnen" opens the selected row; a single tap only selects.
    void oeffnenKnopfOeffnetDieGewaehlteZeile() {
        // Two rooms, so that selecting row 0 differs from the last row selected at start.
        dateien({QStringLiteral("0010#Küche.skz"), QStringLiteral("0020#Bad.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        auto* oeffnen = d.findChild<QPushButton*>(QStringLiteral("btOeffnen"));
        QVERIFY(oeffnen);
        QCOMPARE(oeffnen->text(), QStringLiteral("Öffnen"));
        QVERIFY(oeffnen->height() >= AuswahlKnopfHoehe);
        QVERIFY(oeffnen->isEnabled()); // the list starts on its last row
        // Without a selection the "Öffnen" button is disabled.
        d.StringGrid->clearSelection();
        QVERIFY(!oeffnen->isEnabled());
        const QRect zelle = d.StringGrid->visualRect(d.StringGrid->model()->index(0, 1));
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
        QVERIFY(d.isVisible());
        QVERIFY(oeffnen->isEnabled());
        QTest::mouseClick(oeffnen, Qt::LeftButton);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), Modal::Cancel);
        QCOMPARE(d.ZazorenPfad, ordner() + QStringLiteral("0010#Küche"));
    }

    // The question shows the padded number and a space ("0005 Flur") with a warning icon, and it
    // stands on No; answering No keeps the file.
    void loeschenDerGewaehltenDatei() {
        dateien({QStringLiteral("0010#Küche.skz"), QStringLiteral("5#Flur.skz"),
                 QStringLiteral("Notizen.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        d.StringGrid->selectRow(0);
        const Meldung nein = gemeldet(d.btdelete, QMessageBox::No);
        QCOMPARE(nein.titel, QStringLiteral("Zazore löschen"));
        QCOMPARE(nein.text, QStringLiteral("Möchten Sie die Zazore „0005 Flur“ wirklich löschen?"));
        QCOMPARE(nein.symbol, QMessageBox::Warning);
        QCOMPARE(nein.vorgabe, QMessageBox::No);
        QVERIFY(QFileInfo::exists(ordner() + QStringLiteral("5#Flur.skz")));

        // The padded row deletes the file it came from, and its recovery file:
        // a new room of that name starts empty.
        const QString wieder = WiederherstellungsOrdner();
        for (const char* name : {"5#Flur.skz", "0010#Küche.skz"})
            WiederherstellungSchreiben(wieder, ordner() + QString::fromUtf8(name), TZazore{});
        gemeldet(d.btdelete, QMessageBox::Yes);
        QVERIFY(!QFileInfo::exists(ordner() + QStringLiteral("5#Flur.skz")));
        QVERIFY(!QFileInfo::exists(
            WiederherstellungsDatei(wieder, ordner() + QStringLiteral("5#Flur.skz"))));
        QVERIFY(QFileInfo::exists(
            WiederherstellungsDatei(wieder, ordner() + QStringLiteral("0010#Küche.skz"))));
        // The list re-reads after deleting, so the Flur row is gone.
        QCOMPARE(zeilen(d),
                 (QStringList{QStringLiteral("0010 / Küche"), QStringLiteral(" / Notizen")}));
        // A name without "#" can go too.
        d.StringGrid->selectRow(1);
        gemeldet(d.btdelete, QMessageBox::Yes);
        QVERIFY(!QFileInfo::exists(ordner() + QStringLiteral("Notizen.skz")));

        // A file gone meanwhile: the failure is reported.
        d.StringGrid->selectRow(0);
        QVERIFY(QFile::remove(ordner() + QStringLiteral("0010#Küche.skz")));
        // The Ok for the error box is registered from within the question box's appearance, so Yes
        // and Ok reach the two boxes in that order.
        QMessageBox::StandardButton antworten[] = {QMessageBox::Yes, QMessageBox::Ok};
        auto frage = MeldungBeantworten(antworten[0]);
        std::shared_ptr<Meldung> fehler;
        BeiModal<QMessageBox>([&](QMessageBox*) { fehler = MeldungBeantworten(antworten[1]); });
        QTest::mouseClick(d.btdelete, Qt::LeftButton);
        QVERIFY(frage->gesehen);
        // The error box comes after the question closes, so this polls.
        QTRY_VERIFY(fehler && fehler->gesehen);
        QCOMPARE(fehler->titel, QStringLiteral("Fehler"));
        QCOMPARE(fehler->text,
                 QStringLiteral("Die Zazore „0010#Küche.skz“ konnte nicht gelöscht werden."));
        // The vanished file's row is gone too: the list is re-read from the disk after the
        // failure.
        QCOMPARE(d.StringGrid->rowCount(), 0);
    }

    // Three ways out: the Ende button, the window's close button and Escape in the list.
    void endeGibtAbort_data() {
        QTest::addColumn<int>("wie");
        QTest::newRow("Ende") << 0;
        QTest::newRow("Schliessfeld") << 1;
        QTest::newRow("Escape") << 2;
    }
    void endeGibtAbort() {
        QFETCH(int, wie);
        dateien({QStringLiteral("0010#Küche.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        QSignalSpy gewaehlt(&d, &TAuswahlRaumAufmass::ZazoreGewaehlt);
        zeigen(d);
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        if (wie == 0)
            QTest::mouseClick(d.Button2, Qt::LeftButton);
        else if (wie == 1)
            d.close();
        else
            QTest::keyClick(d.StringGrid, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        // Every way out gives Abort, clears both path and project name, and emits no selection.
        QCOMPARE(d.result(), Modal::Abort);
        QCOMPARE(d.ZazorenPfad, QString());
        QCOMPARE(d.ProjektName, QString());
        QCOMPARE(gewaehlt.size(), 0);
    }

    // Projects that would resolve outside the data root: ".." and a symbolic link to the temporary
    // folder.
    void projektDasSeinenOrdnerVerlaesst_data() {
        QTest::addColumn<QString>("projekt");
        QTest::addColumn<QString>("meldung");
        // ".." would be the current folder itself.
        QTest::newRow("..") << QStringLiteral("..") << ProjektNameAbgelehnt();
        QTest::newRow("Verweis nach draussen")
            << QStringLiteral("Verweis") << ProjektVerweisAbgelehnt();
    }
    void projektDasSeinenOrdnerVerlaesst() {
        QFETCH(QString, projekt);
        QFETCH(QString, meldung);
        // A sketch file just outside the data root, which such a project would reach; it must be
        // neither listed nor touched.
        QFile f(m_ordner.filePath(QStringLiteral("0010#Draussen.skz")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(QDir().mkpath(DatenWurzel()));
        // "Verweis" is a symbolic link inside the data root that points back to the temporary
        // folder.
        QVERIFY(QFile::link(m_ordner.path(), DatenWurzel() + QStringLiteral("Verweis")));
        TAuswahlRaumAufmass d(nullptr, projekt);
        zeigen(d);
        QCOMPARE(d.StringGrid->rowCount(), 0);
        // Nothing listed, nothing chosen: there is nothing to ask about.
        QTest::mouseClick(d.btdelete, Qt::LeftButton);
        // With no row to delete, no question opens.
        QVERIFY(!QApplication::activeModalWidget());
        d.edBez->setText(QStringLiteral("Bad"));
        const Meldung m = gemeldet(d.btErstellen);
        QCOMPARE(m.titel, QStringLiteral("Eingabefehler"));
        QCOMPARE(m.text, meldung);
        QCOMPARE(d.ZazorenPfad, QString());
        QVERIFY(f.exists());
    }

    // A room made or deleted on another tablet shows in the open list; the
    // selected room stays selected.
    void listeFolgtDerPlatte() {
        // The dialog watches the project folder; updates arrive through the event loop, hence the
        // QTRY comparisons.
        dateien({QStringLiteral("0010#Küche.skz"), QStringLiteral("0020#Bad.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        d.StringGrid->selectRow(0);
        dateien({QStringLiteral("0030#Keller.skz")});
        QTRY_COMPARE(zeilen(d),
                     (QStringList{QStringLiteral("0010 / Küche"), QStringLiteral("0020 / Bad"),
                                  QStringLiteral("0030 / Keller")}));
        // The selection stays on the same room after the list refreshes.
        QCOMPARE(d.StringGrid->selectionModel()->selectedRows().constFirst().row(), 0);
        QVERIFY(QFile::remove(ordner() + QStringLiteral("0020#Bad.skz")));
        QTRY_COMPARE(zeilen(d), (QStringList{QStringLiteral("0010 / Küche"),
                                             QStringLiteral("0030 / Keller")}));
    }

    // The list may be a moment behind the disk: the number of a new room is
    // taken from the disk as it is, and never names an existing file.
    void neueNummerVonDerPlatte() {
        // 0020 is written after the dialog is shown; the new number 0030 comes from the disk, not
        // from the possibly stale list.
        dateien({QStringLiteral("0010#Küche.skz")});
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        dateien({QStringLiteral("0020#Keller.skz")});
        d.edBez->setText(QStringLiteral("Keller"));
        QTest::mouseClick(d.btErstellen, Qt::LeftButton);
        QCOMPARE(d.ZazorenPfad, ordner() + QStringLiteral("0030#Keller"));
        QVERIFY(!QFileInfo::exists(d.ZazorenPfad + QStringLiteral(".skz")));
    }

    // The other tablet's Küche: a smaller room.
    QString konfliktAnlegen() {
        // Adds a sync conflict copy of room 0010 whose outline is smaller. The device part of the
        // copy's name is expected to appear in the conflict view below.
        dreiRaeume(m_ordner.filePath(QStringLiteral("Quandrix")), m_projekt);
        const QString kopie =
            QStringLiteral("0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz");
        // A rectangle of four corner points, with one value per side.
        ZazoreSpeichern(ordner() + kopie,
                        umriss({{100, 100}, {500, 100}, {500, 400}, {100, 400}}, {2, 1.5, 2, 1.5}));
        return kopie;
    }

    // A missing file reads as the "<fehlt>" marker, so a comparison with real content fails rather
    // than matching an empty array.
    static QByteArray inhalt(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

    // Column 2 holds the conflict mark; tapping it opens the conflict dialog.
    static void markeTippen(TAuswahlRaumAufmass& d, int zeile) {
        const QRect zelle = d.StringGrid->visualRect(d.StringGrid->model()->index(zeile, 2));
        QTest::mouseClick(d.StringGrid->viewport(), Qt::LeftButton, {}, zelle.center());
    }

    void konfliktMarkeUndBeideFassungen() {
        const QString kopie = konfliktAnlegen();
        const QByteArray kopieBytes = inhalt(ordner() + kopie);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        // No row of its own; the mark on the room's row only.
        QCOMPARE(zeilen(d),
                 (QStringList{QStringLiteral("0005 / Flur"), QStringLiteral("0010 / Küche"),
                              QStringLiteral("0020 / Bad"), QStringLiteral("0030 / Kaputt")}));
        // Rows without a mark have no item in column 2, hence the null check.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d.StringGrid->item(i, 2) ? d.StringGrid->item(i, 2)->text() : QString(),
                     i == 1 ? QStringLiteral("Konflikt") : QString());

        QString raum, andere;
        const auto ansicht = BeiModal<TKonflikt>([&](TKonflikt* k) {
            // The file labels contain zero-width spaces, which are stripped before comparing.
            raum = k->lbRaumDatei->text().remove(QChar(0x200B)) + u'\n' + k->lbRaum->text();
            andere = k->lbKopieDatei->text().remove(QChar(0x200B)) + u'\n' + k->lbKopie->text();
            QCOMPARE(k->btRaumBehalten->text(), QStringLiteral("Diese behalten"));
            QCOMPARE(k->btKopieBehalten->text(), QStringLiteral("Diese behalten"));
            QCOMPARE(k->btBeideBehalten->text(), QStringLiteral("Beide behalten"));
            QTest::mouseClick(k->btBeideBehalten, Qt::LeftButton);
        });
        // The TKonflikt callback runs inside this tap, so the texts are read and "Beide behalten"
        // is clicked before the poll below.
        markeTippen(d, 1);
        QTRY_VERIFY(*ansicht);
        // Side by side: file, time, device, the table's figures.

        QVERIFY2(raum.startsWith(QStringLiteral("0010#Küche.skz\n")), qPrintable(raum));
        QVERIFY2(andere.startsWith(kopie + u'\n'), qPrintable(andere));
        QVERIFY2(raum.contains(QStringLiteral("Wandfläche (m²): 32,43")), qPrintable(raum));
        QVERIFY2(raum.contains(QStringLiteral("Geändert: ")), qPrintable(raum));
        QVERIFY2(andere.contains(QStringLiteral("Gerät: YQOB5SN")), qPrintable(andere));
        QVERIFY2(andere.contains(QStringLiteral("Wandfläche (m²): 17,50")), qPrintable(andere));
        QVERIFY2(andere.contains(QStringLiteral("Umfang (m): 7,00")), qPrintable(andere));

        // Both kept: the copy is a room of its own with the next number.
        QVERIFY(!QFileInfo::exists(ordner() + kopie));
        // Keeping both renames the copy to the next free number, 0040, with its bytes unchanged;
        // the list grows to 5 rows and loses every mark.
        QCOMPARE(inhalt(ordner() + QStringLiteral("0040#Küche.skz")), kopieBytes);
        QCOMPARE(d.StringGrid->rowCount(), 5);
        for (int i = 0; i < 5; ++i)
            QVERIFY(!d.StringGrid->item(i, 2));
    }

    // Which version to keep, and the answer to the delete question that follows.
    void konfliktDieseBehalten_data() {
        QTest::addColumn<bool>("kopie");
        QTest::addColumn<int>("antwort");
        QTest::newRow("die des Raums") << false << int(QMessageBox::Yes);
        QTest::newRow("die der Kopie") << true << int(QMessageBox::Yes);
        QTest::newRow("Nein behält beide") << true << int(QMessageBox::No);
    }
    void konfliktDieseBehalten() {
        QFETCH(bool, kopie);
        QFETCH(int, antwort);
        const QString name = konfliktAnlegen();
        const QString original = ordner() + QStringLiteral("0010#Küche.skz");
        const QByteArray raumBytes = inhalt(original);
        const QByteArray kopieBytes = inhalt(ordner() + name);
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        std::shared_ptr<Meldung> frage;
        const auto ansicht = BeiModal<TKonflikt>([&](TKonflikt* k) {
            // The question opens from the button click, so its answer is registered first.
            frage = MeldungBeantworten(QMessageBox::StandardButton(antwort));
            QTest::mouseClick(kopie ? k->btKopieBehalten : k->btRaumBehalten, Qt::LeftButton);
            // After No the conflict dialog stays open; rejecting it lets the tap return.
            if (k->isVisible())
                k->reject();
        });
        markeTippen(d, 1);
        QTRY_VERIFY(*ansicht);
        // The usual question before a version goes, standing on "Nein".
        QVERIFY(frage->gesehen);
        QCOMPARE(frage->titel, QStringLiteral("Zazore löschen"));
        QCOMPARE(frage->vorgabe, QMessageBox::No);
        // The question names the version that goes: keeping the copy deletes the room's own file.
        QVERIFY2(frage->text.contains(kopie ? QStringLiteral("0010#Küche.skz") : name),
                 qPrintable(frage->text));
        if (antwort == QMessageBox::No) {
            QCOMPARE(inhalt(original), raumBytes);
            QCOMPARE(inhalt(ordner() + name), kopieBytes);
            QVERIFY(d.StringGrid->item(1, 2));
            return;
        }
        // When the copy is kept, its bytes replace the room file's and the copy itself disappears.
        QCOMPARE(inhalt(original), kopie ? kopieBytes : raumBytes);
        QVERIFY(!QFileInfo::exists(ordner() + name));
        QCOMPARE(d.StringGrid->rowCount(), 4);
        QVERIFY(!d.StringGrid->item(1, 2));
    }

    // While a conflict exists, both report and GAEB first ask, standing on No; answering No writes
    // nothing.
    void berichtUndGaebFragenBeiKonflikt() {
        konfliktAnlegen();
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        zeigen(d);
        for (QPushButton* knopf : {d.btBericht, d.btGaeb}) {
            const Meldung m = gemeldet(knopf, QMessageBox::No);
            QVERIFY(m.gesehen);
            QCOMPARE(m.vorgabe, QMessageBox::No);
            QVERIFY2(m.text.contains(QStringLiteral("0010#Küche.skz")), qPrintable(m.text));
        }
        // Either the report folder was never created or it stayed empty.
        QVERIFY(!QFileInfo::exists(m_ordner.filePath(QStringLiteral("Berichte"))) ||
                QDir(m_ordner.filePath(QStringLiteral("Berichte"))).isEmpty());
    }

    void textbausteinFuelltDieBezeichnung() {
        // Shown modally as in the program, so that it is active again after each question.
        TAuswahlRaumAufmass d(nullptr, m_projekt);
        // Chain of events: exec shows d, the callback below clicks btRaumBez and TTextBaustein
        // opens. There a new text is added and confirmed, then TTastatur opens on the filled
        // field, and its OK queues a click on Ende.
        const auto bausteine = BeiModal<TTextBaustein>([&d](TTextBaustein* b) {
            b->edText->setText(QStringLiteral("Wohnzimmer"));
            QTest::mouseClick(b->btNeu, Qt::LeftButton);
            QTest::mouseClick(b->ButtonOk, Qt::LeftButton);
            // What the window manager does when a dialog closes.
            QTimer::singleShot(0, &d, [&d] { d.activateWindow(); });
        });
        // The field gets the text and the focus, and with it the keyboard.
        QString angeboten;
        const auto tastatur = BeiModal<TTastatur>([&angeboten, &d](TTastatur* t) {
            angeboten = t->edText->text();
            QTest::mouseClick(t->btOK, Qt::LeftButton);
            // Queued so that Ende is clicked only after the keyboard has closed, ending d.exec()
            // with Abort.
            QTimer::singleShot(0, d.Button2, &QPushButton::click);
        });
        // Runs when d.exec() shows the dialog modally.
        BeiModal<TAuswahlRaumAufmass>(
            [](TAuswahlRaumAufmass* a) { QTest::mouseClick(a->btRaumBez, Qt::LeftButton); });
        QCOMPARE(d.exec(), Modal::Abort);
        QVERIFY(*bausteine);
        QVERIFY(*tastatur);
        QCOMPARE(angeboten, QStringLiteral("Wohnzimmer"));
        QCOMPARE(d.edBez->text(), QStringLiteral("Wohnzimmer"));
        // Adding the text module saved it to the text module file.
        QVERIFY(QFileInfo::exists(TextbausteinPfad()));
    }
};

// Builds the application object and runs all the private test slots.
QTEST_MAIN(TestAuswahlRaumAufmass)
#include "tst_AuswahlRaumAufmass.moc"
