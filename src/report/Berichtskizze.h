// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A room's sketch on its report page: scaled to the height it is given, its
// figures set where they overlap nothing, the legend below it.

#include <QRectF>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/Zeichnen.h"
#include "report/Berichtsatz.h"
#include "sketch/Zazore.h"

// A room's sketch as laid out: its figures set, its field and scale.
struct SkizzenSatz {
    double hoechstHoehe = -1;
    double schriftPixel = 0;
    double massstab = 1;
    QRectF feld;
    std::vector<Beschriftung> beschriftungen;
};
// By room's place in the project: both passes lay out the same sketches at
// the same heights.
using Skizzen = std::unordered_map<std::size_t, SkizzenSatz>;

class Berichtskizze {
public:
    // `platz` makes room for a height, breaking the page where it must.
    Berichtskizze(Berichtsatz& satz, int nachKomma, Skizzen& skizzen,
                  std::function<void(double)> platz);

    // The sketch at most `hoechstHoehe` high, its legend below it; nothing
    // where the sketch has no strokes or coordinates beyond any scale.
    void skizze(std::size_t nummer, const TZazore& z, double hoechstHoehe);

    double legendeHoehe(const TZazore& z) const;

private:
    struct Eintrag {
        std::optional<Legendenstrich> strich; // none: a circled wall number
        QString text;
    };

    // The legend's entries, only what this sketch shows, by lines that fit
    // the page's width.
    std::vector<std::vector<Eintrag>> legendeZeilen(const TZazore& z) const;
    double legendeProbe() const { return m_s.mm(7); }
    double legendeLuft() const { return m_s.mm(1.5); }
    double legendeAbstand() const { return m_s.mm(5); }
    double eintragBreite(const Eintrag& e) const;
    // What the colours and circled numbers of the sketch mean.
    void legende(const TZazore& z);
    // The sample of an entry: a short stroke in its pen, or a circled "1".
    void probeMalen(const Eintrag& e, double x, double mitteY, double zeile);

    Berichtsatz& m_s;
    const int m_nachKomma;
    Skizzen& m_skizzen;
    std::function<void(double)> m_platz;
};
