// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Windows1252.h"

#include <array>

namespace {

// Bytes 0x80 … 0x9F; all other bytes are the code point of the same number.
constexpr std::array<char16_t, 32> bereich80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80 … 87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88 … 8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90 … 97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98 … 9F
};

// Every byte's character, so that decoding needs no branch.
constexpr auto alleBytes = [] {
    std::array<char16_t, 256> t{};
    for (std::size_t b = 0; b < t.size(); ++b)
        t[b] = (b >= 0x80 && b <= 0x9F) ? bereich80[b - 0x80] : char16_t(b);
    return t;
}();

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte; the rest are looked up in the
// 0x80–0x9F table, so U+20AC finds index 0 and becomes byte 0x80, and anything not found becomes
// "?".
char zeichenZuByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < bereich80.size(); ++i) {
        if (bereich80[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

// A "?" counts as held, because zeichenZuByte also returns "?" for a character it cannot map.
bool windows1252Hat(QChar c) {
    return c == u'?' || (!c.isSurrogate() && zeichenZuByte(c.unicode()) != '?');
}

void windows1252Anhaengen(QByteArray& ziel, QStringView text) {
    // Every character takes one byte at most.
    const qsizetype anfang = ziel.size();
    // Grows by the most it could need, one byte per UTF-16 unit, and writes straight into the
    // buffer; the truncate below gives back what a surrogate pair did not use.
    ziel.resize(anfang + text.size());
    char* aus = ziel.data() + anfang;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isSurrogate()) {
            // A character outside the basic plane is one "?", not two.
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            *aus++ = '?';
            continue;
        }
        *aus++ = zeichenZuByte(c.unicode());
    }
    // For "a😀" (three units) three bytes are reserved, but only "a" and one "?" are written, so
    // the array is cut to two bytes past anfang.
    ziel.truncate(aus - ziel.constData());
}

QByteArray windows1252Kodieren(const QString& text) {
    QByteArray aus;
    windows1252Anhaengen(aus, text);
    return aus;
}

namespace {

template <typename Zeichen> QString dekodieren(QByteArrayView bytes, Zeichen zeichen) {
    // Each byte decodes to exactly one UTF-16 unit, so the string's length is known, and every
    // slot is written before it is read.
    QString aus(bytes.size(), Qt::Uninitialized);
    QChar* ziel = aus.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ziel[i] = QChar(zeichen(static_cast<unsigned char>(bytes[i])));
    return aus;
}

} // namespace

QString windows1252Dekodieren(QByteArrayView bytes) {
    return dekodieren(bytes, [](unsigned char b) { return alleBytes[b]; });
}

QString windows1252Zeilen(QByteArrayView bytes, char trenner) {
    // Cast to unsigned char so that a separator above 0x7F compares equal to the bytes, which are
    // passed as unsigned char.
    const auto t = static_cast<unsigned char>(trenner);
    return dekodieren(bytes, [t](unsigned char b) { return b == t ? u'\n' : alleBytes[b]; });
}
