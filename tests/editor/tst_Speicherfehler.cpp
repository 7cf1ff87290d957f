// Saving from the main window into a folder that takes no file, or onto a
// file system that is full: the old file stays byte for byte, the window
// says why in German and keeps the sketch open.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "Dateigrenze.h"
#include "dialogs/Modalhelfer.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/ZazoreDatei.h"

namespace {

const QByteArray AlterInhalt = "2,5\r\n0\r\nRechteck\r\n";

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes a folder immutable, which even root cannot write into; undone at the
// end so that the temporary folder can go.
class Unveraenderlich {
public:
    explicit Unveraenderlich(const QString& pfad) : m_pfad(pfad) {
        m_gesetzt =
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), m_pfad}) == 0;
    }
    ~Unveraenderlich() {
        if (m_gesetzt)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_pfad});
    }
    bool gesetzt() const { return m_gesetzt; }

private:
    QString m_pfad;
    bool m_gesetzt = false;
};

} // namespace

class TestSpeicherfehler : public QObject {
    Q_OBJECT
    QTemporaryDir m_einstellungen;

    // A window with the sketch "0010#Bad" opened from a fresh project folder
    // and its room height changed, so that saving has something new to write.
    struct Aufbau {
        QTemporaryDir ordner;
        QString projekt, datei;
        TRaumAufmass fenster;
        Aufbau() {
            projekt = ordner.filePath(QStringLiteral("Haus"));
            QDir().mkpath(projekt);
            datei = projekt + QStringLiteral("/0010#Bad.skz");
            QFile f(datei);
            f.open(QIODevice::WriteOnly);
            f.write(AlterInhalt);
        }
    };

    // Presses "Speichern/Ende" under `fehler` and checks what is left.
    template <class Fehler> void speichernScheitert(Aufbau& a, const QString& grund) {
        a.fenster.show();
        a.fenster.ZazorenPfad = a.projekt + QStringLiteral("/0010#Bad");
        QVERIFY(a.fenster.ZazoreOeffnen());
        a.fenster.edHoeheRaumInZazore->setText(QStringLiteral("2,75"));
        Q_EMIT a.fenster.edHoeheRaumInZazore->editingFinished();

        auto meldung = MeldungBeantworten(QMessageBox::Ok);
        {
            Fehler fehler = Fehler::machen(a);
            if (!fehler.gesetzt())
                QSKIP("Der Fehler laesst sich auf diesem Dateisystem nicht herstellen.");
            a.fenster.Button8->click();
        }
        QVERIFY(meldung->gesehen);
        QCOMPARE(meldung->titel, QStringLiteral("Fehler"));
        QCOMPARE(meldung->symbol, QMessageBox::Critical);
        const QString anfang =
            QStringLiteral("Die Zazore „%1“ kann nicht gespeichert werden: Die Datei lässt sich ")
                .arg(a.datei);
        QVERIFY2(meldung->text.startsWith(anfang + grund), qPrintable(meldung->text));
        // The old file as it was, no temporary file beside it, the sketch still open.
        QCOMPARE(lesen(a.datei), AlterInhalt);
        QCOMPARE(QDir(a.projekt).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("0010#Bad.skz")});
        QVERIFY(a.fenster.isVisible());
        QCOMPARE(a.fenster.ZazorenPfad, a.datei);
        QCOMPARE(a.fenster.edHoeheRaumInZazore->text(), QStringLiteral("2,75"));

        // Once the fault is gone, the kept sketch saves with what was typed.
        ZazoreSpeichern(a.datei, a.fenster.Zazore);
        QVERIFY(lesen(a.datei).startsWith("2,75\r\n"));
    }

    struct OrdnerNurLesbar {
        Unveraenderlich sperre;
        static OrdnerNurLesbar machen(Aufbau& a) {
            return OrdnerNurLesbar{Unveraenderlich(a.projekt)};
        }
        bool gesetzt() const { return sperre.gesetzt(); }
    };
    struct PlatteVoll {
        DateiGroessenGrenze grenze{8};
        static PlatteVoll machen(Aufbau&) { return {}; }
        bool gesetzt() const { return true; }
    };

private Q_SLOTS:
    void initTestCase() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_einstellungen.path());
    }

    void nurLesbarerProjektordner() {
        Aufbau a;
        speichernScheitert<OrdnerNurLesbar>(a, QStringLiteral("nicht anlegen ("));
    }

    void vollesDateisystem() {
        Aufbau a;
        speichernScheitert<PlatteVoll>(a, QStringLiteral("nicht schreiben ("));
    }
};

QTEST_MAIN(TestSpeicherfehler)
#include "tst_Speicherfehler.moc"
