// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantities/Wertebereich.h"

#include <cmath>

#include "quantities/Zahlentext.h"

namespace {

// Walls and lines share one bound, and every other kind takes the opening bound: Laenge gives
// 1000, Oeffnungsmass 100.
double hoechstwert(Messgroesse art) {
    return art == Messgroesse::Laenge ? HoechsteLaenge : HoechstesOeffnungsmass;
}

} // namespace

// The isfinite test refuses NaN and infinities. The bound itself is allowed, so a 1000 m length
// passes and 0 fails.
bool WertPlausibel(double wert, Messgroesse art) {
    return std::isfinite(wert) && wert > 0 && wert <= hoechstwert(art);
}

std::optional<QString> WertbereichMeldung(double wert, Messgroesse art, const QString& feld) {
    if (WertPlausibel(wert, art))
        return std::nullopt;
    // Value and bound go through ZahlZuText, so a typo like 99999999 appears as typed, without
    // fixed decimals.
    return QStringLiteral("%1 m im Feld %2 ist nicht möglich: erlaubt sind mehr als 0 und "
                          "höchstens %3 m. Es wurde nichts übernommen.")
        .arg(ZahlZuText(wert), feld, ZahlZuText(hoechstwert(art)));
}

namespace {

QString oeffnungsName(const TFenster& o) {
    return o.Art == ArtTuer ? QStringLiteral("Die Tür") : QStringLiteral("Das Fenster");
}

} // namespace

std::optional<QString> HoeherAlsRaumFrage(const TZazore& z, int oeffnung, double hoehe,
                                          int nachKomma) {
    // An index outside the range checked here gives no question, so Oeffnungen is only read inside
    // it.
    if (oeffnung < 0 || oeffnung >= inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen))
        return std::nullopt;
    const auto raum = TextZuZahlOpt(z.RaumHoehe);
    // The negated test also passes over a room height that is NaN. A height equal to the room's
    // asks nothing: 2,50 in a 2,50 room.
    if (!raum || !(*raum > 0) || hoehe <= *raum)
        return std::nullopt;
    return QStringLiteral("%1 ist mit %2 m höher als der Raum (%3 m). Trotzdem übernehmen?")
        .arg(oeffnungsName(z.Oeffnungen[std::size_t(oeffnung)]), FestText(hoehe, nachKomma),
             FestText(double(*raum), nachKomma));
}

std::optional<QString> BreiterAlsWandFrage(const TZazore& z, int oeffnung, double breite,
                                           int nachKomma) {
    if (oeffnung < 0 || oeffnung >= inGrenzen(z.AnzahlOeffnungen, MaxOeffnungen))
        return std::nullopt;
    const TFenster& o = z.Oeffnungen[std::size_t(oeffnung)];
    const int wand = int(o.WandIndex);
    // An opening whose wall index lies outside the counted walls asks nothing.
    if (wand < 0 || wand >= inGrenzen(z.AnzahlWaende, MaxWaende))
        return std::nullopt;
    const double laenge = z.Waende[std::size_t(wand)].Laenge;
    // A wall of length 0 or less counts as not yet measured.
    if (laenge <= 0 || breite <= laenge)
        return std::nullopt;
    return QStringLiteral("%1 ist mit %2 m breiter als Wand %3 (%4 m). Trotzdem übernehmen?")
        .arg(oeffnungsName(o), FestText(breite, nachKomma), QString::number(wand + 1),
             FestText(laenge, nachKomma));
}
