#include "quantities/Zahlentext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <QVarLengthArray>

KonvertierungsFehler::KonvertierungsFehler(const QString& text)
    : std::runtime_error(QStringLiteral("„%1“ ist keine gültige Zahl.").arg(text).toStdString()),
      m_text(text) {}

QString KonvertierungsFehler::meldung() const {
    return QString::fromUtf8(what());
}

namespace {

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

using Grenzen = std::numeric_limits<Extended>;
// 10^k is exact while 5^k fits the mantissa.
constexpr int ExakteZehnerpotenzen = Grenzen::digits >= 64 ? 27 : Grenzen::digits >= 53 ? 22 : -1;
constexpr auto Zehnerpotenzen = [] {
    std::array<Extended, 28> p{};
    p[0] = 1;
    for (std::size_t k = 1; k < p.size(); ++k)
        p[k] = p[k - 1] * 10;
    return p;
}();

// The significant digits of |wert| (exactly `stellen` of them, correctly
// rounded) and the decimal exponent of the first one.
struct Ziffern {
    std::string ziffern;
    int exponent = 0;
};

Ziffern zerlegen(Extended wert, int stellen) {
    std::array<char, 128> puffer{};
    char* const anfang = puffer.data();
    char* const ende = puffer.data() + puffer.size();
    const Extended betrag = std::fabs(wert);
    // Both conversions round the exact value correctly; for a value a double
    // holds exactly the double one gives the same digits many times faster.
    const double kurz = static_cast<double>(betrag);
    const auto ergebnis =
        static_cast<Extended>(kurz) == betrag
            ? std::to_chars(anfang, ende, kurz, std::chars_format::scientific, stellen - 1)
            : std::to_chars(anfang, ende, betrag, std::chars_format::scientific, stellen - 1);
    const std::string text(puffer.data(), ergebnis.ptr);
    const auto e = text.find('e');
    Ziffern z;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            z.ziffern += text[i];
    }
    z.exponent = std::stoi(text.substr(e + 1));
    return z;
}

// The same digits as one number, from one multiplication in extended
// precision, for at most 18 of them: |wert| scaled by an exact power of ten
// so that its whole part holds `stellen` digits. One rounding lies between the product and the
// exact value, so where the part after the point is farther from a half than
// a few units of that rounding, the whole part rounds as the exact value
// does. Nothing nearer a half, and outside the exact powers, where the full
// conversion decides.
struct Gerundet {
    std::uint64_t zahl = 0; // exactly `stellen` digits
    int exponent = 0;
};

std::optional<Gerundet> schnellRunden(Extended wert, int stellen) {
    const Extended betrag = std::fabs(wert);
    if (!(betrag > 0) || !std::isfinite(betrag) || stellen < 1 || stellen > 18)
        return std::nullopt;
    const int binaer = std::ilogb(betrag);
    if (binaer < -200 || binaer > 200)
        return std::nullopt;
    // log10 of the value lies in [binaer, binaer + 1) times log10 2.
    int exponent = int(std::floor(binaer * 0.30102999566398119521));
    for (int versuch = 0; versuch < 2; ++versuch) {
        const int k = stellen - 1 - exponent;
        if (k > ExakteZehnerpotenzen || -k > ExakteZehnerpotenzen)
            return std::nullopt;
        const Extended y = k >= 0 ? betrag * Zehnerpotenzen[std::size_t(k)]
                                  : betrag / Zehnerpotenzen[std::size_t(-k)];
        if (y >= Zehnerpotenzen[std::size_t(stellen)]) {
            ++exponent;
            continue;
        }
        if (y < Zehnerpotenzen[std::size_t(stellen - 1)])
            return std::nullopt;
        const Extended ganz = std::floor(y);
        const Extended rest = y - ganz;
        if (std::fabs(rest - Extended(0.5)) <= 4 * y * Grenzen::epsilon())
            return std::nullopt;
        auto n = static_cast<std::uint64_t>(ganz) + (rest > Extended(0.5) ? 1 : 0);
        if (Extended(n) == Zehnerpotenzen[std::size_t(stellen)]) {
            n /= 10;
            ++exponent;
        }
        return Gerundet{n, exponent};
    }
    return std::nullopt;
}

// The `stellen` digits of n written from `anfang` on.
void zifferText(std::uint64_t n, int stellen, char* anfang) {
    for (int i = stellen - 1; i >= 0; --i, n /= 10)
        anfang[i] = char('0' + n % 10);
}

// Keeps the first `behalten` digits, rounding halves away from zero; fewer
// than one keeps the digit a carry gives, or 0.
void zifferRunden(Ziffern& z, int behalten) {
    if (behalten >= int(z.ziffern.size()))
        return;
    if (behalten < 0) {
        z = Ziffern{std::string(1, '0'), 0};
        return;
    }
    const bool aufrunden = z.ziffern[std::size_t(behalten)] >= '5';
    z.ziffern.resize(std::size_t(behalten));
    if (aufrunden) {
        int i = behalten - 1;
        while (i >= 0 && z.ziffern[std::size_t(i)] == '9') {
            z.ziffern[std::size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++z.ziffern[std::size_t(i)];
        } else {
            z.ziffern.insert(z.ziffern.begin(), '1');
            ++z.exponent;
        }
    }
    if (z.ziffern.empty())
        z = Ziffern{std::string(1, '0'), 0};
}

// The first `stellen` digits of |wert|: the exact conversion to `genau`
// digits (at least `stellen`) cut to `stellen`, halves away from zero. The
// fast way gives the same wherever it answers, as it leaves halves alone.
Ziffern gerundeteZiffern(Extended wert, int stellen, int genau = 0) {
    if (const auto schnell = schnellRunden(wert, stellen)) {
        Ziffern z{std::string(std::size_t(stellen), '0'), schnell->exponent};
        zifferText(schnell->zahl, stellen, z.ziffern.data());
        return z;
    }
    Ziffern z = zerlegen(wert, std::max(stellen, genau));
    zifferRunden(z, stellen);
    return z;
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

constexpr std::uint64_t JedesByte = 0x0101010101010101;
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
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, 8);
    const std::uint64_t ziffernwerte = bytes - 0x30 * JedesByte;
    // A byte below "0" borrows, one above "9" carries, into the bytes after
    // it only, so the first of them is found all the same.
    const std::uint64_t fremd = (ziffernwerte | (bytes + 0x46 * JedesByte)) & 0x80 * JedesByte;
    const int n = fremd ? std::countr_zero(fremd) / 8 : 8;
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
    if constexpr (std::is_same_v<Zeichen, char> && std::endian::native == std::endian::little) {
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

// A number as the program writes it: an optional "-", one to 16 digits and
// perhaps "," with one to 16 more, at most 19 in all, with at least
// SchnellVoraus bytes to read from its start. False, the pointer unmoved,
// for anything else, which the general way then reads.
constexpr qsizetype SchnellVoraus = 34;

bool geschriebeneZahl(const char*& zeiger, double& wert) {
    if constexpr (std::endian::native != std::endian::little) {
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

std::string_view nichtEndlich(Extended wert) {
    if (std::isnan(wert))
        return "NAN";
    return wert < 0 ? "-INF" : "INF";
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
        if (!schlichtLesen(p, ende, s))
            return -1;
        if (s.nachKomma == 0 && s.mantisse < (std::uint64_t(1) << 53)) {
            // Exact in both types: the way through the extended one is left out.
            const auto wert = double(s.mantisse);
            werte[k] = s.negativ ? -wert : wert;
            continue;
        }
        const auto wert = exaktLesen(s.mantisse, -s.nachKomma, s.negativ);
        if (!wert)
            return -1;
        werte[k] = double(*wert);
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

ZahlZeichen ZahlZuZeichen(Extended wert) {
    ZahlZeichen aus;
    const auto schreiben = [&aus](std::string_view teil) {
        for (const char c : teil)
            aus.zeichen[std::size_t(aus.laenge++)] = char16_t(c);
    };
    if (!std::isfinite(wert)) {
        schreiben(nichtEndlich(wert));
        return aus;
    }
    if (wert == 0) {
        schreiben("0");
        return aus;
    }
    // 15 digits without the zeros at their end.
    std::array<char, 16> puffer{};
    std::string_view ziffern;
    Ziffern z;
    if (const auto schnell = schnellRunden(wert, 15)) {
        std::uint64_t zahl = schnell->zahl;
        int stellen = 15;
        for (; zahl % 10 == 0; zahl /= 10)
            --stellen;
        zifferText(zahl, stellen, puffer.data());
        ziffern = std::string_view(puffer.data(), std::size_t(stellen));
        z.exponent = schnell->exponent;
    } else {
        z = gerundeteZiffern(wert, 15);
        while (z.ziffern.size() > 1 && z.ziffern.back() == '0')
            z.ziffern.pop_back();
        ziffern = z.ziffern;
    }
    if (wert < 0)
        schreiben("-");
    const int n = int(ziffern.size());
    if (z.exponent < -5 || z.exponent >= 15) {
        schreiben(ziffern.substr(0, 1));
        if (n > 1) {
            schreiben(",");
            schreiben(ziffern.substr(1));
        }
        schreiben("E");
        std::array<char, 8> exponent{};
        schreiben(
            {exponent.data(),
             std::to_chars(exponent.data(), exponent.data() + exponent.size(), z.exponent).ptr});
    } else if (z.exponent < 0) {
        schreiben("0,");
        for (int i = -z.exponent - 1; i > 0; --i)
            schreiben("0");
        schreiben(ziffern);
    } else {
        const int vorKomma = z.exponent + 1;
        if (n <= vorKomma) {
            schreiben(ziffern);
            for (int i = vorKomma - n; i > 0; --i)
                schreiben("0");
        } else {
            schreiben(ziffern.substr(0, std::size_t(vorKomma)));
            schreiben(",");
            schreiben(ziffern.substr(std::size_t(vorKomma)));
        }
    }
    return aus;
}

QString ZahlZuText(Extended wert) {
    return ZahlZuZeichen(wert).text().toString();
}

QString GanzzahlZuText(long long wert) {
    return QString::number(wert);
}

namespace {

// FestText's characters, from `anfang` on.
struct FestZeichen {
    QVarLengthArray<char16_t, 64> zeichen;
    qsizetype anfang = 0;
    QStringView text() const { return {zeichen.constData() + anfang, zeichen.size() - anfang}; }
};

FestZeichen festZeichen(Extended wert, int nachKomma) {
    FestZeichen aus;
    if (!std::isfinite(wert)) {
        for (const char c : nichtEndlich(wert))
            aus.zeichen.append(char16_t(c));
        return aus;
    }
    nachKomma = std::max(0, nachKomma);
    // Two decimal roundings, halves away from zero: first to 10 significant
    // digits, which brings a typed 2,675 back from the binary value just
    // below it, then to the last decimal shown.
    Ziffern z{std::string(1, '0'), 0};
    if (wert != 0) {
        z = gerundeteZiffern(wert, 10, 24);
        zifferRunden(z, z.exponent + 1 + nachKomma);
    }
    // Digits d0 d1 … with d0 at 10^exponent: write integer part and decimals
    // behind the place kept for the sign.
    aus.zeichen.append(u'-');
    bool null = true;
    const int n = int(z.ziffern.size());
    for (int stelle = std::max(z.exponent, 0); stelle >= -nachKomma; --stelle) {
        if (stelle == -1)
            aus.zeichen.append(u',');
        const int index = z.exponent - stelle;
        const char c = (index >= 0 && index < n) ? z.ziffern[std::size_t(index)] : '0';
        null = null && c == '0';
        aus.zeichen.append(char16_t(c));
    }
    aus.anfang = wert < 0 && !null ? 0 : 1;
    return aus;
}

} // namespace

QString FestText(Extended wert, int nachKomma) {
    return festZeichen(wert, nachKomma).text().toString();
}

void FestTextAnhaengen(QString& aus, Extended wert, int nachKomma) {
    aus += festZeichen(wert, nachKomma).text();
}

QString GerundetText(Extended wert, int nachKomma) {
    return ZahlZuText(RundenAuf(wert, nachKomma));
}

Extended RundenAuf(Extended wert, int stellen) {
    if (stellen < -20 || stellen > 20)
        throw std::invalid_argument("RundenAuf: Stellen außerhalb von -20 bis 20");
    // Exact up to 10^22 even where Extended is a double.
    const Extended p = Zehnerpotenzen[std::size_t(std::abs(stellen))];
    // Only the powers of ten themselves are exact, 10^-3 is not: multiplying
    // by it would turn 3000 into 2,999…, so the way back divides. nearbyintl
    // rounds halves to even in the default rounding mode.
    if (stellen >= 0)
        return std::nearbyintl(wert * p) / p;
    return std::nearbyintl(wert / p) * p;
}
