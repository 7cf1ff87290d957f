// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What laser distance meters send over Bluetooth Low Energy, read without
// any Bluetooth type: the link hands over the bytes of a characteristic, and
// only a plausible distance comes out. Tested on recorded bytes.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <cstdint>
#include <optional>

enum class Messprofil {
    Disto, // the distance-meter GATT profile most meters share
    Glm,   // framed commands with a CRC
};

namespace disto {
inline constexpr QLatin1StringView Dienst("3ab10100-f831-4395-b29d-570977d5bf94");
// float32 little-endian, metres; read and indicate.
inline constexpr QLatin1StringView Distanz("3ab10101-f831-4395-b29d-570977d5bf94");
// Write without response; "g" triggers a measurement.
inline constexpr QLatin1StringView Befehl("3ab10109-f831-4395-b29d-570977d5bf94");
inline const QByteArray Messen = QByteArrayLiteral("g");
// The meters miss a command sent sooner after the one before.
inline constexpr int BefehlsAbstandMs = 200;
} // namespace disto

namespace glm {
inline constexpr QLatin1StringView Dienst("02a6c0d0-0451-4000-b000-fb3210111989");
// Write and indicate: requests go in, frames come out.
inline constexpr QLatin1StringView Kanal("02a6c0d1-0451-4000-b000-fb3210111989");
// C0 cmd len data… crc, CRC-8 (polynomial 0xA6, start 0xAA) over the bytes before it.
std::uint8_t Pruefsumme(QByteArrayView bytes);
// The request that makes the meter send every measurement it takes.
QByteArray SendenEinschalten();
} // namespace glm

// The longest distance any of these meters measures; more is a broken frame.
inline constexpr double HoechsteDistanz = 1000;

// Reads the frames of one meter. A frame with a wrong checksum, too short,
// of another command, or whose distance is not finite, negative or beyond
// HoechsteDistanz is dropped and counted, never used; a well-formed frame
// that carries no measurement (a status) is passed over.
class Messleser {
public:
    explicit Messleser(Messprofil profil) : m_profil(profil) {}
    // The distance in metres the frame carries, if any.
    std::optional<double> lesen(QByteArrayView frame);
    int verworfen() const { return m_verworfen; }
    Messprofil profil() const { return m_profil; }

private:
    std::optional<double> distanz(QByteArrayView vierBytes);
    std::optional<double> verwerfen() {
        ++m_verworfen;
        return std::nullopt;
    }
    Messprofil m_profil;
    int m_verworfen = 0;
};
