// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/Laengengeometrie.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "quantities/Wertebereich.h"
#include "quantities/Zahlentext.h"

namespace {

int wandAnzahl(const TZazore& z) {
    return inGrenzen(z.AnzahlWaende, MaxWaende);
}

// RundenAuf takes 0 … 20 decimals; a negative setting shows no decimals.
int rundungsStellen(int nachKomma) {
    return std::clamp(nachKomma, 0, 20);
}

double gerundet(double wert, int nachKomma) {
    return double(RundenAuf(wert, rundungsStellen(nachKomma)));
}

double pixelLaenge(const TWand& w) {
    return std::hypot(w.X1 - w.X2, w.Y1 - w.Y2);
}

struct Punkt {
    double x = 0, y = 0;
};

bool endlich(Punkt p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The point at distance d from (x1, y1) on the line y = m·x + c through it,
// on the side nearer to the old end. The old end stays when both candidates
// are equally near, or when a nearly vertical line gives no finite point.
Punkt aufGerade(double x1, double y1, Punkt alt, double m, double c, double d) {
    const double abweichung = y1 - m * x1 - c;
    // The start lies on the line, so this is d²(1 + m²) up to rounding.
    const double wurzel = std::sqrt(std::max(0.0, d * d * (1 + m * m) - abweichung * abweichung));
    const double nenner = m * m + 1;
    Punkt a{(x1 - wurzel + m * y1 - m * c) / nenner, 0};
    Punkt b{(x1 + wurzel + m * y1 - m * c) / nenner, 0};
    a.y = m * a.x + c;
    b.y = m * b.x + c;
    if (!endlich(a) || !endlich(b))
        return alt;
    const double da = (a.x - alt.x) * (a.x - alt.x) + (a.y - alt.y) * (a.y - alt.y);
    const double db = (b.x - alt.x) * (b.x - alt.x) + (b.y - alt.y) * (b.y - alt.y);
    if (da < db)
        return a;
    if (db < da)
        return b;
    return alt;
}

// Every wall, intermediate line and opening in use: each is a segment X1/Y1–X2/Y2.
template <typename F> void jedeStrecke(TZazore& z, F&& f) {
    for (int i = 0; i < wandAnzahl(z); ++i)
        f(z.Waende[std::size_t(i)]);
    for (int i = 0; i < inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien); ++i)
        f(z.Zwischenlinien[std::size_t(i)]);
    for (int i = 0; i < inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen); ++i)
        f(z.Oeffnungen[std::size_t(i)]);
}

void alleX(TZazore& z, double dx) {
    jedeStrecke(z, [dx](auto& s) {
        s.X1 += dx;
        s.X2 += dx;
    });
}

void alleY(TZazore& z, double dy) {
    jedeStrecke(z, [dy](auto& s) {
        s.Y1 += dy;
        s.Y2 += dy;
    });
}

template <typename Strecke> void strecken(Strecke& s, Punkt mitte) {
    constexpr double rest = 1 - EinpassFaktor;
    s.X1 = EinpassFaktor * s.X1 + rest * mitte.x;
    s.Y1 = EinpassFaktor * s.Y1 + rest * mitte.y;
    s.X2 = EinpassFaktor * s.X2 + rest * mitte.x;
    s.Y2 = EinpassFaktor * s.Y2 + rest * mitte.y;
}

void schrumpfen(TZazore& z) {
    const Punkt mitte{z.Waende[0].X1, z.Waende[0].Y1};
    jedeStrecke(z, [mitte](auto& s) { strecken(s, mitte); });
    z.Massstab *= EinpassFaktor;
}

enum class Durchlauf { Passt, Nochmal, Schrumpfen, Abbruch };

// One pass over the wall starts. A corner past the right or bottom margin
// shifts the sketch back and restarts the check; a corner past the left or top
// margin shifts it back and ends the pass, asking for a shrink when the sketch
// was already pushed the other way (it is then too large for the area).
Durchlauf einpassDurchlauf(TZazore& z, double breite, double hoehe) {
    const int n = wandAnzahl(z);
    bool zurueckGeschoben = false;
    // Each restart leaves the triggering corner inside, and only a corner
    // further out can trigger again: at most n restarts per direction.
    int neustarts = 0;
    bool rechtsUntenPruefen = true;
    for (int i = 0; i < n;) {
        TWand& w = z.Waende[std::size_t(i)];
        if (rechtsUntenPruefen && (w.X1 > breite - EinpassRand || w.Y1 > hoehe - EinpassRand)) {
            if (w.X1 > breite - EinpassRand)
                alleX(z, -((w.X1 - breite) + EinpassVersatz));
            if (w.Y1 > hoehe - EinpassRand)
                alleY(z, -((w.Y1 - hoehe) + EinpassVersatz));
            zurueckGeschoben = true;
            if (++neustarts > 2 * n + 2)
                return Durchlauf::Abbruch;
            // Wall 0 is looked at again from its left and top check on.
            i = 0;
            rechtsUntenPruefen = false;
            continue;
        }
        rechtsUntenPruefen = true;
        if (w.X1 < EinpassRand) {
            alleX(z, EinpassVersatz - w.X1);
            return zurueckGeschoben ? Durchlauf::Schrumpfen : Durchlauf::Nochmal;
        }
        if (w.Y1 < EinpassRand) {
            alleY(z, EinpassVersatz - w.Y1);
            return zurueckGeschoben ? Durchlauf::Schrumpfen : Durchlauf::Nochmal;
        }
        ++i;
    }
    return Durchlauf::Passt;
}

// The corner that wall i shares with the next wall moves to `ende`; a vertical
// or horizontal next wall keeps its direction by taking its far end (and the
// start of the wall after it) along. Needs at least three walls.
void nachbarNachziehen(TZazore& z, int i, Punkt ende) {
    const int n = wandAnzahl(z);
    const int naechste = i + 1 < n ? i + 1 : 0;
    const int danach = (naechste + 1) % n;
    TWand& nw = z.Waende[std::size_t(naechste)];
    TWand& dw = z.Waende[std::size_t(danach)];
    const bool senkrecht = nw.X1 == nw.X2;
    const bool waagrecht = !senkrecht && nw.Y1 == nw.Y2;
    nw.X1 = ende.x;
    nw.Y1 = ende.y;
    if (senkrecht) {
        nw.X2 = ende.x;
        dw.X1 = ende.x;
    } else if (waagrecht) {
        nw.Y2 = ende.y;
        dw.Y1 = ende.y;
    }
}

// The trapezoid's height line got its length: the top edge moves to the new
// height and sideways so that the sloped right side keeps its length.
void trapezHoeheSetzen(TZazore& z, TWand& r, double d) {
    TWand* w = z.Waende.data();
    const double s = w[1].Laenge * z.Massstab;
    const double hoehe = r.Y1 - r.Y2;
    const double a = std::sqrt(std::max(0.0, s * s - hoehe * hoehe));
    const double b = std::sqrt(std::max(0.0, s * s - d * d));
    const double oben = r.Y2 - d;
    const double delta = a - b;
    w[0].Y1 = oben;
    w[0].Y2 = oben;
    w[1].Y1 = oben;
    w[3].Y2 = oben;
    w[0].X1 += delta;
    w[0].X2 += delta;
    w[1].X1 += delta;
    w[3].X2 += delta;
    r.X1 += delta;
    r.X2 += delta;
    r.Y1 = oben;
}

template <typename Strecke>
void laengeAnwenden(TZazore& z, Strecke& r, int i, double wert, bool istLinie) {
    if (z.MassstabOffen) {
        z.MassstabOffen = false;
        double p;
        if (r.X1 == r.X2)
            p = std::trunc(std::fabs(r.Y1 - r.Y2));
        else if (r.Y1 == r.Y2)
            p = std::trunc(std::fabs(r.X1 - r.X2));
        else
            p = std::hypot(r.X1 - r.X2, r.Y1 - r.Y2);
        z.Massstab = p / wert;
        r.Laenge = wert;
        return;
    }
    const double d = wert * z.Massstab;
    if (!istLinie && z.VorlageTrapez && i == 4) {
        // The height line is shaped only through the trapezoid rule; a
        // height line that is not vertical just records the length.
        if constexpr (std::is_same_v<Strecke, TWand>) {
            if (r.X1 == r.X2)
                trapezHoeheSetzen(z, r, d);
        }
        r.Laenge = wert;
        return;
    }
    Strecke neu = r;
    if (r.X1 == r.X2) {
        neu.Y2 = r.Y1 < r.Y2 ? r.Y1 + d : r.Y1 - d;
    } else if (r.Y1 == r.Y2) {
        neu.X2 = r.X1 < r.X2 ? r.X1 + d : r.X1 - d;
    } else {
        const double m = (r.Y1 - r.Y2) / (r.X1 - r.X2);
        const double c = r.Y2 - m * r.X2;
        const Punkt ende = aufGerade(r.X1, r.Y1, {r.X2, r.Y2}, m, c, d);
        neu.X2 = ende.x;
        neu.Y2 = ende.y;
    }
    if (!istLinie) {
        // Fewer than three walls have no neighbour that could keep a direction.
        if (wandAnzahl(z) >= 3)
            nachbarNachziehen(z, i, {neu.X2, neu.Y2});
        if (z.VorlageTrapez && wandAnzahl(z) >= 5) {
            TWand* w = z.Waende.data();
            w[4].X1 = w[0].X1;
            w[4].Y1 = w[0].Y1;
            w[4].X2 = w[0].X1;
            w[4].Y2 = w[2].Y1;
        }
    }
    r.X1 = neu.X1;
    r.Y1 = neu.Y1;
    r.X2 = neu.X2;
    r.Y2 = neu.Y2;
    r.Laenge = wert;
}

} // namespace

bool LaengeSetzen(TZazore& z, int index, double wert, bool istLinie, QSize bildGroesse,
                  int nachKomma) {
    const int anzahl =
        istLinie ? inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien) : wandAnzahl(z);
    if (index < 0 || index >= anzahl || !WertPlausibel(wert, Messgroesse::Laenge))
        return false;
    // Every refusal is decided before anything changes.
    if (!z.MassstabOffen && !z.VorlageFreiHand) {
        if (!std::isfinite(wert * z.Massstab))
            return false;
        if (!istLinie && z.VorlageTrapez && index == 4) {
            const TWand* w = z.Waende.data();
            if (w[4].X1 == w[4].X2 &&
                (wert > w[1].Laenge || w[0].Laenge == 0 || w[1].Laenge == 0 || w[2].Laenge == 0))
                return false;
        }
    }

    // A freehand sketch is never reshaped: each entry fixes the scale anew.
    if (z.VorlageFreiHand)
        z.MassstabOffen = true;
    if (istLinie) {
        laengeAnwenden(z, z.Zwischenlinien[std::size_t(index)], index, wert, true);
    } else {
        TWand& r = z.Waende[std::size_t(index)];
        FormelTextErsetzen(z, index, r.Laenge, wert, nachKomma);
        laengeAnwenden(z, r, index, wert, false);
    }

    if (!z.VorlageFreiHand)
        LaengenNachfuehren(z, nachKomma);
    VorlageErgaenzen(z, nachKomma);
    ZazoreEinpassen(z, bildGroesse);
    OeffnungenNachfuehren(z);
    return true;
}

bool VorlageErgaenzen(TZazore& z, int nachKomma) {
    if (z.VorlageFreiHand)
        return false;
    const int n = wandAnzahl(z);
    TWand* w = z.Waende.data();
    if (z.VorlageRechteck && n >= 4) {
        // Opposite walls of a rectangle are equal; the first pair that is
        // measured decides.
        auto gemessen = [&](int i) { return w[i].Laenge != 0; };
        if (gemessen(0) && gemessen(1)) {
            w[2].Laenge = w[0].Laenge;
            w[3].Laenge = w[1].Laenge;
        } else if (gemessen(0) && gemessen(3)) {
            w[2].Laenge = w[0].Laenge;
            w[1].Laenge = w[3].Laenge;
        } else if (gemessen(2) && gemessen(1)) {
            w[0].Laenge = w[2].Laenge;
            w[3].Laenge = w[1].Laenge;
        } else if (gemessen(2) && gemessen(3)) {
            w[0].Laenge = w[2].Laenge;
            w[1].Laenge = w[3].Laenge;
        } else {
            return gemessen(0) && gemessen(1) && gemessen(2) && gemessen(3);
        }
        return true;
    }
    int offen = -1;
    for (int i = 0; i < n; ++i) {
        if (w[i].Laenge == 0) {
            if (offen >= 0)
                return false;
            offen = i;
        }
    }
    if (offen < 0)
        return true;
    // The one missing length comes from the drawing; without a scale there
    // is nothing to measure it with.
    if (z.Massstab == 0 || !std::isfinite(z.Massstab))
        return false;
    w[offen].Laenge = gerundet(pixelLaenge(w[offen]) / z.Massstab, nachKomma);
    return true;
}

void LaengenNachfuehren(TZazore& z, int nachKomma) {
    if (z.Massstab == 0 || !std::isfinite(z.Massstab))
        return;
    for (int i = 0; i < wandAnzahl(z); ++i) {
        TWand& w = z.Waende[std::size_t(i)];
        if (w.Laenge == 0)
            continue;
        const double gezeichnet = pixelLaenge(w) / z.Massstab;
        if (gezeichnet != w.Laenge) {
            const double neu = gerundet(gezeichnet, nachKomma);
            FormelTextErsetzen(z, i, w.Laenge, neu, nachKomma);
            w.Laenge = neu;
        }
    }
}

void FormelTextErsetzen(TZazore& z, int wand, double alt, double neu, int nachKomma) {
    const QString altText = FestText(alt, nachKomma);
    const QString neuText = FestText(neu, nachKomma);
    if (altText == neuText || altText.isEmpty())
        return;
    if (wand < 0 || std::size_t(wand) >= z.FormelFelder.size())
        return;
    auto& feld = z.FormelFelder[std::size_t(wand)];
    if (!feld)
        return;
    // A number never spans a line break, so the lines are replaced alike.
    feld->Text.replace(altText, neuText);
}

void ZazoreVerschieben(TZazore& z, double dx, double dy) {
    alleX(z, dx);
    alleY(z, dy);
}

bool ZazoreEinpassen(TZazore& z, QSize bildGroesse) {
    const double breite = bildGroesse.width();
    const double hoehe = bildGroesse.height();
    // Below this a corner put back inside from one edge already lies within
    // the margin of the other, and the passes could only shrink forever.
    constexpr double mindestens = EinpassRand + EinpassVersatz;
    if (breite < mindestens || hoehe < mindestens)
        return false;
    for (int i = 0; i < wandAnzahl(z); ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        if (!std::isfinite(w.X1) || !std::isfinite(w.Y1) || !std::isfinite(w.X2) ||
            !std::isfinite(w.Y2))
            return false;
    }
    for (int durchlauf = 0; durchlauf < MaxEinpassDurchlaeufe; ++durchlauf) {
        switch (einpassDurchlauf(z, breite, hoehe)) {
        case Durchlauf::Passt:
            return true;
        case Durchlauf::Nochmal:
            break;
        case Durchlauf::Schrumpfen:
            schrumpfen(z);
            break;
        case Durchlauf::Abbruch:
            return false;
        }
    }
    return false;
}

namespace {

struct Umriss {
    double links, rechts, oben, unten;
    double breite() const { return rechts - links; }
    double hoehe() const { return unten - oben; }
};

// The walls' bounding box; none without walls or with a coordinate that is no number.
std::optional<Umriss> umrissVon(const TZazore& z) {
    const int n = wandAnzahl(z);
    if (n == 0)
        return std::nullopt;
    Umriss u{z.Waende[0].X1, z.Waende[0].X1, z.Waende[0].Y1, z.Waende[0].Y1};
    for (int i = 0; i < n; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        for (const auto& [x, y] : {std::pair{w.X1, w.Y1}, std::pair{w.X2, w.Y2}}) {
            if (!std::isfinite(x) || !std::isfinite(y))
                return std::nullopt;
            u.links = std::min(u.links, x);
            u.rechts = std::max(u.rechts, x);
            u.oben = std::min(u.oben, y);
            u.unten = std::max(u.unten, y);
        }
    }
    return u;
}

// The largest factor that fits the outline within the margins; infinite for a point.
double passFaktor(const Umriss& u, QSize bildGroesse) {
    double faktor = std::numeric_limits<double>::infinity();
    if (u.breite() > 0)
        faktor = (bildGroesse.width() - 2 * EinpassVersatz) / u.breite();
    if (u.hoehe() > 0)
        faktor = std::min(faktor, (bildGroesse.height() - 2 * EinpassVersatz) / u.hoehe());
    return faktor;
}

// Scales everything drawn about wall 0's start by `faktor`, then moves the
// outline into the middle of the free room; boxes move with the point under
// their corner and keep their size.
void insMittelAbbilden(TZazore& z, const Umriss& u, double faktor, QSize bildGroesse,
                       QPoint flaecheImFenster) {
    const double platzBreite = bildGroesse.width() - 2 * EinpassVersatz;
    const double platzHoehe = bildGroesse.height() - 2 * EinpassVersatz;
    const Punkt anker{z.Waende[0].X1, z.Waende[0].Y1};
    const double dx = EinpassVersatz + (platzBreite - faktor * u.breite()) / 2 -
                      (anker.x + faktor * (u.links - anker.x));
    const double dy = EinpassVersatz + (platzHoehe - faktor * u.hoehe()) / 2 -
                      (anker.y + faktor * (u.oben - anker.y));
    const auto abbilden = [&](double& x, double& y) {
        x = anker.x + faktor * (x - anker.x) + dx;
        y = anker.y + faktor * (y - anker.y) + dy;
    };
    jedeStrecke(z, [&](auto& s) {
        abbilden(s.X1, s.Y1);
        abbilden(s.X2, s.Y2);
    });
    z.Massstab *= faktor;

    const auto box = [&](TFormelFeld& f) {
        double x = f.Links - flaecheImFenster.x();
        double y = f.Oben - flaecheImFenster.y();
        abbilden(x, y);
        // A box stays on a screen's worth of pixels whatever the drawing does.
        constexpr double grenze = 1e6;
        f.Links = int(std::lround(std::clamp(x, -grenze, grenze))) + flaecheImFenster.x();
        f.Oben = int(std::lround(std::clamp(y, -grenze, grenze))) + flaecheImFenster.y();
    };
    for (auto& f : z.FormelFelder) {
        if (f)
            box(*f);
    }
    if (z.Decke)
        box(*z.Decke);
    if (z.Notiz)
        box(*z.Notiz);
}

} // namespace

bool ZazoreVergroessern(TZazore& z, QSize bildGroesse, QPoint flaecheImFenster) {
    const std::optional<Umriss> u = umrissVon(z);
    if (!u || u->breite() >= bildGroesse.width() / 2.0 || u->hoehe() >= bildGroesse.height() / 2.0)
        return false;
    const double faktor = passFaktor(*u, bildGroesse);
    // A point or an area without room for the margins is left alone.
    if (!std::isfinite(faktor) || faktor <= 1)
        return false;
    insMittelAbbilden(z, *u, faktor, bildGroesse, flaecheImFenster);
    return true;
}

bool ZazoreHineinholen(TZazore& z, QSize bildGroesse, QPoint flaecheImFenster) {
    const std::optional<Umriss> u = umrissVon(z);
    if (!u || (u->links >= 0 && u->oben >= 0 && u->rechts <= bildGroesse.width() &&
               u->unten <= bildGroesse.height()))
        return false;
    const double faktor = std::min(1.0, passFaktor(*u, bildGroesse));
    if (faktor <= 0)
        return false;
    insMittelAbbilden(z, *u, faktor, bildGroesse, flaecheImFenster);
    return true;
}

void OeffnungenNachfuehren(TZazore& z) {
    const int n = wandAnzahl(z);
    for (int k = 0; k < inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen); ++k) {
        TFenster& o = z.Oeffnungen[std::size_t(k)];
        if (!std::isfinite(o.WandIndex))
            continue;
        const double index = std::trunc(o.WandIndex);
        if (index < 0 || index >= n)
            continue;
        const TWand& w = z.Waende[std::size_t(index)];
        if (w.X1 == w.X2) {
            o.X1 = w.X1;
            o.X2 = w.X2;
            continue;
        }
        const double m = (w.Y1 - w.Y2) / (w.X1 - w.X2);
        if (m == 0) {
            o.Y1 = w.Y1;
            o.Y2 = w.Y2;
            continue;
        }
        const double c = w.Y1 - m * w.X1;
        const double y1 = m * o.X1 + c;
        const double y2 = m * o.X2 + c;
        // A nearly vertical wall can overflow the slope; the opening then stays.
        if (!std::isfinite(y1) || !std::isfinite(y2))
            continue;
        o.Y1 = y1;
        o.Y2 = y2;
        if (o.Breite != 0)
            OeffnungsbreiteSetzen(z, k, o.Breite);
    }
}

void OeffnungsbreiteSetzen(TZazore& z, int index, double breite) {
    if (index < 0 || index >= inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen))
        return;
    TFenster& o = z.Oeffnungen[std::size_t(index)];
    const double d = breite * z.Massstab;
    if (!std::isfinite(d))
        return;
    if (o.X1 == o.X2) {
        const double unten = o.Y1 + d;
        const double oben = o.Y1 - d;
        o.Y2 =
            std::fabs(std::trunc(unten - o.Y2)) < std::fabs(std::trunc(oben - o.Y2)) ? unten : oben;
        return;
    }
    const double m = (o.Y1 - o.Y2) / (o.X1 - o.X2);
    const double c = o.Y1 - m * o.X1;
    const Punkt ende = aufGerade(o.X1, o.Y1, {o.X2, o.Y2}, m, c, d);
    o.X2 = ende.x;
    o.Y2 = ende.y;
}
