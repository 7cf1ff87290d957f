// The Bluetooth plugin driven through Qt's BlueZ backend end to end: a
// private D-Bus with a stand-in bluetoothd (bluez_ersatz.py) that plays the
// meters, so that no adapter is needed. The test runs next to the built
// plugin and loads it as the program does.

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>
#include <QtTest>
#include <bit>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

#include "app/Einstellungen.h"
#include "dialogs/FormMessgeraet.h"
#include "editor/FormRaumAufmass.h"
#include "messgeraet/MessgeraetModul.h"

using namespace Qt::StringLiterals;

namespace {

const QString Disto = u"C4:AC:05:11:22:33"_s;
const QString Glm = u"E8:EB:1B:44:55:66"_s;

// What either meter sends for a distance.
QByteArray rahmen(const QString& profil, float meter) {
    QByteArray wert(4, '\0');
    qToLittleEndian(std::bit_cast<quint32>(meter), wert.data());
    if (profil == u"disto")
        return wert;
    QByteArray r("\xC0\x55\x10", 3);
    QByteArray daten(16, '\0');
    daten[0] = 0x06;
    daten.replace(4, 4, wert);
    r += daten;
    r += char(glm::Pruefsumme(r));
    return r;
}

// A child that dies with the test, even when the test crashes.
void mitUnsSterben(QProcess& p) {
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Texts Qt's backend would have said; the program speaks German only.
bool englisch(const QString& text) {
    static const QRegularExpression wort(
        u"\\b(Cannot|cannot|error|Error|device|Device|adapter|failed|powered|the)\\b"_s);
    return text.contains(wort);
}

} // namespace

class TestBluetoothSzenarien : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    QProcess m_bus;
    std::unique_ptr<QProcess> m_bluez;
    QStringList m_protokoll; // what the stand-in was called with, line by line
    int m_befehle = 0;

    void bluezStarten() {
        m_bluez = std::make_unique<QProcess>();
        mitUnsSterben(*m_bluez);
        m_befehle = 0;
        connect(m_bluez.get(), &QProcess::readyReadStandardOutput, this, [this] {
            while (m_bluez->canReadLine())
                m_protokoll << QString::fromUtf8(m_bluez->readLine()).trimmed();
        });
        m_bluez->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_bluez->start(u"/usr/bin/python3"_s, {QStringLiteral(ZR_BLUEZ_ERSATZ)});
        QVERIFY(m_bluez->waitForStarted());
        QTRY_VERIFY(m_protokoll.contains(u"bereit"_s));
    }

    void befehl(const QString& zeile) {
        m_bluez->write((zeile + u'\n').toUtf8());
        const QString ok = u"ok %1"_s.arg(++m_befehle);
        QTRY_VERIFY2(m_protokoll.contains(ok), qPrintable(zeile));
    }

    void geraet(const QString& adresse, const QString& profil) {
        befehl(u"geraet %1 %2 %3 -60"_s.arg(
            adresse, profil == u"disto" ? u"DISTO_D2"_s : u"GLM_50C"_s, profil));
    }

    void senden(const QString& adresse, const QByteArray& bytes) {
        befehl(u"wert %1 %2"_s.arg(adresse, QString::fromLatin1(bytes.toHex())));
    }

    qsizetype anzahl(const QString& zeile, qsizetype ab = 0) const {
        qsizetype n = 0;
        for (qsizetype i = ab; i < m_protokoll.size(); ++i)
            n += m_protokoll[i] == zeile;
        return n;
    }

    // Whether the stand-in is scanning now, by the last start or stop.
    bool suchtGerade() const {
        for (qsizetype i = m_protokoll.size() - 1; i >= 0; --i) {
            if (m_protokoll[i].startsWith(u"Discovering "))
                return m_protokoll[i] == u"Discovering 1";
        }
        return false;
    }

    static std::unique_ptr<Messgeraet> messgeraet() {
        QString fehlt;
        std::unique_ptr<Messgeraet> m(MessgeraetModul::bluetooth(nullptr, &fehlt));
        if (!m)
            qWarning("%s", qPrintable(fehlt));
        return m;
    }

    static QList<Messverbindung> zustaende(const QSignalSpy& spy) {
        QList<Messverbindung> z;
        for (const auto& s : spy)
            z << s[0].value<Messverbindung>();
        return z;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        // The test's own system bus, before anything talks to one.
        mitUnsSterben(m_bus);
        m_bus.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        QVERIFY(m_bus.waitForStarted());
        QVERIFY(m_bus.waitForReadyRead(5000));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_bus.readLine().trimmed());
        // Otherwise Qt asks the bluetoothd binary for its version.
        qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.66");
        qputenv("ZR_MESSGERAET_WIEDERSUCHEN_MS", "100");
    }

    void init() {
        m_protokoll.clear();
        bluezStarten();
    }

    void cleanup() {
        Einstellungen::schreiben(
            {{Einstellungen::Messgeraet, QString()}, {Einstellungen::MessgeraetName, QString()}});
        if (m_bluez) {
            ::kill(pid_t(m_bluez->processId()), SIGCONT);
            m_bluez->kill();
            m_bluez->waitForFinished();
            m_bluez.reset();
        }
    }

    void cleanupTestCase() {
        m_bus.kill();
        m_bus.waitForFinished();
    }

    // The meter remembered from the last run is connected when a sketch
    // opens, and its measurements go into the focused wall as if typed; a
    // garbled frame is counted, not used. A meter that refuses what it needs
    // is told in German and never shown as connected.
    void insWandfeld_data() {
        QTest::addColumn<QString>("profil");
        QTest::addColumn<QString>("verweigert");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("DISTO") << u"disto"_s << QString() << QString();
        QTest::newRow("GLM") << u"glm"_s << QString() << QString();
        QTest::newRow("Abo verweigert")
            << u"disto"_s << u"abo"_s << u"DISTO_D2 nimmt die Anmeldung für Messwerte nicht an"_s;
        QTest::newRow("GLM-Anfrage verweigert")
            << u"glm"_s << u"schreiben"_s << u"GLM_50C nimmt die Anfrage, Messwerte zu senden"_s;
    }
    void insWandfeld() {
        QFETCH(QString, profil);
        QFETCH(QString, verweigert);
        QFETCH(QString, meldung);
        const QString adresse = profil == u"disto" ? Disto : Glm;
        const QString name = profil == u"disto" ? u"DISTO_D2"_s : u"GLM_50C"_s;
        geraet(adresse, profil);
        if (!verweigert.isEmpty())
            befehl(u"verweigern %1 %2"_s.arg(adresse, verweigert));
        Einstellungen::schreiben(
            {{Einstellungen::Messgeraet, adresse}, {Einstellungen::MessgeraetName, name}});

        TRaumAufmass f;
        f.show();
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.ZazorenPfad = m_ordner.filePath(u"01#Raum%1"_s.arg(QTest::currentDataTag()));
        QVERIFY(f.ZazoreOeffnen());
        f.edRaumHoehe->setText(u"2,50"_s);
        f.btRechteck->click();
        QVERIFY(f.edLaenge);
        QTRY_VERIFY(f.edLaenge->hasFocus());

        if (!verweigert.isEmpty()) {
            QTRY_VERIFY2(f.lbMessgeraet->text().contains(meldung),
                         qPrintable(f.lbMessgeraet->text()));
            // Dropped and tried again, and the dialog says the same.
            QTRY_VERIFY(anzahl(u"Connect "_s + adresse) >= 2);
            QVERIFY(anzahl(u"Disconnect "_s + adresse) >= 1);
            TMessgeraet dialog(&f, f.MessgeraetHolen());
            dialog.show();
            QTRY_VERIFY2(dialog.lbZustand->text().contains(meldung),
                         qPrintable(dialog.lbZustand->text()));
            QTest::qWait(300);
            QVERIFY(!dialog.lbZustand->text().contains(u"verbunden"_s));
            QVERIFY(!f.lbMessgeraet->text().contains(u"verbunden"_s));
            dialog.reject();
            return;
        }

        QTRY_COMPARE(f.lbMessgeraet->text(), u"Messgerät: %1 verbunden"_s.arg(name));
        senden(adresse, QByteArray::fromHex("00ff"));
        QTRY_VERIFY(f.lbMessgeraet->text().contains(u"verworfen"_s));
        senden(adresse, rahmen(profil, 4.0f));
        QTRY_COMPARE(f.Zazore.Waende[0].Laenge, 4.0);
        QTRY_VERIFY(f.edLaenge && f.edLaenge->hasFocus());
        senden(adresse, rahmen(profil, 3.25f));
        QTRY_COMPARE(f.Zazore.Waende[1].Laenge, 3.25);
        // No search runs while the meter is connected.
        QTest::qWait(300);
        QVERIFY(!suchtGerade());
    }

    // The link drops in the ways a meter and its host drop it, and comes
    // back by itself; letting it go then is one Disconnect.
    void verbindung_data() {
        QTest::addColumn<QString>("fall");
        QTest::newRow("schlafen und wecken") << u"schlafen"_s;
        QTest::newRow("weg und zurück") << u"weg"_s;
        QTest::newRow("Adapter aus und an") << u"adapter"_s;
        QTest::newRow("bluetoothd neu gestartet") << u"neustart"_s;
        QTest::newRow("bluetoothd abgestürzt") << u"absturz"_s;
    }
    void verbindung() {
        QFETCH(QString, fall);
        geraet(Disto, u"disto"_s);
        auto m = messgeraet();
        QVERIFY(m);
        QSignalSpy zustand(m.get(), &Messgeraet::verbindungGeaendert);
        QSignalSpy fehler(m.get(), &Messgeraet::fehler);
        QSignalSpy rahmen_(m.get(), &Messgeraet::rahmenEmpfangen);
        m->verbinden({u"DISTO_D2"_s, Disto, -60});
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        QTest::qWait(300); // past a retry: the scan is off while connected
        QVERIFY(!suchtGerade());

        if (fall == u"schlafen") {
            befehl(u"schlafen "_s + Disto);
            QTRY_COMPARE(m->verbindung(), Messverbindung::Verloren);
            QTest::qWait(300); // retried, in vain while it sleeps
            QVERIFY(m->verbindung() != Messverbindung::Verbunden);
            QVERIFY(anzahl(u"Connect "_s + Disto) >= 2);
            befehl(u"wecken "_s + Disto);
        } else if (fall == u"weg") {
            befehl(u"weg "_s + Disto);
            QTRY_COMPARE(m->verbindung(), Messverbindung::Verloren);
            geraet(Disto, u"disto"_s);
        } else if (fall == u"adapter") {
            befehl(u"adapter aus"_s);
            QTRY_COMPARE(m->verbindung(), Messverbindung::Verloren);
            QTRY_COMPARE(fehler.size(), 1);
            QCOMPARE(fehler[0][1].toString(), u"Bluetooth ist ausgeschaltet"_s);
            QTest::qWait(500); // retried, and said once
            QCOMPARE(fehler.size(), 1);
            befehl(u"adapter an"_s);
        } else {
            if (fall == u"absturz")
                m_bluez->kill();
            else
                m_bluez->terminate();
            QVERIFY(m_bluez->waitForFinished());
            QTRY_COMPARE(m->verbindung(), Messverbindung::Verloren);
            QTRY_COMPARE(fehler.size(), 1);
            QTest::qWait(300); // said once while it is away
            QCOMPARE(fehler.size(), 1);
            bluezStarten();
            geraet(Disto, u"disto"_s);
        }
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        senden(Disto, rahmen(u"disto"_s, 2.5f));
        QTRY_COMPARE(rahmen_.size(), 1);
        for (const auto& f : fehler)
            QVERIFY2(!englisch(f[1].toString()), qPrintable(f[1].toString()));

        const qsizetype ab = m_protokoll.size();
        m->trennen();
        QCOMPARE(m->verbindung(), Messverbindung::Keine);
        QTRY_COMPARE(anzahl(u"Disconnect "_s + Disto, ab), 1);
        QTest::qWait(300);
        QCOMPARE(anzahl(u"Disconnect "_s + Disto, ab), 1);
        QVERIFY2(!suchtGerade(), qPrintable(m_protokoll.join(u", "_s)));
        QCOMPARE(zustaende(zustand).last(), Messverbindung::Keine);
    }

    // Two meters in reach: the search lists both, the chosen one is
    // connected, a switch lets the first go.
    void zweiMessgeraete() {
        geraet(Disto, u"disto"_s);
        geraet(Glm, u"glm"_s);
        auto m = messgeraet();
        QVERIFY(m);
        QSignalSpy gefunden(m.get(), &Messgeraet::gefunden);
        QSignalSpy rahmen_(m.get(), &Messgeraet::rahmenEmpfangen);
        m->suchen();
        QTRY_VERIFY(gefunden.size() >= 2);
        QStringList namen;
        for (const auto& g : gefunden)
            namen << g[0].value<GefundenesMessgeraet>().Name;
        namen.removeDuplicates();
        namen.sort();
        QCOMPARE(namen, (QStringList{u"DISTO_D2"_s, u"GLM_50C"_s}));
        m->suchenAbbrechen();
        m->verbinden({u"GLM_50C"_s, Glm, -60});
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        QCOMPARE(anzahl(u"Connect "_s + Disto), 0);
        senden(Glm, rahmen(u"glm"_s, 1.5f));
        QTRY_COMPARE(rahmen_.size(), 1);
        QCOMPARE(rahmen_[0][0].value<Messprofil>(), Messprofil::Glm);

        m->verbinden({u"DISTO_D2"_s, Disto, -60});
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        QCOMPARE(m->geraet().Kennung, Disto);
        QCOMPARE(anzahl(u"Disconnect "_s + Glm), 1);
        senden(Disto, rahmen(u"disto"_s, 2.0f));
        QTRY_COMPARE(rahmen_.size(), 2);
        QCOMPARE(rahmen_[1][0].value<Messprofil>(), Messprofil::Disto);
    }

    // bluetoothd hangs: the "Messgerät" dialog opens and the window keeps
    // answering; once the daemon answers again the search goes on.
    void dienstHaengt() {
        geraet(Disto, u"disto"_s);
        auto m = messgeraet();
        QVERIFY(m);
        m->verbinden({u"DISTO_D2"_s, Disto, -60});
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        QCOMPARE(::kill(pid_t(m_bluez->processId()), SIGSTOP), 0);

        QWidget fenster;
        QElapsedTimer uhr;
        uhr.start();
        auto dialog = std::make_unique<TMessgeraet>(&fenster, m.get());
        dialog->show();
        dialog->btTrennen->click();
        QCOMPARE(m->verbindung(), Messverbindung::Keine);
        qint64 laengste = uhr.elapsed();
        QTimer takt;
        qint64 letzte = uhr.elapsed();
        connect(&takt, &QTimer::timeout, [&] {
            laengste = std::max(laengste, uhr.elapsed() - letzte);
            letzte = uhr.elapsed();
        });
        takt.start(20);
        QTest::qWait(1500);
        // A blocking D-Bus call would hold the window for Qt's 25 s timeout;
        // the bound leaves room for a busy machine running tests side by side.
        QVERIFY2(laengste < 2000, qPrintable(u"%1 ms ohne Antwort"_s.arg(laengste)));

        QCOMPARE(::kill(pid_t(m_bluez->processId()), SIGCONT), 0);
        QTRY_COMPARE(dialog->lvGeraete->rowCount(), 1);
        QCOMPARE(dialog->lvGeraete->item(0, 0)->text(), u"DISTO_D2"_s);
        dialog->lvGeraete->selectRow(0);
        dialog->btVerbinden->click();
        QTRY_COMPARE(m->verbindung(), Messverbindung::Verbunden);
        dialog.reset();
    }
};

QTEST_MAIN(TestBluetoothSzenarien)
#include "tst_BluetoothSzenarien.moc"
