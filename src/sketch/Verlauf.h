// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of the open sketch. Each step is the whole sketch as it stood
// before a change: the model is plain records, so a copy is cheap and a
// comparison tells whether anything changed at all.

#include <QPoint>
#include <deque>

#include "sketch/Zazore.h"

// The steps kept per open sketch; older ones are dropped.
inline constexpr int VerlaufTiefe = 100;

// What an undo brings back: the sketch with its box texts and rectangles, and
// the bits of the editor that belong to it.
struct VerlaufStand {
    TZazore Zazore;
    bool VorlageOffen = false; // a new sketch still waits for its template
    // An open freehand stroke continues from here after an undo, as after "Zurück".
    bool ZeichnenAktiv = false;
    QPoint LetzterPunkt;
};

class Verlauf {
public:
    explicit Verlauf(int tiefe = VerlaufTiefe);

    // A sketch was opened: this is its first state, and no step is kept.
    void beginnen(const VerlaufStand& stand);

    // Takes the state after a change. A step is kept only when the sketch (or
    // the template choice) differs from the last state taken; then true, and
    // whatever could be redone is gone.
    bool merken(const VerlaufStand& jetzt);

    // The state to show after an undo or a redo; null when there is none.
    const VerlaufStand* rueckgaengig();
    const VerlaufStand* wiederholen();

    bool kannRueckgaengig() const { return !m_zurueck.empty(); }
    bool kannWiederholen() const { return !m_vor.empty(); }
    int rueckSchritte() const { return int(m_zurueck.size()); }
    int vorSchritte() const { return int(m_vor.size()); }

    // The last state taken (or brought back).
    const VerlaufStand& stand() const { return m_stand; }

private:
    const VerlaufStand* schritt(std::deque<VerlaufStand>& von, std::deque<VerlaufStand>& nach);

    int m_tiefe;
    VerlaufStand m_stand;
    std::deque<VerlaufStand> m_zurueck; // newest at the back
    std::deque<VerlaufStand> m_vor;     // next redo at the back
};
