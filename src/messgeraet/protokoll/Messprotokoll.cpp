// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/protokoll/Messprotokoll.h"

#include <QtEndian>
#include <bit>
#include <cmath>

namespace {

// Frame start byte; a GLM frame is rejected unless its first byte equals it.
constexpr std::uint8_t Anfang = 0xC0;
constexpr std::uint8_t MessungBefehl = 0x55;
constexpr std::uint8_t MessungLaenge = 0x10;
constexpr std::uint8_t Ergebnis = 0x06;

} // namespace

std::uint8_t glm::Pruefsumme(QByteArrayView bytes) {
    // An MSB-first CRC-8: each byte is XORed in, then eight shifts XOR 0xA6 whenever the top bit
    // was set; empty input returns the start value 0xAA.
    std::uint8_t crc = 0xAA;
    for (const char b : bytes) {
        crc ^= std::uint8_t(b);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? std::uint8_t((crc << 1) ^ 0xA6) : std::uint8_t(crc << 1);
    }
    return crc;
}

QByteArray glm::SendenEinschalten() {
    // Start, command, length 2 and two data bytes; the sixth byte is the checksum over these five.
    QByteArray anfrage("\xC0\x55\x02\x01\x00", 5);
    anfrage += char(Pruefsumme(anfrage));
    return anfrage;
}

std::optional<double> Messleser::distanz(QByteArrayView vierBytes) {
    // The four bytes hold a little-endian float32 bit pattern, reinterpreted bit for bit rather
    // than converted.
    const auto roh = qFromLittleEndian<quint32>(vierBytes.data());
    const double wert = double(std::bit_cast<float>(roh));
    // NaN and infinities fail isfinite, so they are dropped and counted like out-of-range values.
    if (!std::isfinite(wert) || wert < 0 || wert > HoechsteDistanz)
        return verwerfen();
    return wert;
}

std::optional<double> Messleser::lesen(QByteArrayView frame) {
    if (m_profil == Messprofil::Disto) {
        if (frame.size() != 4)
            return verwerfen();
        return distanz(frame);
    }
    // C0 cmd len data… crc
    if (frame.size() < 4 || std::uint8_t(frame[0]) != Anfang)
        return verwerfen();
    const qsizetype laenge = std::uint8_t(frame[2]);
    // Header of 3 bytes, laenge data bytes and 1 checksum byte: with laenge 16 the frame must be
    // exactly 20 bytes.
    if (frame.size() != 3 + laenge + 1 ||
        glm::Pruefsumme(frame.first(3 + laenge)) != std::uint8_t(frame[3 + laenge]))
        return verwerfen();
    if (std::uint8_t(frame[1]) != MessungBefehl || laenge != MessungLaenge)
        return verwerfen();
    const QByteArrayView daten = frame.sliced(3, laenge);
    // A valid frame that is not a result is a status: it returns nothing without being counted as
    // dropped.
    if (std::uint8_t(daten[0]) != Ergebnis)
        return std::nullopt;
    // The distance sits at data bytes 4 to 7.
    return distanz(daten.sliced(4, 4));
}
