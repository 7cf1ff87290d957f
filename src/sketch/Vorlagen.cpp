// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Vorlagen.h"

#include <QPoint>
#include <vector>

namespace {

// Closes the points into a ring: wall i runs from point i to point i+1, and the last wall back to
// point 0. Four points give four walls.
void kette(TZazore& z, const std::vector<QPoint>& punkte) {
    const int n = int(punkte.size());
    for (int i = 0; i < n; ++i) {
        const QPoint& a = punkte[std::size_t(i)];
        const QPoint& b = punkte[std::size_t((i + 1) % n)];
        z.Waende[std::size_t(i)] =
            TWand{double(a.x()), double(a.y()), double(b.x()), double(b.y()), 0, 0, 0};
    }
    z.AnzahlWaende = n;
}

} // namespace

// These counts match what VorlageAnlegen writes: the outline's points, and for Trapez one more
// wall for the height line.
int VorlageWandAnzahl(Vorlage vorlage) {
    switch (vorlage) {
    case Vorlage::FreiHand:
        return 0;
    case Vorlage::Rechteck:
    case Vorlage::Trapez2:
        return 4;
    case Vorlage::Trapez:
        return 5;
    case Vorlage::LForm:
        return 6;
    case Vorlage::UForm:
        return 8;
    }
    return 0;
}

// The outlines keep a 100 px margin. Rechteck at 800 × 600 gives corners (100,100), (700,100),
// (700,500) and (100,500).
void VorlageAnlegen(TZazore& z, Vorlage vorlage, int W, int H) {
    // Integer halves and thirds: the outlines sit on whole pixels.
    switch (vorlage) {
    case Vorlage::FreiHand:
        z.VorlageFreiHand = true;
        return;
    case Vorlage::Rechteck:
        z.VorlageRechteck = true;
        kette(z, {{100, 100}, {W - 100, 100}, {W - 100, H - 100}, {100, H - 100}});
        break;
    case Vorlage::LForm:
        z.VorlageLForm = true;
        // The notch is cut out at the top left. At 800 × 600 it reaches from x 100 to 300 and from
        // y 100 to 200.
        kette(z, {{W / 2 - 100, 100},
                  {W - 100, 100},
                  {W - 100, H - 100},
                  {100, H - 100},
                  {100, H / 2 - 100},
                  {W / 2 - 100, H / 2 - 100}});
        break;
    case Vorlage::UForm:
        z.VorlageUForm = true;
        // The recess opens at the top between W/3 and 2W/3 and reaches down to H/2 − 100. At 900 ×
        // 600 that is x 300 to 600, down to y 200.
        kette(z, {{100, 100},
                  {W / 3, 100},
                  {W / 3, H / 2 - 100},
                  {2 * W / 3, H / 2 - 100},
                  {2 * W / 3, 100},
                  {W - 100, 100},
                  {W - 100, H - 100},
                  {100, H - 100}});
        break;
    case Vorlage::Trapez:
        z.VorlageTrapez = true;
        // The top edge is set in 300 px on both sides.
        kette(z, {{300, 100}, {W - 300, 100}, {W - 100, H - 100}, {100, H - 100}});
        // Wall 4 is no wall of the room but the trapezoid's height.
        z.Waende[4] = TWand{300, 100, 300, double(H - 100), 0, 0, 0};
        // kette set the count to 4; the height line makes it 5.
        z.AnzahlWaende = 5;
        break;
    case Vorlage::Trapez2:
        z.VorlageTrapez2 = true;
        // The top edge is set in on the right only. The walls start at the bottom right, so wall 0
        // is the bottom edge.
        kette(z, {{W - 100, H - 100}, {100, H - 100}, {100, 100}, {W - 300, 100}});
        break;
    }
    // FreiHand returned earlier and so adds no slots.
    z.FormelFelder.insert(z.FormelFelder.end(), std::size_t(z.AnzahlWaende), std::nullopt);
}
