// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Beschriftungssatz.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace beschriftungssatz {

// Keeps a regular and a bold copy of the font with their metrics on the given device, since wall
// numbers are measured and drawn bold; m_hoehe, the regular line height, is the unit for every
// spacing below.
Setzer::Setzer(const QFont& schrift, const QPaintDevice* geraet, const MalOptionen& optionen)
    : m_schrift(schrift), m_fett(schrift), m_optionen(optionen) {
    m_fett.setBold(true);
    const QFontMetricsF masse(m_schrift, geraet);
    m_masse.emplace(masse);
    m_fettMasse.emplace(m_fett, geraet);
    m_hoehe = masse.height();
}

// Stores the stroke in the same px coordinates as the labels, with half its width, so frei can
// widen a label by exactly that much; thin strokes are later ignored for dimension figures but not
// for wall numbers.
void Setzer::strich(double x1, double y1, double x2, double y2, double breite, bool duenn) {
    m_striche.push_back({QLineF(px(x1), px(y1), px(x2), px(y2)), breite / 2, duenn});
}

void Setzer::beschriftung(const QString& text, QPointF ecke, QPointF mitte, QPointF richtung,
                          bool wandnummer) {
    // Nonsense coordinates from a file end as far-off places, never as NaN.
    const auto ganz = [](QPointF p) { return QPointF(px(p.x()), px(p.y())); };
    // Only the direction is checked here; a non-finite one becomes straight up, so freiePlatz
    // still walks a usable line.
    if (!std::isfinite(richtung.x()) || !std::isfinite(richtung.y()))
        richtung = QPointF(0, -1);
    m_wuensche.push_back({text, ganz(ecke), ganz(mitte), richtung, wandnummer});
}

// Within each group stable_partition keeps the order of the calls, so figures are placed in their
// given order and all wall numbers come after them.
std::vector<Beschriftung> Setzer::setzen(const std::vector<Beschriftung>* vorgabe) {
    // Dimension figures first: wall numbers find room around them.
    std::stable_partition(m_wuensche.begin(), m_wuensche.end(),
                          [](const Wunsch& w) { return !w.wandnummer; });
    // A preset of the same count is returned unchanged; m_bezuege is still rebuilt in the
    // partitioned order, because malen pairs gesetzt[i] with m_bezuege[i].
    if (vorgabe && vorgabe->size() == m_wuensche.size()) {
        m_bezuege.clear();
        for (const Wunsch& w : m_wuensche)
            m_bezuege.push_back(w.mitte);
        return *vorgabe;
    }
    std::vector<Beschriftung> gesetzt;
    gesetzt.reserve(m_wuensche.size());
    m_bezuege.clear();
    m_belegt = QRectF();
    // Each stroke's box is widened by its half width, and m_belegt becomes the union of them all;
    // frei uses it as a quick reject.
    std::vector<QRectF> strichRaender;
    strichRaender.reserve(m_striche.size());
    for (const Hindernis& h : m_striche) {
        const double a = h.halbeBreite;
        strichRaender.push_back(
            QRectF(h.linie.p1(), h.linie.p2()).normalized().adjusted(-a, -a, a, a));
        m_belegt = m_belegt.isNull() ? strichRaender.back() : m_belegt.united(strichRaender.back());
    }
    // Labels stay near the strokes, but a crowded sketch sends some far out.
    const double rand = std::max(m_hoehe * 10, std::max(m_belegt.width(), m_belegt.height()));
    const QRectF gitter = m_belegt.adjusted(-rand, -rand, rand, rand);
    // Both indexes cover the occupied box plus the margin, in cells of 1.5 line heights; entries
    // carry their index into m_striche or gesetzt.
    m_strichFaecher.emplace(gitter, m_hoehe * 1.5);
    m_schildFaecher.emplace(gitter, m_hoehe * 1.5);
    for (std::size_t i = 0; i < strichRaender.size(); ++i)
        m_strichFaecher->eintragen(strichRaender[i], int(i));
    for (const Wunsch& w : m_wuensche) {
        const QFontMetricsF& masse = w.wandnummer ? *m_fettMasse : *m_masse;
        QSizeF groesse(masse.horizontalAdvance(w.text), m_hoehe);
        // A wall number gets a square for its circle: text 30 wide and 12 high gives 37,5 × 37,5.
        if (w.wandnummer) {
            const double d = std::max(groesse.width(), groesse.height()) * 1.25;
            groesse = QSizeF(d, d);
        }
        QRectF r;
        // Without Ausweichen a label sits with its top left corner at its given corner, with no
        // test for overlap.
        if (!m_optionen.Ausweichen)
            r = QRectF(QPointF(px(w.ecke.x()), px(w.ecke.y())), groesse);
        else
            r = freiePlatz(w, groesse, gesetzt);
        gesetzt.push_back({w.text, r, w.wandnummer});
        // Entered at once, so every later label avoids this one and the grown m_belegt.
        m_schildFaecher->eintragen(r, int(gesetzt.size() - 1));
        m_belegt = m_belegt.isNull() ? r : m_belegt.united(r);
        m_bezuege.push_back(w.mitte);
    }
    return gesetzt;
}

void Setzer::malen(QPainter& p, const std::vector<Beschriftung>& gesetzt) const {
    p.setBackgroundMode(Qt::OpaqueMode);
    const double ascent = m_masse->ascent();
    const QPen linie(Qt::black, m_hoehe * 0.06);
    // Leaders are drawn first, so the opaque text background painted later covers where they would
    // cross a figure.
    for (std::size_t i = 0; i < gesetzt.size(); ++i) {
        const Beschriftung& b = gesetzt[i];
        const QPointF c = b.Rechteck.center();
        // A figure set apart from its dimension line points back to it.
        if (!b.Wandnummer && QLineF(c, m_bezuege[i]).length() > m_hoehe * 0.8) {
            p.setPen(linie);
            // The leader ends at the point of the rectangle nearest to its reference point.
            const QPointF rand(std::clamp(m_bezuege[i].x(), b.Rechteck.left(), b.Rechteck.right()),
                               std::clamp(m_bezuege[i].y(), b.Rechteck.top(), b.Rechteck.bottom()));
            p.drawLine(m_bezuege[i], rand);
        }
    }
    for (const Beschriftung& b : gesetzt) {
        const QFontMetricsF& masse = b.Wandnummer ? *m_fettMasse : *m_masse;
        if (b.Wandnummer) {
            p.setPen(linie);
            p.drawEllipse(b.Rechteck);
            p.setFont(m_fett);
        } else {
            p.setFont(m_schrift);
        }
        p.setPen(Qt::black);
        const double breite = masse.horizontalAdvance(b.Text);
        // Centred horizontally by the text's advance and vertically by one line height inside the
        // rectangle, which for a wall number is the larger square.
        p.drawText(QPointF(b.Rechteck.left() + (b.Rechteck.width() - breite) / 2,
                           b.Rechteck.top() + (b.Rechteck.height() - m_hoehe) / 2 + ascent),
                   b.Text);
    }
    p.setBackgroundMode(Qt::TransparentMode);
    p.setFont(m_schrift);
}

// Clips the segment's parameter range [0, 1] against each side in turn; it meets the rectangle
// while that range stays non-empty. A line parallel to a side lies outside when q < 0.
bool Setzer::schneidet(const QRectF& r, const QLineF& l) {
    const double dx = l.dx(), dy = l.dy();
    double von = 0, bis = 1;
    const auto seite = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            von = std::max(von, t);
        else
            bis = std::min(bis, t);
        return von <= bis;
    };
    return seite(-dx, l.x1() - r.left()) && seite(dx, r.right() - l.x1()) &&
           seite(-dy, l.y1() - r.top()) && seite(dy, r.bottom() - l.y1());
}

bool Setzer::frei(const QRectF& r, const std::vector<Beschriftung>& gesetzt,
                  bool wandnummer) const {
    const double luft = m_hoehe * (wandnummer ? 0.5 : 0.15);
    const double schildLuft = m_hoehe * (wandnummer ? 1.0 : 0.15);
    const QRectF weit = r.adjusted(-luft, -luft, luft, luft);
    const QRectF schildWeit = r.adjusted(-schildLuft, -schildLuft, schildLuft, schildLuft);
    // Strokes are at most as wide as a box frame, 15 pixels.
    const QRectF suche = weit.adjusted(-8, -8, 8, 8);
    // Eight pixels on the search box cover half of the widest stroke, so no stroke that could
    // touch the widened label is missed.
    if (!suche.intersects(m_belegt) && !schildWeit.intersects(m_belegt))
        return true;
    return m_strichFaecher->alle(suche, [&](int nr) {
        const Hindernis& h = m_striche[std::size_t(nr)];
        if (h.duenn && !wandnummer)
            return true;
        const double a = h.halbeBreite;
        return !schneidet(weit.adjusted(-a, -a, a, a), h.linie);
    }) && m_schildFaecher->alle(schildWeit, [&](int nr) {
        // Labels that only touch edges still count as free.
        const QRectF& b = gesetzt[std::size_t(nr)].Rechteck;
        return b.right() <= schildWeit.left() || schildWeit.right() <= b.left() ||
               b.bottom() <= schildWeit.top() || schildWeit.bottom() <= b.top();
    });
}

QRectF Setzer::freiePlatz(const Wunsch& w, QSizeF groesse,
                          const std::vector<Beschriftung>& gesetzt) const {
    const double schritt = m_hoehe * 0.4;
    // quer is richtung turned by a right angle, the sideways axis of the search.
    const QPointF quer(-w.richtung.y(), w.richtung.x());
    const auto bei = [&](QPointF mitte) {
        return QRectF(mitte - QPointF(groesse.width() / 2, groesse.height() / 2), groesse);
    };
    const auto versuchen = [&](double seite, int von, int bis, int quer1,
                               int quer2) -> std::optional<QRectF> {
        for (int s = von; s < bis; ++s)
            for (int q = quer1; q <= quer2; ++q) {
                const int versatz = (q + 1) / 2 * (q % 2 ? 1 : -1); // 0, 1, -1, 2, -2, …
                // For each step along the direction every sideways offset is tried first, 1,5
                // steps apart: q = 3 gives +2, q = 4 gives −2.
                const QRectF r = bei(w.mitte + w.richtung * (seite * s * schritt) +
                                     quer * (versatz * schritt * 1.5));
                if (frei(r, gesetzt, w.wandnummer))
                    return r;
            }
        return std::nullopt;
    };
    // Near its place on either side, a little aside; a wall number then
    // further along its wall, still inside the room (where a line meets the
    // wall's middle it belongs beside that); else on straight out in
    // growing steps to the first free place, at the latest beyond
    // everything set so far.
    constexpr int nah = 16;
    for (const double seite : {1.0, -1.0}) {
        // The backward side starts at step 1, since step 0 was already tried on the forward side.
        const int von = seite > 0 ? 0 : 1;
        if (const auto r = versuchen(seite, von, nah, 0, 4))
            return *r;
        // Wall numbers also try sideways offsets ±3 to ±8 before going outward.
        if (w.wandnummer)
            if (const auto r = versuchen(seite, von, nah, 5, 16))
                return *r;
    }
    // A point this far from mitte lies beyond everything occupied; the step count is capped at 1e6
    // and falls back to nah when not finite.
    const double weg = std::hypot(m_belegt.width(), m_belegt.height()) +
                       QLineF(w.mitte, m_belegt.center()).length();
    const int draussen = std::isfinite(weg) ? int(std::min(weg / schritt, 1e6)) + 1 : nah;
    // Steps grow by s/8 once s reaches 16: 16, 18, 20, 22, 24, 27, …
    for (int s = nah; s < draussen; s += std::max(1, s / 8)) {
        const QRectF r = bei(w.mitte + w.richtung * (s * schritt));
        if (frei(r, gesetzt, w.wandnummer))
            return r;
    }
    // The last place is taken without a test, so every label gets a rectangle.
    return bei(w.mitte + w.richtung * (draussen * schritt));
}

} // namespace beschriftungssatz
