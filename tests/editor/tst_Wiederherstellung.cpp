// Recovery files from the editor's side: a program killed after a change
// offers the change when the sketch is opened again; "Verwerfen", an
// unreadable file and "Speichern/Ende" each leave no recovery file behind.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>

#include "../dialogs/Modalhelfer.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/Dateistand.h"
#include "sketch/Wiederherstellung.h"
#include "sketch/ZazoreDatei.h"

namespace {

const char* const KindArgument = "--aendern-und-warten";

// A measured 4 × 3 m room with a window and a wall box, inside the drawing area.
QByteArray beispiel() {
    return "2,50\r\n150\r\nRechteck\r\n"
           "Wand|100|100|700|100|4|0|0\r\nWand|700|100|700|550|3|0|0\r\n"
           "Wand|700|550|100|550|4|0|0\r\nWand|100|550|100|100|3|0|0\r\n"
           "Fenster|250|100|430|100|0|1,2|1,4|0,25|1\r\n"
           "RichEdit|1|0,5*2,5=|Position|650|180|185|89\r\n";
}

// The change made before the kill: a window on wall 2.
void aendern(TRaumAufmass& f) {
    f.Button5Click();
    f.PaintBox1MouseDown(550, 550);
    f.PaintBox1MouseUp();
}

// The child: opens the sketch, changes it and runs until it is killed.
int kind(const QString& pfad) {
    TRaumAufmass f;
    f.show();
    if (!f.DateiOeffnen(pfad))
        return 3;
    aendern(f);
    return QApplication::exec();
}

// The sketch as a file gives it back.
TZazore gespeichert(const TZazore& z) {
    return ZazoreAusZeilen(ZazoreZeilen(z), QString());
}

std::shared_ptr<Knopfmeldung> Antworten(const QString& knopf) {
    return MeldungBeantworten(knopf);
}

} // namespace

class TestWiederherstellung : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    QString m_projekt = m_ordner.filePath(QStringLiteral("Quandrix/Haus"));

    // The sketch at pfad read into `platte`, and a recovery of it with wall 1
    // at 9 m written as `anders`, recording `basis` as the file's state.
    void gesichert(const QString& pfad, TZazore& platte, TZazore& anders,
                   const std::optional<Dateistand>& basis = std::nullopt) {
        QVERIFY(ZazoreLaden(pfad, platte));
        anders = platte;
        anders.Waende[0].Laenge = 9;
        WiederherstellungSchreiben(WiederherstellungsOrdner(), pfad, anders, basis);
    }

    QString zazore(const char* name, const QByteArray& inhalt) {
        QDir().mkpath(m_projekt);
        const QString pfad = m_projekt + u'/' + QString::fromUtf8(name) + QStringLiteral(".skz");
        QFile d(pfad);
        d.open(QIODevice::WriteOnly);
        d.write(inhalt);
        return pfad;
    }

    QString datei(const QString& pfad) const {
        return WiederherstellungsDatei(WiederherstellungsOrdner(), pfad);
    }

    QStringList projektDateien() const {
        return QDir(m_projekt).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        // The child started below finds its recovery files here as well.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_ordner.filePath(QStringLiteral("daten"))));
        QVERIFY(WiederherstellungsOrdner().startsWith(m_ordner.path()));
    }

    void abgeschossenUndWiederhergestellt() {
        const QString pfad = zazore("0010#Küche", beispiel());
        QProcess programm;
        programm.setProcessChannelMode(QProcess::ForwardedChannels);
        programm.start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(KindArgument), pfad});
        QVERIFY(programm.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(datei(pfad)), 30000);
        ::kill(pid_t(programm.processId()), SIGKILL);
        QVERIFY(programm.waitForFinished());
        QCOMPARE(programm.exitStatus(), QProcess::CrashExit);
        QCOMPARE(projektDateien(), QStringList{QStringLiteral("0010#Küche.skz")});

        // The same change here, on a copy, is what the killed program had.
        TRaumAufmass kopie;
        kopie.show();
        QVERIFY(kopie.DateiOeffnen(zazore("0020#Kopie", beispiel())));
        aendern(kopie);
        kopie.VerlaufMerken();
        const TZazore erwartet = gespeichert(kopie.Zazore);
        QCOMPARE(erwartet.AnzahlOeffnungen, 2);

        QFile rest(datei(pfad));
        QVERIFY(rest.open(QIODevice::ReadWrite));
        QVERIFY(rest.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(14, 32, 10)),
                                 QFileDevice::FileModificationTime));
        rest.close();
        TRaumAufmass f;
        f.show();
        const auto frage = Antworten(QStringLiteral("Wiederherstellen"));
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(frage->gesehen);
        QCOMPARE(frage->text, QStringLiteral("Für „0010 Küche“ gibt es ungespeicherte Änderungen "
                                             "vom 15.12.2026, 14:32. Wiederherstellen?"));
        QVERIFY(f.Zazore == erwartet);
        QCOMPARE(f.Zazore.AnzahlOeffnungen, 2);

        // Saved, the change is in the sketch file and the recovery file is gone.
        f.Button8Click();
        QVERIFY(!QFileInfo::exists(datei(pfad)));
        TZazore platte;
        QVERIFY(ZazoreLaden(pfad, platte));
        QVERIFY(platte == erwartet);
    }

    void verwerfenUndSpeichernLassenNichtsZurueck() {
        const QString pfad = zazore("0030#Bad", beispiel());
        TZazore platte, anders;
        gesichert(pfad, platte, anders);
        QVERIFY(!QTest::currentTestFailed());

        TRaumAufmass f;
        f.show();
        const auto frage = Antworten(QStringLiteral("Verwerfen"));
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(frage->gesehen);
        QVERIFY(f.Zazore == platte);
        QVERIFY(!QFileInfo::exists(datei(pfad)));

        // A change is written soon, outside the project; saving removes it.
        const QStringList projekt = projektDateien();
        aendern(f);
        QTRY_VERIFY(QFileInfo::exists(datei(pfad)));
        QCOMPARE(projektDateien(), projekt);
        f.Button8Click();
        QVERIFY(!QFileInfo::exists(datei(pfad)));
        QCOMPARE(projektDateien(), projekt);
    }

    // Ended without saving after a failed save, the changes wait in the recovery file.
    void ohneSpeichernBeendetBleibtWiederherstellbar() {
        const QString pfad = zazore("0060#Diele", beispiel());
        auto f = std::make_unique<TRaumAufmass>();
        f->show();
        QVERIFY(f->DateiOeffnen(pfad));
        aendern(*f);
        f->VerlaufMerken();
        const TZazore geaendert = gespeichert(f->Zazore);
        // The sketch file turned into a folder: saving fails.
        QVERIFY(QFile::remove(pfad));
        QVERIFY(QDir().mkdir(pfad));
        auto frage = std::make_shared<std::shared_ptr<Meldung>>();
        BeiModal<QMessageBox>([frage](QMessageBox* fehler) {
            *frage = MeldungBeantworten(QMessageBox::Yes);
            fehler->button(QMessageBox::Ok)->click();
        });
        f->close();
        QVERIFY(*frage && (*frage)->gesehen);
        QVERIFY((*frage)->text.contains(QStringLiteral("Ohne Speichern beenden?")));
        f.reset();
        QVERIFY(QFileInfo::exists(datei(pfad)));

        // Offered again once the sketch file is back.
        QVERIFY(QDir().rmdir(pfad));
        zazore("0060#Diele", beispiel());
        TRaumAufmass wieder;
        wieder.show();
        const auto angebot = Antworten(QStringLiteral("Wiederherstellen"));
        QVERIFY(wieder.DateiOeffnen(pfad));
        QVERIFY(angebot->gesehen);
        QVERIFY(wieder.Zazore == geaendert);
        wieder.Button8Click();
    }

    // A small sketch grows on opening; taking every change back leaves nothing to recover.
    void vergroessertUndZurueckGenommen() {
        const QString pfad = zazore("0070#Abstellraum",
                                    "2,50\r\n100\r\nFreihand\r\n"
                                    "Wand|100|100|300|100|2|0|0\r\nWand|300|100|300|200|1|0|0\r\n"
                                    "Wand|300|200|100|200|2|0|0\r\nWand|100|200|100|100|1|0|0\r\n");
        TRaumAufmass f;
        f.show();
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(f.Zazore.Waende[0].X2 - f.Zazore.Waende[0].X1 > 400); // grown
        f.edHoeheRaumInZazore->setText(QStringLiteral("2,75"));
        Q_EMIT f.edHoeheRaumInZazore->editingFinished();
        f.VerlaufMerken();
        QTRY_VERIFY(QFileInfo::exists(datei(pfad)));
        f.btRueckgaengig->click();
        QTRY_VERIFY(!QFileInfo::exists(datei(pfad)));
    }

    // Restored, one "Rückgängig" shows the saved file again.
    void wiederhergestelltZurueckZurDatei() {
        const QString pfad = zazore("0080#Gast", beispiel());
        TZazore platte, anders;
        gesichert(pfad, platte, anders, DateistandLesen(pfad));
        QVERIFY(!QTest::currentTestFailed());

        TRaumAufmass f;
        f.show();
        const auto frage = Antworten(QStringLiteral("Wiederherstellen"));
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(frage->gesehen);
        QCOMPARE(frage->vorgabeText, QStringLiteral("Wiederherstellen"));
        QVERIFY(f.Zazore == anders);
        QVERIFY(f.btRueckgaengig->isEnabled());
        f.btRueckgaengig->click();
        QVERIFY(f.Zazore == platte);
        f.btWiederholen->click();
        QVERIFY(f.Zazore == anders);
        f.Button8Click();
    }

    // The file saved after the changes began (by another tablet, say): the
    // question says so and stands on "Verwerfen", which keeps that save.
    void nachDerSicherungGespeichertStehtAufVerwerfen() {
        const QString pfad = zazore("0090#Loggia", beispiel());
        TZazore platte, anders;
        gesichert(pfad, platte, anders, DateistandLesen(pfad));
        QVERIFY(!QTest::currentTestFailed());
        QByteArray neuer = beispiel();
        neuer.replace("Wand|100|100|700|100|4|", "Wand|100|100|700|100|5|");
        zazore("0090#Loggia", neuer);
        TZazore neuere;
        QVERIFY(ZazoreLaden(pfad, neuere));

        TRaumAufmass f;
        f.show();
        const auto frage = Antworten(QStringLiteral("Verwerfen"));
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(frage->gesehen);
        QVERIFY2(frage->text.contains(QStringLiteral(
                     "Die Zazore „0090 Loggia“ wurde nach der Sicherung noch gespeichert "
                     "(Sicherung: ")),
                 qPrintable(frage->text));
        QVERIFY2(frage->text.contains(QStringLiteral(", Datei: ")), qPrintable(frage->text));
        QCOMPARE(frage->vorgabeText, QStringLiteral("Verwerfen"));
        QVERIFY(f.Zazore == neuere);
        QVERIFY(!QFileInfo::exists(datei(pfad)));
    }

    void unlesbarWirdGemeldetUndBeiseiteGelegt() {
        const QString pfad = zazore("0040#Flur", beispiel());
        QDir().mkpath(WiederherstellungsOrdner());
        QFile kaputt(datei(pfad));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        kaputt.write("2,50\r\n200\r\nRechteck\r\nWand|1|2|x|4|5|6|7\r\n");
        kaputt.close();

        TRaumAufmass f;
        f.show();
        const auto warnung = MeldungBeantworten(QMessageBox::Ok);
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(warnung->gesehen);
        QVERIFY2(warnung->text.contains(QStringLiteral("„0040 Flur“ ist nicht lesbar")),
                 qPrintable(warnung->text));
        QCOMPARE(f.Zazore.AnzahlWaende, 4); // the sketch file, nothing of the broken one
        QVERIFY(!QFileInfo::exists(datei(pfad)));
        QCOMPARE(QDir(WiederherstellungsOrdner() + QStringLiteral("/unlesbar"))
                     .entryList(QDir::Files)
                     .size(),
                 1);
    }

    void sicherungScheitertEinmalGemeldet() {
        const QString pfad = zazore("0050#Keller", beispiel());
        // Where the folder should be, a file stands: nothing can be written.
        const QByteArray daten = qgetenv("XDG_DATA_HOME");
        const QString anders = m_ordner.filePath(QStringLiteral("versperrt"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(anders));
        QDir().mkpath(QFileInfo(WiederherstellungsOrdner()).path());
        QFile sperre(WiederherstellungsOrdner());
        QVERIFY(sperre.open(QIODevice::WriteOnly));
        sperre.close();

        TRaumAufmass f;
        f.show();
        // No lock either: said once, when the sketch opens.
        const auto ungeschuetzt = MeldungBeantworten(QMessageBox::Ok);
        QVERIFY(f.DateiOeffnen(pfad));
        QVERIFY(ungeschuetzt->gesehen);
        QVERIFY(ungeschuetzt->text.startsWith(
            QStringLiteral("Schutz vor gleichzeitiger Bearbeitung nicht möglich")));
        qputenv("XDG_DATA_HOME", daten);
        const auto meldungen = [&f] {
            QStringList texte;
            for (const QMessageBox* m : f.findChildren<QMessageBox*>())
                if (m->isVisible() && !m->isModal())
                    texte << m->text();
            return texte;
        };
        aendern(f);
        QTRY_COMPARE(meldungen().size(), 1);
        QVERIFY2(meldungen().front().contains(QStringLiteral("„Speichern/Ende“")),
                 qPrintable(meldungen().front()));
        // Another change, written at most two seconds later: no second message.
        f.PaintBox1MouseDown(500, 400);
        f.PaintBox1MouseMove(520, 400);
        f.PaintBox1MouseUp();
        f.VerlaufMerken();
        QTest::qWait(WiederherstellungAbstandMs + 500);
        QCOMPARE(meldungen().size(), 1);
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], KindArgument) == 0)
        return kind(QString::fromLocal8Bit(argv[2]));
    TestWiederherstellung test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Wiederherstellung.moc"
