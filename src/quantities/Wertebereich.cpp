#include "quantities/Wertebereich.h"

#include <cmath>

#include "quantities/Zahlentext.h"

namespace {

double hoechstwert(Messgroesse art) {
    return art == Messgroesse::Laenge ? HoechsteLaenge : HoechstesOeffnungsmass;
}

} // namespace

bool WertPlausibel(double wert, Messgroesse art) {
    return std::isfinite(wert) && wert > 0 && wert <= hoechstwert(art);
}

std::optional<QString> WertbereichMeldung(double wert, Messgroesse art, const QString& feld) {
    if (WertPlausibel(wert, art))
        return std::nullopt;
    return QStringLiteral("%1 m im Feld %2 ist nicht möglich: erlaubt sind mehr als 0 und "
                          "höchstens %3 m. Es wurde nichts übernommen.")
        .arg(ZahlZuText(wert), feld, ZahlZuText(hoechstwert(art)));
}

std::optional<QString> BreiterAlsWandFrage(const TZazore& z, int oeffnung, double breite,
                                           int nachKomma) {
    if (oeffnung < 0 || oeffnung >= inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen))
        return std::nullopt;
    const TFenster& o = z.Oeffnungen[std::size_t(oeffnung)];
    const int wand = int(o.WandIndex);
    if (wand < 0 || wand >= inGrenzen(z.AnzahlWaende, MaxWaende))
        return std::nullopt;
    const double laenge = z.Waende[std::size_t(wand)].Laenge;
    if (laenge <= 0 || breite <= laenge)
        return std::nullopt;
    const QString was =
        o.Art == ArtTuer ? QStringLiteral("Die Tür") : QStringLiteral("Das Fenster");
    return QStringLiteral("%1 ist mit %2 m breiter als Wand %3 (%4 m). Trotzdem übernehmen?")
        .arg(was, FestText(breite, nachKomma), QString::number(wand + 1),
             FestText(laenge, nachKomma));
}
