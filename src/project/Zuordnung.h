// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which position of the client's bill each kind of quantity goes to, and the
// bill itself, kept in the project's folder so that a copied folder keeps
// them: the tender as imported, byte for byte, in a hidden file
// ".leistungsverzeichnis-…", and in ".projekt.ini":
//
//   [Leistungsverzeichnis]
//   Datei=Ausschreibung Maler.x83        the imported file's own name
//   Kopie=.leistungsverzeichnis-k3x9q1   the copy, named anew at each import
//                                        (none: ".leistungsverzeichnis")
//   [Zuordnung]
//   Wandflaeche=01.0010                  the project's kinds
//   0030\Wandflaeche=01.0011             room 0030 sends its walls elsewhere
//   [Positionen]                         entered by hand, also beside a tender
//   1\OZ=01.0010
//   1\Kurztext=Wandflächen streichen
//   1\Einheit=m²
//   size=1
//
// The kinds' keys are MengenArtSchluessel; a room is named by its number.

#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "project/Mengen.h"
#include "tender/Leistungsverzeichnis.h"

inline const QString LvKopieName = QStringLiteral(".leistungsverzeichnis");

struct Zuordnung {
    std::map<MengenArt, QString> Projekt;                   // kind → OZ
    std::map<QString, std::map<MengenArt, QString>> Raeume; // room number → kind → OZ

    // Where room `raum`'s kind goes: the room's own choice, else the
    // project's; empty when nowhere.
    QString PositionFuer(const QString& raum, MengenArt art) const;
    bool leer() const;
};

// The room number as the assignment keys it: the padded number of the sketch
// selection ("10" → "0010").
QString RaumSchluessel(const QString& nummer);

// Throws LvFehler with the German reason when the file cannot be read.
Zuordnung ZuordnungLesen(const QString& projektOrdner);
// Empty when stored, else why not.
QString ZuordnungSchreiben(const QString& projektOrdner, const Zuordnung& zuordnung);

// Positions entered by hand (number, short text, unit).
std::vector<LvPosition> HandPositionenLesen(const QString& projektOrdner);
QString HandPositionenSchreiben(const QString& projektOrdner,
                                const std::vector<LvPosition>& positionen);

// The steps of an import, in order.
enum class LvImportSchritt { Kopie, Projektdatei, AlteKopie };

// Reads the tender at `datei` and keeps a copy in the project: the copy under
// a new name, then ".projekt.ini" naming it, then the old copy removed. Throws
// LvFehler when it is no tender or cannot be stored; after a failure at any
// step, copy and project file are as they were. `schritt` (for tests) is asked
// before each step; false makes that step fail.
Leistungsverzeichnis LvImportieren(const QString& projektOrdner, const QString& datei,
                                   const std::function<bool(LvImportSchritt)>& schritt = {});

// The project's bill: the imported tender with the positions entered by hand
// beside it, else the positions entered by hand alone (their breakdown taken
// from the numbers), else none. Throws LvFehler when the stored copy cannot
// be read. Hand positions the tender has the number of are left out, their
// numbers added to `doppelt`.
std::optional<Leistungsverzeichnis> ProjektLvLesen(const QString& projektOrdner,
                                                   QStringList* doppelt = nullptr);

// The imported file's own name; empty without a tender.
QString ProjektLvDateiName(const QString& projektOrdner);

// The bill built from positions entered by hand.
Leistungsverzeichnis LvAusHandPositionen(const std::vector<LvPosition>& positionen);

// The tender with the positions entered by hand beside it, each after the
// last of the tender's positions in its groups, its numeric parts written as
// the tender pads them ("1.20" beside "01.0010": "01.0020"). A position whose
// number the tender has already is left out, its number added to `doppelt`.
Leistungsverzeichnis LvMitHandPositionen(Leistungsverzeichnis lv,
                                         const std::vector<LvPosition>& hand,
                                         QStringList* doppelt = nullptr);

// Why `oz` cannot be the number of a new position entered by hand beside the
// bill `lv` (null: none yet), in German; empty when it can: a number the bill
// has, more than GaebStufenHoechstens levels, a part that is no digits,
// letters or "_" or longer than 14 characters, or beside a tender another
// number of levels than its positions have.
QString HandPositionPruefen(const Leistungsverzeichnis* lv, const QString& oz);

// Whether a quantity of this kind may be billed in `einheit` as a tender
// writes it (m2, m², qm, m²Wo, …; m, lfm; St, Stk, Stck, Stück). Anything else
// (psch, h, t, …) asks first.
bool EinheitPasst(MengenArt art, const QString& einheit);

// Why a kind does not fit a position's unit: "Die Wandfläche wird in m²
// gemessen, die Position 01.0030 rechnet in „m“ ab".
QString EinheitUnpassend(MengenArt art, const LvPosition& position);

// The question before assigning a kind to a position whose unit does not fit:
// EinheitUnpassend, then ". Trotzdem zuordnen?"
QString EinheitFrage(MengenArt art, const LvPosition& position);

// The question before assigning a kind to an Eventual or Alternative
// position, which is paid only when the client orders it; empty for others.
QString PositionFrage(const LvPosition& position);

// The position with the number `oz` (leading zeros ignored); null when none.
const LvPosition* PositionSuchen(const Leistungsverzeichnis& lv, const QString& oz);
