// SPDX-License-Identifier: GPL-3.0-or-later
// The Bluetooth link as the plugin the program loads when a meter is used.

#include <QObject>

#include "messgeraet/modul/BluetoothMessgeraet.h"

class BluetoothPlugin : public QObject, public MessgeraetFabrik {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZR_MESSGERAET_FABRIK_IID)
    Q_INTERFACES(MessgeraetFabrik)

public:
    Messgeraet* erzeugen(QObject* parent) override { return new BluetoothMessgeraet(parent); }
};

#include "BluetoothPlugin.moc"
