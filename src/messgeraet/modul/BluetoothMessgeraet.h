// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A laser meter over Bluetooth Low Energy (Qt Bluetooth: BlueZ over D-Bus on
// Linux, WinRT on Windows). Lives in the plugin, so that the program loads
// Qt Bluetooth only when a meter is used.

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QLowEnergyCharacteristic>
#include <QTimer>
#include <deque>
#include <functional>

#include "messgeraet/Messgeraet.h"

class QBluetoothDeviceDiscoveryAgent;
class QLowEnergyController;
class QLowEnergyService;

class BluetoothMessgeraet : public Messgeraet {
    Q_OBJECT
public:
    explicit BluetoothMessgeraet(QObject* parent);
    ~BluetoothMessgeraet() override;

    void suchen() override;
    void suchenAbbrechen() override;
    void verbinden(const GefundenesMessgeraet& geraet) override;
    void trennen() override;

private:
    // Tells the reason with fehler() when there is no adapter or it is off.
    bool adapterBereit();
    // The chosen meter is not connected and is looked for.
    bool zielGesucht() const;
    void suchlaufStarten();
    void suchlaufBeendet();
    void entdeckt(const QBluetoothDeviceInfo& info);
    void verbindungAufbauen(const QBluetoothDeviceInfo& info);
    void diensteGefunden();
    void abonnieren();
    void verloren();
    void verbindungAufraeumen();
    // Writes to the meter one at a time, with the gap the meters need.
    void schreiben(std::function<void()> befehl);
    void befehlAusfuehren();

    QBluetoothDeviceDiscoveryAgent* m_suche;
    QLowEnergyController* m_controller = nullptr;
    QLowEnergyService* m_dienst = nullptr;
    Messprofil m_profil = Messprofil::Disto;
    QLowEnergyCharacteristic m_kanal;               // where the frames come from
    QBluetoothAddress m_ziel;                       // the meter chosen; null after trennen()
    bool m_nutzerSucht = false;                     // a search for the dialog runs
    QHash<QString, QBluetoothDeviceInfo> m_gesehen; // by address, this run
    QTimer m_suchEnde;                              // of the dialog's search
    QTimer m_wiederSuchen;
    std::deque<std::function<void()>> m_befehle;
    QElapsedTimer m_letzterBefehl;
    QTimer m_befehlsTakt;
};
