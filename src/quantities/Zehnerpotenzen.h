// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The powers of ten Extended holds exactly, for reading and writing numbers.

#include <array>
#include <cstddef>
#include <limits>

#include "quantities/Zahlentext.h"

namespace zehner {

using Grenzen = std::numeric_limits<Extended>;
// 10^k is exact while 5^k fits the mantissa.
inline constexpr int ExakteZehnerpotenzen = Grenzen::digits >= 64   ? 27
                                            : Grenzen::digits >= 53 ? 22
                                                                    : -1;
inline constexpr auto Zehnerpotenzen = [] {
    std::array<Extended, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k)
        p[k] = p[k - 1] * 10;
    return p;
}();

} // namespace zehner
