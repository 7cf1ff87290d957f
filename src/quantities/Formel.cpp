#include "quantities/Formel.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

bool hatPaar(const QString& s) {
    return (s.contains(u'(') && s.contains(u')')) || (s.contains(u'[') && s.contains(u']')) ||
           (s.contains(u'{') && s.contains(u'}'));
}

// Whether an operation is left: "*", "/", "+" anywhere, or a "-" that is not
// the sign at the very start.
bool hatOperation(const QString& s) {
    return s.contains(u'*') || s.contains(u'/') || s.contains(u'+') || s.lastIndexOf(u'-') > 0;
}

// An operand as the evaluator holds it: a finite double, or nothing.
std::optional<double> operand(const QString& text) {
    const auto wert = TextZuZahlOpt(text);
    if (!wert)
        return std::nullopt;
    const double d = double(*wert);
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

} // namespace

bool istFormelZeichen(QChar c) {
    return (c >= u'0' && c <= u'9') || istOperator(c) || istKlammer(c) || c == u',' || c == u'.';
}

QString PunktInKomma(QString text) {
    return text.replace(u'.', u',');
}

QString ZweierRechnung(QString text, QChar op) {
    text = PunktInKomma(text);
    // A leading sign equal to the operator belongs to the first operand.
    const qsizetype teilung = text.startsWith(op) ? text.lastIndexOf(op) : text.indexOf(op);
    if (teilung < 0)
        return FormelFehlerText;
    const auto a = operand(text.left(teilung));
    const auto b = operand(text.mid(teilung + 1));
    if (!a || !b)
        return FormelFehlerText;
    double ergebnis = 0;
    switch (op.unicode()) {
    case u'*':
        ergebnis = *a * *b;
        break;
    case u'/':
        if (*b == 0)
            return FormelFehlerText;
        ergebnis = *a / *b;
        break;
    case u'+':
        ergebnis = *a + *b;
        break;
    case u'-':
        ergebnis = *a - *b;
        break;
    default:
        return FormelFehlerText;
    }
    if (!std::isfinite(ergebnis))
        return FormelFehlerText;
    return ZahlZuText(ergebnis);
}

QString RechenschrittAusfuehren(QString text) {
    for (;;) {
        // A character at the first position is a sign, never an operator.
        const bool punkt = text.contains(u'*') || text.contains(u'/');
        QChar op;
        for (qsizetype i = 1; i < text.size(); ++i) {
            const QChar c = text[i];
            if (punkt ? (c == u'*' || c == u'/') : (c == u'+' || c == u'-')) {
                op = c;
                break;
            }
        }
        if (op.isNull())
            return text;

        QString teil;
        qsizetype anfang = 0;
        qsizetype ende = text.size();
        qsizetype opStelle = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (istOperator(c) && opStelle >= 0) {
                // A "-" right after the operator is the second operand's sign.
                if (!(i == opStelle + 1 && c == u'-')) {
                    ende = i;
                    break;
                }
            }
            teil += c;
            if (istOperator(c) && c != op && i > 0 && opStelle < 0) {
                anfang = i + 1;
                teil.clear();
            }
            if (c == op && i > 0)
                opStelle = i;
        }
        text.remove(anfang, ende - anfang);
        const QString wert = ZweierRechnung(teil, op);
        if (wert == FormelFehlerText)
            return FormelFehlerText;
        text.insert(anfang, wert);
        if (!hatOperation(text))
            return text;
    }
}

QString KlammernAufloesen(QString text) {
    for (;;) {
        qsizetype anfang = 0;
        qsizetype laenge = text.size();
        QString innen;
        if (hatPaar(text)) {
            qsizetype oeffnung = -1;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (istOeffnend(c)) {
                    oeffnung = i;
                } else if (istSchliessend(c)) {
                    if (oeffnung < 0 || !passt(text[oeffnung], c))
                        return FormelFehlerText;
                    anfang = oeffnung;
                    laenge = i - oeffnung + 1;
                    innen = text.mid(oeffnung + 1, i - oeffnung - 1);
                    break;
                }
            }
            if (innen.isEmpty())
                return FormelFehlerText;
        } else if (std::any_of(text.cbegin(), text.cend(), istKlammer)) {
            return FormelFehlerText;
        } else {
            innen = text;
        }

        const QString wert = RechenschrittAusfuehren(innen);
        if (wert == FormelFehlerText)
            return FormelFehlerText;
        text.replace(anfang, laenge, wert);

        // A bracket's value may leave two signs in a row; fold one pair.
        if (const qsizetype i = text.indexOf(QLatin1String("+-")); i >= 0)
            text.replace(i, 2, QStringLiteral("-"));
        else if (const qsizetype j = text.indexOf(QLatin1String("--")); j >= 0)
            text.replace(j, 2, QStringLiteral("+"));

        if (!text.contains(u'(') && !text.contains(u'[') && !text.contains(u'{'))
            break;
    }
    if (hatOperation(text))
        text = RechenschrittAusfuehren(text);
    return text;
}

Extended FormelAuswerten(const QString& formel, int stellen) {
    QString text;
    text.reserve(formel.size());
    if (!formel.startsWith(u' ') && formel.contains(u'=')) {
        // With an "=" the blanks are dropped and the formula ends at the "=".
        for (const QChar c : formel) {
            if (c == u' ')
                continue;
            if (!istFormelZeichen(c))
                break;
            text += c;
        }
    } else {
        // Without it the first blank, or anything else, ends the formula.
        for (const QChar c : formel) {
            if (!istFormelZeichen(c))
                break;
            text += c;
        }
    }

    if (text.size() == 1 && !(text[0] >= u'1' && text[0] <= u'9'))
        return 0;
    if (text.size() >= 2 && istOperator(text[0]) && istOperator(text[1]))
        return 0;
    if (text.isEmpty())
        return 0;

    const bool zuGross =
        text.size() > FormelHoechstZeichen ||
        std::count_if(text.cbegin(), text.cend(), istOeffnend) > FormelHoechstKlammern;
    const QString ergebnis = zuGross ? FormelFehlerText : KlammernAufloesen(text);
    const Extended wert = RundenAuf(TextZuZahl(ergebnis), stellen);
    // Rounding a huge last number may still overflow the extended range.
    return std::isfinite(wert) ? wert : FormelFehlerWert;
}
