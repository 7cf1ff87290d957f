// Saving from the main window into a folder that takes no file, or onto a
// file system that is full: the old file stays byte for byte, the window
// says why in German and keeps the sketch open.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

#include "Dateigrenze.h"
#include "Unveraenderlich.h"
#include "dialogs/Modalhelfer.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/ZazoreDatei.h"

namespace {

const QByteArray AlterInhalt = "2,5\r\n0\r\nRechteck\r\n";

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
        speichernScheitert<OrdnerNurLesbar>(a,
                                            QStringLiteral("nicht anlegen (keine Berechtigung)."));
    }

    void vollesDateisystem() {
        Aufbau a;
        speichernScheitert<PlatteVoll>(a,
                                       QStringLiteral("nicht schreiben (die Datei wird zu groß)."));
    }

    // A sketch that cannot be saved does not trap the user: closing asks,
    // "Nein" by default keeps the window, "Ja" ends without saving.
    void schliessenNachGescheitertemSpeichern() {
        Aufbau a;
        a.fenster.show();
        a.fenster.ZazorenPfad = a.projekt + QStringLiteral("/0010#Bad");
        QVERIFY(a.fenster.ZazoreOeffnen());
        a.fenster.edHoeheRaumInZazore->setText(QStringLiteral("2,75"));
        Q_EMIT a.fenster.edHoeheRaumInZazore->editingFinished();
        DateiGroessenGrenze platteVoll(8);
        const QString frage =
            QStringLiteral("Die Zazore konnte nicht gespeichert werden. Ohne Speichern beenden?");
        for (const auto antwort : {QMessageBox::No, QMessageBox::Yes}) {
            QStringList gesehen;
            QList<QPointer<QMessageBox>> beantwortet;
            QTimer hand;
            connect(&hand, &QTimer::timeout, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box || !box->isVisible() || beantwortet.contains(box))
                    return;
                beantwortet << box;
                gesehen << box->windowTitle() + QStringLiteral("|") + box->text();
                if (box->text() != frage) {
                    box->button(QMessageBox::Ok)->click();
                    return;
                }
                QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
                box->button(antwort)->click();
            });
            hand.start(10);
            a.fenster.close();
            hand.stop();
            QCOMPARE(gesehen.size(), 2);
            QVERIFY2(gesehen[0].contains(QStringLiteral("die Datei wird zu groß")),
                     qPrintable(gesehen[0]));
            QCOMPARE(gesehen[1], QStringLiteral("Warnung|") + frage);
            QCOMPARE(a.fenster.isVisible(), antwort == QMessageBox::No);
        }
        QCOMPARE(lesen(a.datei), AlterInhalt);
    }
};

QTEST_MAIN(TestSpeicherfehler)
#include "tst_Speicherfehler.moc"
