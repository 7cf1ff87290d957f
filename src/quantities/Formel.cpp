// SPDX-License-Identifier: GPL-3.0-or-later
#include "quantities/Formel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QVarLengthArray>

// The evaluator rewrites the text step by step: the innermost bracket, and in
// it the leftmost operation of the highest rank, is replaced by the text of its
// result until one number is left. Every intermediate value is therefore
// written with 15 significant digits and read again, which is part of its
// results (1/3*3 is 0,999999999999999 before rounding).
//
// Both levels repeat themselves on their own result. The repeats are written
// as loops, not as calls, so that a long formula cannot exhaust the stack.

namespace {

bool istOperator(QChar c) {
    return c == u'*' || c == u'/' || c == u'+' || c == u'-';
}

bool istOeffnend(QChar c) {
    return c == u'(' || c == u'[' || c == u'{';
}

bool istSchliessend(QChar c) {
    return c == u')' || c == u']' || c == u'}';
}

bool istKlammer(QChar c) {
    return istOeffnend(c) || istSchliessend(c);
}

bool passt(QChar auf, QChar zu) {
    return (auf == u'(' && zu == u')') || (auf == u'[' && zu == u']') ||
           (auf == u'{' && zu == u'}');
}

// QStringView's own search goes through a general string search; these
// texts are short and searched often.
bool enthaelt(QStringView s, char16_t c) {
    return std::find(s.utf16(), s.utf16() + s.size(), c) != s.utf16() + s.size();
}

bool hatPaar(QStringView s) {
    return (enthaelt(s, u'(') && enthaelt(s, u')')) || (enthaelt(s, u'[') && enthaelt(s, u']')) ||
           (enthaelt(s, u'{') && enthaelt(s, u'}'));
}

// Whether an operation is left: "*", "/", "+" anywhere, or a "-" that is not
// the sign at the very start.
bool hatOperation(QStringView s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'*' || c == u'/' || c == u'+' || (c == u'-' && i > 0))
            return true;
    }
    return false;
}

// An operand as the evaluator holds it: a finite double, or nothing. A "."
// reads as the decimal comma.
std::optional<double> operand(QStringView text) {
    QVarLengthArray<char16_t, 64> komma;
    if (enthaelt(text, u'.')) {
        for (const QChar c : text)
            komma.append(c == u'.' ? u',' : c.unicode());
        text = QStringView(komma.constData(), komma.size());
    }
    const auto wert = TextZuZahlOpt(text);
    if (!wert)
        return std::nullopt;
    const double d = double(*wert);
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

ZahlZeichen fehler() {
    ZahlZeichen z;
    for (const QChar c : FormelFehlerText)
        z.zeichen[std::size_t(z.laenge++)] = c.unicode();
    return z;
}

ZahlZeichen zweierRechnung(QStringView text, QChar op) {
    // A leading sign equal to the operator belongs to the first operand.
    qsizetype teilung = -1;
    if (text.startsWith(op)) {
        for (qsizetype i = text.size() - 1; i >= 0 && teilung < 0; --i)
            teilung = text[i] == op ? i : -1;
    } else {
        for (qsizetype i = 0; i < text.size() && teilung < 0; ++i)
            teilung = text[i] == op ? i : -1;
    }
    if (teilung < 0)
        return fehler();
    const auto a = operand(text.left(teilung));
    const auto b = operand(text.mid(teilung + 1));
    if (!a || !b)
        return fehler();
    double ergebnis = 0;
    switch (op.unicode()) {
    case u'*':
        ergebnis = *a * *b;
        break;
    case u'/':
        if (*b == 0)
            return fehler();
        ergebnis = *a / *b;
        break;
    case u'+':
        ergebnis = *a + *b;
        break;
    case u'-':
        ergebnis = *a - *b;
        break;
    default:
        return fehler();
    }
    if (!std::isfinite(ergebnis))
        return fehler();
    return ZahlZuZeichen(ergebnis);
}

// The levels work in place on the part [anfang, ende) of one text. False
// where the level's text would be the error text, a result that merely
// reads "-99999" included.

bool rechenschritte(QString& text, qsizetype anfang, qsizetype& ende) {
    for (;;) {
        const QStringView teil = QStringView(text).sliced(anfang, ende - anfang);
        // A character at the first position is a sign, never an operator.
        const bool punkt = enthaelt(teil, u'*') || enthaelt(teil, u'/');
        QChar op;
        for (qsizetype i = 1; i < teil.size(); ++i) {
            const QChar c = teil[i];
            if (punkt ? (c == u'*' || c == u'/') : (c == u'+' || c == u'-')) {
                op = c;
                break;
            }
        }
        if (op.isNull())
            return true;

        // The operation's operands: from after the last other operator before
        // it to the next operator after it.
        qsizetype von = 0;
        qsizetype bis = teil.size();
        qsizetype opStelle = -1;
        for (qsizetype i = 0; i < teil.size(); ++i) {
            const QChar c = teil[i];
            if (istOperator(c) && opStelle >= 0) {
                // A "-" right after the operator is the second operand's sign.
                if (!(i == opStelle + 1 && c == u'-')) {
                    bis = i;
                    break;
                }
            }
            if (istOperator(c) && c != op && i > 0 && opStelle < 0)
                von = i + 1;
            if (c == op && i > 0)
                opStelle = i;
        }
        const ZahlZeichen wert = zweierRechnung(teil.sliced(von, bis - von), op);
        if (wert.text() == FormelFehlerText)
            return false;
        text.replace(anfang + von, bis - von, reinterpret_cast<const QChar*>(wert.zeichen.data()),
                     wert.laenge);
        ende += wert.laenge - (bis - von);
        if (!hatOperation(QStringView(text).sliced(anfang, ende - anfang)))
            return true;
    }
}

// Replaces the first occurrence of the two characters `paar` by `ersatz`.
bool paarErsetzen(QString& text, char16_t erstes, char16_t zweites, QChar ersatz) {
    const QStringView v = text;
    for (qsizetype i = 0; i + 1 < v.size(); ++i) {
        if (v[i] == erstes && v[i + 1] == zweites) {
            text.replace(i, 2, &ersatz, 1);
            return true;
        }
    }
    return false;
}

bool klammernAufloesen(QString& text) {
    for (;;) {
        qsizetype anfang = 0;
        qsizetype ende = text.size();
        bool klammer = false;
        const QStringView v = text;
        if (hatPaar(v)) {
            qsizetype oeffnung = -1;
            for (qsizetype i = 0; i < v.size(); ++i) {
                const QChar c = v[i];
                if (istOeffnend(c)) {
                    oeffnung = i;
                } else if (istSchliessend(c)) {
                    if (oeffnung < 0 || !passt(v[oeffnung], c))
                        return false;
                    anfang = oeffnung + 1;
                    ende = i;
                    klammer = true;
                    break;
                }
            }
            if (!klammer || ende == anfang)
                return false;
        } else if (std::any_of(v.begin(), v.end(), istKlammer)) {
            return false;
        }

        if (!rechenschritte(text, anfang, ende) ||
            QStringView(text).sliced(anfang, ende - anfang) == FormelFehlerText)
            return false;
        if (klammer) {
            text.remove(ende, 1);
            text.remove(anfang - 1, 1);
        }

        // A bracket's value may leave two signs in a row; fold one pair.
        if (!paarErsetzen(text, u'+', u'-', u'-'))
            paarErsetzen(text, u'-', u'-', u'+');

        if (!enthaelt(text, u'(') && !enthaelt(text, u'[') && !enthaelt(text, u'{'))
            break;
    }
    if (hatOperation(text)) {
        qsizetype ende = text.size();
        return rechenschritte(text, 0, ende);
    }
    return true;
}

} // namespace

bool istFormelZeichen(QChar c) {
    return (c >= u'0' && c <= u'9') || istOperator(c) || istKlammer(c) || c == u',' || c == u'.';
}

QString PunktInKomma(QString text) {
    return text.replace(u'.', u',');
}

QString ZweierRechnung(QString text, QChar op) {
    return zweierRechnung(text, op).text().toString();
}

QString RechenschrittAusfuehren(QString text) {
    qsizetype ende = text.size();
    return rechenschritte(text, 0, ende) ? text : FormelFehlerText;
}

QString KlammernAufloesen(QString text) {
    return klammernAufloesen(text) ? text : FormelFehlerText;
}

QString FormelAusdruck(const QString& formel) {
    // With an "=" the blanks are dropped and the formula ends at the "=";
    // without it the first blank, or anything else, ends the formula.
    const bool mitGleich = !formel.startsWith(u' ') && enthaelt(formel, u'=');
    QString text(formel.size(), Qt::Uninitialized);
    QChar* const aus = text.data();
    qsizetype laenge = 0;
    for (const QChar c : formel) {
        if (mitGleich && c == u' ')
            continue;
        if (!istFormelZeichen(c))
            break;
        aus[laenge++] = c;
    }
    text.truncate(laenge);
    return text;
}

Extended FormelAuswerten(const QString& formel, int stellen) {
    QString text = FormelAusdruck(formel);

    if (text.size() == 1 && !(text[0] >= u'1' && text[0] <= u'9'))
        return 0;
    if (text.size() >= 2 && istOperator(text[0]) && istOperator(text[1]))
        return 0;
    if (text.isEmpty())
        return 0;

    const bool zuGross =
        text.size() > FormelHoechstZeichen ||
        std::count_if(text.cbegin(), text.cend(), istOeffnend) > FormelHoechstKlammern;
    if (zuGross || !klammernAufloesen(text))
        text = FormelFehlerText;
    const Extended wert = RundenDezimal(TextZuZahl(text), stellen);
    // Rounding a huge last number may still overflow the extended range.
    return std::isfinite(wert) ? wert : FormelFehlerWert;
}
