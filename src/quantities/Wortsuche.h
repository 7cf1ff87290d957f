// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes found eight at a time in a 64-bit word, for the file readers' scans.
// Little-endian only: callers check `Moeglich` and take bytes one by one
// otherwise.

#include <bit>
#include <cstdint>
#include <cstring>

namespace wortsuche {

inline constexpr bool Moeglich = std::endian::native == std::endian::little;
inline constexpr std::uint64_t JedesByte = 0x0101010101010101;

// Eight bytes from p, the first in the lowest byte.
inline std::uint64_t wort(const char* p) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of a word that equal c, as their high bits; exact, since no
// byte's sum carries into the next.
inline std::uint64_t bytesGleich(std::uint64_t w, char c) {
    constexpr std::uint64_t Sieben = 0x7F * JedesByte;
    const std::uint64_t t = w ^ (std::uint64_t(static_cast<unsigned char>(c)) * JedesByte);
    return ~(((t & Sieben) + Sieben) | t) & 0x80 * JedesByte;
}

// The index of the first byte a mask of high bits marks.
inline int ersterTreffer(std::uint64_t maske) {
    return std::countr_zero(maske) / 8;
}

} // namespace wortsuche
