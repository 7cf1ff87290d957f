// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Mengenermittlung.h"

#include <algorithm>

#include "quantities/Zahlentext.h"

double MengeGaeb(double menge) {
    return double(RundenDezimal(menge, 3));
}

void RaumBeitraegeSammeln(Mengenermittlung& ergebnis, const Leistungsverzeichnis& lv,
                          const Zuordnung& zuordnung, const ZazorenZeile& raum,
                          const RaumSumme& summe, int nachKomma) {
    ergebnis.NachKomma = nachKomma;
    for (const MengenArt art : AlleMengenArten) {
        const QString oz = zuordnung.PositionFuer(raum.Nummer, art);
        if (oz.isEmpty()) {
            const auto menge = MengeDerArt(summe, art);
            if (menge && *menge != 0 &&
                std::find(ergebnis.NichtZugeordnet.begin(), ergebnis.NichtZugeordnet.end(), art) ==
                    ergebnis.NichtZugeordnet.end())
                ergebnis.NichtZugeordnet.push_back(art);
            continue;
        }
        const LvPosition* position = PositionSuchen(lv, oz);
        if (!position) {
            if (!ergebnis.UnbekannteOz.contains(oz))
                ergebnis.UnbekannteOz << oz;
            continue;
        }
        RaumBeitrag beitrag;
        beitrag.Nummer = raum.Nummer;
        beitrag.Bezeichnung = raum.Bezeichnung;
        beitrag.Art = art;
        beitrag.Zeilen = MengenZeilen(summe, art, nachKomma);
        // A kind the room has none of (no door, say) says nothing.
        if (beitrag.Zeilen.empty())
            continue;
        const auto figur = MengeDerArt(summe, art);
        beitrag.Fehler = figur && !ZahlGueltig(*figur);
        double menge = 0;
        for (const MengenZeile& z : beitrag.Zeilen)
            menge += MengeGaeb(z.Ergebnis.value_or(0));
        beitrag.Menge = MengeGaeb(menge);

        auto ziel = std::find_if(
            ergebnis.Positionen.begin(), ergebnis.Positionen.end(),
            [position](const PositionsMenge& p) { return OzGleich(p.Position.Oz, position->Oz); });
        if (ziel == ergebnis.Positionen.end()) {
            ergebnis.Positionen.push_back({*position, {}, 0});
            ziel = std::prev(ergebnis.Positionen.end());
        }
        ziel->Menge = MengeGaeb(ziel->Menge + beitrag.Menge);
        ziel->Beitraege.push_back(std::move(beitrag));
    }
}

std::optional<Mengenermittlung> MengenErmitteln(const QString& projektOrdner,
                                                const Leistungsverzeichnis& lv,
                                                const Zuordnung& zuordnung, int nachKomma,
                                                Abrechnung regel, const Fortschritt& fortschritt) {
    ProjektMengen sammler(lv, zuordnung, nachKomma);
    const auto projekt =
        ProjektSummeLesen(projektOrdner, nachKomma, regel, fortschritt, sammler.jeRaum());
    if (!projekt)
        return std::nullopt;
    Mengenermittlung ergebnis = *sammler.ergebnis();
    ergebnis.Regel = regel;
    ergebnis.ProjektName = projekt->Name;
    for (const ProjektRaum& raum : projekt->Raeume) {
        if (!raum.Fehler.isEmpty())
            ergebnis.Fehler << raum.Fehler;
    }
    return ergebnis;
}

ProjektMengen::ProjektMengen(const QString& projektOrdner, int nachKomma) : m_nachKomma(nachKomma) {
    try {
        m_lv = ProjektLvLesen(projektOrdner);
        if (m_lv)
            m_zuordnung = ZuordnungLesen(projektOrdner);
    } catch (const LvFehler& fehler) {
        m_lv.reset();
        m_lvFehler = fehler.grund();
    }
    if (m_zuordnung.leer())
        m_lv.reset();
}

ProjektMengen::ProjektMengen(Leistungsverzeichnis lv, Zuordnung zuordnung, int nachKomma)
    : m_lv(std::move(lv)), m_zuordnung(std::move(zuordnung)), m_nachKomma(nachKomma) {}

JeRaum ProjektMengen::jeRaum() {
    if (!m_lv)
        return {};
    return [this](const ProjektRaum& raum, const GelesenerRaum& gelesen) {
        RaumBeitraegeSammeln(m_mengen, *m_lv, m_zuordnung, raum.Zeile, gelesen.Summe, m_nachKomma);
    };
}

const Mengenermittlung* ProjektMengen::ergebnis() {
    if (!m_lv)
        return nullptr;
    std::sort(m_mengen.NichtZugeordnet.begin(), m_mengen.NichtZugeordnet.end());
    // In the bill's order, as the client's software lists them.
    const auto stelle = [this](const PositionsMenge& p) {
        return std::find_if(m_lv->Positionen.begin(), m_lv->Positionen.end(),
                            [&p](const LvPosition& q) { return OzGleich(q.Oz, p.Position.Oz); });
    };
    std::stable_sort(
        m_mengen.Positionen.begin(), m_mengen.Positionen.end(),
        [&](const PositionsMenge& a, const PositionsMenge& b) { return stelle(a) < stelle(b); });
    return &m_mengen;
}
