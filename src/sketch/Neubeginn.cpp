// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Neubeginn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Drops the formula slots from `ab` on and returns those that held a box.
std::vector<int> felderKuerzen(TZazore& z, int ab) {
    // Collects every slot index from `ab` on that holds a box, then cuts the list to `ab` slots;
    // with five slots, boxes in 2 and 4 and ab = 2, it returns {2, 4} and keeps slots 0 and 1.
    std::vector<int> entfernt;
    for (std::size_t i = std::size_t(ab); i < z.FormelFelder.size(); ++i) {
        if (z.FormelFelder[i])
            entfernt.push_back(int(i));
    }
    // Only shrinks: with fewer than `ab` slots, resize would add empty ones.
    if (z.FormelFelder.size() > std::size_t(ab))
        z.FormelFelder.resize(std::size_t(ab));
    return entfernt;
}

} // namespace

void WerteLoeschen(TZazore& z) {
    for (int i = 0; i < inGrenzen(z.AnzahlWaende, MaxWaende); ++i) {
        TWand& w = z.Waende[std::size_t(i)];
        w.Laenge = 0;
        w.NichtBerechnen = -1.0;
    }
    for (int k = 0; k < inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien); ++k) {
        TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
        l.Laenge = 0;
        l.NichtBerechnen = -1.0;
        l.Hoehe = 0;
    }
}

std::vector<int> NeuBeginnen(TZazore& z) {
    z.MassstabOffen = true;
    z.VorlageRechteck = z.VorlageLForm = z.VorlageUForm = false;
    z.VorlageTrapez = z.VorlageTrapez2 = false;
    z.Massstab = 0;
    // Records past the counts are cleared too, so a restarted sketch equals a
    // fresh one.
    z.Waende = {};
    z.AnzahlWaende = 0;
    z.Oeffnungen = {};
    z.AnzahlOeffnungen = 0;
    z.Zwischenlinien = {};
    z.AnzahlZwischenlinien = 0;
    return felderKuerzen(z, 0);
}

ZurueckErgebnis Zurueck(TZazore& z) {
    ZurueckErgebnis ergebnis;
    const int anzahl = inGrenzen(z.AnzahlWaende, MaxWaende);
    if (anzahl == 0) {
        ergebnis.NeuBegonnen = true;
        ergebnis.EntfernteFelder = NeuBeginnen(z);
        return ergebnis;
    }
    const int n = anzahl - 1;
    // The removed wall's record is reset to a default TWand, so a slot past the count keeps no old
    // wall.
    z.Waende[std::size_t(n)] = TWand{};
    z.AnzahlWaende = n;
    ergebnis.EntfernteWand = n;

    // Openings of the removed wall go; the others keep their order.
    const int oeffnungen = inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen);
    int behalten = 0;
    // Compacts in place: with openings on walls 0, 2, 2, 1 and n = 2, indices 1 and 2 are
    // reported, the others move to slots 0 and 1, and slots 2 and 3 are reset below.
    for (int j = 0; j < oeffnungen; ++j) {
        const TFenster o = z.Oeffnungen[std::size_t(j)];
        if (o.WandIndex == double(n))
            ergebnis.EntfernteOeffnungen.push_back(j);
        else
            z.Oeffnungen[std::size_t(behalten++)] = o;
    }
    for (int j = behalten; j < oeffnungen; ++j)
        z.Oeffnungen[std::size_t(j)] = TFenster{};
    z.AnzahlOeffnungen = behalten;

    // With the first wall gone there is no end to draw on from, so the sketch restarts;
    // NeuBeginnen clears the openings again and drops every formula slot.
    if (n == 0) {
        ergebnis.NeuBegonnen = true;
        ergebnis.EntfernteFelder = NeuBeginnen(z);
        return ergebnis;
    }
    // Slots from n on belong to no wall now; with three walls before, n = 2 drops slot 2 and any
    // after it.
    ergebnis.EntfernteFelder = felderKuerzen(z, n);
    const TWand& letzte = z.Waende[std::size_t(n - 1)];
    ergebnis.LetzterPunkt = {ganzPixel(letzte.X2), ganzPixel(letzte.Y2)};
    return ergebnis;
}

// Any nonzero length counts as measured; with no walls the answer is false.
bool WaendeGemessen(const TZazore& z) {
    for (int i = 0; i < z.AnzahlWaende; ++i) {
        if (z.Waende[std::size_t(i)].Laenge != 0)
            return true;
    }
    return false;
}
