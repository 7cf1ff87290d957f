// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Mengen.h"

#include <QStringBuilder>

#include "quantities/Zahlentext.h"

namespace {

// Each entry holds a display name, a key spelled without umlauts, and the unit.
struct ArtText {
    const char16_t* name;
    const char16_t* schluessel;
    const char16_t* einheit;
};

// Indexed by the MengenArt value, so the order of the entries must match the enum's order.
constexpr ArtText ArtTexte[] = {
    {u"Wandfläche", u"Wandflaeche", u"m²"},   {u"Fensterfläche", u"Fensterflaeche", u"m²"},
    {u"Türfläche", u"Tuerflaeche", u"m²"},    {u"Deckenfläche", u"Deckenflaeche", u"m²"},
    {u"Bodenfläche", u"Bodenflaeche", u"m²"}, {u"Umfang", u"Umfang", u"m"},
    {u"Fenster", u"Fenster", u"Stk"},         {u"Türen", u"Tueren", u"Stk"},
};

// There is no range check: `art` must be one of the enum's values.
const ArtText& texte(MengenArt art) {
    return ArtTexte[std::size_t(art)];
}

// The ceiling box counts where its lines give a total.
bool deckeAusBox(const RaumZahlen& raum) {
    // A missing, invalid or zero ceiling total makes the ceiling fall back to the floor area.
    return raum.DeckeSumme && ZahlGueltig(*raum.DeckeSumme) && *raum.DeckeSumme != 0;
}

// The cases are checked in this order. With no floor value, a single text row gives the room's
// hint or a default reason. An invalid value gives a single error row. Measured rectangles give
// one row each, numbered from 1. Anything else gives one row with the area.
std::vector<MengenZeile> bodenZeilen(const RaumSumme& raum, int nachKomma) {
    std::vector<MengenZeile> zeilen;
    if (!raum.Boden) {
        zeilen.push_back(
            TextZeile(raum.BodenHinweis.isEmpty()
                          ? QStringLiteral("Bodenfläche: Umriss nicht vollständig gemessen")
                          : u"Bodenfläche: " % raum.BodenHinweis));
        return zeilen;
    }
    if (!ZahlGueltig(*raum.Boden)) {
        zeilen.push_back(TextZeile(QStringLiteral("Bodenfläche: Fehler")));
        return zeilen;
    }
    if (!raum.BodenRechtecke.empty()) {
        int n = 0;
        for (const BodenRechteck& r : raum.BodenRechtecke) {
            // The product is formed in Extended. One argument gets it rounded to `nachKomma`
            // places, the other gets it unrounded.
            const Extended exakt = Extended(r.Breite) * r.Tiefe;
            zeilen.push_back(
                WertZeile(u"Fläche " % QString::number(++n),
                          MassText(r.Breite, nachKomma) % u'*' % MassText(r.Tiefe, nachKomma),
                          double(RundenDezimal(exakt, nachKomma)), exakt));
        }
        return zeilen;
    }
    // Sloped walls: one row with the area, and where it comes from.
    zeilen.push_back(WertZeile(raum.BodenUngefaehr ? QStringLiteral("Boden aus der Zeichnung")
                                                   : QStringLiteral("Boden"),
                               FestText(*raum.Boden, nachKomma), *raum.Boden, *raum.Boden));
    if (!raum.BodenPruefung.isEmpty())
        zeilen.push_back(TextZeile(raum.BodenPruefung));
    return zeilen;
}

std::vector<MengenZeile> umfangZeilen(const RaumSumme& raum) {
    std::vector<MengenZeile> zeilen;
    if (!raum.Umfang) {
        zeilen.push_back(TextZeile(QStringLiteral("Umfang: nicht alle Wände gemessen")));
        return zeilen;
    }
    // When the perimeter is known, its rows come ready-made from the room's sum.
    return raum.UmfangZeilen;
}

// Without a room height the tree's one line says why.
std::vector<MengenZeile> ohneFlaechen(const RaumSumme& raum) {
    // An empty tree falls back to the fixed reason KeineRaumhoehe.
    return {TextZeile(raum.Baum.empty() ? KeineRaumhoehe : raum.Baum.front().Text)};
}

} // namespace

QString MengenArtName(MengenArt art) {
    return QString::fromUtf16(texte(art).name);
}

QString MengenArtSchluessel(MengenArt art) {
    return QString::fromUtf16(texte(art).schluessel);
}

// Either the display name or the key is accepted, compared exactly, so "Türen" and "Tueren" both
// give Tueren. Any other text gives no value.
std::optional<MengenArt> MengenArtAus(QStringView name) {
    for (const MengenArt art : AlleMengenArten) {
        if (name == QStringView(texte(art).name) || name == QStringView(texte(art).schluessel))
            return art;
    }
    return std::nullopt;
}

QString MengenEinheit(MengenArt art) {
    return QString::fromUtf16(texte(art).einheit);
}

// Without the room's areas, the wall, window and door quantities and counts are all absent. The
// ceiling quantity takes the same choice as deckeAusBox.
std::optional<double> MengeDerArt(const RaumZahlen& raum, MengenArt art) {
    const auto flaeche = [&raum](double AufmassSummen::*feld) -> std::optional<double> {
        if (!raum.Flaechen)
            return std::nullopt;
        // The member pointer picks one field of the room's area sums.
        return (*raum.Flaechen).*feld;
    };
    switch (art) {
    case MengenArt::Wandflaeche:
        return flaeche(&AufmassSummen::Wand);
    case MengenArt::Fensterflaeche:
        return flaeche(&AufmassSummen::Fenster);
    case MengenArt::Tuerflaeche:
        return flaeche(&AufmassSummen::Tuer);
    case MengenArt::Deckenflaeche:
        return deckeAusBox(raum) ? raum.DeckeSumme : raum.Boden;
    case MengenArt::Bodenflaeche:
        return raum.Boden;
    case MengenArt::Umfang:
        return raum.Umfang;
    case MengenArt::Fenster:
        if (!raum.Flaechen)
            return std::nullopt;
        return double(raum.Flaechen->FensterAnzahl);
    case MengenArt::Tueren:
        if (!raum.Flaechen)
            return std::nullopt;
        return double(raum.Flaechen->TuerAnzahl);
    }
    return std::nullopt;
}

// The rows follow the same choice as MengeDerArt for each kind, so a quantity and its rows come
// from the same source.
std::vector<MengenZeile> MengenZeilen(const RaumSumme& raum, MengenArt art, int nachKomma) {
    switch (art) {
    case MengenArt::Wandflaeche:
        return raum.Flaechen ? raum.Zeilen.Wand : ohneFlaechen(raum);
    case MengenArt::Fensterflaeche:
        return raum.Flaechen ? raum.Zeilen.Fenster : ohneFlaechen(raum);
    case MengenArt::Tuerflaeche:
        return raum.Flaechen ? raum.Zeilen.Tuer : ohneFlaechen(raum);
    case MengenArt::Deckenflaeche:
        return deckeAusBox(raum) ? raum.DeckenZeilen : bodenZeilen(raum, nachKomma);
    case MengenArt::Bodenflaeche:
        return bodenZeilen(raum, nachKomma);
    case MengenArt::Umfang:
        return umfangZeilen(raum);
    case MengenArt::Fenster:
        return raum.Flaechen ? raum.Zeilen.FensterStueck : ohneFlaechen(raum);
    case MengenArt::Tueren:
        return raum.Flaechen ? raum.Zeilen.TuerStueck : ohneFlaechen(raum);
    }
    return {};
}

// Rows without a result, such as text rows, add nothing. The sum is taken in Extended and rounded
// once at the end, not row by row.
double ZeilenSumme(const std::vector<MengenZeile>& zeilen, int nachKomma) {
    Extended summe = 0;
    for (const MengenZeile& z : zeilen)
        summe += z.Ergebnis.value_or(0);
    return double(RundenDezimal(summe, nachKomma));
}
