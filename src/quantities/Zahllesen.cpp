// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers read from text: typed, from formulas and from sketch files.

#include "quantities/Zahlentext.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "quantities/Wortsuche.h"
#include "quantities/Zehnerpotenzen.h"

KonvertierungsFehler::KonvertierungsFehler(const QString& text)
    : std::runtime_error(QStringLiteral("„%1“ ist keine gültige Zahl.").arg(text).toStdString()),
      m_text(text) {}

QString KonvertierungsFehler::meldung() const {
    return QString::fromUtf8(what());
}
namespace {

using zehner::ExakteZehnerpotenzen;
using zehner::Grenzen;
using zehner::Zehnerpotenzen;

bool istZiffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Checks the grammar and returns the text in the form from_chars reads.
std::optional<std::string> normalisieren(QStringView roh) {
    const QStringView text = roh.trimmed();
    std::string aus;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            aus += '-';
        ++i;
    }
    int ziffern = 0;
    bool komma = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (istZiffer(c)) {
            aus += char(c.unicode());
            ++ziffern;
        } else if (c == u',' && !komma) {
            komma = true;
            aus += '.';
        } else {
            break;
        }
    }
    if (ziffern == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        aus += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            aus += char(text[i].unicode());
            ++i;
        }
        int expZiffern = 0;
        for (; i < n && istZiffer(text[i]); ++i) {
            aus += char(text[i].unicode());
            ++expZiffern;
        }
        if (expZiffern == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return aus;
}

// Clinger's fast path: when the digits fit the mantissa and the power of ten
// is exact as well, a single correctly rounded multiplication or division
// yields the very value of the full conversion. Nothing when the number
// needs the full conversion.
std::optional<Extended> exaktLesen(std::uint64_t mantisse, int k, bool negativ) {
    if (mantisse != 0 && (k > ExakteZehnerpotenzen || -k > ExakteZehnerpotenzen))
        return std::nullopt;
    if (Grenzen::digits < 64 && mantisse >= (std::uint64_t(1) << (Grenzen::digits % 64)))
        return std::nullopt;
    Extended wert = static_cast<Extended>(mantisse);
    if (mantisse != 0 && k != 0)
        wert =
            k >= 0 ? wert * Zehnerpotenzen[std::size_t(k)] : wert / Zehnerpotenzen[std::size_t(-k)];
    return negativ ? -wert : wert;
}

// The fast path for a text in the form normalisieren gives.
std::optional<Extended> schnellLesen(const std::string& text) {
    std::size_t i = 0;
    const bool negativ = !text.empty() && text[0] == '-';
    if (negativ)
        ++i;
    std::uint64_t mantisse = 0;
    int ziffern = 0, nachKomma = 0;
    bool punkt = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            punkt = true;
            continue;
        }
        if (punkt)
            ++nachKomma;
        if (mantisse == 0 && text[i] == '0')
            continue;
        if (++ziffern > 19)
            return std::nullopt;
        mantisse = mantisse * 10 + std::uint64_t(text[i] - '0');
    }
    int exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool minus = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        if (text.size() - i > 4)
            return std::nullopt;
        for (; i < text.size(); ++i)
            exponent = exponent * 10 + (text[i] - '0');
        if (minus)
            exponent = -exponent;
    }
    return exaktLesen(mantisse, exponent - nachKomma, negativ);
}

// A character of either storage as its UTF-16 code unit.
char16_t einheit(QChar c) {
    return c.unicode();
}
char16_t einheit(char c) {
    return static_cast<unsigned char>(c);
}

// Stored numbers are plain: a sign, digits and a decimal comma, no blanks
// and no exponent. Such a number is read in one pass, up to the first
// character that cannot continue it, to the mantissa and power of ten the
// normalised way finds. False, the pointer unmoved, where no plain number
// stands or it needs the full conversion.
struct Schlicht {
    std::uint64_t mantisse = 0;
    int nachKomma = 0;
    bool negativ = false;
};

template <typename Zeichen> bool ziffer(const Zeichen* p, const Zeichen* ende) {
    return p != ende && unsigned(einheit(*p)) - u'0' < 10;
}

using wortsuche::JedesByte;
constexpr std::uint64_t ZehnHoch[] = {1,
                                      10,
                                      100,
                                      1000,
                                      10000,
                                      100000,
                                      1000000,
                                      10000000,
                                      100000000,
                                      1000000000,
                                      10000000000,
                                      100000000000,
                                      1000000000000,
                                      10000000000000,
                                      100000000000000,
                                      1000000000000000,
                                      10000000000000000};

// The digits among eight bytes before the first other byte: how many, and
// their value combined in three multiplications. Little-endian only.
int achtZiffern(const char* p, std::uint64_t& wert) {
    const std::uint64_t bytes = wortsuche::wort(p);
    const std::uint64_t ziffernwerte = bytes - 0x30 * JedesByte;
    // A byte below "0" borrows, one above "9" carries, into the bytes after
    // it only, so the first of them is found all the same.
    const std::uint64_t fremd = (ziffernwerte | (bytes + 0x46 * JedesByte)) & 0x80 * JedesByte;
    const int n = wortsuche::ersterTreffer(fremd); // 8 when all are digits
    if (n == 0) {
        wert = 0;
        return 0;
    }
    std::uint64_t x = ziffernwerte << (8 * (8 - n));
    x = ((x & 0x0F * JedesByte) * 2561) >> 8;
    x = ((x & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    x = ((x & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
    wert = x;
    return n;
}

// Leading zeros are no significant digits; at most 19 fit the mantissa.
// The digits after the first 19 are read all the same and only counted.
template <typename Zeichen>
int zifferFolge(const Zeichen*& p, const Zeichen* ende, std::uint64_t& mantisse) {
    if (mantisse == 0) {
        while (p != ende && einheit(*p) == u'0')
            ++p;
    }
    const Zeichen* const anfang = p;
    if constexpr (std::is_same_v<Zeichen, char> && wortsuche::Moeglich) {
        while (ende - p >= 8) {
            std::uint64_t x = 0;
            const int n = achtZiffern(p, x);
            if (n == 0)
                break;
            mantisse = mantisse * ZehnHoch[n] + x;
            p += n;
            if (n < 8)
                break;
        }
    }
    for (; ziffer(p, ende); ++p)
        mantisse = mantisse * 10 + (einheit(*p) - u'0');
    return int(std::min<qsizetype>(p - anfang, 20));
}

// Up to 16 digits: how many and their value; -1 when more follow.
int bisSechzehnZiffern(const char*& p, std::uint64_t& wert) {
    int n = achtZiffern(p, wert);
    if (n == 8) {
        std::uint64_t rest = 0;
        const int weiter = achtZiffern(p + 8, rest);
        if (weiter == 8)
            return -1;
        wert = wert * ZehnHoch[weiter] + rest;
        n += weiter;
    }
    p += n;
    return n;
}

// The double of a plain number's digits, as the extended route gives it;
// false where that route refuses it.
bool schlichterWert(std::uint64_t mantisse, int nachKomma, bool negativ, double& wert) {
    constexpr std::uint64_t Exakt = std::uint64_t(1) << 53;
    if (mantisse < Exakt && (mantisse == 0 || nachKomma == 0)) {
        wert = double(mantisse);
    } else if (mantisse < Exakt && nachKomma <= 3) {
        // Both ways round the same here: the quotient lies more than
        // half an extended unit away from any midpoint of doubles, since
        // 10^3 * 2^54 < 2^64, so rounding to the extended type first
        // cannot land on one. A double division is much cheaper.
        wert = double(mantisse) / double(ZehnHoch[nachKomma]);
    } else if (const auto genau = exaktLesen(mantisse, -nachKomma, false)) {
        wert = double(*genau);
    } else {
        return false;
    }
    if (negativ)
        wert = -wert;
    return true;
}

// A number as the program writes it: an optional "-", one to 16 digits and
// perhaps "," with one to 16 more, at most 19 in all, with at least
// SchnellVoraus bytes to read from its start. False, the pointer unmoved,
// for anything else, which the general way then reads.
constexpr qsizetype SchnellVoraus = 34;

bool geschriebeneZahl(const char*& zeiger, double& wert) {
    if constexpr (!wortsuche::Moeglich) {
        return false;
    } else {
        const char* p = zeiger;
        const bool negativ = *p == '-';
        p += negativ;
        std::uint64_t mantisse = 0;
        int ziffern = bisSechzehnZiffern(p, mantisse);
        if (ziffern <= 0)
            return false;
        int nachKomma = 0;
        if (*p == ',') {
            ++p;
            std::uint64_t bruch = 0;
            nachKomma = bisSechzehnZiffern(p, bruch);
            if (nachKomma <= 0 || ziffern + nachKomma > 19)
                return false;
            mantisse = mantisse * ZehnHoch[nachKomma] + bruch;
        }
        if (!schlichterWert(mantisse, nachKomma, negativ, wert))
            return false;
        zeiger = p;
        return true;
    }
}

template <typename Zeichen>
bool schlichtLesen(const Zeichen*& zeiger, const Zeichen* ende, Schlicht& s) {
    const Zeichen* p = zeiger;
    s.negativ = p != ende && einheit(*p) == u'-';
    if (p != ende && (s.negativ || einheit(*p) == u'+'))
        ++p;
    const Zeichen* const zahlAnfang = p;
    s.mantisse = 0;
    int ziffern = zifferFolge(p, ende, s.mantisse);
    qsizetype vorKomma = p - zahlAnfang;
    qsizetype nachKomma = 0;
    if (p != ende && einheit(*p) == u',') {
        const Zeichen* const bruch = ++p;
        ziffern += zifferFolge(p, ende, s.mantisse);
        nachKomma = p - bruch;
    }
    if (vorKomma + nachKomma == 0 || ziffern > 19 ||
        (s.mantisse != 0 && nachKomma > ExakteZehnerpotenzen))
        return false;
    s.nachKomma = s.mantisse == 0 ? 0 : int(nachKomma);
    zeiger = p;
    return true;
}

// A sign and at most 18 digits cannot overflow and read here; nothing for
// any other text, which is left to Qt's conversion.
template <typename Zeichen>
std::optional<long long> schlichteGanzzahl(const Zeichen*& zeiger, const Zeichen* ende) {
    const Zeichen* p = zeiger;
    const bool negativ = p != ende && einheit(*p) == u'-';
    if (p != ende && (negativ || einheit(*p) == u'+'))
        ++p;
    const Zeichen* const ziffern = p;
    long long betrag = 0;
    for (; ziffer(p, ende); ++p) {
        if (p - ziffern == 18)
            return std::nullopt; // a 19th digit could overflow
        betrag = betrag * 10 + (einheit(*p) - u'0');
    }
    if (p == ziffern)
        return std::nullopt;
    zeiger = p;
    return negativ ? -betrag : betrag;
}

} // namespace

Extended TextZuZahl(const QString& text) {
    if (auto wert = TextZuZahlOpt(text))
        return *wert;
    throw KonvertierungsFehler(text);
}

std::optional<Extended> TextZuZahlOpt(QStringView text) {
    const QChar* zeiger = text.begin();
    if (Schlicht s; schlichtLesen(zeiger, text.end(), s) && zeiger == text.end()) {
        if (const auto wert = exaktLesen(s.mantisse, -s.nachKomma, s.negativ))
            return wert;
    }
    const auto norm = normalisieren(text);
    if (!norm)
        return std::nullopt;
    if (const auto schnell = schnellLesen(*norm))
        return schnell;
    Extended wert = 0;
    const auto ergebnis = std::from_chars(norm->data(), norm->data() + norm->size(), wert);
    if (ergebnis.ec != std::errc() || ergebnis.ptr != norm->data() + norm->size())
        return std::nullopt;
    return wert;
}

qsizetype SchlichteZahlenLesen(QByteArrayView text, char trenner, double* werte, qsizetype anzahl) {
    const char* p = text.begin();
    const char* const ende = text.end();
    for (qsizetype k = 0; k < anzahl; ++k) {
        if (k > 0 && (p == ende || *p++ != trenner))
            return -1;
        if (ende - p >= SchnellVoraus && geschriebeneZahl(p, werte[k]))
            continue;
        Schlicht s;
        if (!schlichtLesen(p, ende, s) ||
            !schlichterWert(s.mantisse, s.nachKomma, s.negativ, werte[k]))
            return -1;
    }
    return p - text.begin();
}

std::optional<long long> TextZuGanzzahl(QStringView text) {
    const QChar* zeiger = text.begin();
    if (const auto wert = schlichteGanzzahl(zeiger, text.end()); wert && zeiger == text.end())
        return wert;
    bool ok = false;
    const long long wert = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return wert;
}

std::optional<long long> SchlichteGanzzahl(QByteArrayView text) {
    const char* zeiger = text.begin();
    const auto wert = schlichteGanzzahl(zeiger, text.end());
    if (zeiger != text.end())
        return std::nullopt;
    return wert;
}

double Dezimalzahl::wert() const {
    if (Ziffern.isEmpty())
        return 0;
    const QString text =
        (Negativ ? QStringLiteral("-") : QString()) + Ziffern + u'e' + QString::number(-NachKomma);
    return text.toDouble(); // locale-free and correctly rounded
}

std::optional<Dezimalzahl> DezimalLesen(QStringView roh) {
    const QStringView text = roh.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    Dezimalzahl z;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        z.Negativ = text[i++] == u'-';
    QString ziffern;
    int nachKomma = 0;
    bool komma = false;
    bool ziffer = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (istZiffer(c)) {
            ziffer = true;
            // Leading zeros say nothing; held back, a text of them costs nothing.
            if (!ziffern.isEmpty() || c != u'0' || komma)
                ziffern += c;
            if (komma)
                ++nachKomma;
            if (ziffern.size() > 2 * DezimalHoechstens + 1)
                return std::nullopt;
        } else if ((c == u'.' || c == u',') && !komma) {
            komma = true;
        } else {
            break;
        }
    }
    if (!ziffer)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        const auto exponent = TextZuGanzzahl(text.sliced(i + 1));
        if (!exponent || *exponent > DezimalHoechstens || *exponent < -DezimalHoechstens)
            return std::nullopt;
        nachKomma -= int(*exponent);
        i = n;
    }
    if (i != n)
        return std::nullopt;
    for (; nachKomma < 0; ++nachKomma)
        ziffern += u'0';
    while (nachKomma > 0 && ziffern.endsWith(u'0')) {
        ziffern.chop(1);
        --nachKomma;
    }
    qsizetype null = 0;
    while (null < ziffern.size() && ziffern[null] == u'0')
        ++null;
    ziffern.remove(0, null);
    if (ziffern.isEmpty())
        return Dezimalzahl{};
    if (nachKomma > DezimalHoechstens || ziffern.size() - nachKomma > DezimalHoechstens)
        return std::nullopt;
    z.Ziffern = ziffern;
    z.NachKomma = nachKomma;
    return z;
}
