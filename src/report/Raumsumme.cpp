#include "report/Raumsumme.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "quantities/Zahlentext.h"

namespace {

// Gaps below half a millimetre are rounding, not a mistyped length.
constexpr double SchlussToleranzMeter = 0.0005;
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

} // namespace

bool GehoertZumUmriss(const TZazore& zazore, int wand) {
    return !(zazore.VorlageTrapez && wand == 4);
}

void UmrissBerechnen(const TZazore& z, RaumSumme& s) {
    std::vector<const TWand*> umriss;
    const int anzahl = inGrenzen(z.AnzahlWaende, MaxWaende);
    for (int i = 0; i < anzahl; ++i) {
        if (GehoertZumUmriss(z, i))
            umriss.push_back(&z.Waende[std::size_t(i)]);
    }
    if (umriss.empty())
        return;
    double umfang = 0;
    for (const TWand* w : umriss) {
        if (!(w->Laenge > 0) || !std::isfinite(w->Laenge))
            return;
        umfang += w->Laenge;
    }
    s.Umfang = umfang;

    const bool rechtwinklig = std::all_of(umriss.begin(), umriss.end(), [](const TWand* w) {
        return (w->X1 == w->X2) != (w->Y1 == w->Y2);
    });
    if (rechtwinklig) {
        // Walk the measured lengths along the drawn directions: exact however
        // out of proportion the drawing is.
        Flaechensumme f;
        for (const TWand* w : umriss)
            f.nach(f.x + vorzeichen(w->X2 - w->X1) * w->Laenge,
                   f.y + vorzeichen(w->Y2 - w->Y1) * w->Laenge);
        const double luecke = std::hypot(f.x, f.y);
        if (luecke > SchlussToleranzMeter) {
            s.BodenHinweis = lueckeText(luecke);
            return;
        }
        s.Boden = std::fabs(f.doppelt) / 2;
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

RaumSumme RaumSummeBerechnen(const TZazore& z, int nachKomma, Abrechnung abrechnung) {
    RaumSumme s;
    AufmassSummen flaechen;
    flaechen.Wand = std::nan("");
    s.Baum = AufmassBerechnen(z, nachKomma, abrechnung, &flaechen);
    if (!std::isnan(flaechen.Wand))
        s.Flaechen = flaechen;
    UmrissBerechnen(z, s);
    if (z.Decke) {
        FormelFeldErgebnis decke = FormelFeldBerechnen(*z.Decke, nachKomma);
        s.Decke = std::move(decke.zeilen);
        // A sum too large counts as none.
        s.DeckeSumme = decke.summe.value_or(0);
    }
    if (z.Notiz)
        s.Notiz = z.Notiz->Text.isEmpty() ? QStringList() : z.Notiz->Text.split(u'\n');
    return s;
}
