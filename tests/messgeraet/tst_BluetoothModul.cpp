// The Bluetooth plugin as the program loads it: found where the build puts
// it, its meter reached through the interface, and without an adapter a
// message instead of a search. That the program itself does not load Qt
// Bluetooth is checked with the update plugin's libraries (tst_UpdateModul).

#include <QBluetoothLocalDevice>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QtTest>

#include "app/Modul.h"
#include "messgeraet/Messgeraet.h"

using namespace Qt::StringLiterals;

class TestBluetoothModul : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void imBauordnerGefunden() {
        const QStringList orte = Modul::Orte(
            QFileInfo(QStringLiteral(ZR_ZIMMERRISS_EXE)).absolutePath(), u"zimmerriss-bluetooth"_s);
        QCOMPARE(QFileInfo(orte.first()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(ZR_BLUETOOTH_MODUL_DATEI)).canonicalFilePath());
    }

    // CI has no adapter: the search ends with the message, and a
    // remembered meter is not looked for.
    void ohneAdapter() {
        if (!QBluetoothLocalDevice::allDevices().isEmpty())
            QSKIP("this machine has a Bluetooth adapter");
        QPluginLoader lader(QStringLiteral(ZR_BLUETOOTH_MODUL_DATEI));
        auto* fabrik = qobject_cast<MessgeraetFabrik*>(lader.instance());
        QVERIFY2(fabrik, qPrintable(lader.errorString()));
        std::unique_ptr<Messgeraet> geraet(fabrik->erzeugen(nullptr));
        QSignalSpy fehler(geraet.get(), &Messgeraet::fehler);
        QSignalSpy beendet(geraet.get(), &Messgeraet::sucheBeendet);
        QSignalSpy verbindung(geraet.get(), &Messgeraet::verbindungGeaendert);
        geraet->suchen();
        QTRY_COMPARE(beendet.size(), 1);
        QCOMPARE(fehler.size(), 1);
        QCOMPARE(fehler[0][0].value<MessgeraetFehler>(), MessgeraetFehler::KeinAdapter);
        QCOMPARE(fehler[0][1].toString(), u"Kein Bluetooth-Adapter gefunden"_s);
        geraet->verbinden({u"GLM 50 C"_s, u"00:11:22:33:44:55"_s, 0});
        QTRY_COMPARE(fehler.size(), 2);
        QCOMPARE(geraet->verbindung(), Messverbindung::Keine);
        QVERIFY(verbindung.isEmpty());
        // What the settings named is checked before it is used.
        geraet->verbinden({u"x"_s, u"kein Gerät"_s, 0});
        QTRY_COMPARE(fehler.size(), 3);
        QCOMPARE(fehler[2][0].value<MessgeraetFehler>(), MessgeraetFehler::Sonstiger);
    }
};

QTEST_MAIN(TestBluetoothModul)
#include "tst_BluetoothModul.moc"
