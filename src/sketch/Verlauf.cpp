// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Verlauf.h"

#include <algorithm>

// The depth is at least 1, so 0 or a negative value still keeps one step.
Verlauf::Verlauf(int tiefe) : m_tiefe(std::max(tiefe, 1)) {}

void Verlauf::beginnen(const VerlaufStand& stand) {
    m_stand = stand;
    m_zurueck.clear();
    m_vor.clear();
}

// Only the sketch and VorlageOffen are compared. A change to ZeichnenAktiv or LetzterPunkt alone
// keeps no step.
bool Verlauf::merken(const VerlaufStand& jetzt) {
    // The stroke alone is no change: drawing starts with a press that adds nothing.
    if (jetzt.Zazore == m_stand.Zazore && jetzt.VorlageOffen == m_stand.VorlageOffen)
        return false;
    // The previous state becomes the newest undo step. With depth 100, the 101st step drops the
    // oldest.
    m_zurueck.push_back(std::move(m_stand));
    while (int(m_zurueck.size()) > m_tiefe)
        m_zurueck.pop_front();
    m_stand = jetzt;
    // A new change ends every redo.
    m_vor.clear();
    return true;
}

// The current state moves onto the opposite stack, and the top of von becomes current. The pointer
// refers to m_stand and holds only until the state changes again.
const VerlaufStand* Verlauf::schritt(std::deque<VerlaufStand>& von,
                                     std::deque<VerlaufStand>& nach) {
    if (von.empty())
        return nullptr;
    nach.push_back(std::move(m_stand));
    m_stand = std::move(von.back());
    von.pop_back();
    return &m_stand;
}

const VerlaufStand* Verlauf::rueckgaengig() {
    return schritt(m_zurueck, m_vor);
}

const VerlaufStand* Verlauf::wiederholen() {
    return schritt(m_vor, m_zurueck);
}
