// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Mengen.h"

#include <QStringBuilder>

#include "quantities/Zahlentext.h"

namespace {

// Per kind: the shown name, an ASCII key, and the unit.
struct ArtText {
    const char16_t* name;
    const char16_t* schluessel;
    const char16_t* einheit;
};

// Indexed by the enumerator's value, so the rows must keep MengenArt's order, one row per kind.
constexpr ArtText ArtTexte[] = {
    {u"Wandfläche", u"Wandflaeche", u"m²"},
    {u"Fensterfläche", u"Fensterflaeche", u"m²"},
    {u"Türfläche", u"Tuerflaeche", u"m²"},
    {u"Deckenfläche", u"Deckenflaeche", u"m²"},
    {u"Bodenfläche", u"Bodenflaeche", u"m²"},
    {u"Umfang", u"Umfang", u"m"},
    {u"Fenster", u"Fenster", u"Stk"},
    {u"Türen", u"Tueren", u"Stk"},
    {u"Sockel", u"Sockel", u"m"},
    {u"Leibungsfläche", u"Leibungsflaeche", u"m²"},
    {u"Leibungslänge", u"Leibungslaenge", u"m"},
};

const ArtText& texte(MengenArt art) {
    return ArtTexte[std::size_t(art)];
}

// Where the ceiling's figure comes from: the box where its lines give a
// total, none where the box is in error (the floor would bill what the
// painter's box does not say), else the floor.
enum class DeckenQuelle { Box, Fehler, Boden };

DeckenQuelle deckenQuelle(const RaumZahlen& raum) {
    // No ceiling total uses the floor; an invalid total is an error; a total of 0 also falls back
    // to the floor, 12.5 uses the box.
    if (!raum.DeckeSumme)
        return DeckenQuelle::Boden;
    if (!ZahlGueltig(*raum.DeckeSumme))
        return DeckenQuelle::Fehler;
    return *raum.DeckeSumme != 0 ? DeckenQuelle::Box : DeckenQuelle::Boden;
}

std::vector<MengenZeile> bodenZeilen(const RaumSumme& raum, int nachKomma) {
    std::vector<MengenZeile> zeilen;
    // With no floor area only one hint row is shown; the stored hint replaces the default text
    // when present.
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
            // The product is kept exact for the row's Ergebnis, and its rounding is the shown
            // value: 3.45 by 4.2 is 14.49 at two places.
            const Extended exakt = Extended(r.Breite) * r.Tiefe;
            zeilen.push_back(
                WertZeile(u"Fläche " % QString::number(++n),
                          MassText(r.Breite, nachKomma) % u'*' % MassText(r.Tiefe, nachKomma),
                          double(RundenDezimal(exakt, nachKomma)), exakt));
        }
        if (const auto& d = raum.Schraege) {
            // A triangle is half the product, negative when it is taken off: 2 by 3 gives 3, or -3
            // with Abzug.
            const Extended exakt = Extended(d->Breite) * d->Tiefe / 2 * (d->Abzug ? -1 : 1);
            zeilen.push_back(WertZeile(QStringLiteral("Dreieck"),
                                       QStringView(d->Abzug ? u"-" : u"") %
                                           MassText(d->Breite, nachKomma) % u'*' %
                                           MassText(d->Tiefe, nachKomma) % u"/2",
                                       double(RundenDezimal(exakt, nachKomma)), exakt));
        }
    } else {
        // Slanted walls: one row with the area, and where it comes from.
        zeilen.push_back(WertZeile(raum.BodenUngefaehr ? QStringLiteral("≈ Boden aus der Zeichnung")
                                                       : QStringLiteral("Boden"),
                                   FestText(*raum.Boden, nachKomma), *raum.Boden, *raum.Boden));
    }
    // The check line follows the area rows in every case that reaches here.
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
    // The stored perimeter rows, returned as a copy.
    return raum.UmfangZeilen;
}

// The perimeter's rows, then one row per door taking its width off.
std::vector<MengenZeile> sockelZeilen(const RaumSumme& raum) {
    if (!raum.Sockel)
        return {TextZeile(QStringLiteral("Sockel: nicht alle Wände gemessen"))};
    // The socket starts from the perimeter's rows; the door rows that follow take their widths
    // off.
    std::vector<MengenZeile> zeilen = raum.UmfangZeilen;
    zeilen.insert(zeilen.end(), raum.SockelTueren.begin(), raum.SockelTueren.end());
    return zeilen;
}

// Without a room height the tree's one line says why.
std::vector<MengenZeile> ohneFlaechen(const RaumSumme& raum) {
    // An empty tree falls back to KeineRaumhoehe.
    return {TextZeile(raum.Baum.empty() ? KeineRaumhoehe : raum.Baum.front().Text)};
}

std::vector<MengenZeile> deckenZeilen(const RaumSumme& raum, int nachKomma) {
    switch (deckenQuelle(raum)) {
    case DeckenQuelle::Box:
        return raum.DeckenZeilen;
    case DeckenQuelle::Fehler: {
        // The box's lines as it shows them, none adding, and why.
        std::vector<MengenZeile> zeilen;
        for (const MengenZeile& z : raum.DeckenZeilen)
            zeilen.push_back(TextZeile(z.Getippt ? ZeilenText(z, nachKomma) : z.Text));
        zeilen.push_back(
            TextZeile(QStringLiteral("Keine Deckenfläche: die Deckenformel hat einen Fehler")));
        return zeilen;
    }
    case DeckenQuelle::Boden:
        break;
    }
    std::vector<MengenZeile> zeilen = bodenZeilen(raum, nachKomma);
    // The prefix only appears when the floor area is valid; otherwise the floor's hint or error
    // rows stand alone.
    if (raum.Boden && ZahlGueltig(*raum.Boden))
        zeilen.insert(zeilen.begin(), TextZeile(QStringLiteral("Decke wie Bodenfläche")));
    return zeilen;
}

AufmassKnoten mengenKnoten(const RaumSumme& raum, MengenArt art, const QString& name,
                           int nachKomma) {
    AufmassKnoten knoten;
    knoten.Text = name;
    // The heading gets the total and unit in parentheses, or "(Fehler)" for an invalid total; with
    // no total it keeps the bare name.
    const std::optional<double> menge = MengeDerArt(raum, art);
    if (menge)
        knoten.Text +=
            u" (" %
            (ZahlGueltig(*menge) ? GerundetText(*menge, nachKomma) % u' ' % MengenEinheit(art)
                                 : QStringLiteral("Fehler")) %
            u')';
    knoten.Aufgeklappt = true;
    for (const MengenZeile& z : MengenZeilen(raum, art, nachKomma)) {
        // The ceiling box's first line is its title.
        if (art == MengenArt::Deckenflaeche && knoten.Kinder.empty() && !z.Ergebnis &&
            z.Text.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            continue;
        AufmassKnoten kind;
        kind.Text = ZeilenText(z, nachKomma);
        knoten.Kinder.push_back(std::move(kind));
    }
    return knoten;
}

} // namespace

QString MengenArtName(MengenArt art) {
    return QString::fromUtf16(texte(art).name);
}

QString MengenArtSchluessel(MengenArt art) {
    return QString::fromUtf16(texte(art).schluessel);
}

std::optional<MengenArt> MengenArtAus(QStringView name) {
    // Accepts either the shown name or the key, so both stored forms resolve to the same kind.
    for (const MengenArt art : AlleMengenArten) {
        if (name == QStringView(texte(art).name) || name == QStringView(texte(art).schluessel))
            return art;
    }
    return std::nullopt;
}

bool DeckeUngefaehr(const RaumZahlen& raum) {
    // True only when the ceiling takes the floor's figure and that figure is approximate.
    return deckenQuelle(raum) == DeckenQuelle::Boden && raum.BodenUngefaehr;
}

bool MengenArtMehrzahl(MengenArt art) {
    return art == MengenArt::Fenster || art == MengenArt::Tueren;
}

QString MengenArtMitArtikel(MengenArt art) {
    // "Der" for Umfang and Sockel, "Die" for all the rest, the plurals Fenster and Türen included.
    const bool der = art == MengenArt::Umfang || art == MengenArt::Sockel;
    return (der ? QStringLiteral("Der ") : QStringLiteral("Die ")) + MengenArtName(art);
}

QString MengenEinheit(MengenArt art) {
    return QString::fromUtf16(texte(art).einheit);
}

std::optional<double> MengeDerArt(const RaumZahlen& raum, MengenArt art) {
    // Reads one field of the areas through a member pointer; without areas there is no figure.
    const auto flaeche = [&raum](double AufmassSummen::*feld) -> std::optional<double> {
        if (!raum.Flaechen)
            return std::nullopt;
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
        // For Fehler this returns the invalid total itself, so callers testing ZahlGueltig show an
        // error rather than nothing.
        return deckenQuelle(raum) == DeckenQuelle::Boden ? raum.Boden : raum.DeckeSumme;
    case MengenArt::Bodenflaeche:
        return raum.Boden;
    case MengenArt::Umfang:
        return raum.Umfang;
    case MengenArt::Fenster:
        if (!raum.Flaechen)
            return std::nullopt;
        // Counts come back as double like every other figure.
        return double(raum.Flaechen->FensterAnzahl);
    case MengenArt::Tueren:
        if (!raum.Flaechen)
            return std::nullopt;
        return double(raum.Flaechen->TuerAnzahl);
    case MengenArt::Sockel:
        return raum.Sockel;
    case MengenArt::Leibungsflaeche:
        return flaeche(&AufmassSummen::LeibungFlaeche);
    case MengenArt::Leibungslaenge:
        return flaeche(&AufmassSummen::LeibungLaenge);
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

std::vector<MengenZeile> MengenZeilen(const RaumSumme& raum, MengenArt art, int nachKomma) {
    switch (art) {
    case MengenArt::Wandflaeche:
        // Without areas every wall-derived kind shows the same one-line reason from the tree.
        return raum.Flaechen ? raum.Zeilen.Wand : ohneFlaechen(raum);
    case MengenArt::Fensterflaeche:
        return raum.Flaechen ? raum.Zeilen.Fenster : ohneFlaechen(raum);
    case MengenArt::Tuerflaeche:
        return raum.Flaechen ? raum.Zeilen.Tuer : ohneFlaechen(raum);
    case MengenArt::Deckenflaeche:
        return deckenZeilen(raum, nachKomma);
    case MengenArt::Bodenflaeche:
        return bodenZeilen(raum, nachKomma);
    case MengenArt::Umfang:
        return umfangZeilen(raum);
    case MengenArt::Fenster:
        return raum.Flaechen ? raum.Zeilen.FensterStueck : ohneFlaechen(raum);
    case MengenArt::Tueren:
        return raum.Flaechen ? raum.Zeilen.TuerStueck : ohneFlaechen(raum);
    case MengenArt::Sockel:
        return sockelZeilen(raum);
    case MengenArt::Leibungsflaeche:
        return raum.Flaechen ? raum.Zeilen.LeibungFlaeche : ohneFlaechen(raum);
    case MengenArt::Leibungslaenge:
        return raum.Flaechen ? raum.Zeilen.LeibungLaenge : ohneFlaechen(raum);
    }
    return {};
}

AufmassBaum MengenKnoten(const RaumSumme& raum, int nachKomma) {
    // Three nodes, in the order floor, perimeter, ceiling.
    return {mengenKnoten(raum, MengenArt::Bodenflaeche, QStringLiteral("Bodenfläche"), nachKomma),
            mengenKnoten(raum, MengenArt::Umfang, QStringLiteral("Umfang"), nachKomma),
            mengenKnoten(raum, MengenArt::Deckenflaeche, QStringLiteral("Decke"), nachKomma)};
}

AufmassBaum RaumBaum(const RaumSumme& raum, int nachKomma) {
    AufmassBaum baum = raum.Baum;
    // With areas the tree ends in its three totals; without, in the line saying why.
    const std::ptrdiff_t summen = raum.Flaechen && baum.size() >= 3 ? 3 : 0;
    AufmassBaum mengen = MengenKnoten(raum, nachKomma);
    baum.insert(baum.end() - summen, std::make_move_iterator(mengen.begin()),
                std::make_move_iterator(mengen.end()));
    return baum;
}

double ZeilenSumme(const std::vector<MengenZeile>& zeilen, int nachKomma) {
    // Rows without Ergebnis add 0; the sum stays exact and is rounded once, so 0.004 plus 0.004
    // gives 0.01 at two places, not 0.
    Extended summe = 0;
    for (const MengenZeile& z : zeilen)
        summe += z.Ergebnis.value_or(0);
    return double(RundenDezimal(summe, nachKomma));
}
