/*
 * Checks Messleser for two meter profiles. GLM frames carry a header, a little-endian float and a
 * trailing checksum; Disto sends a bare four-byte float. Recorded frames must give their distance.
 * Broken, short, mis-summed, non-finite, negative or out-of-range frames are rejected and counted
 * by verworfen(). A well-formed frame of another kind is returned as nothing and not counted.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <bit>
#include <cmath>
#include <limits>

#include "messgeraet/protokoll/Messprotokoll.h"

namespace {

QByteArray hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Packs the float's bit pattern little-endian, so 2.5f becomes 00 00 20 40 as in the recorded
// frame.
QByteArray alsFloat(float wert) {
    QByteArray b(4, '\0');
    qToLittleEndian(std::bit_cast<quint32>(wert), b.data());
    return b;
}

// A measurement frame of the framed profile carrying `wert`, its checksum
// made as the meter makes it.
QByteArray glmMessung(float wert, char art = 0x06) {
    // Three header bytes, the kind byte, three zeros, the float and eight zeros make 19 bytes, and
    // the checksum then makes 20.
    QByteArray f =
        hex("C0 55 10") + art + QByteArray(3, '\0') + alsFloat(wert) + QByteArray(8, '\0');
    return f + char(glm::Pruefsumme(f));
}

} // namespace

TEST(Messprotokoll, GlmRahmenMitPruefsumme) {
    // Recorded: the request that turns sending on, and two measurements.
    EXPECT_EQ(glm::SendenEinschalten(), hex("C0 55 02 01 00 1A"));
    Messleser leser(Messprofil::Glm);
    EXPECT_FLOAT_EQ(
        *leser.lesen(hex("C0 55 10 06 00 00 00 00 00 20 40 00 00 00 00 00 00 00 00 3A")), 2.5f);
    EXPECT_FLOAT_EQ(
        *leser.lesen(hex("C0 55 10 06 00 00 00 9E EF 83 40 00 00 00 00 00 00 00 00 8A")), 4.123f);
    EXPECT_EQ(leser.verworfen(), 0);

    // Flipping the lowest bit breaks only the checksum and keeps the length.
    QByteArray falscheSumme = glmMessung(2.5f);
    falscheSumme.back() = char(falscheSumme.back() ^ 1);
    // The command byte is changed and the checksum recomputed over the first 19 bytes, so only the
    // command check can reject it.
    QByteArray andererBefehl = glmMessung(2.5f);
    andererBefehl[1] = 0x56;
    andererBefehl.back() = char(glm::Pruefsumme(andererBefehl.first(19)));
    const struct {
        const char* fall;
        QByteArray frame;
    } verworfen[] = {
        {"falsche Prüfsumme", falscheSumme},
        {"zu kurz", glmMessung(2.5f).first(12)},
        {"leer", QByteArray()},
        {"kein Anfang", glmMessung(2.5f).sliced(1)},
        {"anderer Befehl", andererBefehl},
        {"NaN", glmMessung(std::numeric_limits<float>::quiet_NaN())},
        {"unendlich", glmMessung(std::numeric_limits<float>::infinity())},
        {"negativ", glmMessung(-1.5f)},
        {"unsinnig weit", glmMessung(1500.0f)},
    };
    for (const auto& f : verworfen) {
        // A fresh reader per case makes the discard count exactly 1 for that case alone.
        Messleser l(Messprofil::Glm);
        EXPECT_FALSE(l.lesen(f.frame)) << f.fall;
        EXPECT_EQ(l.verworfen(), 1) << f.fall;
    }
    // A well-formed frame that is no result is no measurement, and no fault.
    Messleser status(Messprofil::Glm);
    // A kind other than the default one is neither a result nor a discard.
    EXPECT_FALSE(status.lesen(glmMessung(2.5f, 0x01)));
    EXPECT_EQ(status.verworfen(), 0);
}

TEST(Messprotokoll, DistoDistanzAlsFloat) {
    Messleser leser(Messprofil::Disto);
    EXPECT_DOUBLE_EQ(*leser.lesen(hex("00 00 50 40")), 3.25);
    EXPECT_DOUBLE_EQ(*leser.lesen(alsFloat(1000.0f)), 1000.0);
    // One reader takes all five frames, so its count reaches 5. 1000.0 is taken but 1000.5 is not,
    // so the Disto bound includes 1000.
    for (const QByteArray& frame :
         {hex("00 00 50"), hex("00 00 50 40 00"), alsFloat(-0.5f), alsFloat(1000.5f),
          alsFloat(std::numeric_limits<float>::quiet_NaN())})
        EXPECT_FALSE(leser.lesen(frame)) << frame.toHex(' ').toStdString();
    EXPECT_EQ(leser.verworfen(), 5);
    EXPECT_EQ(disto::Messen, QByteArray("g"));
}
