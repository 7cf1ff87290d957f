// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Bluetooth LE link to one meter, on the plugin's own thread: Qt's BlueZ
// backend makes blocking D-Bus calls (25 s each when bluetoothd hangs), and
// none of them may stall the window. BluetoothMessgeraet is its face on the
// window's thread; every call and signal between the two is queued.

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QLowEnergyCharacteristic>
#include <QLowEnergyService>
#include <QTimer>
#include <deque>
#include <functional>

#include "messgeraet/Messgeraet.h"

class QBluetoothDeviceDiscoveryAgent;
class QDBusServiceWatcher;
class QLowEnergyController;

class BluetoothVerbindung : public QObject {
    Q_OBJECT
public:
    BluetoothVerbindung();
    ~BluetoothVerbindung() override;

    // As Messgeraet's; auftrag numbers the user's verbinden() and trennen(),
    // so that the face drops a state of a link the user has let go meanwhile.
    void suchen();
    void suchenAbbrechen();
    void verbinden(const GefundenesMessgeraet& geraet, quint64 auftrag);
    void trennen(quint64 auftrag);

Q_SIGNALS:
    void verbindungGeaendert(Messverbindung verbindung, const GefundenesMessgeraet& geraet,
                             quint64 auftrag);
    void rahmenEmpfangen(Messprofil profil, const QByteArray& bytes);
    void gefunden(const GefundenesMessgeraet& geraet);
    void sucheBeendet();
    void fehler(MessgeraetFehler art, const QString& text);

private:
    void verbindungSetzen(Messverbindung verbindung);
    // A reason told once: the retry that meets it again stays quiet.
    void melden(MessgeraetFehler art, const QString& text);
    // Tells the reason when there is no adapter or it is off.
    bool adapterBereit();
    // The chosen meter is not connected and is looked for.
    bool zielGesucht() const;
    bool dienstDa() const { return m_dienstDa; }
    void suchlaufStarten();
    void suchlaufBeendet();
    void wiederSuchen();
    void entdeckt(const QBluetoothDeviceInfo& info);
    void verbindungAufbauen(const QBluetoothDeviceInfo& info);
    void diensteGefunden();
    void abonnieren();
    void dienstFehler(QLowEnergyService::ServiceError fehler);
    // The link dropped: the meter is looked for again, unless it was let go.
    void verloren();
    void verbindungAufraeumen();
    void bluezGeht();
    void bluezKommt();
    // Writes to the meter one at a time, with the gap the meters need.
    void schreiben(std::function<void()> befehl);
    void befehlAusfuehren();

    QBluetoothDeviceDiscoveryAgent* m_suche;
    QDBusServiceWatcher* m_bluez;
    QLowEnergyController* m_controller = nullptr;
    QLowEnergyService* m_dienst = nullptr;
    Messprofil m_profil = Messprofil::Disto;
    QLowEnergyCharacteristic m_kanal; // where the frames come from
    QBluetoothAddress m_ziel;         // the meter chosen; null after trennen()
    GefundenesMessgeraet m_geraet;    // the same as the user chose it
    Messverbindung m_verbindung = Messverbindung::Keine;
    quint64 m_auftrag = 0;
    bool m_nutzerSucht = false;                     // a search for the dialog runs
    bool m_dienstDa = true;                         // bluetoothd owns its name on the bus
    QString m_gemeldet;                             // the last reason told
    QHash<QString, QBluetoothDeviceInfo> m_gesehen; // by address, in the running search
    QTimer m_suchEnde;                              // of the dialog's search
    QTimer m_wiederSuchen;
    std::deque<std::function<void()>> m_befehle;
    QElapsedTimer m_letzterBefehl;
    QTimer m_befehlsTakt;
};
