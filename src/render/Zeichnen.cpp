// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/Zeichnen.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLine>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "quantities/Aufmass.h"
#include "quantities/Zahlentext.h"
#include "render/Beschriftungssatz.h"

namespace {

using beschriftungssatz::px;
using beschriftungssatz::Setzer;

// The value of NichtBerechnen that leaves an item out; -1 and 0 both count.
constexpr double Ausgeschlossen = 1.0;

QPen breiterStift(QColor farbe, int breite) {
    // Square ends close the corners where walls meet and stay on Qt's fast
    // path (round ends cost twice as much); mitred joins keep frames square.
    return QPen(farbe, breite, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

struct Raster {
    QSize groesse;
    QImage::Format format = QImage::Format_Invalid;
    QImage bild;
};

// What stays the same between redraws: pens, the label font and the white
// background with its grid for the last picture sizes.
struct Vorrat {
    std::array<Raster, 2> raster;
    std::size_t naechstesRaster = 0;

    // [not calculated][current]
    QPen linie[2][2] = {
        {breiterStift(QColor(255, 0, 0), 10), breiterStift(QColor(0, 0, 255), 10)},
        {breiterStift(QColor(255, 167, 0), 10), breiterStift(QColor(0, 106, 255), 10)},
    };
    QPen fenster[2] = {breiterStift(QColor(0, 128, 0), 10), breiterStift(QColor(255, 255, 0), 10)};
    QPen tuer[2] = {breiterStift(QColor(128, 128, 64), 10), breiterStift(QColor(255, 128, 0), 10)};
    QPen mass = QPen(Qt::black, 1, Qt::DashLine, Qt::FlatCap);
    QPen rahmenFormel = breiterStift(QColor(114, 114, 114), 10);
    QPen rahmenDecke = breiterStift(QColor(0, 255, 0), 15);
    QPen rahmenNotiz = breiterStift(QColor(0, 0, 255), 15);

    std::optional<QFont> schrift; // made only once a GUI application exists
    int oberlaenge = 0;

    const QImage& rasterFuer(QSize groesse, QImage::Format format) {
        for (const Raster& r : raster)
            if (r.groesse == groesse && r.format == format)
                return r.bild;
        Raster& r = raster[naechstesRaster];
        naechstesRaster = (naechstesRaster + 1) % raster.size();
        r.bild = QImage(groesse, format);
        r.bild.fill(Qt::white);
        RasterZeichnen(r.bild);
        r.groesse = groesse;
        r.format = format;
        return r.bild;
    }

    // Fonts need the GUI application; without it labels are left out.
    bool schriftHolen() {
        if (schrift)
            return true;
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return false;
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(12);
        oberlaenge = QFontMetrics(f).ascent();
        schrift = f;
        return true;
    }
};

Vorrat& vorrat() {
    // Deliberately never destroyed: a font must not outlive the application.
    static Vorrat* v = new Vorrat;
    return *v;
}

void kopieren(const QImage& von, QImage& nach) {
    if (von.bytesPerLine() == nach.bytesPerLine()) {
        std::memcpy(nach.bits(), von.constBits(), std::size_t(von.sizeInBytes()));
        return;
    }
    const auto zeile = std::size_t(std::min(von.bytesPerLine(), nach.bytesPerLine()));
    for (int y = 0; y < von.height(); ++y)
        std::memcpy(nach.scanLine(y), von.constScanLine(y), zeile);
}

enum class Masstyp { Wand, Zwischenlinie, Oeffnung };

class Maler {
public:
    // `p` null: nothing is drawn, the labels are only gathered (with `setzer`).
    Maler(QPainter* p, Vorrat& v, QSize groesse, int nachKomma, bool mitText, double oberlaenge,
          Setzer* setzer)
        : m_p(p), m_v(v), m_hw(groesse.width() / 2), m_hh(groesse.height() / 2),
          m_nachKomma(nachKomma), m_mitText(mitText), m_oberlaenge(oberlaenge), m_setzer(setzer) {}

    void stift(const QPen& s) {
        if (m_p)
            m_p->setPen(s);
        m_farbe = s.color();
        m_stiftBreite = s.style() == Qt::SolidLine ? s.widthF() : 0;
    }
    QColor farbe() const { return m_farbe; }
    Setzer* setzer() const { return m_setzer; }
    // The closed outline that decides the sides of figures; null: the picture's middle does.
    void umriss(const QPolygonF* u) { m_umriss = u; }

    void linie(double x1, double y1, double x2, double y2) {
        if (m_p)
            m_p->drawLine(QLine(px(x1), px(y1), px(x2), px(y2)));
        if (m_setzer)
            m_setzer->strich(x1, y1, x2, y2, std::max(m_stiftBreite, 1.0), m_stiftBreite <= 1);
    }

    // Number on white, its top-left corner at (x, y); `hoehe` follows as
    // " × height" where given. `mitte` and `richtung` place a set-apart label.
    void beschriften(double x, double y, double wert, std::optional<double> hoehe = {},
                     QPointF mitte = {}, QPointF richtung = {}) {
        if (!m_mitText)
            return;
        // The report prints each measure as its rows in the tree do.
        const auto mass = [this](double w) {
            if (!m_setzer)
                return FestText(w, m_nachKomma);
            return ZahlGueltig(w) ? MassText(w, m_nachKomma) : QStringLiteral("Fehler");
        };
        QString text = mass(wert);
        if (hoehe)
            text += QStringLiteral(" × ") + mass(*hoehe);
        if (m_setzer) {
            m_setzer->beschriftung(text, QPointF(x, y), mitte, richtung);
            return;
        }
        // Opaque only here: dashed lines in opaque mode leave Qt's fast path.
        m_p->setBackgroundMode(Qt::OpaqueMode);
        m_p->drawText(QPointF(px(x), px(y) + m_oberlaenge), text);
        m_p->setBackgroundMode(Qt::TransparentMode);
    }

    // Extension lines, dimension line and label of one item. Walls carry theirs
    // outside (away from the picture's middle), lines and openings inside.
    // Returns the unit vector from the item towards its dimension line.
    QPointF bemassung(double x1, double y1, double x2, double y2, Masstyp typ, double wert,
                      const QPen& verlaengerung, std::optional<double> hoehe = {}) {
        const double mx = x1 + (x2 - x1) * 0.5;
        const double my = y1 + (y2 - y1) * 0.5;
        double q1x, q1y, q2x, q2y, lx, ly;
        QPointF richtung;
        const auto rechnen = [&](bool aussen) {
            if (x1 - x2 == 0) {
                const double r = typ == Masstyp::Oeffnung ? 30 : 50;
                const double d = ((x1 > m_hw) == aussen) ? r : -r;
                q1x = x1 + d, q1y = y1, q2x = x2 + d, q2y = y2;
                lx = typ == Masstyp::Oeffnung ? x1 + d : (d > 0 ? x1 + 70 : x1 - 80);
                ly = my;
                richtung = QPointF(d > 0 ? 1 : -1, 0);
            } else if (const double m = (y1 - y2) / (x1 - x2); m == 0) {
                const double r = typ == Masstyp::Wand ? 50 : 30;
                const double d = ((y1 > m_hh) == aussen) ? r : -r;
                q1x = x1, q1y = y1 + d, q2x = x2, q2y = y2 + d;
                lx = mx;
                ly = typ == Masstyp::Wand ? (d > 0 ? y1 + 70 : y1 - 70) : y1 + d;
                richtung = QPointF(0, d > 0 ? 1 : -1);
            } else {
                const double r = typ == Masstyp::Wand ? 50 : 30;
                const double k = -1 / m;
                const bool minus = aussen ? ((my > m_hh && k < 0) || (my < m_hh && k > 0))
                                          : ((my > m_hh && k > 0) || (my < m_hh && k < 0));
                const double s = (minus ? -r : r) / std::sqrt(1 + k * k);
                q1x = x1 + s, q1y = y1 + s * k, q2x = x2 + s, q2y = y2 + s * k;
                lx = (q1x + q2x) * 0.5;
                ly = (q1y + q2y) * 0.5;
                richtung = QPointF(s, s * k) / r;
            }
        };
        const bool wand = typ == Masstyp::Wand;
        rechnen(wand);
        // By the room's real outline where one is known: the middle of the
        // picture misleads beside the inner corner of an L or U.
        if (m_umriss && typ != Masstyp::Zwischenlinie &&
            m_umriss->containsPoint(QPointF(mx, my) + richtung * 15, Qt::OddEvenFill) == wand)
            rechnen(!wand);
        stift(verlaengerung);
        linie(x1, y1, q1x, q1y);
        linie(x2, y2, q2x, q2y);
        stift(m_v.mass);
        linie(q1x, q1y, q2x, q2y);
        beschriften(lx, ly, wert, hoehe, QPointF((q1x + q2x) * 0.5, (q1y + q2y) * 0.5), richtung);
        return richtung;
    }

private:
    QPainter* m_p;
    Vorrat& m_v;
    const int m_hw, m_hh;
    const int m_nachKomma;
    const bool m_mitText;
    const double m_oberlaenge;
    Setzer* m_setzer;
    const QPolygonF* m_umriss = nullptr;
    QColor m_farbe = QColor(192, 192, 192); // the grid pen was the last one
    double m_stiftBreite = 0;
};

// `schrift` null: no labels.
// The outline's corners when its walls close, within a pixel.
bool geschlossenerUmriss(const TZazore& z, QPolygonF& umriss) {
    const int waende = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int i = 0; i < waende; ++i) {
        if (z.VorlageTrapez && i == 4)
            continue; // the trapezoid's height line
        const TWand& w = z.Waende[std::size_t(i)];
        if (!umriss.isEmpty() && QLineF(umriss.back(), QPointF(w.X1, w.Y1)).length() > 1)
            return false;
        umriss << QPointF(w.X1, w.Y1) << QPointF(w.X2, w.Y2);
    }
    return umriss.size() >= 6 && QLineF(umriss.back(), umriss.front()).length() <= 1;
}

// `p` null: only `setzer` hears the strokes and labels.
void zeichnen(QPainter* p, Vorrat& v, QSize groesse, const TZazore& z, const ZeichenAuswahl& a,
              QPoint paintBoxPos, int nachKomma, const QFont* schrift, double oberlaenge,
              Setzer* setzer = nullptr) {
    if (p) {
        p->setBrush(Qt::white);
        p->setBackground(Qt::white); // behind the labels
        if (schrift)
            p->setFont(*schrift);
    }
    Maler m(p, v, groesse, nachKomma, schrift != nullptr, oberlaenge, setzer);
    const bool nummern = setzer && schrift && setzer->optionen().Wandnummern;
    const bool mitHoehe = setzer && setzer->optionen().OeffnungMitHoehe;
    QPolygonF umriss;
    if (setzer && setzer->optionen().SeiteNachUmriss && geschlossenerUmriss(z, umriss))
        m.umriss(&umriss);

    const int waende = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int i = 0; i < waende; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        const bool aktuell =
            i == a.Auswahl && !a.ZwischenlinieAktiv && !(z.VorlageTrapez && i == 3);
        const bool aus = w.NichtBerechnen == Ausgeschlossen;
        if (z.VorlageTrapez && i == 4) {
            // The trapezoid's height: a helper line, not a wall of the room.
            m.stift(v.mass);
            m.linie(w.X1, w.Y1, w.X2, w.Y2);
            if (w.Laenge != 0 && !aus)
                m.beschriften(w.X1 - 20, w.Y1 + (w.Y2 - w.Y1) * 0.5, w.Laenge);
            continue;
        }
        m.stift(v.linie[aus][aktuell]);
        m.linie(w.X1, w.Y1, w.X2, w.Y2);
        if (w.Laenge != 0 && !aus) {
            const QPointF aussen =
                m.bemassung(w.X1, w.Y1, w.X2, w.Y2, Masstyp::Wand, w.Laenge, v.mass);
            // The walls the tree counts, by the same rule and number.
            if (nummern && WandGezaehlt(z, i)) {
                const QPointF mitte((w.X1 + w.X2) * 0.5, (w.Y1 + w.Y2) * 0.5);
                setzer->beschriftung(QString::number(i + 1), mitte - aussen * 30, mitte, -aussen,
                                     true);
            }
        }
    }

    const int oeffnungen = inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen);
    for (int j = 0; j < oeffnungen; ++j) {
        const TFenster& f = z.Oeffnungen[std::size_t(j)];
        const bool aktuell = j == a.OeffnungAuswahl && !a.ZwischenlinieAktiv;
        QPen stift;
        if (f.Art == ArtFenster) {
            stift = v.fenster[aktuell];
        } else if (f.Art == ArtTuer) {
            stift = v.tuer[aktuell];
        } else {
            // An unknown kind keeps whatever colour the pen last had.
            stift = breiterStift(m.farbe(), 10);
        }
        m.stift(stift);
        m.linie(f.X1, f.Y1, f.X2, f.Y2);
        m.bemassung(f.X1, f.Y1, f.X2, f.Y2, Masstyp::Oeffnung, f.Breite, stift,
                    mitHoehe ? std::optional(f.Hoehe) : std::nullopt);
    }

    const int linien = inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien);
    for (int k = 0; k < linien; ++k) {
        const TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
        const bool aktuell = k == a.Auswahl && a.ZwischenlinieAktiv;
        const bool aus = l.NichtBerechnen == Ausgeschlossen;
        m.stift(v.linie[aus][aktuell]);
        m.linie(l.X1, l.Y1, l.X2, l.Y2);
        if (!aus)
            m.bemassung(l.X1, l.Y1, l.X2, l.Y2, Masstyp::Zwischenlinie, l.Laenge, v.mass);
    }

    const TFormelFeld* feld = nullptr;
    const QPen* rahmen = nullptr;
    if (a.Auswahl >= 0 && a.Auswahl <= MaxWandTag && !a.ZwischenlinieAktiv &&
        std::size_t(a.Auswahl) < z.FormelFelder.size() && z.FormelFelder[std::size_t(a.Auswahl)]) {
        feld = &*z.FormelFelder[std::size_t(a.Auswahl)];
        rahmen = &v.rahmenFormel;
    } else if (a.Auswahl == TagDecke && z.Decke) {
        feld = &*z.Decke;
        rahmen = &v.rahmenDecke;
    } else if (a.Auswahl == TagNotiz && z.Notiz) {
        feld = &*z.Notiz;
        rahmen = &v.rahmenNotiz;
    }
    if (feld && p) {
        // The box lies above the drawing area; the wide pen makes a band around it.
        const int links = feld->Links - paintBoxPos.x();
        const int oben = feld->Oben - paintBoxPos.y();
        const int rechts = feld->Links + feld->Breite - paintBoxPos.x() + 3;
        const int unten = feld->Oben + feld->Hoehe - paintBoxPos.y() + 3;
        m.stift(*rahmen);
        p->drawRect(links, oben, rechts - links, unten - oben);
    }
}

} // namespace

QPointF Laengenanker(const TWand& wand, QSize bildGroesse) {
    const int hw = bildGroesse.width() / 2;
    const int hh = bildGroesse.height() / 2;
    const double mx = wand.X1 + (wand.X2 - wand.X1) * 0.5;
    const double my = wand.Y1 + (wand.Y2 - wand.Y1) * 0.5;
    return {mx > hw ? mx - 20 : mx + 80, my > hh ? my - 30 : my + 10};
}

QPoint LaengenFeldPosition(const TWand& wand, QSize bildGroesse, QPoint paintBoxPos) {
    const QPointF anker = Laengenanker(wand, bildGroesse);
    return {px(paintBoxPos.x() + anker.x() - LaengenFeldBreite / 2),
            px(paintBoxPos.y() + anker.y())};
}

void RasterZeichnen(QImage& bild) {
    QPainter p(&bild);
    if (!p.isActive())
        return;
    const QPen duenn(QColor(192, 192, 192), 1, Qt::SolidLine, Qt::FlatCap);
    const QPen breit(QColor(192, 192, 192), 2, Qt::SolidLine, Qt::FlatCap);
    const int b = bild.width(), h = bild.height();
    for (int x = 0; x < b; x += 10) {
        p.setPen(x % 50 == 0 ? breit : duenn);
        p.drawLine(x, 0, x, h);
    }
    for (int y = 0; y < h; y += 10) {
        p.setPen(y % 50 == 0 ? breit : duenn);
        p.drawLine(0, y, b, y);
    }
}

QPen StrichStift(Legendenstrich strich) {
    const Vorrat& v = vorrat();
    switch (strich) {
    case Legendenstrich::Wand:
        return v.linie[0][0];
    case Legendenstrich::NichtBerechnet:
        return v.linie[1][0];
    case Legendenstrich::Fenster:
        return v.fenster[0];
    case Legendenstrich::Tuer:
        return v.tuer[0];
    case Legendenstrich::Masslinie:
        break;
    }
    return v.mass;
}

namespace {

// The printed sketch: with a painter drawn, without it only measured.
std::vector<Beschriftung> malen(QPainter* painter, const QPaintDevice* geraet, const TZazore& z,
                                QPoint mitte, int nachKomma, double schriftPixel,
                                const MalOptionen& optionen,
                                const std::vector<Beschriftung>* vorgabe = nullptr) {
    Vorrat& v = vorrat();
    // The sides of the dimension figures follow the half size of the picture.
    const QSize groesse(2 * mitte.x(), 2 * mitte.y());
    if (!v.schriftHolen()) {
        if (painter)
            zeichnen(painter, v, groesse, z, ZeichenAuswahl{}, QPoint(), nachKomma, nullptr, 0);
        return {};
    }
    QFont schrift = *v.schrift;
    schrift.setPixelSize(std::max(1, qRound(schriftPixel)));
    // The device decides the metrics: a PDF has its own resolution.
    Setzer setzer(schrift, geraet, optionen);
    const double oberlaenge = QFontMetricsF(schrift, geraet).ascent();
    if (painter)
        painter->save();
    zeichnen(painter, v, groesse, z, ZeichenAuswahl{}, QPoint(), nachKomma, &schrift, oberlaenge,
             &setzer);
    std::vector<Beschriftung> gesetzt = setzer.setzen(vorgabe);
    if (painter) {
        setzer.malen(*painter, gesetzt);
        painter->restore();
    }
    return gesetzt;
}

} // namespace

std::vector<Beschriftung> ZazoreMalen(QPainter& painter, const TZazore& z, QPoint mitte,
                                      int nachKomma, double schriftPixel,
                                      const MalOptionen& optionen,
                                      const std::vector<Beschriftung>* gesetzt) {
    return malen(&painter, painter.device(), z, mitte, nachKomma, schriftPixel, optionen, gesetzt);
}

std::vector<Beschriftung> ZazoreBeschriftungen(const QPaintDevice* geraet, const TZazore& z,
                                               QPoint mitte, int nachKomma, double schriftPixel,
                                               const MalOptionen& optionen) {
    return malen(nullptr, geraet, z, mitte, nachKomma, schriftPixel, optionen);
}

ZeichenErgebnis ZazoreZeichnen(QImage& bild, const TZazore& z, const ZeichenAuswahl& a,
                               bool feldNachfuehren, bool laengenFeldVorhanden, QPoint paintBoxPos,
                               int nachKomma) {
    const QSize groesse = bild.size();

    // The length field: created for the current wall when none exists; with
    // tracking, the field (old or new) ends at the anchor of the last wall.
    ZeichenErgebnis ergebnis;
    const int waende = inGrenzen(z.AnzahlWaende, MaxWaende);
    bool feldDa = laengenFeldVorhanden;
    if (!feldDa && !a.ZwischenlinieAktiv && a.Auswahl >= 0 && a.Auswahl < waende &&
        !(z.VorlageTrapez && a.Auswahl == 3)) {
        const TWand& w = z.Waende[std::size_t(a.Auswahl)];
        const QPoint ecke = LaengenFeldPosition(w, groesse, paintBoxPos);
        ergebnis.neuesFeld =
            LaengenFeld{a.Auswahl, ecke.x(), ecke.y(), FestText(w.Laenge, nachKomma)};
        feldDa = true;
    }
    if (feldNachfuehren && feldDa && waende > 0)
        ergebnis.feldPosition =
            LaengenFeldPosition(z.Waende[std::size_t(waende - 1)], groesse, paintBoxPos);

    if (bild.isNull())
        return ergebnis;
    Vorrat& v = vorrat();
    kopieren(v.rasterFuer(groesse, bild.format()), bild);
    QPainter p(&bild);
    if (!p.isActive())
        return ergebnis;
    const bool mitText = v.schriftHolen();
    zeichnen(&p, v, groesse, z, a, paintBoxPos, nachKomma, mitText ? &*v.schrift : nullptr,
             v.oberlaenge);
    return ergebnis;
}
