// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Mengenermittlung.h"

#include <algorithm>

#include "quantities/Zahlentext.h"

// Rounds through RundenDezimal to three decimals and hands the result back as a double; every row
// figure, room contribution and position total passes through here, so all three agree with what
// the bill prints.
double MengeGaeb(double menge) {
    return double(RundenDezimal(menge, 3));
}

namespace {

// In the bill's order, as the client's software lists them.
void inLvOrdnung(Mengenermittlung& mengen, const Leistungsverzeichnis& lv) {
    // Sorts by the enum's own order, which matches AlleMengenArten, so unassigned kinds are listed
    // wall area first, whatever order the rooms reported them in.
    std::sort(mengen.NichtZugeordnet.begin(), mengen.NichtZugeordnet.end());
    // Finds a contribution's place as an iterator into the bill's positions; one whose number the
    // bill lacks gets end() and sorts last. Each comparison searches the bill anew.
    const auto stelle = [&lv](const PositionsMenge& p) {
        return std::find_if(lv.Positionen.begin(), lv.Positionen.end(),
                            [&p](const LvPosition& q) { return OzGleich(q.Oz, p.Position.Oz); });
    };
    // Stable, so positions that compare equal keep the order in which the rooms first reached
    // them.
    std::stable_sort(
        mengen.Positionen.begin(), mengen.Positionen.end(),
        [&](const PositionsMenge& a, const PositionsMenge& b) { return stelle(a) < stelle(b); });
}

// Gathers the error text of every room that could not be read, in project order; readable rooms
// add nothing.
QStringList raumFehler(const ProjektSumme& projekt) {
    QStringList fehler;
    for (const ProjektRaum& raum : projekt.Raeume) {
        if (!raum.Fehler.isEmpty())
            fehler << raum.Fehler;
    }
    return fehler;
}

} // namespace

RaumMengen RaumMengenBilden(const ZazorenZeile& raum, const RaumSumme& summe, int nachKomma,
                            bool mitZeilen, const Zuordnung* zuordnung) {
    RaumMengen mengen{raum.Nummer, raum.Bezeichnung, {}, {}};
    for (const MengenArt art : AlleMengenArten) {
        // Recorded before the assignment filter below, so a kind with a quantity but no position
        // still reaches NichtZugeordnet in RaumBeitraegeSammeln.
        if (const auto menge = MengeDerArt(summe, art); menge && *menge != 0)
            mengen.MitMenge.push_back(art);
        // With an assignment, a kind that goes to no position for this room is skipped before its
        // rows are built.
        if (zuordnung && zuordnung->PositionFuer(raum.Nummer, art).isEmpty())
            continue;
        RaumBeitrag beitrag;
        beitrag.Nummer = raum.Nummer;
        beitrag.Bezeichnung = raum.Bezeichnung;
        beitrag.Art = art;
        beitrag.Zeilen = MengenZeilen(summe, art, nachKomma);
        // A kind the room has none of (no door, say) says nothing.
        if (beitrag.Zeilen.empty())
            continue;
        const auto figur = MengeDerArt(summe, art);
        // Fehler is set only when a figure exists and is invalid; a missing figure (no height,
        // say) leaves it false while its text row still stands.
        beitrag.Fehler = figur && !ZahlGueltig(*figur);
        double menge = 0;
        // Each row is rounded before it is added, so the contribution matches the sum of the
        // three-decimal row figures the bill shows. A row without a result counts as zero.
        for (const MengenZeile& z : beitrag.Zeilen)
            menge += MengeGaeb(z.Ergebnis.value_or(0));
        beitrag.Menge = MengeGaeb(menge);
        // Rows are dropped only after the sum, so Menge holds the full quantity even when they are
        // not kept.
        if (!mitZeilen)
            beitrag.Zeilen = {};
        mengen.Arten.push_back(std::move(beitrag));
    }
    return mengen;
}

void RaumBeitraegeSammeln(Mengenermittlung& ergebnis, const Leistungsverzeichnis& lv,
                          const Zuordnung& zuordnung, const RaumMengen& raum) {
    for (const MengenArt art : AlleMengenArten) {
        const QString oz = zuordnung.PositionFuer(raum.Nummer, art);
        // An unassigned kind is reported once per run, and only if this room has a non-zero
        // quantity of it.
        if (oz.isEmpty()) {
            if (std::find(raum.MitMenge.begin(), raum.MitMenge.end(), art) != raum.MitMenge.end() &&
                std::find(ergebnis.NichtZugeordnet.begin(), ergebnis.NichtZugeordnet.end(), art) ==
                    ergebnis.NichtZugeordnet.end())
                ergebnis.NichtZugeordnet.push_back(art);
            continue;
        }
        // An assigned number missing from the bill is noted once, and the kind contributes
        // nothing.
        const LvPosition* position = PositionSuchen(lv, oz);
        if (!position) {
            if (!ergebnis.UnbekannteOz.contains(oz))
                ergebnis.UnbekannteOz << oz;
            continue;
        }
        const auto beitrag = std::find_if(raum.Arten.begin(), raum.Arten.end(),
                                          [art](const RaumBeitrag& b) { return b.Art == art; });
        // An assigned kind without rows (no doors in the room, say) was left out by
        // RaumMengenBilden and adds nothing here.
        if (beitrag == raum.Arten.end())
            continue;
        auto ziel = std::find_if(
            ergebnis.Positionen.begin(), ergebnis.Positionen.end(),
            [position](const PositionsMenge& p) { return OzGleich(p.Position.Oz, position->Oz); });
        // The first room to reach a position creates its entry at zero; later rooms add to the
        // same entry.
        if (ziel == ergebnis.Positionen.end()) {
            ergebnis.Positionen.push_back({*position, {}, 0});
            ziel = std::prev(ergebnis.Positionen.end());
        }
        // Rounding after each addition keeps binary residue from piling up across many rooms.
        ziel->Menge = MengeGaeb(ziel->Menge + beitrag->Menge);
        ziel->Beitraege.push_back(*beitrag);
    }
}

std::optional<Mengenermittlung> MengenErmitteln(const QString& projektOrdner,
                                                const Leistungsverzeichnis& lv,
                                                const Zuordnung& zuordnung, int nachKomma,
                                                Abrechnung regel, const Fortschritt& fortschritt) {
    // Built on the caller's bill and assignment, so jeRaum() returns a working callback and
    // ergebnis() is never null here.
    ProjektMengen sammler(lv, zuordnung, nachKomma);
    const auto projekt =
        ProjektSummeLesen(projektOrdner, nachKomma, regel, fortschritt, sammler.jeRaum());
    // Only a stop through the progress callback gives nothing; folder errors throw from
    // ProjektSummeLesen.
    if (!projekt)
        return std::nullopt;
    // ergebnis() puts positions and unassigned kinds into the bill's order before they are copied
    // out.
    Mengenermittlung ergebnis = *sammler.ergebnis();
    ergebnis.Regel = regel;
    ergebnis.ProjektName = projekt->Name;
    ergebnis.Fehler = raumFehler(*projekt);
    return ergebnis;
}

ProjektMengen::ProjektMengen(const QString& projektOrdner, int nachKomma) : m_nachKomma(nachKomma) {
    try {
        // The assignment is read only when a bill was read. An LvFehler drops a partly read bill
        // and keeps only its reason.
        m_eigenesLv = ProjektLvLesen(projektOrdner);
        if (m_eigenesLv)
            m_eigeneZuordnung = ZuordnungLesen(projektOrdner);
    } catch (const LvFehler& fehler) {
        m_eigenesLv.reset();
        m_lvFehler = fehler.grund();
    }
    // Both pointers are set only for a bill with a non-empty assignment; otherwise jeRaum() and
    // ergebnis() both report that there is nothing to gather.
    if (m_eigenesLv && !m_eigeneZuordnung.leer()) {
        m_lv = &*m_eigenesLv;
        m_zuordnung = &m_eigeneZuordnung;
    }
}

// Keeps pointers only, so lv and zuordnung must outlive this object.
ProjektMengen::ProjektMengen(const Leistungsverzeichnis& lv, const Zuordnung& zuordnung,
                             int nachKomma)
    : m_lv(&lv), m_zuordnung(&zuordnung), m_nachKomma(nachKomma) {}

JeRaum ProjektMengen::jeRaum() {
    // An empty callback makes ProjektSummeLesen read each room without rows, since it passes
    // bool(jeRaum) on as the request for them.
    if (!m_lv)
        return {};
    // The lambda captures this, which is why copying is deleted. Each room keeps its rows and
    // builds only the kinds the assignment uses.
    return [this](const ProjektRaum& raum, const GelesenerRaum& gelesen) {
        RaumBeitraegeSammeln(
            m_mengen, *m_lv, *m_zuordnung,
            RaumMengenBilden(raum.Zeile, gelesen.Summe, m_nachKomma, true, m_zuordnung));
    };
}

const Mengenermittlung* ProjektMengen::ergebnis() {
    if (!m_lv)
        return nullptr;
    // Sorts on every call, so it belongs after all rooms have been read.
    inLvOrdnung(m_mengen, *m_lv);
    m_mengen.NachKomma = m_nachKomma;
    return &m_mengen;
}

ProjektRaumMengen RaumMengenLesen(const QString& projektOrdner, int nachKomma, Abrechnung regel) {
    ProjektRaumMengen raeume;
    raeume.Regel = regel;
    raeume.NachKomma = nachKomma;
    // With no progress callback the read never stops early, so the result always holds a project
    // unless an exception was thrown.
    const auto projekt = ProjektSummeLesen(
        projektOrdner, nachKomma, regel, {},
        [&](const ProjektRaum& raum, const GelesenerRaum& gelesen) {
            // No assignment and no rows: every kind the room has rows of keeps its Menge, ready
            // for any later assignment.
            raeume.Raeume.push_back(RaumMengenBilden(raum.Zeile, gelesen.Summe, nachKomma, false));
        });
    raeume.ProjektName = projekt->Name;
    raeume.Fehler = raumFehler(*projekt);
    return raeume;
}

// Takes the same path as ProjektMengen::jeRaum, but over contributions figured before, so no room
// file is read again.
Mengenermittlung MengenZuordnen(const Leistungsverzeichnis& lv, const Zuordnung& zuordnung,
                                const ProjektRaumMengen& raeume) {
    Mengenermittlung mengen;
    mengen.ProjektName = raeume.ProjektName;
    mengen.Regel = raeume.Regel;
    mengen.NachKomma = raeume.NachKomma;
    for (const RaumMengen& raum : raeume.Raeume)
        RaumBeitraegeSammeln(mengen, lv, zuordnung, raum);
    inLvOrdnung(mengen, lv);
    mengen.Fehler = raeume.Fehler;
    return mengen;
}
