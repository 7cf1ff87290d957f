// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sketch of one room: plain records in fixed arrays with explicit counts.
// Coordinates are pixels of the drawing area, lengths metres.

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

inline constexpr int MaxWaende = 100;
inline constexpr int MaxZwischenlinien = 40;
inline constexpr int MaxOeffnungen = 100;
// Wall formula boxes carry their wall's index as tag; 999 and above are not walls.
inline constexpr int MaxWandTag = 998;
inline constexpr int TagDecke = 1000;
inline constexpr int TagNotiz = 1001;

// A count read from the model, kept inside its array whatever it says.
inline int inGrenzen(int anzahl, int kapazitaet) {
    return std::clamp(anzahl, 0, kapazitaet);
}

// A coordinate cut toward zero to a whole pixel; NaN and values beyond the
// 32-bit range cannot be cast and land on 0 or the range's end.
inline int ganzPixel(double wert) {
    if (std::isnan(wert))
        return 0;
    const double t = std::trunc(wert);
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(t);
}

struct TWand {
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    double Laenge = 0;         // metres; 0 = not measured
    double NichtBerechnen = 0; // 1.0 excluded, -1.0 explicitly included, 0 included
    double Reserve = 0;
    bool operator==(const TWand&) const = default;
};

struct TZwischenlinie {
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    double Laenge = 0;
    double NichtBerechnen = 0;
    double Hoehe = 0; // -1 = not set
    bool operator==(const TZwischenlinie&) const = default;
};

inline constexpr double ArtFenster = 1.0;
inline constexpr double ArtTuer = 2.0;

struct TFenster {
    double X1 = 0, Y1 = 0;
    double X2 = 0, Y2 = 0;
    double WandIndex = 0; // index of the wall, held as a real
    double Breite = 0;
    double Hoehe = 0;
    double Leibung = 0;
    double Art = 0; // ArtFenster or ArtTuer
    bool operator==(const TFenster&) const = default;
};

// A free-formula, ceiling or note box as plain data; the window maps it to a
// real text box. The rectangle is in the main window's client coordinates.
struct TFormelFeld {
    int Tag = -1;
    QString Text; // as the box holds it, lines separated by "\n"
    int Links = 0, Oben = 0, Breite = 0, Hoehe = 0;
    bool operator==(const TFormelFeld&) const = default;
};

struct TZazore {
    std::array<TWand, MaxWaende> Waende{};
    int AnzahlWaende = 0;
    std::array<TZwischenlinie, MaxZwischenlinien> Zwischenlinien{};
    int AnzahlZwischenlinien = 0;
    std::array<TFenster, MaxOeffnungen> Oeffnungen{};
    int AnzahlOeffnungen = 0;

    // One slot per wall, in wall order; empty slot = no formula box.
    std::vector<std::optional<TFormelFeld>> FormelFelder;
    std::optional<TFormelFeld> Decke; // tag 1000
    std::optional<TFormelFeld> Notiz; // tag 1001

    QString RaumHoehe; // as typed, decimal comma

    bool VorlageRechteck = false;
    bool VorlageLForm = false;
    bool VorlageUForm = false;
    bool VorlageTrapez = false;
    bool VorlageTrapez2 = false;
    bool VorlageFreiHand = false; // started freehand in this run; not stored

    double Massstab = 0; // pixels per metre; 0 = unknown
    bool MassstabOffen = true;

    // Back to the empty sketch; the room height text survives, as it does
    // between sketches in the editor.
    void leeren() {
        const QString hoehe = RaumHoehe;
        *this = TZazore{};
        RaumHoehe = hoehe;
    }

    bool hatVorlage() const {
        return VorlageRechteck || VorlageLForm || VorlageUForm || VorlageTrapez || VorlageTrapez2;
    }

    bool operator==(const TZazore&) const = default;
};
