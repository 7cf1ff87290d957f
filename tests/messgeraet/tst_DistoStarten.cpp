/*
 * Tests the DISTO launcher functions (DistoStarten, DistoVerbindungSchalten, DistoUmgebungFuer and
 * DistoDateiDialogEinrichten) through a DistoUmgebung whose hooks are mostly replaced by recording
 * lambdas, so questions, file choices and starts are counted instead of shown. initTestCase writes
 * an executable shell script into a temporary folder that creates a marker file when run, so a
 * real start shows up as that marker appearing. Before each test function and data row, init
 * points QSettings at a fresh file and deletes the marker, so stored paths and flags never carry
 * over between cases. MeldungBeantworten closes the single real message box that one test
 * triggers.
 */
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "app/Einstellungen.h"
#include "messgeraet/DistoStarten.h"

namespace {

// Answers a message box that is about to run modally: notes what it said and
// presses its OK button.
struct MeldungBeantworten {
    QString titel, text;
    QMessageBox::Icon symbol = QMessageBox::NoIcon;
    bool gesehen = false;

    // Re-arms itself every 10 ms until a QMessageBox is the active modal widget. It must be called
    // before the code that opens the box, because the timer then fires inside the box's own event
    // loop. The lambda captures this, so the struct must outlive the box.
    void abwarten() {
        QTimer::singleShot(10, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                abwarten();
                return;
            }
            titel = box->windowTitle();
            text = box->text();
            symbol = box->icon();
            gesehen = true;
            // Pressing OK ends the modal loop, which lets the call under test return and continue.
            box->button(QMessageBox::Ok)->click();
        });
    }
};

} // namespace

class TestDistoStarten : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    QString m_programm; // a stand-in for DISTO-transfer
    QString m_marke;    // the file it leaves behind when started

    // Hooks that record what the launcher asked and started, choosing `wahl`.
    struct Mitschrift {
        int hinweise = 0, wahlen = 0;
        QStringList gestartet;
        // Each hook captures this, so this Mitschrift must outlive the returned environment.
        // messgeraetZeigen keeps whatever default DistoUmgebung gives it.
        DistoUmgebung umgebung(const QString& wahl) {
            DistoUmgebung u;
            u.hinweisZeigen = [this] { ++hinweise; };
            u.programmWaehlen = [this, wahl] {
                ++wahlen;
                return wahl;
            };
            u.programmStarten = [this](const QString& p) { gestartet << p; };
            return u;
        }
    };

    static QString wert(const QString& name) { return Einstellungen::lesen(name); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        m_programm = m_ordner.filePath(QStringLiteral("DISTO transfer"));
        m_marke = m_programm + QStringLiteral(".gestartet");
        QFile skript(m_programm);
        QVERIFY(skript.open(QIODevice::WriteOnly));
        // $0 is the script's own path, so the marker it creates is exactly m_programm plus
        // ".gestartet", which is m_marke.
        skript.write("#!/bin/sh\ntouch \"$0.gestartet\"\n");
        skript.close();
        QVERIFY(skript.setPermissions(skript.permissions() | QFileDevice::ExeOwner));
    }

    void init() {
        // The settings path is the function name plus the data tag, for example the folder path
        // followed by "/verbindungSchaltengeloescht", so every row starts with empty settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           m_ordner.path() + QStringLiteral("/") + QTest::currentTestFunction() +
                               QString::fromLatin1(QTest::currentDataTag()));
        QFile::remove(m_marke);
    }

    void gespeichertesProgrammStartet() {
        Einstellungen::schreiben(Einstellungen::Disto, m_programm);
        Mitschrift m;
        DistoUmgebung u = m.umgebung(QString());
        // Only here is the real starter used, so the script actually runs. QTRY_VERIFY then polls
        // because the process runs on its own.
        u.programmStarten = DistoProgrammStarten;
        QCOMPARE(DistoStarten(u), m_programm);
        QTRY_VERIFY(QFile::exists(m_marke));
        QCOMPARE(m.hinweise + m.wahlen, 0);
    }

    // Without the program the button opens the meter dialog; nothing is
    // asked, started or written.
    void ohneProgrammMessgeraet_data() {
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("nichts") << QString();
        // A path to a file that does not exist, and a folder, both count as no program. The call
        // must still return the stored text unchanged.
        QTest::newRow("verschwunden") << m_ordner.filePath(QStringLiteral("weg.exe"));
        QTest::newRow("Ordner") << m_ordner.path();
    }
    void ohneProgrammMessgeraet() {
        QFETCH(QString, gespeichert);
        if (!gespeichert.isEmpty())
            Einstellungen::schreiben(Einstellungen::Disto, gespeichert);
        Mitschrift m;
        DistoUmgebung u = m.umgebung(m_programm);
        int gezeigt = 0;
        u.messgeraetZeigen = [&gezeigt] { ++gezeigt; };
        QCOMPARE(DistoStarten(u), gespeichert);
        QCOMPARE(gezeigt, 1);
        QCOMPARE(m.hinweise + m.wahlen, 0);
        QVERIFY(m.gestartet.isEmpty());
        QCOMPARE(wert(Einstellungen::Disto), gespeichert);
    }

    // Ticking "Verbindung mit Disto" without a program: the real message box,
    // the file dialog answered here; the next start of the button needs no question.
    void ankreuzenFragtSpeichertStartet() {
        // This is the real environment with no parent widget. Only the file choice is replaced, so
        // the hint appears as a real modal message box.
        DistoUmgebung u = DistoUmgebungFuer(nullptr, DistoDateiFilter::Keiner);
        int wahlen = 0;
        u.programmWaehlen = [&] {
            ++wahlen;
            return m_programm;
        };
        MeldungBeantworten meldung;
        meldung.abwarten();
        // The second argument, "1", is the same value the "angehakt nach Beenden" row uses for
        // gemerkt.
        DistoVerbindungSchalten(true, QStringLiteral("1"), u);
        QVERIFY(meldung.gesehen);
        QCOMPARE(meldung.titel, QStringLiteral("DISTO-transfer"));
        QCOMPARE(meldung.text, QStringLiteral("Bitte wählen Sie die DISTO-transfer Anwendung aus"));
        QCOMPARE(meldung.symbol, QMessageBox::Warning);
        QCOMPARE(wahlen, 1);
        QCOMPARE(wert(Einstellungen::Disto), m_programm);
        QTRY_VERIFY(QFile::exists(m_marke));

        Mitschrift m;
        QCOMPARE(DistoStarten(m.umgebung(QString())), m_programm);
        QCOMPARE(m.hinweise + m.wahlen, 0);
        QCOMPARE(m.gestartet, QStringList{m_programm});
    }

    void verbindungSchalten_data() {
        QTest::addColumn<QString>("gemerkt");
        QTest::addColumn<bool>("angehakt");
        QTest::addColumn<bool>("gespeichert"); // the program's path is stored
        QTest::addColumn<QString>("wahl");     // the file dialog's answer
        QTest::addColumn<bool>("gefragt");
        QTest::addColumn<bool>("startet");
        QTest::addColumn<QString>("autoDisto");
        QTest::addColumn<QString>("openDisto");
        QTest::addColumn<bool>("pfadGespeichert");

        const QString p = m_programm;
        // n is "0", e is "1" and x is an empty QString meaning "not written". Tracing "angehakt,
        // abgebrochen": gemerkt is "1", the box is ticked, no path is stored and the dialog
        // returns empty. The user is asked once, nothing starts, AutoDisto and OpenDisto stay
        // unwritten and no path is saved.
        const QString n = QStringLiteral("0"), e = QStringLiteral("1"), x;
        QTest::newRow("angehakt, bekannt")
            << x << true << true << x << false << true << n << n << true;
        QTest::newRow("angehakt nach Beenden")
            << e << true << true << x << false << true << n << n << true;
        QTest::newRow("angehakt, gewaehlt")
            << e << true << false << p << true << true << n << n << true;
        QTest::newRow("angehakt, abgebrochen")
            << e << true << false << x << true << false << x << x << false;
        QTest::newRow("geloescht") << e << false << true << x << false << false << e << e << true;
        // With gemerkt "0" the program counts as already started, so neither ticking nor clearing
        // starts it or writes either flag.
        QTest::newRow("schon gestartet, angehakt")
            << n << true << true << x << false << false << x << x << true;
        QTest::newRow("schon gestartet, geloescht")
            << n << false << true << x << false << false << x << x << true;
    }
    void verbindungSchalten() {
        QFETCH(QString, gemerkt);
        QFETCH(bool, angehakt);
        QFETCH(bool, gespeichert);
        QFETCH(QString, wahl);
        QFETCH(bool, gefragt);
        QFETCH(bool, startet);
        QFETCH(QString, autoDisto);
        QFETCH(QString, openDisto);
        QFETCH(bool, pfadGespeichert);
        if (gespeichert)
            Einstellungen::schreiben(Einstellungen::Disto, m_programm);
        Mitschrift m;
        DistoVerbindungSchalten(angehakt, gemerkt, m.umgebung(wahl));
        QCOMPARE(m.hinweise, int(gefragt));
        QCOMPARE(m.wahlen, int(gefragt));
        QCOMPARE(m.gestartet, startet ? QStringList{m_programm} : QStringList());
        QCOMPARE(wert(Einstellungen::AutoDisto), autoDisto);
        QCOMPARE(wert(Einstellungen::OpenDisto), openDisto);
        // Because init gives fresh settings, the stored path is either the script or nothing at
        // all.
        QCOMPARE(wert(Einstellungen::Disto), pfadGespeichert ? m_programm : QString());
        if (startet) {
            // Stored as switched on: the next program start ticks the box.
            QVERIFY(Einstellungen::distoVerbindungAn());
            QVERIFY(Einstellungen::distoGestartet());
        }
    }

    // Keiner asks only for an existing file and does not add the Executable filter.
    void dateiDialogFilter() {
        QFileDialog ohne;
        DistoDateiDialogEinrichten(ohne, DistoDateiFilter::Keiner);
        QCOMPARE(ohne.fileMode(), QFileDialog::ExistingFile);
        QVERIFY(!(ohne.filter() & QDir::Executable));

        QFileDialog programme;
        DistoDateiDialogEinrichten(programme, DistoDateiFilter::Anwendung);
#ifdef Q_OS_WIN
        QCOMPARE(programme.nameFilters(), QStringList{QStringLiteral("Anwendung (*.exe)")});
#else
        // Programs without ".exe": the user browses through folders to any file.
        QCOMPARE(programme.nameFilters(), QStringList{QStringLiteral("Anwendung (*)")});
        QTemporaryDir ordner;
        QVERIFY(QDir(ordner.path()).mkdir(QStringLiteral("Programme")));
        QFile datei(ordner.filePath(QStringLiteral("DistoTransfer.sh")));
        // The file is left without execute permission on purpose. Its appearing in the expected
        // list shows the filter does not require it; the ".." and subfolder entries show the user
        // can still browse.
        QVERIFY(datei.open(QIODevice::WriteOnly)); // not executable yet
        datei.close();
        QCOMPARE(QDir(ordner.path()).entryList(programme.filter(), QDir::Name),
                 (QStringList{QStringLiteral(".."), QStringLiteral("DistoTransfer.sh"),
                              QStringLiteral("Programme")}));
#endif
    }
};

// Builds the QApplication that the message box and file dialogs need, then runs every private slot
// as a test.
QTEST_MAIN(TestDistoStarten)
#include "tst_DistoStarten.moc"
