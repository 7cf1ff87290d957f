// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Berichtskizze.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {

using S = Berichtsatz::Schrift;

const QColor Grau(90, 90, 90);

// Room the dimension figures need around the outline, in sketch pixels:
// labels stand up to 80 pixels beside a wall and are about 40 wide.
constexpr double RandLinks = 95, RandRechts = 130, RandOben = 85, RandUnten = 95;
// Height of the sketch's figures on paper, about 8 points.
constexpr double SkizzenSchriftMm = 2.8;
// A small sketch is not blown up beyond what a screen of this width shows.
constexpr double KleinsteSkizzenBreite = 650;

} // namespace

Berichtskizze::Berichtskizze(Berichtsatz& satz, int nachKomma, Skizzen& skizzen,
                             std::function<void(double)> platz)
    : m_s(satz), m_nachKomma(nachKomma), m_skizzen(skizzen), m_platz(std::move(platz)) {}

// The sketch at most `hoechstHoehe` high, its legend below it.
void Berichtskizze::skizze(std::size_t nummer, const TZazore& z, double hoechstHoehe) {
    QRectF umfang;
    const auto dazu = [&umfang](double x1, double y1, double x2, double y2) {
        const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
        umfang = umfang.isNull() ? r : umfang.united(r);
    };
    for (int i = 0; i < inGrenzen(z.AnzahlWaende, MaxWaende); ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        dazu(w.X1, w.Y1, w.X2, w.Y2);
    }
    for (int k = 0; k < inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien); ++k) {
        const TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
        dazu(l.X1, l.Y1, l.X2, l.Y2);
    }
    if (!std::isfinite(umfang.width()) || !std::isfinite(umfang.height()) ||
        std::max(umfang.width(), umfang.height()) > 1e7)
        return;
    const QPoint mitte(ganzPixel(umfang.center().x()), ganzPixel(umfang.center().y()));
    // Strokes and dimension lines reach 55 pixels beyond the outline.
    const QRectF striche = umfang.adjusted(-55, -55, 55, 55);
    const auto massstabFuer = [&](const QRectF& feld) {
        return std::min({m_s.breite() / feld.width(), hoechstHoehe / feld.height(),
                         m_s.breite() / KleinsteSkizzenBreite});
    };
    // The counting pass sets the figures, the painting pass paints them as set.
    SkizzenSatz& satz = m_skizzen[nummer];
    if (satz.hoechstHoehe != hoechstHoehe) {
        satz.hoechstHoehe = hoechstHoehe;
        // The figures are set where they overlap nothing, which may take
        // them beyond the outline and so grow the sketch's field; their size
        // in sketch pixels follows the scale the field gives. The first
        // guess mostly holds; they are set again only when they would come
        // out larger than meant. Smaller they may be: a crowded sketch
        // needs the room.
        double massstab =
            massstabFuer(umfang.adjusted(-RandLinks, -RandOben, RandRechts, RandUnten));
        for (int runde = 0; runde < 3; ++runde) {
            satz.schriftPixel = SkizzenSchriftMm * m_s.mm(1) / massstab;
            satz.beschriftungen = ZazoreBeschriftungen(m_s.geraet(), z, mitte, m_nachKomma,
                                                       satz.schriftPixel, BerichtOptionen);
            satz.feld = striche;
            for (const Beschriftung& b : satz.beschriftungen)
                satz.feld = satz.feld.united(b.Rechteck);
            const double rand = satz.schriftPixel / 2;
            satz.feld.adjust(-rand, -rand, rand, rand);
            massstab = massstabFuer(satz.feld);
            const double aufPapier = satz.schriftPixel * massstab / m_s.mm(1);
            if (aufPapier < SkizzenSchriftMm * 1.15)
                break;
        }
        satz.massstab = massstab;
    }
    const QRectF& feld = satz.feld;
    const double massstab = satz.massstab;
    const double hoehe = feld.height() * massstab;
    m_platz(hoehe + legendeHoehe(z));
    if (QPainter* p = m_s.painter()) {
        const double links = (m_s.breite() - feld.width() * massstab) / 2;
        p->save();
        p->setClipRect(QRectF(0, m_s.y, m_s.breite(), hoehe));
        p->translate(links, m_s.y);
        p->scale(massstab, massstab);
        p->translate(-feld.left(), -feld.top());
        ZazoreMalen(*p, z, mitte, m_nachKomma, satz.schriftPixel, BerichtOptionen,
                    &satz.beschriftungen);
        p->restore();
    }
    m_s.y += hoehe;
    legende(z);
}

// The legend's entries, only what this sketch shows, by lines that fit
// the page's width.
std::vector<std::vector<Berichtskizze::Eintrag>>
Berichtskizze::legendeZeilen(const TZazore& z) const {
    bool ausgenommen = false, linien = false, fenster = false, tueren = false;
    for (int i = 0; i < inGrenzen(z.AnzahlWaende, MaxWaende); ++i)
        ausgenommen |= z.Waende[std::size_t(i)].NichtBerechnen == 1.0;
    for (int k = 0; k < inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien); ++k) {
        linien = true;
        ausgenommen |= z.Zwischenlinien[std::size_t(k)].NichtBerechnen == 1.0;
    }
    for (int j = 0; j < inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen); ++j) {
        fenster |= z.Oeffnungen[std::size_t(j)].Art == ArtFenster;
        tueren |= z.Oeffnungen[std::size_t(j)].Art == ArtTuer;
    }
    std::vector<Eintrag> eintraege{
        {Legendenstrich::Wand,
         linien ? QStringLiteral("Wand, Zwischenlinie") : QStringLiteral("Wand")}};
    if (fenster)
        eintraege.push_back({Legendenstrich::Fenster, QStringLiteral("Fenster")});
    if (tueren)
        eintraege.push_back({Legendenstrich::Tuer, QStringLiteral("Tür")});
    if (ausgenommen)
        eintraege.push_back({Legendenstrich::NichtBerechnet, QStringLiteral("nicht berechnet")});
    eintraege.push_back({Legendenstrich::Masslinie, QStringLiteral("Maßlinie")});
    eintraege.push_back({std::nullopt, QStringLiteral("Wandnummer wie im Aufmaß")});

    std::vector<std::vector<Eintrag>> zeilen(1);
    double x = 0;
    for (Eintrag& e : eintraege) {
        const double b = eintragBreite(e);
        if (x > 0 && x + b > m_s.breite()) {
            zeilen.emplace_back();
            x = 0;
        }
        zeilen.back().push_back(std::move(e));
        x += b + legendeAbstand();
    }
    return zeilen;
}

double Berichtskizze::eintragBreite(const Eintrag& e) const {
    return legendeProbe() + legendeLuft() + m_s.textBreite(S::Klein, e.text);
}

double Berichtskizze::legendeHoehe(const TZazore& z) const {
    return double(legendeZeilen(z).size()) * m_s.zeilenHoehe(S::Klein) + m_s.mm(3);
}

// What the colours and circled numbers of the sketch mean.
void Berichtskizze::legende(const TZazore& z) {
    m_s.y += m_s.mm(1.5);
    const double zeile = m_s.zeilenHoehe(S::Klein);
    for (const std::vector<Eintrag>& eintraege : legendeZeilen(z)) {
        double breite = -legendeAbstand();
        for (const Eintrag& e : eintraege)
            breite += eintragBreite(e) + legendeAbstand();
        double x = std::max(0.0, (m_s.breite() - breite) / 2);
        for (const Eintrag& e : eintraege) {
            probeMalen(e, x, m_s.y + zeile / 2, zeile);
            x += legendeProbe() + legendeLuft();
            const double b = m_s.textBreite(S::Klein, e.text);
            m_s.text(S::Klein, e.text, x, b + m_s.mm(1), false, Grau);
            x += b + legendeAbstand();
        }
        m_s.y += zeile;
    }
    m_s.y += m_s.mm(1.5);
}

// The sample of an entry: a short stroke in its pen, or a circled "1".
void Berichtskizze::probeMalen(const Eintrag& e, double x, double mitteY, double zeile) {
    QPainter* p = m_s.painter();
    if (!p)
        return;
    p->save();
    if (e.strich) {
        QPen stift = StrichStift(*e.strich);
        stift.setWidthF(m_s.mm(*e.strich == Legendenstrich::Masslinie ? 0.25 : 0.9));
        stift.setCapStyle(Qt::FlatCap);
        p->setPen(stift);
        p->drawLine(QPointF(x, mitteY), QPointF(x + legendeProbe(), mitteY));
    } else {
        const double d = zeile * 0.95;
        const QRectF kreis(x + (legendeProbe() - d) / 2, mitteY - d / 2, d, d);
        p->setPen(QPen(Qt::black, m_s.mm(0.15)));
        p->setBrush(Qt::white);
        p->drawEllipse(kreis);
        QFont f = m_s.schrift(S::Klein);
        f.setBold(true);
        p->setFont(f);
        p->drawText(kreis, Qt::AlignCenter, QStringLiteral("1"));
    }
    p->restore();
}
