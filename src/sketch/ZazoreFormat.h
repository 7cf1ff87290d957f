// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keywords of the sketch file, shared by its reader and its writer.

#include "sketch/Zazore.h"

#include <QLatin1StringView>

namespace zazoreformat {

using namespace Qt::Literals::StringLiterals;

inline constexpr auto SatzWand = "Wand"_L1;
inline constexpr auto SatzZwischenlinie = "Zwischenlinie"_L1;
inline constexpr auto SatzFenster = "Fenster"_L1;
inline constexpr auto SatzFeld = "RichEdit"_L1;
inline constexpr auto FeldPosition = "Position"_L1;

struct Form {
    bool TZazore::*flag;
    QLatin1StringView wort;
};
// The order decides which keyword is written should several flags be set.
inline constexpr Form Formen[] = {
    {&TZazore::VorlageRechteck, "Rechteck"_L1}, {&TZazore::VorlageLForm, "LForm"_L1},
    {&TZazore::VorlageUForm, "UForm"_L1},       {&TZazore::VorlageTrapez, "Trapez"_L1},
    {&TZazore::VorlageTrapez2, "Trapez2"_L1},
};
inline constexpr auto FormFreihand = "Freihand"_L1;

} // namespace zazoreformat
