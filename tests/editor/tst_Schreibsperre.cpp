// One writer per sketch: a second opening, in this program or another, can
// only look; and a sketch file that another tablet saved meanwhile is never
// written over without a question.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "../dialogs/Modalhelfer.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/Wiederherstellung.h"
#include "sketch/ZazoreDatei.h"

namespace {

// A measured 4 × 3 m room inside the drawing area.
QByteArray beispiel(const char* laenge = "4") {
    // A rectangle 600 × 450 pixels inside the drawing area, with wall lengths 4, 3, 4, 3. laenge
    // changes only wall 0's length, so beispiel("5") gives a different file with the same drawing.
    return "2,50\r\n150\r\nRechteck\r\nWand|100|100|700|100|" + QByteArray(laenge) +
           "|0|0\r\nWand|700|100|700|550|3|0|0\r\n"
           "Wand|700|550|100|550|4|0|0\r\nWand|100|550|100|100|3|0|0\r\n";
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    // A missing file reads as "<fehlt>", not as empty content, so a comparison with a deleted file
    // cannot pass by accident.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The whole content has to be written; a partial write fails the test.
    QCOMPARE(f.write(inhalt), inhalt.size());
}

// A window on pfad, changed: a window on wall 2.
void oeffnenUndAendern(TRaumAufmass& f, const QString& pfad) {
    f.show();
    QVERIFY(f.DateiOeffnen(pfad));
    // Button5Click starts placing an opening. The mouse press at (550, 550) lies on wall 2, which
    // runs from (700, 550) to (100, 550), so the sketch gains one opening.
    f.Button5Click();
    f.PaintBox1MouseDown(550, 550);
    f.PaintBox1MouseUp();
    f.VerlaufMerken();
}

} // namespace

class TestSchreibsperre : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    // Counts projects, so that each test gets its own folder P1, P2, … and no lock or file carries
    // over from one test to the next.
    int m_projekte = 0;

    // A fresh project with the sketch 0010#Küche (and 0030#Bad, so that the
    // next free number is 0040).
    QString projekt() {
        const QString ordner = m_ordner.filePath(QStringLiteral("Quandrix/P%1").arg(++m_projekte));
        QDir().mkpath(ordner);
        schreiben(ordner + QStringLiteral("/0030#Bad.skz"), beispiel());
        schreiben(ordner + QStringLiteral("/0010#Küche.skz"), beispiel());
        return ordner;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        // The last test makes locks impossible by changing this variable, so lock data lives under
        // this location; here it goes into the temporary directory.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("daten"))));
    }

    void zweitesOeffnenNurAnsehen() {
        const QString ordner = projekt();
        const QString pfad = ordner + QStringLiteral("/0010#Küche.skz");
        const QString verweis = m_ordner.filePath(QStringLiteral("Verweis"));
        // A symbolic link gives a second path to the same project folder.
        QVERIFY(QFile::link(ordner, verweis));
        const QByteArray vorher = lesen(pfad);

        auto a = std::make_unique<TRaumAufmass>();
        oeffnenUndAendern(*a, pfad);
        const QString sicherung = WiederherstellungsDatei(WiederherstellungsOrdner(), pfad);
        // The writer's recovery file is written after a delay, so it is waited for.
        QTRY_VERIFY(QFileInfo::exists(sicherung));

        // Reached through a link, it is the same sketch.
        TRaumAufmass abgebrochen;
        abgebrochen.show();
        const auto nein = MeldungBeantworten(QStringLiteral("Abbrechen"));
        // Answered "Abbrechen", the opening through the link fails.
        QVERIFY(!abgebrochen.DateiOeffnen(verweis + QStringLiteral("/0010#Küche.skz")));
        QVERIFY(nein->gesehen);
        QVERIFY2(
            nein->text.startsWith(QStringLiteral("Die Zazore „0010 Küche“ ist bereits geöffnet (")),
            qPrintable(nein->text));
        QVERIFY2(nein->text.contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(nein->text));

        TRaumAufmass b;
        const auto ansehen = MeldungBeantworten(QStringLiteral("Nur ansehen"));
        oeffnenUndAendern(b, pfad);
        QVERIFY(ansehen->gesehen);
        // Answered "Nur ansehen", the window opens view-only; the edit still happens in memory,
        // one opening.
        QVERIFY(b.NurAnsehen());
        QVERIFY(b.windowTitle().endsWith(QStringLiteral("(nur ansehen)")));
        QCOMPARE(b.Zazore.AnzahlOeffnungen, 1);
        // Nothing written, and the writer's recovery file stays.
        QTest::qWait(WiederherstellungAbstandMs + 200);
        // Ending the view-only window writes nothing to the sketch.
        b.Button8Click();
        QCOMPARE(lesen(pfad), vorher);
        QVERIFY(QFileInfo::exists(sicherung));

        // Closed, the sketch is free again.
        a->Button8Click();
        QVERIFY(lesen(pfad) != vorher);
        // Destroying the writer releases the sketch, so the next window opens it for editing.
        a.reset();
        TRaumAufmass c;
        c.show();
        QVERIFY(c.DateiOeffnen(pfad));
        QVERIFY(!c.NurAnsehen());
    }

    void anderswoGeaendert_data() {
        QTest::addColumn<QString>("antwort");
        QTest::newRow("Abbrechen") << QStringLiteral("Abbrechen");
        QTest::newRow("Überschreiben") << QStringLiteral("Überschreiben");
        // The three rows cover each answer to the question about a file changed elsewhere.
        QTest::newRow("neu") << QStringLiteral("Als neue Zazore speichern");
    }

    void anderswoGeaendert() {
        QFETCH(QString, antwort);
        const QString ordner = projekt();
        const QString pfad = ordner + QStringLiteral("/0010#Küche.skz");
        // 0010 and 0030 exist, so a sketch saved as new gets the number 0040.
        const QString neu = ordner + QStringLiteral("/0040#Küche.skz");
        TRaumAufmass f;
        oeffnenUndAendern(f, pfad);
        // Passing the sketch through its own line format gives a value to compare with what is
        // later loaded from disk.
        const TZazore meine = ZazoreAusZeilen(ZazoreZeilen(f.Zazore), QString());
        // Another tablet's save, arriving through the sync service.
        const QByteArray fremd = beispiel("5");
        // Written after opening, so the file no longer matches what the editor read.
        schreiben(pfad, fremd);

        const auto frage = MeldungBeantworten(antwort);
        f.Button8Click();
        QVERIFY(frage->gesehen);
        QCOMPARE(frage->text,
                 QStringLiteral("Die Zazore „0010 Küche“ wurde inzwischen anderswo geändert."));
        // The default button of the question is saving as a new sketch.
        QCOMPARE(frage->vorgabeText, QStringLiteral("Als neue Zazore speichern"));
        TZazore platte;
        if (antwort == QStringLiteral("Abbrechen")) {
            QVERIFY(!f.ZazorenPfad.isEmpty()); // still in the editor
            QCOMPARE(f.Zazore.AnzahlOeffnungen, 1);
            // After cancelling, the file still holds the other save and nothing else is written.
            QCOMPARE(lesen(pfad), fremd);
            QVERIFY(!QFileInfo::exists(neu));
        } else if (antwort == QStringLiteral("Überschreiben")) {
            QVERIFY(ZazoreLaden(pfad, platte));
            QVERIFY(platte == meine);
            QVERIFY(!QFileInfo::exists(neu));
        } else {
            QCOMPARE(lesen(pfad), fremd);
            QVERIFY(ZazoreLaden(neu, platte));
            // Saving as new keeps the other save and puts this window's sketch under 0040.
            QVERIFY(platte == meine);
        }
    }

    // Saved again unchanged elsewhere (only its time moved): nothing to ask.
    void nurDieZeitGeaendertFragtNicht() {
        const QString pfad = projekt() + QStringLiteral("/0010#Küche.skz");
        TRaumAufmass f;
        oeffnenUndAendern(f, pfad);
        QFile d(pfad);
        QVERIFY(d.open(QIODevice::ReadWrite));
        // Only the modification time moves, 120 s ahead; the content still equals what was opened.
        QVERIFY(d.setFileTime(QDateTime::currentDateTime().addSecs(120),
                              QFileDevice::FileModificationTime));
        d.close();
        const auto frage = MeldungBeantworten(QStringLiteral("Abbrechen"));
        f.Button8Click();
        QVERIFY(!frage->gesehen);
        TZazore platte;
        QVERIFY(ZazoreLaden(pfad, platte));
        // No question is asked, and the sketch is saved with its new opening.
        QCOMPARE(platte.AnzahlOeffnungen, 1);
    }

    // Opened and left alone, a sketch is not written: its file and time stay,
    // so a sync service does not let this old content beat another tablet's
    // edit. Fitting a small drawing to this screen is no change either.
    void unveraendertBleibtDieDatei_data() {
        QTest::addColumn<bool>("fremdGespeichert");
        QTest::newRow("nur angesehen") << false;
        QTest::newRow("inzwischen anderswo gespeichert") << true;
    }
    void unveraendertBleibtDieDatei() {
        QFETCH(bool, fremdGespeichert);
        const QString pfad = projekt() + QStringLiteral("/0010#Küche.skz");
        // Drawn on a much smaller screen: it is fitted to this one on opening.
        const QByteArray klein = "2,50\r\n30\r\nRechteck\r\nWand|10|10|130|10|4|0|0\r\n"
                                 "Wand|130|10|130|100|3|0|0\r\nWand|130|100|10|100|4|0|0\r\n"
                                 "Wand|10|100|10|10|3|0|0\r\n";
        schreiben(pfad, klein);
        // The time is set an hour back, so any rewrite would show a newer time.
        const QDateTime alt = QDateTime::currentDateTime().addSecs(-3600);
        {
            QFile d(pfad);
            QVERIFY(d.open(QIODevice::ReadWrite));
            QVERIFY(d.setFileTime(alt, QFileDevice::FileModificationTime));
        }
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(f.Zazore.Waende[0].X2 > 130); // fitted
        const QByteArray fremd = beispiel("5");
        if (fremdGespeichert)
            schreiben(pfad, fremd);
        const QDateTime zeit = QFileInfo(pfad).lastModified();
        const auto frage = MeldungBeantworten(QStringLiteral("Abbrechen"));
        f.Button8Click();
        QVERIFY(!frage->gesehen);
        QCOMPARE(lesen(pfad), fremdGespeichert ? fremd : klein);
        // Both content and time stay, so the file was not written at all.
        QCOMPARE(QFileInfo(pfad).lastModified(), zeit);
        if (!fremdGespeichert)
            QCOMPARE(zeit, alt);
    }

    // The open room deleted, renamed or its project removed on another
    // tablet: said when it happens; saving never brings it back unasked.
    void anderswoGeloeschtUmbenanntProjektWeg_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<QString>("gesagt");
        // Each row gives how the sketch disappears, the answer to the save question, and text that
        // both the notice and the question contain. For a removed project, the text is the end of
        // a sentence about the sketch's project.
        QTest::newRow("gelöscht, wiederhergestellt")
            << QStringLiteral("gelöscht") << QStringLiteral("Wiederherstellen")
            << QStringLiteral("Die Zazore „0010 Küche“ wurde auf einem anderen Gerät gelöscht.");
        QTest::newRow("gelöscht, abgebrochen")
            << QStringLiteral("gelöscht") << QStringLiteral("Abbrechen")
            << QStringLiteral("Die Zazore „0010 Küche“ wurde auf einem anderen Gerät gelöscht.");
        QTest::newRow("umbenannt, als neue")
            << QStringLiteral("umbenannt") << QStringLiteral("Als neue Zazore speichern")
            << QStringLiteral("Die Zazore „0010 Küche“ wurde auf einem anderen Gerät umbenannt "
                              "in „0010 Wohnküche“.");
        QTest::newRow("Projekt weg, in ein anderes")
            << QStringLiteral("projekt") << QStringLiteral("Als neue Zazore speichern")
            << QStringLiteral("der Zazore „0010 Küche“ wurde auf einem anderen Gerät gelöscht.");
    }
    void anderswoGeloeschtUmbenanntProjektWeg() {
        QFETCH(QString, fall);
        QFETCH(QString, antwort);
        QFETCH(QString, gesagt);
        QVERIFY(QDir::setCurrent(m_ordner.path()));
        const QString ordner = projekt();
        const QString ziel = m_ordner.filePath(QStringLiteral("Quandrix/Ziel"));
        QDir().mkpath(ziel);
        const QString pfad = ordner + QStringLiteral("/0010#Küche.skz");
        TRaumAufmass f;
        oeffnenUndAendern(f, pfad);
        const TZazore meine = ZazoreAusZeilen(ZazoreZeilen(f.Zazore), QString());
        if (fall == QStringLiteral("gelöscht"))
            QVERIFY(QFile::remove(pfad));
        else if (fall == QStringLiteral("umbenannt"))
            QVERIFY(QFile::rename(pfad, ordner + QStringLiteral("/0010#Wohnküche.skz")));
        else
            QVERIFY(QDir(ordner).removeRecursively());
        QMessageBox* meldung = nullptr;
        // The notice appears while the editor is open, without any save; it is a child message box
        // named "Verschwunden", found by polling.
        QTRY_VERIFY((meldung = f.findChild<QMessageBox*>(QStringLiteral("Verschwunden"))));
        QVERIFY2(meldung->text().contains(gesagt), qPrintable(meldung->text()));
        meldung->close();

        const auto frage = MeldungBeantworten(antwort);
        // Only where it comes: a waiting hand would reach into the next case.
        const QString projektWahl = fall == QStringLiteral("projekt")
                                        ? QStringLiteral("Ziel")
                                        : QFileInfo(ordner).fileName();
        // Without a project choice, a false flag stands in its place, so the checks can
        // dereference wahl in every case.
        const auto wahl = antwort == QStringLiteral("Als neue Zazore speichern")
                              ? BeiModal<QInputDialog>([projektWahl](QInputDialog* e) {
                                    e->setTextValue(projektWahl);
                                    e->accept();
                                })
                              : std::make_shared<bool>(false);
        // Ending the editor asks the question about the missing file.
        f.Button8Click();
        QVERIFY(frage->gesehen);
        QVERIFY2(frage->text.contains(gesagt), qPrintable(frage->text));
        TZazore platte;
        if (antwort == QStringLiteral("Abbrechen")) {
            QVERIFY(!f.ZazorenPfad.isEmpty()); // still in the editor
            // Cancelling keeps the sketch out of the folder: the editor stays open and nothing is
            // written.
            QVERIFY(!QFileInfo::exists(pfad));
            return;
        }
        if (antwort == QStringLiteral("Wiederherstellen")) {
            // "Wiederherstellen" writes the sketch back under its old path.
            QVERIFY(ZazoreLaden(pfad, platte));
        } else if (fall == QStringLiteral("umbenannt")) {
            QVERIFY(*wahl);
            QVERIFY(!QFileInfo::exists(pfad));
            // The renamed file keeps the other tablet's content; this window's sketch gets the
            // next free number, 0040, under its own name.
            QCOMPARE(lesen(ordner + QStringLiteral("/0010#Wohnküche.skz")), beispiel());
            QVERIFY(ZazoreLaden(ordner + QStringLiteral("/0040#Küche.skz"), platte));
        } else {
            QVERIFY(*wahl);
            QVERIFY(!QFileInfo::exists(ordner));
            // With its project gone, the sketch is saved into the chosen project "Ziel" under its
            // old number, and the removed folder is not created again.
            QVERIFY(ZazoreLaden(ziel + QStringLiteral("/0010#Küche.skz"), platte));
        }
        QVERIFY(platte == meine);
    }

    // No lock can be made where they go: said when the sketch opens, and it
    // opens for editing; saving still asks about a save from elsewhere.
    void ohneSperreGesagtUndGeprueft() {
        const QString pfad = projekt() + QStringLiteral("/0010#Küche.skz");
        const QByteArray daten = qgetenv("XDG_DATA_HOME");
        // A plain file named keinOrdner means nothing can be created beneath it, which makes the
        // lock impossible.
        schreiben(m_ordner.filePath(QStringLiteral("keinOrdner")), "x");
        qputenv("XDG_DATA_HOME",
                QFile::encodeName(m_ordner.filePath(QStringLiteral("keinOrdner/daten"))));
        {
            TRaumAufmass f;
            f.show();
            // The warning about the missing lock is answered with OK.
            const auto warnung = MeldungBeantworten(QMessageBox::Ok);
            QVERIFY(f.DateiOeffnen(pfad));
            QVERIFY(warnung->gesehen);
            QVERIFY2(warnung->text.startsWith(QStringLiteral(
                         "Schutz vor gleichzeitiger Bearbeitung nicht möglich: Im Ordner „")),
                     qPrintable(warnung->text));
            // Without a lock the sketch still opens for editing, not view-only.
            QVERIFY(!f.windowTitle().contains(QStringLiteral("nur ansehen")));
            f.Button5Click();
            f.PaintBox1MouseDown(550, 550);
            f.PaintBox1MouseUp();
            f.VerlaufMerken();
            // A save from elsewhere arrives while the editor is open.
            schreiben(pfad, beispiel("5"));
            const auto frage = MeldungBeantworten(QStringLiteral("Abbrechen"));
            f.Button8Click();
            QVERIFY(frage->gesehen);
            // The check for a changed file does not depend on the lock and still asks.
            QCOMPARE(frage->text,
                     QStringLiteral("Die Zazore „0010 Küche“ wurde inzwischen anderswo geändert."));
        }
        // The data location is restored after the scope, once the window is destroyed.
        qputenv("XDG_DATA_HOME", daten);
    }
};

QTEST_MAIN(TestSchreibsperre)
#include "tst_Schreibsperre.moc"
