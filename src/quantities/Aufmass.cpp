// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantities/Aufmass.h"

#include <QStringBuilder>
#include <QStringTokenizer>
#include <cmath>
#include <optional>

#include "quantities/Formel.h"
#include "quantities/Zahlentext.h"

namespace {

AufmassKnoten knoten(QString text, int index, KnotenArt art) {
    AufmassKnoten k;
    k.Text = std::move(text);
    k.Index = index;
    k.Art = art;
    return k;
}

AufmassKnoten blatt(QString text) {
    return knoten(std::move(text), -1, KnotenArt::Nichts);
}

bool enthaeltNichtFormelZeichen(QStringView zeile) {
    for (const QChar c : zeile) {
        if (!istFormelZeichen(c))
            return true;
    }
    return false;
}

// An area that is not finite or beyond any room is shown as "Fehler" and
// counts as 0, so that no wrapped, infinite or undefined number appears.
constexpr double FlaecheHoechstens = 1E15;

// Extended, so that a formula's value is compared unrounded; a double widens
// exactly.
bool flaecheGueltig(Extended flaeche) {
    return std::isfinite(flaeche) && std::fabs(flaeche) < FlaecheHoechstens;
}

// A formula's value rounded to the decimals shown; nothing when the formula
// is in error or its value is too large to be a sensible area.
std::optional<double> formelWert(const QString& formel, int nachKomma) {
    Extended wert = 0;
    try {
        wert = FormelAuswerten(formel, nachKomma);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (wert == FormelFehlerWert || !flaecheGueltig(wert))
        return std::nullopt;
    return double(RundenDezimal(wert, nachKomma));
}

const QString FehlerText = QStringLiteral("Fehler");

double zaehlend(double flaeche) {
    return ZahlGueltig(flaeche) ? flaeche : 0;
}

// The rounded form of an area appended; the tree's texts are joined in one
// piece each instead of from a text per number.
void flaecheAnhaengen(QString& aus, double flaeche, int nachKomma) {
    if (flaecheGueltig(flaeche))
        aus += ZahlZuZeichen(RundenDezimal(flaeche, nachKomma)).text();
    else
        aus += FehlerText;
}

QString flaechenzeile(QStringView titel, double flaeche, int nachKomma) {
    QString text;
    text.reserve(titel.size() + 24);
    text += titel;
    flaecheAnhaengen(text, flaeche, nachKomma);
    text += QStringView(u" m²");
    return text;
}

void zusammenfassen(AufmassKnoten& knoten, QStringView titel, double flaeche, int nachKomma,
                    QStringView zusatz = {}) {
    QString text;
    text.reserve(titel.size() + zusatz.size() + 24);
    text += titel;
    text += QStringView(u" (");
    flaecheAnhaengen(text, flaeche, nachKomma);
    text += QStringView(u" m²");
    text += zusatz;
    text += u')';
    knoten.Text = std::move(text);
}

// Whether an expression whose exact value is `exakt` shows `ergebnis` as it
// stands, or only rounded; residue below the ninth decimal is binary noise.
bool genau(Extended exakt, double ergebnis) {
    return std::fabs(double(RundenDezimal(exakt, 9)) - ergebnis) <=
           1E-12 * std::max(1.0, std::fabs(ergebnis));
}

// A box line with a value as a derivation row: the formula it starts with,
// and whether that gives the rounded value as it stands.
MengenZeile boxZeile(const QString& zeile, double wert) {
    QString formel = FormelAusdruck(zeile);
    const Extended exakt = FormelAuswerten(formel, 9);
    MengenZeile z = WertZeile(zeile, std::move(formel), wert, exakt);
    z.Getippt = z.Ergebnis.has_value();
    return z;
}

// "a*b" of two measures, as an expression in a derivation row.
QString ausdruck(double a, double b, int nachKomma) {
    QString text;
    text.reserve(24);
    MassTextAnhaengen(text, a, nachKomma);
    text += u'*';
    MassTextAnhaengen(text, b, nachKomma);
    return text;
}

// A tree line: the computation of a row without its label, "4,00 × 2,50 = 10,00".
QString rechnungText(QString ausdruck, double ergebnis, int nachKomma) {
    MengenZeile z;
    z.Ausdruck = std::move(ausdruck);
    if (flaecheGueltig(ergebnis))
        z.Ergebnis = ergebnis;
    return ZeilenText(z, nachKomma, false);
}

// A machine-readable expression as a client reads it: "(1,20+2*1,40)*0,25"
// as "(1,20 + 2 × 1,40) × 0,25", a minus between terms as " − ".
QString ausdruckLesbar(QStringView ausdruck) {
    QString aus;
    aus.reserve(ausdruck.size() + 12);
    QChar vorher;
    for (const QChar c : ausdruck) {
        const bool vorzeichen = c == u'-' && (vorher.isNull() || vorher == u'(' || vorher == u'*' ||
                                              vorher == u'/' || vorher == u'+' || vorher == u'-');
        if (c == u'*')
            aus += QStringView(u" × ");
        else if (c == u'/')
            aus += QStringView(u" / ");
        else if (c == u'+')
            aus += QStringView(u" + ");
        else if (c == u'-')
            aus += vorzeichen ? QStringView(u"−") : QStringView(u" − ");
        else
            aus += c;
        vorher = c;
    }
    return aus;
}

// VOB/C ATV DIN 18363, 5.2.1.1: in walls and ceilings, openings and recesses of
// up to 2,5 m² each are measured over; larger ones are deducted. The area is
// compared unrounded, so exactly 2,5 m² is still measured over.
constexpr double VobUebermessenBis = 2.5;

} // namespace

FormelFeldErgebnis FormelFeldBerechnen(const TFormelFeld& feld, int nachKomma, bool mitRechnung) {
    FormelFeldErgebnis ergebnis;
    ergebnis.zeilen.reserve(feld.Text.count(u'\n') + 1);
    QString gesammelt;
    double summe = 0;
    for (const QStringView zeile : QStringTokenizer(feld.Text, u'\n')) {
        gesammelt += zeile;
        // A line of formula characters only waits for the lines that follow.
        if (!enthaeltNichtFormelZeichen(zeile))
            continue;
        if (const auto wert = formelWert(gesammelt, nachKomma)) {
            if (mitRechnung)
                ergebnis.rechnung.push_back(*wert != 0 ? boxZeile(gesammelt, *wert)
                                                       : TextZeile(gesammelt));
            if (*wert != 0)
                flaecheAnhaengen(gesammelt, *wert, nachKomma);
            summe += *wert;
        } else {
            gesammelt += FehlerText;
            if (mitRechnung)
                ergebnis.rechnung.push_back(TextZeile(gesammelt));
            ergebnis.fehler = true;
        }
        ergebnis.zeilen << std::move(gesammelt);
        gesammelt = QString();
    }
    // Each value stays below 1E15, so only a very long box can get too large.
    if (flaecheGueltig(summe)) {
        ergebnis.summe = double(RundenDezimal(summe, nachKomma));
    } else {
        // A sum too large adds nothing, so neither does any of its rows.
        for (MengenZeile& z : ergebnis.rechnung)
            z = TextZeile(std::move(z.Text));
    }
    return ergebnis;
}

QStringList FormelFeldAuswerten(const TFormelFeld& feld, int nachKomma) {
    FormelFeldErgebnis ergebnis = FormelFeldBerechnen(feld, nachKomma);
    ergebnis.zeilen << (ergebnis.summe ? GerundetText(*ergebnis.summe, nachKomma) : FehlerText);
    return std::move(ergebnis.zeilen);
}

bool WandGezaehlt(const TZazore& z, int i) {
    const TWand& wand = z.Waende[std::size_t(i)];
    return wand.Laenge != 0 && wand.NichtBerechnen != 1.0 && !(z.VorlageTrapez && i == 4);
}

bool ZahlGueltig(double wert) {
    return flaecheGueltig(wert);
}

MengenZeile TextZeile(QString text) {
    MengenZeile z;
    z.Text = std::move(text);
    return z;
}

MengenZeile WertZeile(QString text, QString ausdruck, double ergebnis, Extended exakt) {
    MengenZeile z;
    z.Text = std::move(text);
    z.Ausdruck = std::move(ausdruck);
    // A row whose result is no figure adds nothing: a text row saying so.
    if (!flaecheGueltig(ergebnis))
        return TextZeile(ZeilenText(z, 0));
    z.Ergebnis = ergebnis;
    z.Genau = genau(exakt, ergebnis);
    return z;
}

QString ZeilenText(const MengenZeile& z, int nachKomma, bool mitText) {
    QString rechnung;
    if (!z.Ergebnis) {
        if (z.Ausdruck.isEmpty())
            return z.Text;
        rechnung = ausdruckLesbar(z.Ausdruck) % u" = " % FehlerText;
    } else if (z.Getippt) {
        // The box line as typed, its result appended as the box shows it.
        return z.Text % GerundetText(*z.Ergebnis, nachKomma);
    } else {
        // A deduction reads "− 1,20 × 1,40 = 1,68": the product, taken off.
        const bool minus = z.Ausdruck.startsWith(u'-') && *z.Ergebnis <= 0;
        const QStringView ausdruck = QStringView(z.Ausdruck).sliced(minus ? 1 : 0);
        const double wert = minus ? -*z.Ergebnis : *z.Ergebnis;
        // A figure that is its own measure ("3,50", "1") stands alone.
        const auto zahl = TextZuZahlOpt(ausdruck);
        rechnung = zahl && double(*zahl) == wert
                       ? ausdruck.toString()
                       : QString(ausdruckLesbar(ausdruck) % u" = " % FestText(wert, nachKomma));
        if (minus)
            rechnung.prepend(QStringView(u"− "));
    }
    if (!mitText || z.Text.isEmpty())
        return rechnung;
    return z.Text % u": " % rechnung;
}

std::optional<Leibung> LeibungsZeile(const TFenster& o, int nachKomma) {
    if (o.Art != ArtFenster || o.Leibung == 0)
        return std::nullopt;
    Leibung l;
    l.Flaeche = double(RundenDezimal((o.Breite + 2 * o.Hoehe) * o.Leibung, nachKomma));
    l.Text = u"Leibung " % rechnungText(LeibungsAusdruck(o, nachKomma), l.Flaeche, nachKomma);
    l.Flaeche = zaehlend(l.Flaeche);
    return l;
}

QString LeibungsAusdruck(const TFenster& o, int nachKomma) {
    return u'(' % MassText(o.Breite, nachKomma) % u"+2*" % MassText(o.Hoehe, nachKomma) % u")*" %
           MassText(o.Leibung, nachKomma);
}

namespace {

// The length a reveal's row multiplies by its depth: the width and the two
// sides, rounded as shown.
double leibungsLaenge(const TFenster& o, int nachKomma) {
    return double(RundenDezimal(Extended(o.Breite) + 2 * Extended(o.Hoehe), nachKomma));
}

} // namespace

bool OeffnungUebermessen(const TFenster& o, Abrechnung abrechnung) {
    return abrechnung == Abrechnung::VobC && o.Breite * o.Hoehe <= VobUebermessenBis;
}

namespace {

// An opening's rows: in the wall's derivation (deducted with its reveal
// added, or a text row when measured over), in its kind's area, and counted.
void oeffnungZeilen(AufmassZeilen& zeilen, const QString& wandName, const TFenster& o, double offen,
                    bool ueber, int nachKomma) {
    const bool fenster = o.Art == ArtFenster;
    const QString art = fenster ? QStringLiteral("Fenster") : QStringLiteral("Tür");
    const QString mass = ausdruck(o.Breite, o.Hoehe, nachKomma);
    const Extended exakt = Extended(o.Breite) * o.Hoehe;
    const double gezaehlt = zaehlend(offen);
    if (ueber) {
        zeilen.Wand.push_back(
            TextZeile(art % u' ' % rechnungText(mass, offen, nachKomma) % u" übermessen"));
    } else {
        zeilen.Wand.push_back(WertZeile(art, u'-' % mass, -gezaehlt, -exakt));
        if (auto leibung = LeibungsZeile(o, nachKomma)) {
            const Extended laenge = Extended(o.Breite) + 2 * Extended(o.Hoehe);
            zeilen.Wand.push_back(WertZeile(QStringLiteral("Leibung"),
                                            LeibungsAusdruck(o, nachKomma), leibung->Flaeche,
                                            laenge * o.Leibung));
            const QString name = wandName % u" Leibung";
            zeilen.LeibungFlaeche.push_back(zeilen.Wand.back());
            zeilen.LeibungFlaeche.back().Text = name;
            zeilen.LeibungLaenge.push_back(WertZeile(
                name, MassText(o.Breite, nachKomma) % u"+2*" % MassText(o.Hoehe, nachKomma),
                leibungsLaenge(o, nachKomma), laenge));
        }
        (fenster ? zeilen.Fenster : zeilen.Tuer)
            .push_back(WertZeile(wandName % u' ' % art, mass, gezaehlt, exakt));
    }
    MengenZeile stueck = WertZeile(wandName % u' ' % art % u' ' % MassText(o.Breite, nachKomma) %
                                       u" × " % MassText(o.Hoehe, nachKomma),
                                   QStringLiteral("1"), 1, 1);
    (fenster ? zeilen.FensterStueck : zeilen.TuerStueck).push_back(std::move(stueck));
}

} // namespace

AufmassBaum AufmassBerechnen(const TZazore& z, int nachKomma, Abrechnung abrechnung,
                             AufmassSummen* summen, AufmassZeilen* zeilen) {
    AufmassBaum baum;
    if (z.RaumHoehe.isEmpty()) {
        baum.push_back(blatt(KeineRaumhoehe));
        return baum;
    }
    const auto raumHoehe = TextZuZahlOpt(z.RaumHoehe);
    if (!raumHoehe) {
        baum.push_back(blatt(QStringLiteral("Raum Höhe ist keine Zahl")));
        return baum;
    }
    const double h = double(*raumHoehe);
    const auto runden = [nachKomma](double wert) { return double(RundenDezimal(wert, nachKomma)); };

    baum.reserve(
        std::size_t(std::max(z.AnzahlWaende, 0) + std::max(z.AnzahlZwischenlinien, 0) + 3));
    double gesamtWand = 0;
    double gesamtFenster = 0;
    double gesamtTuer = 0;
    int fensterAnzahl = 0;
    int tuerAnzahl = 0;
    double gesamtLeibung = 0;
    double gesamtLeibungLaenge = 0;

    for (int i = 0; i < z.AnzahlWaende; ++i) {
        const TWand& wand = z.Waende[std::size_t(i)];
        if (!WandGezaehlt(z, i))
            continue;
        // Rounded as a derivation row shows it, so that the wall is the sum
        // of its rows.
        double flaeche = runden(h * wand.Laenge);
        const QString wandName = u"Wand " % QString::number(i + 1);
        const std::size_t ersteZeile = zeilen ? zeilen->Wand.size() : 0;
        if (zeilen)
            zeilen->Wand.push_back(WertZeile(wandName, ausdruck(wand.Laenge, h, nachKomma), flaeche,
                                             Extended(wand.Laenge) * h));
        AufmassKnoten w = knoten(wandName, i, KnotenArt::Wand);
        w.Aufgeklappt = true;
        w.Kinder.reserve(4);
        w.Kinder.push_back(
            knoten(rechnungText(ausdruck(wand.Laenge, h, nachKomma), flaeche, nachKomma), i,
                   KnotenArt::Wand));

        // The groups stand in the order their first member was placed; openings
        // measured over gather in groups of their own, which count in no total.
        struct Gruppe {
            explicit Gruppe(QString t, QString z = {})
                : titel(std::move(t)), zusatz(std::move(z)) {}
            QString titel;
            QString zusatz;
            std::optional<std::size_t> stelle;
            double summe = 0;
            double gezaehlt = 0; // without rows that are "Fehler"
        };
        const QString uebermessen = QStringLiteral(", übermessen");
        Gruppe fenster(QStringLiteral("Fenster")), tuer(QStringLiteral("Tür"));
        Gruppe fensterUebermessen(fenster.titel, uebermessen),
            tuerUebermessen(tuer.titel, uebermessen);
        const auto eintragen = [&w](Gruppe& g, AufmassKnoten zeile, double offen) {
            if (!g.stelle) {
                g.stelle = w.Kinder.size();
                w.Kinder.push_back(blatt(g.titel));
                w.Kinder.back().Aufgeklappt = true;
            }
            w.Kinder[*g.stelle].Kinder.push_back(std::move(zeile));
            g.summe += offen;
            g.gezaehlt += zaehlend(offen);
        };
        for (int j = 0; j < z.AnzahlOeffnungen; ++j) {
            const TFenster& o = z.Oeffnungen[std::size_t(j)];
            if (o.WandIndex != double(i))
                continue;
            // Each opening counts with the area its row shows.
            const double offen = runden(o.Breite * o.Hoehe);
            const bool ueber = OeffnungUebermessen(o, abrechnung);
            fensterAnzahl += o.Art == ArtFenster;
            tuerAnzahl += o.Art == ArtTuer;
            if (zeilen && (o.Art == ArtFenster || o.Art == ArtTuer))
                oeffnungZeilen(*zeilen, wandName, o, offen, ueber, nachKomma);
            const auto oeffnungText = [&] {
                return rechnungText(ausdruck(o.Breite, o.Hoehe, nachKomma), offen, nachKomma);
            };
            if (o.Art == ArtFenster) {
                AufmassKnoten zeile = knoten(oeffnungText(), j, KnotenArt::Oeffnung);
                if (!ueber) {
                    flaeche -= offen;
                    if (auto leibung = LeibungsZeile(o, nachKomma)) {
                        flaeche += leibung->Flaeche;
                        gesamtLeibung += leibung->Flaeche;
                        gesamtLeibungLaenge += zaehlend(leibungsLaenge(o, nachKomma));
                        zeile.Aufgeklappt = true;
                        zeile.Kinder.push_back(
                            knoten(std::move(leibung->Text), j, KnotenArt::Oeffnung));
                    }
                }
                eintragen(ueber ? fensterUebermessen : fenster, std::move(zeile), offen);
            } else if (o.Art == ArtTuer) {
                eintragen(ueber ? tuerUebermessen : tuer,
                          knoten(oeffnungText(), j, KnotenArt::Oeffnung), offen);
                if (!ueber)
                    flaeche -= offen;
            }
        }
        for (const Gruppe* g : {&fenster, &tuer, &fensterUebermessen, &tuerUebermessen}) {
            if (g->stelle)
                zusammenfassen(w.Kinder[*g->stelle], g->titel, g->summe, nachKomma, g->zusatz);
        }
        gesamtFenster += runden(fenster.gezaehlt);
        gesamtTuer += runden(tuer.gezaehlt);

        if (std::size_t(i) < z.FormelFelder.size() && z.FormelFelder[std::size_t(i)]) {
            AufmassKnoten zusatz = blatt(u"Zusatz Wand " % QString::number(i + 1));
            zusatz.Aufgeklappt = true;
            FormelFeldErgebnis feld =
                FormelFeldBerechnen(*z.FormelFelder[std::size_t(i)], nachKomma, zeilen != nullptr);
            if (zeilen)
                std::move(feld.rechnung.begin(), feld.rechnung.end(),
                          std::back_inserter(zeilen->Wand));
            // A box without evaluated lines shows its sum, 0, and adds nothing.
            if (feld.zeilen.isEmpty())
                feld.zeilen << GanzzahlZuText(0);
            else // a sum too large counts as nothing
                flaeche += feld.summe.value_or(0);
            zusatz.Kinder.reserve(std::size_t(feld.zeilen.size()));
            for (QString& e : feld.zeilen)
                zusatz.Kinder.push_back(blatt(std::move(e)));
            w.Kinder.push_back(std::move(zusatz));
        }

        flaeche = runden(flaeche);
        if (zeilen && !flaecheGueltig(flaeche)) {
            // The wall adds nothing, so none of its rows may.
            for (auto z = zeilen->Wand.begin() + std::ptrdiff_t(ersteZeile);
                 z != zeilen->Wand.end(); ++z)
                *z = TextZeile(z->Getippt ? z->Text : ZeilenText(*z, nachKomma));
        }
        zusammenfassen(w, wandName, flaeche, nachKomma);
        gesamtWand += zaehlend(flaeche);
        baum.push_back(std::move(w));
    }

    for (int k = 0; k < z.AnzahlZwischenlinien; ++k) {
        const TZwischenlinie& linie = z.Zwischenlinien[std::size_t(k)];
        if (linie.Laenge == 0 || linie.NichtBerechnen == 1.0)
            continue;
        // A line whose height was never set stands as high as the room.
        const double hoehe = linie.Hoehe == -1 ? h : linie.Hoehe;
        const double flaeche = runden(linie.Laenge * hoehe);
        if (zeilen)
            zeilen->Wand.push_back(WertZeile(u"Zwischenwand " % QString::number(k + 1),
                                             ausdruck(linie.Laenge, hoehe, nachKomma), flaeche,
                                             Extended(linie.Laenge) * hoehe));
        AufmassKnoten l = knoten(QString(), k, KnotenArt::Zwischenlinie);
        l.Aufgeklappt = true;
        l.Kinder.push_back(
            knoten(rechnungText(ausdruck(linie.Laenge, hoehe, nachKomma), flaeche, nachKomma), k,
                   KnotenArt::Zwischenlinie));
        zusammenfassen(l, QString(u"Zwischenwand " % QString::number(k + 1)), flaeche, nachKomma);
        gesamtWand += zaehlend(flaeche);
        baum.push_back(std::move(l));
    }

    // Sums of rounded figures: rounded again only to drop the binary residue.
    gesamtWand = runden(gesamtWand);
    gesamtFenster = runden(gesamtFenster);
    gesamtTuer = runden(gesamtTuer);
    if (summen)
        *summen = {gesamtWand,
                   gesamtFenster,
                   gesamtTuer,
                   fensterAnzahl,
                   tuerAnzahl,
                   runden(gesamtLeibung),
                   runden(gesamtLeibungLaenge)};
    baum.push_back(blatt(flaechenzeile(u"Gesamtwandfläche: ", gesamtWand, nachKomma)));
    baum.push_back(blatt(flaechenzeile(u"Fensterfläche: ", gesamtFenster, nachKomma)));
    baum.push_back(blatt(flaechenzeile(u"Türfläche: ", gesamtTuer, nachKomma)));
    return baum;
}

namespace {

void textAnhaengen(const AufmassKnoten& k, int tiefe, QString& aus) {
    aus += QString(tiefe * 2, u' ') + k.Text + u'\n';
    for (const AufmassKnoten& kind : k.Kinder)
        textAnhaengen(kind, tiefe + 1, aus);
}

} // namespace

QString AufmassText(const AufmassBaum& baum) {
    QString aus;
    for (const AufmassKnoten& k : baum)
        textAnhaengen(k, 0, aus);
    return aus;
}
