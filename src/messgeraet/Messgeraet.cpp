// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/Messgeraet.h"

void Messgeraet::verbindungSetzen(Messverbindung verbindung) {
    // Same state again: no signal, so listeners only see real changes.
    if (verbindung == m_verbindung)
        return;
    m_verbindung = verbindung;
    Q_EMIT verbindungGeaendert(verbindung);
}
