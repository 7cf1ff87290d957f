// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers written as text: the shortest form, fixed decimals and rounding.

#include "quantities/Zahlentext.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <QVarLengthArray>

#include "quantities/Zehnerpotenzen.h"

namespace {

using zehner::ExakteZehnerpotenzen;
using zehner::Grenzen;
using zehner::Zehnerpotenzen;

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

// The binary exponent, read from the value's double: ilogb's, or one more
// where the double rounds up to the next power of two, which only makes the
// first guess of the digits' exponent too large and leaves the number to the
// exact way. Values outside the double's normal range land beyond ±200.
// No library call: this runs for every number of the measurement tree.
int binaerExponent(Extended betrag) {
    return int((std::bit_cast<std::uint64_t>(double(betrag)) >> 52) & 0x7FF) - 1023;
}

std::optional<Gerundet> schnellRunden(Extended wert, int stellen) {
    const Extended betrag = std::fabs(wert);
    if (!(betrag > 0) || !std::isfinite(betrag) || stellen < 1 || stellen > 18)
        return std::nullopt;
    const int binaer = binaerExponent(betrag);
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

std::string_view nichtEndlich(Extended wert) {
    if (std::isnan(wert))
        return "NAN";
    return wert < 0 ? "-INF" : "INF";
}

} // namespace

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
    // 15 digits without the zeros at their end; they fit the string's own
    // buffer, so nothing is allocated.
    Ziffern z = gerundeteZiffern(wert, 15);
    while (z.ziffern.size() > 1 && z.ziffern.back() == '0')
        z.ziffern.pop_back();
    const std::string_view ziffern = z.ziffern;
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

void MassTextAnhaengen(QString& aus, double mass, int nachKomma) {
    // Beyond any room only a file can bring: short, not hundreds of digits.
    if (!(std::fabs(mass) < 1E15)) {
        aus += ZahlZuZeichen(mass).text();
        return;
    }
    const qsizetype anfang = aus.size();
    FestTextAnhaengen(aus, mass, nachKomma);
    const auto gezeigt = TextZuZahlOpt(QStringView(aus).sliced(anfang));
    if (gezeigt && double(*gezeigt) != mass) {
        aus.truncate(anfang);
        const qsizetype zahl = aus.size();
        aus += ZahlZuZeichen(mass).text();
        // A measure with binary residue (1,6000000000000001) keeps the
        // decimals every other measure shows: 1,60, never 1,6.
        if (aus.indexOf(u'E', zahl) < 0) {
            const qsizetype komma = aus.indexOf(u',', zahl);
            if (komma < 0)
                aus += u',';
            const qsizetype stellen = komma < 0 ? 0 : aus.size() - komma - 1;
            for (qsizetype k = stellen; k < nachKomma; ++k)
                aus += u'0';
            if (nachKomma <= 0 && komma < 0)
                aus.chop(1);
        }
    }
}

QString MassText(double mass, int nachKomma) {
    QString text;
    MassTextAnhaengen(text, mass, nachKomma);
    return text;
}

QString GerundetText(Extended wert, int nachKomma) {
    return ZahlZuText(RundenDezimal(wert, nachKomma));
}

Extended RundenDezimal(Extended wert, int stellen) {
    const Extended gerundet = RundenAuf(wert, stellen);
    if (!std::isfinite(wert) || wert == 0)
        return gerundet;
    // Only a value within a few units of its tenth digit from a half can be a
    // decimal half that the binary value missed; everything else rounds alike
    // either way, and stays on the fast path.
    const Extended p = Zehnerpotenzen[std::size_t(std::abs(stellen))];
    const Extended y = std::fabs(stellen >= 0 ? wert * p : wert / p);
    if (std::fabs(y - std::floor(y) - Extended(0.5)) > y * Extended(1E-9))
        return gerundet;
    // The value pre-rounded as the fixed form does; where the tie's digit
    // lies beyond ten digits, to fifteen, as the general form writes it.
    for (const int genau : {10, 15}) {
        Ziffern z = gerundeteZiffern(wert, genau, 24);
        const int behalten = z.exponent + 1 + stellen;
        if (behalten < 0)
            return gerundet;
        if (behalten >= genau)
            continue;
        const std::string_view rest = std::string_view(z.ziffern).substr(std::size_t(behalten));
        if (rest.front() != '5' || rest.find_first_not_of('0', 1) != std::string_view::npos)
            return gerundet;
        // A decimal half: to the even neighbour.
        std::uint64_t n = 0;
        for (int i = 0; i < behalten; ++i)
            n = n * 10 + std::uint64_t(z.ziffern[std::size_t(i)] - '0');
        n += n % 2;
        const Extended betrag = stellen >= 0 ? Extended(n) / p : Extended(n) * p;
        return wert < 0 ? -betrag : betrag;
    }
    return gerundet;
}

Extended RundenAuf(Extended wert, int stellen) {
    if (stellen < -20 || stellen > 20)
        throw std::invalid_argument("RundenAuf: Stellen außerhalb von -20 bis 20");
    // Exact up to 10^22 even where Extended is a double.
    const Extended p = Zehnerpotenzen[std::size_t(std::abs(stellen))];
    // Only the powers of ten themselves are exact, 10^-3 is not: multiplying
    // by it would turn 3000 into 2,999…, so the way back divides. rint
    // rounds halves to even in the default rounding mode, as nearbyint does
    // without saving and restoring the floating-point state each time.
    if (stellen >= 0)
        return std::rint(wert * p) / p;
    return std::rint(wert / p) * p;
}

QString DezimalText(const Dezimalzahl& zahl, int nachKomma) {
    const int stellen = std::max(zahl.NachKomma, nachKomma);
    // Digits before the comma at least one, then the decimals padded.
    QString ziffern = zahl.Ziffern.rightJustified(zahl.NachKomma + 1, u'0');
    ziffern += QString(stellen - zahl.NachKomma, u'0');
    QString aus = zahl.Negativ && !zahl.Ziffern.isEmpty() ? QStringLiteral("-") : QString();
    aus += QStringView(ziffern).first(ziffern.size() - stellen);
    if (stellen > 0) {
        aus += u',';
        aus += QStringView(ziffern).last(stellen);
    }
    return aus;
}
