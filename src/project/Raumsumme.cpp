// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Raumsumme.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "quantities/Zahlentext.h"

namespace {

// Gaps below half a millimetre are rounding, not a mistyped length.
constexpr double SchlussToleranzMeter = 0.0005;
// A sloped wall whose measured length is farther than this from the one the
// other walls give is mistyped, as an outline that does not close.
constexpr double SchraegToleranzMeter = 0.02;
// A drawn outline closes when its ends meet within half a pixel.
constexpr double SchlussToleranzPixel = 0.5;

int vorzeichen(double wert) {
    return (wert > 0) - (wert < 0);
}

QString lueckeText(double meter) {
    return QStringLiteral("Umriss schließt nicht: ") + GerundetText(meter * 100, 1) +
           QStringLiteral(" cm");
}

// Twice the signed area of a closed polygon.
struct Flaechensumme {
    double doppelt = 0;
    double x = 0, y = 0;
    void nach(double nx, double ny) {
        doppelt += x * ny - nx * y;
        x = nx;
        y = ny;
    }
};

// Corners closer than this are one: the walk adds decimals in binary.
constexpr double FangMeter = 1E-6;

double fangen(double meter) {
    return std::round(meter / FangMeter) * FangMeter;
}

// A right-angled outline's floor in rectangles, left to right: between two
// neighbouring corner columns the floor covers ranges across, bounded by the
// crossing walls; neighbouring columns with the same ranges make one
// rectangle. Empty when the walk crosses itself or is not right-angled.
std::vector<BodenRechteck> rechteckeZerlegen(const std::vector<std::pair<double, double>>& ecken,
                                             double flaeche) {
    struct Kante {
        double x0, x1, y;
    };
    std::vector<Kante> quer;
    std::vector<double> xs;
    for (std::size_t k = 0; k < ecken.size(); ++k) {
        const auto [ax, ay] = ecken[k];
        const auto [bx, by] = ecken[(k + 1) % ecken.size()];
        xs.push_back(ax);
        if (ay == by && ax != bx)
            quer.push_back({std::min(ax, bx), std::max(ax, bx), ay});
        else if (ax != bx)
            return {};
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    std::vector<BodenRechteck> rechtecke;
    std::vector<double> offen; // the ranges of the columns being joined
    double offenSeit = 0;
    double summe = 0;
    const auto abschliessen = [&](double bis) {
        for (std::size_t k = 0; k + 1 < offen.size(); k += 2) {
            rechtecke.push_back({fangen(bis - offenSeit), fangen(offen[k + 1] - offen[k])});
            summe += rechtecke.back().Breite * rechtecke.back().Tiefe;
        }
    };
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double mitte = (xs[k] + xs[k + 1]) / 2;
        std::vector<double> ys;
        for (const Kante& q : quer) {
            if (q.x0 < mitte && mitte < q.x1)
                ys.push_back(q.y);
        }
        std::sort(ys.begin(), ys.end());
        if (ys.size() % 2 != 0)
            return {};
        if (ys != offen) {
            abschliessen(xs[k]);
            offen = std::move(ys);
            offenSeit = xs[k];
        }
    }
    if (!xs.empty())
        abschliessen(xs.back());
    // A walk that crosses itself covers some floor twice or not at all.
    if (!(std::fabs(summe - flaeche) <= 1E-6 * std::max(1.0, flaeche)))
        return {};
    return rechtecke;
}

double eckenFlaeche(const std::vector<std::pair<double, double>>& ecken) {
    Flaechensumme f;
    f.x = ecken.back().first;
    f.y = ecken.back().second;
    for (const auto& [x, y] : ecken)
        f.nach(x, y);
    return std::fabs(f.doppelt) / 2;
}

// An outline with one sloped wall, from corner `schraeg` to the next: with
// the wall replaced by the two legs of its run and rise the floor is
// right-angled, and differs from the room's by the triangle between legs and
// wall. Of the two ways round, the one with fewer rectangles, a triangle
// taken off on a tie (a room with a corner cut, as it is measured).
void schraegZerlegen(const std::vector<std::pair<double, double>>& ecken, std::size_t schraeg,
                     double flaeche, RaumSumme& s) {
    const auto [ax, ay] = ecken[schraeg];
    const auto [bx, by] = ecken[(schraeg + 1) % ecken.size()];
    const BodenDreieck dreieck{fangen(std::fabs(bx - ax)), fangen(std::fabs(by - ay))};
    if (dreieck.Breite == 0 || dreieck.Tiefe == 0) {
        s.BodenRechtecke = rechteckeZerlegen(ecken, flaeche);
        return;
    }
    const double dreieckFlaeche = dreieck.Breite * dreieck.Tiefe / 2;
    for (const auto& ecke : {std::pair{bx, ay}, std::pair{ax, by}}) {
        std::vector<std::pair<double, double>> weg = ecken;
        weg.insert(weg.begin() + std::ptrdiff_t(schraeg) + 1, ecke);
        const double rechtwinklig = eckenFlaeche(weg);
        const bool abzug = rechtwinklig > flaeche;
        if (!(std::fabs(rechtwinklig + (abzug ? -dreieckFlaeche : dreieckFlaeche) - flaeche) <=
              1E-6 * std::max(1.0, flaeche)))
            continue;
        std::vector<BodenRechteck> rechtecke = rechteckeZerlegen(weg, rechtwinklig);
        // A leg along another wall leaves a strip of no width.
        std::erase_if(rechtecke,
                      [](const BodenRechteck& r) { return r.Breite == 0 || r.Tiefe == 0; });
        if (rechtecke.empty())
            continue;
        if (s.BodenRechtecke.empty() || rechtecke.size() < s.BodenRechtecke.size() ||
            (rechtecke.size() == s.BodenRechtecke.size() && abzug && !s.Schraege->Abzug)) {
            s.BodenRechtecke = std::move(rechtecke);
            s.Schraege = dreieck;
            s.Schraege->Abzug = abzug;
        }
    }
}

} // namespace

bool GehoertZumUmriss(const TZazore& zazore, int wand) {
    return !(zazore.VorlageTrapez && wand == 4);
}

void UmrissBerechnen(const TZazore& z, RaumSumme& s, int nachKomma) {
    std::vector<const TWand*> umriss;
    int schraeg = -1;
    int schraege = 0;
    const int anzahl = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int i = 0; i < anzahl; ++i) {
        if (!GehoertZumUmriss(z, i))
            continue;
        const TWand& w = z.Waende[std::size_t(i)];
        if ((w.X1 == w.X2) == (w.Y1 == w.Y2)) {
            schraeg = int(umriss.size());
            ++schraege;
        }
        umriss.push_back(&w);
    }
    if (umriss.empty())
        return;
    double umfang = 0;
    for (const TWand* w : umriss) {
        if (!(w->Laenge > 0) || !std::isfinite(w->Laenge)) {
            s.UmfangZeilen.clear();
            return;
        }
        const double laenge = double(RundenDezimal(w->Laenge, nachKomma));
        umfang += laenge;
        s.UmfangZeilen.push_back(
            WertZeile(QStringLiteral("Wand ") + QString::number(int(w - z.Waende.data()) + 1),
                      MassText(w->Laenge, nachKomma), laenge, w->Laenge));
    }
    s.Umfang = umfang;

    // Walk the measured lengths along the drawn directions: exact however out
    // of proportion the drawing is. One sloped wall closes the walk, its run
    // and rise following from the others; its own measured length is then the
    // check. It must run the way it is drawn, or the shape is not the drawn one.
    const auto schritt = [](const TWand& w) {
        return std::pair{vorzeichen(w.X2 - w.X1) * w.Laenge, vorzeichen(w.Y2 - w.Y1) * w.Laenge};
    };
    double dx = 0, dy = 0;
    for (std::size_t k = 0; k < umriss.size(); ++k) {
        if (int(k) != schraeg) {
            const auto [sx, sy] = schritt(*umriss[k]);
            dx += sx;
            dy += sy;
        }
    }
    const TWand* schraegeWand = schraege == 1 ? umriss[std::size_t(schraeg)] : nullptr;
    const bool ausLaengen =
        schraege == 0 ||
        (schraegeWand && vorzeichen(-dx) * vorzeichen(schraegeWand->X2 - schraegeWand->X1) >= 0 &&
         vorzeichen(-dy) * vorzeichen(schraegeWand->Y2 - schraegeWand->Y1) >= 0 &&
         (schraegeWand->X1 != schraegeWand->X2 || schraegeWand->Y1 != schraegeWand->Y2));
    if (ausLaengen) {
        QString pruefung;
        if (schraegeWand) {
            const double ausAnderen = std::hypot(dx, dy);
            pruefung = QStringLiteral("Schräge Wand %1: %2 m, errechnet %3 m")
                           .arg(QString::number(int(schraegeWand - z.Waende.data()) + 1),
                                FestText(schraegeWand->Laenge, nachKomma),
                                FestText(ausAnderen, nachKomma));
            if (!(std::fabs(ausAnderen - schraegeWand->Laenge) <= SchraegToleranzMeter)) {
                s.BodenHinweis = pruefung;
                return;
            }
        } else if (const double luecke = std::hypot(dx, dy); luecke > SchlussToleranzMeter) {
            s.BodenHinweis = lueckeText(luecke);
            return;
        }
        Flaechensumme f;
        std::vector<std::pair<double, double>> ecken;
        ecken.reserve(umriss.size());
        for (std::size_t k = 0; k < umriss.size(); ++k) {
            const auto [sx, sy] = int(k) == schraeg ? std::pair{-dx, -dy} : schritt(*umriss[k]);
            ecken.emplace_back(fangen(f.x), fangen(f.y));
            f.nach(f.x + sx, f.y + sy);
        }
        s.Boden = std::fabs(f.doppelt) / 2;
        s.BodenPruefung = pruefung;
        if (!schraegeWand)
            s.BodenRechtecke = rechteckeZerlegen(ecken, *s.Boden);
        else
            schraegZerlegen(ecken, std::size_t(schraeg), *s.Boden, s);
        return;
    }

    // Slanted walls: the lengths alone do not fix the shape, the drawing does.
    if (!(z.Massstab > 0) || !std::isfinite(z.Massstab))
        return;
    const TWand& erste = *umriss.front();
    const TWand& letzte = *umriss.back();
    const double luecke = std::hypot(letzte.X2 - erste.X1, letzte.Y2 - erste.Y1);
    if (!(luecke <= SchlussToleranzPixel)) {
        if (std::isfinite(luecke))
            s.BodenHinweis = lueckeText(luecke / z.Massstab);
        return;
    }
    // Relative to the first corner, so that far-off coordinates lose no digits.
    Flaechensumme f;
    for (const TWand* w : umriss)
        f.nach(w->X2 - erste.X1, w->Y2 - erste.Y1);
    s.Boden = std::fabs(f.doppelt) / 2 / (z.Massstab * z.Massstab);
    s.BodenUngefaehr = true;
}

namespace {

// Skirting runs along the outline and stops at every door in it, whether the
// wall's area is billed or not; intermediate walls are not in the outline,
// and openings never stand on them.
void sockelBerechnen(const TZazore& z, RaumSumme& s, int nachKomma) {
    if (!s.Umfang)
        return;
    // A perimeter in error stays one: doors must not bring it back in range
    // while its rows add nothing.
    if (!ZahlGueltig(*s.Umfang)) {
        s.Sockel = s.Umfang;
        return;
    }
    Extended sockel = *s.Umfang;
    const int oeffnungen = inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen);
    const int waende = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int j = 0; j < oeffnungen; ++j) {
        const TFenster& o = z.Oeffnungen[std::size_t(j)];
        if (o.Art != ArtTuer || !(o.WandIndex >= 0 && o.WandIndex < waende))
            continue;
        const int wand = int(o.WandIndex);
        if (double(wand) != o.WandIndex || !GehoertZumUmriss(z, wand))
            continue;
        MengenZeile zeile = WertZeile(QStringLiteral("Wand %1 Tür").arg(wand + 1),
                                      u'-' + MassText(o.Breite, nachKomma),
                                      -double(RundenDezimal(o.Breite, nachKomma)), -o.Breite);
        sockel += zeile.Ergebnis.value_or(0);
        s.SockelTueren.push_back(std::move(zeile));
    }
    s.Sockel = double(RundenDezimal(sockel, nachKomma));
}

} // namespace

RaumSumme RaumSummeBerechnen(const TZazore& z, int nachKomma, Abrechnung abrechnung,
                             bool mitZeilen) {
    RaumSumme s;
    AufmassSummen flaechen;
    flaechen.Wand = std::nan("");
    s.Baum = AufmassBerechnen(z, nachKomma, abrechnung, &flaechen, mitZeilen ? &s.Zeilen : nullptr);
    if (!std::isnan(flaechen.Wand))
        s.Flaechen = flaechen;
    UmrissBerechnen(z, s, nachKomma);
    if (!s.BodenRechtecke.empty()) {
        // The floor is what its printed rectangles add up to.
        double boden = 0;
        for (const BodenRechteck& r : s.BodenRechtecke)
            boden += double(RundenDezimal(Extended(r.Breite) * r.Tiefe, nachKomma));
        if (s.Schraege) {
            const double dreieck = double(
                RundenDezimal(Extended(s.Schraege->Breite) * s.Schraege->Tiefe / 2, nachKomma));
            boden += s.Schraege->Abzug ? -dreieck : dreieck;
        }
        s.Boden = boden;
    }
    // The figures as printed, so that a project's totals add up what its
    // rooms show.
    const auto runden = [nachKomma](std::optional<double>& wert) {
        if (wert)
            wert = double(RundenDezimal(*wert, nachKomma));
    };
    runden(s.Umfang);
    runden(s.Boden);
    sockelBerechnen(z, s, nachKomma);
    if (z.Decke) {
        FormelFeldErgebnis decke = FormelFeldBerechnen(*z.Decke, nachKomma, true);
        s.Decke = std::move(decke.zeilen);
        s.DeckenZeilen = std::move(decke.rechnung);
        // A sum too large is "Fehler", as the box's last line says; so is a
        // box with a line in error, which no figure may pass over.
        s.DeckeSumme = decke.fehler ? std::numeric_limits<double>::infinity()
                                    : decke.summe.value_or(std::numeric_limits<double>::infinity());
    }
    if (z.Notiz)
        s.Notiz = z.Notiz->Text.isEmpty() ? QStringList() : z.Notiz->Text.split(u'\n');
    return s;
}
