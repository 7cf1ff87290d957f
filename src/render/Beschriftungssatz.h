// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Setting the printed sketch's labels apart from its strokes and from each
// other; used by the sketch drawing in Zeichnen.cpp only.

#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPaintDevice>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "render/Zeichnen.h"

namespace beschriftungssatz {

// Coordinates reach the canvas as whole pixels, truncated toward zero. The
// clamp only guards the conversion against nonsense values from a file.
inline int px(double v) {
    constexpr double grenze = 1 << 24;
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -grenze, grenze));
}

// Strokes and set labels filed by the cells of a coarse grid over `flaeche`,
// so that a place is checked only against what lies near it: a full sketch
// has hundreds of each. What reaches beyond the grid is checked everywhere.
class Faecher {
public:
    Faecher(const QRectF& flaeche, double zelle) {
        m_zelle = std::max(zelle, 1.0);
        // A few hundred cells a side at most, whatever a file's coordinates.
        m_zelle = std::max({m_zelle, flaeche.width() / 256, flaeche.height() / 256});
        if (!std::isfinite(m_zelle) || !flaeche.isValid()) {
            m_nx = m_ny = 0;
            return;
        }
        m_ursprung = flaeche.topLeft();
        m_nx = int(flaeche.width() / m_zelle) + 1;
        m_ny = int(flaeche.height() / m_zelle) + 1;
        m_faecher.resize(std::size_t(m_nx) * std::size_t(m_ny));
    }

    void eintragen(const QRectF& r, int nr) {
        const Bereich b = bereich(r);
        if (!b.innen) {
            m_ueberall.push_back(nr);
            return;
        }
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x)
                m_faecher[std::size_t(y) * std::size_t(m_nx) + std::size_t(x)].push_back(nr);
    }

    // Calls `pruefen` with each entry near `r` (some twice) until it says false.
    template <class F> bool alle(const QRectF& r, F&& pruefen) const {
        for (const int nr : m_ueberall)
            if (!pruefen(nr))
                return false;
        const Bereich b = bereich(r);
        for (int y = b.y1; y <= b.y2; ++y)
            for (int x = b.x1; x <= b.x2; ++x)
                for (const int nr : m_faecher[std::size_t(y) * std::size_t(m_nx) + std::size_t(x)])
                    if (!pruefen(nr))
                        return false;
        return true;
    }

private:
    // The cells `r` touches, clipped to the grid; `innen` when none was clipped.
    struct Bereich {
        int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        bool innen = false;
    };
    Bereich bereich(const QRectF& r) const {
        Bereich b;
        const double x1 = std::floor((r.left() - m_ursprung.x()) / m_zelle);
        const double x2 = std::floor((r.right() - m_ursprung.x()) / m_zelle);
        const double y1 = std::floor((r.top() - m_ursprung.y()) / m_zelle);
        const double y2 = std::floor((r.bottom() - m_ursprung.y()) / m_zelle);
        if (!(x1 <= x2 && y1 <= y2)) // also NaN
            return b;
        b.innen = x1 >= 0 && y1 >= 0 && x2 < m_nx && y2 < m_ny;
        b.x1 = int(std::clamp(x1, 0.0, double(m_nx)));
        b.y1 = int(std::clamp(y1, 0.0, double(m_ny)));
        b.x2 = int(std::clamp(x2, -1.0, double(m_nx - 1)));
        b.y2 = int(std::clamp(y2, -1.0, double(m_ny - 1)));
        return b;
    }

    QPointF m_ursprung;
    double m_zelle = 1;
    int m_nx = 0, m_ny = 0;
    std::vector<std::vector<int>> m_faecher;
    std::vector<int> m_ueberall;
};

// The printed sketch's labels: gathered while the strokes are drawn, then
// measured and set where they overlap nothing, then painted above the strokes.
class Setzer {
public:
    Setzer(const QFont& schrift, const QPaintDevice* geraet, const MalOptionen& optionen);

    const MalOptionen& optionen() const { return m_optionen; }

    // A stroke of the given width that no label may cover; a thin one (a
    // dimension line, which a figure sits on) only wall numbers keep off.
    void strich(double x1, double y1, double x2, double y2, double breite, bool duenn);

    // `ecke`: the top-left corner the screen gives the label; `mitte`: where
    // its centre goes when labels are set apart; `richtung`: away from its item.
    void beschriftung(const QString& text, QPointF ecke, QPointF mitte, QPointF richtung,
                      bool wandnummer = false);

    // `vorgabe`: the labels a call with the same arguments set; taken as they are.
    std::vector<Beschriftung> setzen(const std::vector<Beschriftung>* vorgabe = nullptr);

    void malen(QPainter& p, const std::vector<Beschriftung>& gesetzt) const;

private:
    struct Wunsch {
        QString text;
        QPointF ecke, mitte, richtung;
        bool wandnummer;
    };
    struct Hindernis {
        QLineF linie;
        double halbeBreite;
        bool duenn;
    };

    // Whether the segment runs through the rectangle: clipped to each of its
    // four sides in turn (Liang and Barsky).
    static bool schneidet(const QRectF& r, const QLineF& l);

    // A wall number keeps well clear of figures and off dimension lines:
    // beside a figure or on its line it would read as one of its digits.
    bool frei(const QRectF& r, const std::vector<Beschriftung>& gesetzt, bool wandnummer) const;

    // Outward from the wanted place in small steps, a little to either side
    // at each; the other way round only when that way finds nothing.
    QRectF freiePlatz(const Wunsch& w, QSizeF groesse,
                      const std::vector<Beschriftung>& gesetzt) const;

    QFont m_schrift, m_fett;
    const MalOptionen m_optionen;
    std::optional<QFontMetricsF> m_masse, m_fettMasse;
    double m_hoehe = 0;
    std::vector<Hindernis> m_striche;
    std::vector<Wunsch> m_wuensche;
    std::vector<QPointF> m_bezuege;
    std::optional<Faecher> m_strichFaecher, m_schildFaecher;

    QRectF m_belegt; // around every stroke and set label
};

} // namespace beschriftungssatz
