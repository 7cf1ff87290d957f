// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/Geometrie.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "quantities/Zahlentext.h"

namespace {

// Inclusive test: values exactly FangRadius apart still count as near.
bool nahe(double a, double b) {
    return std::abs(a - b) <= FangRadius;
}

// An empty filter shows every box; otherwise the filter decides by tag, which is the slot index
// for wall boxes and TagDecke or TagNotiz for the other two.
bool sichtbar(const FeldSichtbar& f, int tag) {
    return !f || f(tag);
}

// Rectangle of a box in drawing-area coordinates.
struct Rechteck {
    double l, t, w, h;
};

// Stored box positions are window coordinates, so subtracting paintBoxPos gives drawing-area
// coordinates; e.g. Links 300 with paintBoxPos x 50 gives l 250.
Rechteck imBild(const TFormelFeld& feld, QPoint paintBoxPos) {
    return {double(feld.Links) - paintBoxPos.x(), double(feld.Oben) - paintBoxPos.y(),
            double(feld.Breite), double(feld.Hoehe)};
}

// The box counts as hit within FangRadius outside each edge, edges included.
bool koerperGetroffen(const Rechteck& r, int x, int y) {
    const double R = FangRadius;
    return r.l - R <= x && x <= r.l + r.w + R && r.t - R <= y && y <= r.t + r.h + R;
}

// Only the bottom right corner is a handle, within EckToleranz on each axis separately.
bool eckeGetroffen(const Rechteck& r, int x, int y) {
    return std::abs(x - (r.l + r.w)) <= EckToleranz && std::abs(y - (r.t + r.h)) <= EckToleranz;
}

// Empty slots and hidden boxes are skipped; the first hit in index order wins, so where boxes
// overlap the lower index takes the press, and -1 means none.
template <typename Test>
int formelFeldFinden(const TZazore& z, QPoint paintBoxPos, const FeldSichtbar& f, Test test) {
    for (std::size_t i = 0; i < z.FormelFelder.size(); ++i) {
        const auto& feld = z.FormelFelder[i];
        if (feld && sichtbar(f, int(i)) && test(imBild(*feld, paintBoxPos)))
            return int(i);
    }
    return -1;
}

// The ceiling is tested before the note, so where both overlap the ceiling wins.
template <typename Test>
int deckeNotizFinden(const TZazore& z, QPoint paintBoxPos, const FeldSichtbar& f, Test test) {
    if (z.Decke && sichtbar(f, TagDecke) && test(imBild(*z.Decke, paintBoxPos)))
        return TagDecke;
    if (z.Notiz && sichtbar(f, TagNotiz) && test(imBild(*z.Notiz, paintBoxPos)))
        return TagNotiz;
    return -1;
}

// A new intermediate line stands as high as the room; -1 (no height) while
// the room height is empty or no number.
double linienHoehe(const QString& raumHoehe) {
    const auto wert = TextZuZahlOpt(raumHoehe);
    if (!wert || !std::isfinite(double(*wert)))
        return -1;
    return double(*wert);
}

// Distance from the point to the segment (not to its endless line).
double abstandZurStrecke(double x1, double y1, double x2, double y2, double x, double y) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double laenge2 = dx * dx + dy * dy;
    double t = laenge2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / laenge2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

} // namespace

// Horizontal and vertical segments both give 0, so a result of 0 does not tell them apart.
double Steigung(double x1, double y1, double x2, double y2) {
    if (x1 == x2)
        return 0;
    return (y1 - y2) / (x1 - x2);
}

// The bounding box widened by t is tested first; for a slope of 0 (horizontal or vertical) that
// box alone is the band around the line. E.g. (0,5)–(100,5), press (50,8), t 3: y range 2..8 holds
// 8, so true.
bool AufGerade(double x1, double y1, double x2, double y2, int x, int y, int t) {
    const double X = x, Y = y, T = t;
    if (!(std::min(x1, x2) - T <= X && X <= std::max(x1, x2) + T && std::min(y1, y2) - T <= Y &&
          Y <= std::max(y1, y2) + T))
        return false;
    const double m = Steigung(x1, y1, x2, y2);
    if (m == 0)
        return true;
    const double c = y2 - m * x2;
    // On a steep line a small sideways offset changes y a lot, so the tolerance is measured along
    // x at the press's height instead.
    if (m > SteilGrenze || m < -SteilGrenze) {
        const double xAufLinie = (Y - c) / m;
        return X - T <= xAufLinie && xAufLinie <= X + T;
    }
    const double yAufLinie = m * X + c;
    return Y - T <= yAufLinie && yAufLinie <= Y + T;
}

// Intermediate lines are tested first with LinienToleranz, and the first one hit wins. With
// linieAusgewaehlt set and no line hit, the result is the default WandTreffer. Ties between walls
// keep the lower index because the comparison is strict.
WandTreffer WandSuchen(const TZazore& z, int x, int y, bool linieAusgewaehlt) {
    const int linien = inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien);
    for (int k = 0; k < linien; ++k) {
        const TZwischenlinie& l = z.Zwischenlinien[std::size_t(k)];
        if (AufGerade(l.X1, l.Y1, l.X2, l.Y2, x, y, LinienToleranz))
            return {TrefferArt::Zwischenlinie, k, Steigung(l.X1, l.Y1, l.X2, l.Y2) == 0};
    }
    if (linieAusgewaehlt)
        return {};
    // Near a corner several walls lie within the tolerance, and a short wall
    // would lose to its longer neighbour: the nearest takes the press.
    WandTreffer treffer;
    double naechster = std::numeric_limits<double>::infinity();
    const int waende = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int i = 0; i < waende; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        if (!AufGerade(w.X1, w.Y1, w.X2, w.Y2, x, y, FangRadius))
            continue;
        const double abstand = abstandZurStrecke(w.X1, w.Y1, w.X2, w.Y2, x, y);
        if (abstand < naechster) {
            naechster = abstand;
            treffer = {TrefferArt::Wand, i, Steigung(w.X1, w.Y1, w.X2, w.Y2) == 0};
        }
    }
    return treffer;
}

// The first opening within FangRadius in index order, or -1.
int OeffnungSuchen(const TZazore& z, int x, int y) {
    const int n = inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen);
    for (int j = 0; j < n; ++j) {
        const TFenster& o = z.Oeffnungen[std::size_t(j)];
        if (AufGerade(o.X1, o.Y1, o.X2, o.Y2, x, y, FangRadius))
            return j;
    }
    return -1;
}

int FormelFeldSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                     const FeldSichtbar& sichtbar) {
    return formelFeldFinden(z, paintBoxPos, sichtbar,
                            [&](const Rechteck& r) { return koerperGetroffen(r, x, y); });
}

int FormelFeldEckeSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                         const FeldSichtbar& sichtbar) {
    return formelFeldFinden(z, paintBoxPos, sichtbar,
                            [&](const Rechteck& r) { return eckeGetroffen(r, x, y); });
}

int DeckeNotizSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                     const FeldSichtbar& sichtbar) {
    return deckeNotizFinden(z, paintBoxPos, sichtbar,
                            [&](const Rechteck& r) { return koerperGetroffen(r, x, y); });
}

int DeckeNotizEckeSuchen(const TZazore& z, int x, int y, QPoint paintBoxPos,
                         const FeldSichtbar& sichtbar) {
    return deckeNotizFinden(z, paintBoxPos, sichtbar,
                            [&](const Rechteck& r) { return eckeGetroffen(r, x, y); });
}

// The first wall's start is where the outline began and where it closes; with no walls the origin
// stands in.
QPointF UmrissStartpunkt(const TZazore& z) {
    if (inGrenzen(z.AnzahlWaende, MaxWaende) == 0)
        return {0, 0};
    return {z.Waende[0].X1, z.Waende[0].Y1};
}

// Right-angled mode keeps the axis that moved more and takes the other coordinate from the last
// point, e.g. last (100,100), press (180,110) gives (180,100); that end then snaps to the start's
// x or y when within FangRadius. Free mode snaps to the last point's x or y first, then to the
// start's.
SegmentEnde SegmentEndpunkt(QPoint letzter, QPointF start, QPoint p, bool rechtwinklig) {
    const double lx = letzter.x(), ly = letzter.y();
    const double X = p.x(), Y = p.y();
    QPointF e;
    if (rechtwinklig) {
        if (std::abs(lx - X) > std::abs(ly - Y)) {
            e = {X, ly};
            if (nahe(X, start.x()))
                e.setX(start.x());
        } else {
            e = {lx, Y};
            if (nahe(Y, start.y()))
                e.setY(start.y());
        }
    } else {
        if (nahe(X, lx))
            e = {lx, Y};
        else if (nahe(Y, ly))
            e = {X, ly};
        else
            e = {X, Y};
        if (nahe(X, start.x()))
            e.setX(start.x());
        else if (nahe(Y, start.y()))
            e.setY(start.y());
    }
    // Closing looks at the press itself, not at the snapped end.
    if (nahe(X, start.x()) && nahe(Y, start.y()))
        return {start, true};
    return {e, false};
}

// For an intermediate line strich.LetzterPunkt is left as it was; only a wall moves it to the new
// end. A full list returns its status with nothing changed and Ende unset.
SegmentErgebnis SegmentAnfuegen(TZazore& z, Strich& strich, QPoint p, bool rechtwinklig,
                                bool zwischenlinie) {
    const QPoint l = strich.LetzterPunkt;
    SegmentErgebnis ergebnis;
    ergebnis.Anfang = l;
    if (zwischenlinie) {
        const int n = inGrenzen(z.AnzahlZwischenlinien, MaxZwischenlinien);
        if (n >= MaxZwischenlinien) {
            ergebnis.Status = SegmentStatus::ZwischenlinienVoll;
            return ergebnis;
        }
        const SegmentEnde e = SegmentEndpunkt(l, UmrissStartpunkt(z), p, rechtwinklig);
        // The line's height comes from the room height, or -1 while that is no number.
        z.Zwischenlinien[std::size_t(n)] =
            TZwischenlinie{double(l.x()), double(l.y()),           e.Punkt.x(), e.Punkt.y(), 0,
                           -1.0,          linienHoehe(z.RaumHoehe)};
        z.AnzahlZwischenlinien = n + 1;
        if (e.Schliesst)
            strich.ZeichnenAktiv = false;
        ergebnis.Ende = e.Punkt;
        ergebnis.Status = e.Schliesst ? SegmentStatus::Geschlossen : SegmentStatus::Angefuegt;
        return ergebnis;
    }

    const int n = inGrenzen(z.AnzahlWaende, MaxWaende);
    if (n >= MaxWaende) {
        ergebnis.Status = SegmentStatus::WaendeVoll;
        return ergebnis;
    }
    const SegmentEnde e = SegmentEndpunkt(l, UmrissStartpunkt(z), p, rechtwinklig);
    z.Waende[std::size_t(n)] =
        TWand{double(l.x()), double(l.y()), e.Punkt.x(), e.Punkt.y(), 0, 0, 0};
    z.AnzahlWaende = n + 1;
    // The new wall's slot is empty even if stale slots were left behind.
    z.FormelFelder.resize(std::size_t(n));
    z.FormelFelder.emplace_back();
    // The snapped end, as whole pixels, becomes the start of the next segment.
    strich.LetzterPunkt = {ganzPixel(e.Punkt.x()), ganzPixel(e.Punkt.y())};
    if (e.Schliesst)
        strich.ZeichnenAktiv = false;
    ergebnis.Ende = e.Punkt;
    ergebnis.Status = e.Schliesst ? SegmentStatus::Geschlossen : SegmentStatus::Angefuegt;
    return ergebnis;
}

// A vertical wall gets an opening running down from the press along the wall; a horizontal one
// gets an opening running right at the wall's y. On a sloped wall the opening starts on the wall
// at the press's x and steps back in x by NeueOeffnungLaenge/√(1+m²), so that its length along the
// wall is NeueOeffnungLaenge; for m = 1 that step is about 0.707 of it.
OeffnungsStrecke OeffnungsLage(const TWand& w, QPoint p) {
    const double X = p.x(), Y = p.y();
    if (w.X1 - w.X2 == 0)
        return {{w.X1, Y}, {w.X2, Y + NeueOeffnungLaenge}};
    const double m = (w.Y1 - w.Y2) / (w.X1 - w.X2);
    if (m == 0)
        return {{X, w.Y1}, {X + NeueOeffnungLaenge, w.Y2}};
    const double c = w.Y2 - m * w.X2;
    const double x2 = X - NeueOeffnungLaenge / std::sqrt(1 + m * m);
    return {{X, m * X + c}, {x2, c + m * x2}};
}

// Measurements and kind are copied only from an existing opening (index below n); the position
// always comes from the press. Without a source, TFenster's defaults stand.
OeffnungStatus OeffnungAnlegen(TZazore& z, int wand, QPoint p, int kopieQuelle) {
    if (wand < 0 || wand >= inGrenzen(z.AnzahlWaende, MaxWaende))
        return OeffnungStatus::UngueltigeWand;
    const int n = inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen);
    if (n >= MaxOeffnungen)
        return OeffnungStatus::Voll;
    const OeffnungsStrecke s = OeffnungsLage(z.Waende[std::size_t(wand)], p);
    TFenster o;
    o.X1 = s.A.x();
    o.Y1 = s.A.y();
    o.X2 = s.B.x();
    o.Y2 = s.B.y();
    o.WandIndex = wand;
    if (kopieQuelle >= 0 && kopieQuelle < n) {
        const TFenster& q = z.Oeffnungen[std::size_t(kopieQuelle)];
        o.Breite = q.Breite;
        o.Hoehe = q.Hoehe;
        o.Leibung = q.Leibung;
        o.Art = q.Art;
    }
    z.Oeffnungen[std::size_t(n)] = o;
    z.AnzahlOeffnungen = n + 1;
    return OeffnungStatus::Angelegt;
}
