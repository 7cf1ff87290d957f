// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A client's bill of quantities (Leistungsverzeichnis) as a GAEB DA XML
// tender (X81, X83, X84, X86; versions 3.0 to 3.3) hands it out: the
// positions with number, short text, unit and tender quantity. Real exports
// are often not schema-valid, so the reader goes by element names in any
// namespace and skips what it does not know.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "quantities/Zahlentext.h"

// One level of the position number as BoQBkdn declares it.
struct LvStufe {
    enum class Art { Los, Gruppe, Position, Index, Sonstige };
    Art Typ = Art::Sonstige;
    int Laenge = 0;        // digits or characters; 0 when not given
    bool Numerisch = true; // Num "No" makes it alphanumeric
    QString Bezeichnung;   // LblBoQBkdn: "Titel", "Los", … as written
    QString Ausrichtung;   // Alignment "left" or "right"; empty when not given
};

struct LvPosition {
    // The RNoPart of each enclosing group, outermost first, then the
    // position's own, exactly as in the file: the client's software matches
    // returned quantities by them.
    QStringList Teile;
    QString Index; // RNoIndex; empty when none
    QString Oz;    // shown: parts and index joined by ".", numbers padded
    QString Kurztext;
    QString Einheit;                  // QU as written: "m2", "m²", "Stck", "psch", …
    std::optional<Dezimalzahl> Menge; // tender quantity, every digit; none without one
    bool Eventual = false;            // Provis: priced only when ordered
    // ALNGroupNo/ALNSerNo, or in an alternative part (ALNBGroupNo/ALNBSerNo):
    // instead of a base position
    bool Alternativ = false;
    bool Entfaellt = false;   // NotAppl
    bool Pauschal = false;    // LumpSumItem
    QString AlternativGruppe; // ALNGroupNo
    QString AlternativNummer; // ALNSerNo
    bool VonHand = false;     // entered in the project, not from the tender
};

// The flags a client's bill marks, briefly, to stand in front of the short
// text: "[Eventual] ", "[Alternativ, Pauschal] "; empty without any.
QString LvMerkmale(const LvPosition& position);

struct Leistungsverzeichnis {
    int Phase = 0;       // Award/DP: 81, 83, 84, 86, …; 0 when not given
    QString ProjektName; // PrjInfo/NamePrj
    QString ProjektKurz; // PrjInfo/LblPrj
    QString LvName;      // BoQInfo/Name
    std::vector<LvStufe> Gliederung;
    std::vector<LvPosition> Positionen;
};

// A file that is no usable tender. grund() names the file in a German
// sentence ("„x.x83“ ist kein GAEB-Leistungsverzeichnis.").
class LvFehler : public std::runtime_error {
public:
    explicit LvFehler(const QString& grund);
    QString grund() const;
};

// The most levels a GAEB position number has: lots and groups, the position,
// its index.
constexpr int GaebStufenHoechstens = 7;

// The number as shown: each numeric part padded to its level's length
// ("1", "3", "10" → "01.03.0010"), never cut. Group levels are matched from
// the top, so where a bill declares more levels than its groups use, each
// group still takes the level at its depth; a group deeper than any declared
// level keeps its part as written.
QString OzGezeigt(const std::vector<LvStufe>& gliederung, const QStringList& teile,
                  const QString& index);

// Whether `teil` can stand as a level of a GAEB number (RNoPart, RNoIndex):
// 1 to `hoechstens` digits, ASCII letters or "_".
bool OzTeilGueltig(QStringView teil, qsizetype hoechstens = 14);

// The largest tender read; bills of thousands of positions stay far below.
constexpr qint64 LvHoechstens = 16 * 1024 * 1024;

// The longest text kept of a name, unit or short text; a longer one is cut
// and ends in "…". More than any form or screen shows.
constexpr qsizetype LvTextHoechstens = 1000;

// Reads the tender at pfad: only a regular file, never through a link, at
// most LvHoechstens. Throws LvFehler.
Leistungsverzeichnis LvLesen(const QString& pfad);

// The bytes of the tender at pfad, read as LvLesen reads them, unparsed.
// Throws LvFehler.
QByteArray LvDateiLesen(const QString& pfad);

// The same from bytes; name is the file's name for messages. Never throws
// anything but LvFehler, not even when memory runs out.
Leistungsverzeichnis LvAusBytes(const QByteArray& bytes, const QString& name);

// A position number in the form in which numbers compare: parts split at
// ".", each trimmed and without leading zeros ("001.003.0010" → "1.3.10").
QString OzVergleichsform(QStringView oz);

// Whether two position numbers name the same position ("1.3.10" and
// "001.003.0010" do; "1.3.10" and "1.3.1" or "1.3" do not).
bool OzGleich(QStringView a, QStringView b);
