// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's side of the meter: loading the Bluetooth plugin and the
// words for a meter's state.

#include "messgeraet/Messgeraet.h"

namespace MessgeraetModul {

// The Bluetooth plugin's meter, the plugin loaded on first use; nullptr when
// it does not load, with the reason in fehler.
Messgeraet* bluetooth(QObject* parent, QString* fehler);

} // namespace MessgeraetModul

// The text the editor shows for a state, "Messgerät: GLM 50 verbunden".
QString MessverbindungText(Messverbindung verbindung, const QString& name);
