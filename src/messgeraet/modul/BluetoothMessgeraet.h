// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A laser meter over Bluetooth Low Energy (Qt Bluetooth: BlueZ over D-Bus on
// Linux, WinRT on Windows). Lives in the plugin, so that the program loads
// Qt Bluetooth only when a meter is used. The link itself runs on the
// plugin's thread (BluetoothVerbindung); this is its face for the window.

#include "messgeraet/Messgeraet.h"

class BluetoothVerbindung;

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
    BluetoothVerbindung* m_verbindung = nullptr;
    // Counts verbinden() and trennen(): a state the link sent before the
    // last of them is out of date.
    quint64 m_auftrag = 0;
};
