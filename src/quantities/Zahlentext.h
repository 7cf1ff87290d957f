// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one owner of every conversion between numbers and their texts. The
// program always uses the decimal comma, whatever the system's locale.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <stdexcept>

using Extended = long double;

// A text that is no number. what() is a German sentence naming the text.
class KonvertierungsFehler : public std::runtime_error {
public:
    explicit KonvertierungsFehler(const QString& text);
    const QString& text() const { return m_text; }
    QString meldung() const;

private:
    QString m_text;
};

// Optional sign, digits with at most one decimal comma, optional exponent.
// Blanks around the number are allowed; a point is not a separator here.
Extended TextZuZahl(const QString& text);                // throws KonvertierungsFehler
std::optional<Extended> TextZuZahlOpt(QStringView text); // empty when no number

// A whole number in decimal digits with an optional sign.
std::optional<long long> TextZuGanzzahl(QStringView text);

// The numbers of a file's bytes in their plain form: a sign, ASCII digits
// and for a real number one decimal comma, nothing around them. The text
// begins with `anzahl` such numbers separated by `trenner`; the values are
// those TextZuZahlOpt gives for each, and the result is the number of bytes
// they take, up to the first byte that cannot continue the last one. -1, or
// nothing, where a number is not plain or needs the full conversion: such a
// text is to be taken to TextZuZahlOpt or TextZuGanzzahl.
qsizetype SchlichteZahlenLesen(QByteArrayView text, char trenner, double* werte, qsizetype anzahl);
std::optional<long long> SchlichteGanzzahl(QByteArrayView text);

// General form: 15 significant digits, trailing zeros dropped, exponent form
// below 1E-5 and from 1E15 (1E-6, 1,5E20).
QString ZahlZuText(Extended wert);

// The characters of ZahlZuText held without a QString, for a caller that
// splices them into a text of its own.
struct ZahlZeichen {
    std::array<char16_t, 32> zeichen{};
    qsizetype laenge = 0;
    QStringView text() const { return {zeichen.data(), laenge}; }
};
ZahlZeichen ZahlZuZeichen(Extended wert);

// Decimal digits of a whole number, with "-" when negative.
QString GanzzahlZuText(long long wert);

// Fixed form: rounded to 10 significant digits, then exactly nachKomma decimals.
QString FestText(Extended wert, int nachKomma);
// The same appended to `aus`, for texts joined from many numbers.
void FestTextAnhaengen(QString& aus, Extended wert, int nachKomma);

// A measure in the fixed form, or with all its decimals where it has more
// than are shown: a client recomputes a printed row from its printed
// factors, so 0,885 must not read 0,89.
QString MassText(double mass, int nachKomma);
void MassTextAnhaengen(QString& aus, double mass, int nachKomma);

// Rounded form: RundenDezimal to nachKomma decimals, then the general form.
QString GerundetText(Extended wert, int nachKomma);

// Rounds to `stellen` decimals, halves to even, in extended precision.
// Throws std::invalid_argument when stellen lies outside -20 … 20.
Extended RundenAuf(Extended wert, int stellen);

// RundenAuf of the decimal value meant: a result whose value, pre-rounded to
// 10 significant digits as the fixed form does, is a half at the first
// dropped place rounds as that decimal does (45,555 gives 45,56 although the
// binary value lies just below). Halves to even, as RundenAuf.
Extended RundenDezimal(Extended wert, int stellen);

// A decimal number with every digit it was written with: a tender's
// 12345678,012 must not come back as 12345678,010 after a trip through a
// double. Leading zeros and trailing zeros after the comma are dropped.
struct Dezimalzahl {
    bool Negativ = false;
    QString Ziffern;   // all digits, without leading zeros; empty for zero
    int NachKomma = 0; // how many of Ziffern stand after the comma
    double wert() const;
    friend bool operator==(const Dezimalzahl&, const Dezimalzahl&) = default;
};

// More digits than any quantity has are no number.
constexpr int DezimalHoechstens = 40;

// An optional sign, digits with at most one "." or "," and an optional
// exponent; nothing when it is no number or needs more than DezimalHoechstens
// digits either side of the comma.
std::optional<Dezimalzahl> DezimalLesen(QStringView text);

// All its digits with a decimal comma, at least `nachKomma` decimals.
QString DezimalText(const Dezimalzahl& zahl, int nachKomma);
