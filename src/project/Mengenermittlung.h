// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A project's measured quantities per position of the client's bill: for
// each position the rooms that contribute, each with the rows of its kind.
// The X31, the report's summary page, the dialog and `aufmass gaeb` all take
// their figures from here.

#include <QString>
#include <QStringList>
#include <vector>

#include "project/Mengen.h"
#include "project/Projektsumme.h"
#include "project/Zuordnung.h"
#include "tender/Leistungsverzeichnis.h"

// A quantity rounded as a bill takes it: three decimals.
double MengeGaeb(double menge);

struct RaumBeitrag {
    QString Nummer;      // padded room number; empty without one
    QString Bezeichnung; // the room's designation
    MengenArt Art = MengenArt::Wandflaeche;
    std::vector<MengenZeile> Zeilen;
    // The rows' results, each rounded to three decimals, added up.
    double Menge = 0;
    // The room's figure of the kind is "Fehler" (a ceiling box in error):
    // its rows say why and add nothing.
    bool Fehler = false;
};

struct PositionsMenge {
    LvPosition Position;
    std::vector<RaumBeitrag> Beitraege; // in the order of the sketch selection
    double Menge = 0;                   // the contributions added up, three decimals
};

struct Mengenermittlung {
    QString ProjektName;
    Abrechnung Regel = Abrechnung::Standard;
    // Positions that receive a quantity, in the bill's order.
    std::vector<PositionsMenge> Positionen;
    // Kinds that some readable room has a quantity of but no position takes.
    std::vector<MengenArt> NichtZugeordnet;
    // Assigned numbers that the bill does not have, as assigned.
    QStringList UnbekannteOz;
    // Rooms that could not be read: "0030 Bad: <Grund>".
    QStringList Fehler;
    // The decimals the rows were rounded to, which their texts show.
    int NachKomma = 2;
};

// What a room yields of each kind, figured once whatever the assignment.
struct RaumMengen {
    QString Nummer;
    QString Bezeichnung;
    // The kinds the room has rows of, in the order of AlleMengenArten; with
    // their rows where RaumMengenBilden was asked to keep them.
    std::vector<RaumBeitrag> Arten;
    // The kinds whose quantity is not zero: those that want a position.
    std::vector<MengenArt> MitMenge;
};

// `zuordnung`, where given: rows only of the kinds it sends somewhere for
// this room, the others being wanted by no position.
RaumMengen RaumMengenBilden(const ZazorenZeile& raum, const RaumSumme& summe, int nachKomma,
                            bool mitZeilen = true, const Zuordnung* zuordnung = nullptr);

// A room's contributions by the assignment, added to `ergebnis`.
void RaumBeitraegeSammeln(Mengenermittlung& ergebnis, const Leistungsverzeichnis& lv,
                          const Zuordnung& zuordnung, const RaumMengen& raum);

// Gathers the rooms' contributions while ProjektSummeLesen reads them
// (through jeRaum()), so that each room is read once.
class ProjektMengen {
public:
    // By the project's stored bill and assignment, where it has both. A bill
    // that cannot be read gives no quantities: a report is written all the same.
    ProjektMengen(const QString& projektOrdner, int nachKomma);
    // By a bill and an assignment read before, which must outlive this: an
    // export reads them once and hands them down, a tender is not copied.
    ProjektMengen(const Leistungsverzeichnis& lv, const Zuordnung& zuordnung, int nachKomma);
    ProjektMengen(const ProjektMengen&) = delete;
    ProjektMengen& operator=(const ProjektMengen&) = delete;
    JeRaum jeRaum();
    // The quantities in the bill's order; null without bill or assignment.
    const Mengenermittlung* ergebnis();
    // Why the stored bill could not be read, in German; empty otherwise.
    const QString& lvFehler() const { return m_lvFehler; }

private:
    std::optional<Leistungsverzeichnis> m_eigenesLv; // as read by the first constructor
    Zuordnung m_eigeneZuordnung;
    const Leistungsverzeichnis* m_lv = nullptr; // null without bill or assignment
    const Zuordnung* m_zuordnung = nullptr;
    QString m_lvFehler;
    Mengenermittlung m_mengen;
    int m_nachKomma;
};

// Reads the project's rooms one at a time and gathers their quantities by
// the assignment. Throws ProjektFehler when the folder cannot be read;
// nothing when `fortschritt` stopped it.
std::optional<Mengenermittlung> MengenErmitteln(const QString& projektOrdner,
                                                const Leistungsverzeichnis& lv,
                                                const Zuordnung& zuordnung, int nachKomma,
                                                Abrechnung regel,
                                                const Fortschritt& fortschritt = {});

// A project's rooms figured once (without rows), so that each new assignment
// gets its quantities without reading a room again: "Positionen" reads them
// when it opens and after an import.
struct ProjektRaumMengen {
    QString ProjektName;
    Abrechnung Regel = Abrechnung::Standard;
    int NachKomma = 2;
    std::vector<RaumMengen> Raeume; // the readable ones, in the order of the sketch selection
    QStringList Fehler;             // as Mengenermittlung::Fehler
};

// Throws ProjektFehler when the folder cannot be read.
ProjektRaumMengen RaumMengenLesen(const QString& projektOrdner, int nachKomma, Abrechnung regel);

// The quantities per position of rooms read before, as MengenErmitteln gives
// them but without the rows.
Mengenermittlung MengenZuordnen(const Leistungsverzeichnis& lv, const Zuordnung& zuordnung,
                                const ProjektRaumMengen& raeume);
