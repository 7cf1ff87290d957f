// SPDX-License-Identifier: GPL-3.0-or-later
#include "tender/XmlZeichen.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstring>
#include <vector>

#include "sketch/Windows1252.h"

namespace {

using namespace Qt::StringLiterals;

// The index of the first byte from `ab` that does not begin or continue a
// valid UTF-8 sequence (the beginning of a broken sequence); -1 when none.
qsizetype utf8Fehler(const QByteArray& bytes, qsizetype ab) {
    // The scan starts at `ab`, so a UTF-8 byte-order mark the caller skipped is never judged; the
    // index returned is 0-based, and callers add 1 to report it.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = ab;
    while (i < n) {
        // Plain ASCII eight bytes at a time: nearly every byte of a tender.
        if (i + 8 <= n) {
            // Copying the eight bytes into a word avoids an unaligned or type-punned read of the
            // buffer.
            std::uint64_t wort;
            std::memcpy(&wort, p + i, 8);
            // The mask picks the top bit of each of the eight bytes; all zero means all eight are
            // ASCII and can be stepped over at once.
            if ((wort & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Most lead bytes accept 0x80 to 0xBF as the second byte; only the lead bytes E0, ED, F0
        // and F4 narrow that range below.
        int laenge = 0;
        unsigned min = 0x80, max = 0xBF; // the second byte's range
        // C0 and C1 fall to the final else, as do F5 to FF and a stray continuation byte (0x80 to
        // 0xBF), so each of these is reported where it stands.
        if (c >= 0xC2 && c <= 0xDF) {
            laenge = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            laenge = 3;
            if (c == 0xE0)
                min = 0xA0; // no overlong forms
            else if (c == 0xED)
                max = 0x9F; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            laenge = 4;
            if (c == 0xF0)
                min = 0x90;
            else if (c == 0xF4)
                max = 0x8F; // nothing above U+10FFFF
        } else {
            return i;
        }
        // A sequence cut off by the end of the data is reported at its lead byte: for "A\xC3", i
        // is 1, laenge is 2, 1 + 2 > 2, so 1 is returned.
        if (i + laenge > n || p[i + 1] < min || p[i + 1] > max)
            return i;
        // Only the second byte has a narrowed range; the third and fourth just need the 10xxxxxx
        // pattern.
        for (int k = 2; k < laenge; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += laenge;
    }
    return -1;
}

XmlDekodiert utf16(const QByteArray& bytes, qsizetype ab, bool le) {
    XmlDekodiert d;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    // A trailing odd byte is not part of any unit; it is reported after the loop.
    const qsizetype einheiten = (bytes.size() - ab) / 2;
    // Output index k always matches input unit k, because a bad surrogate becomes one U+FFFD in
    // place, so the text has exactly one character per unit.
    d.Text.resize(einheiten);
    QChar* ziel = d.Text.data();
    const auto einheit = [&](qsizetype k) -> char16_t {
        const qsizetype b = ab + 2 * k;
        return le ? char16_t(p[b] | p[b + 1] << 8) : char16_t(p[b] << 8 | p[b + 1]);
    };
    // Only the first fault is kept, as the 1-based position of the unit's first byte: with ab = 2
    // and k = 0 that is byte 3.
    const auto fehler = [&d, ab](qsizetype k) {
        if (d.FehlerByte == 0)
            d.FehlerByte = ab + 2 * k + 1;
    };
    for (qsizetype k = 0; k < einheiten; ++k) {
        char16_t c = einheit(k);
        if (QChar::isHighSurrogate(c)) {
            // A high surrogate is kept only when a low one follows; both are copied and k steps
            // over the pair.
            if (k + 1 < einheiten && QChar::isLowSurrogate(einheit(k + 1))) {
                ziel[k] = QChar(c);
                ++k;
                ziel[k] = QChar(einheit(k));
                continue;
            }
            fehler(k);
            c = QChar::ReplacementCharacter;
        } else if (QChar::isLowSurrogate(c)) {
            fehler(k);
            c = QChar::ReplacementCharacter;
        }
        ziel[k] = QChar(c);
    }
    // For 5 bytes after a 2-byte mark, einheiten is 1 and the leftover byte is reported as 2 + 2 +
    // 1 = 5, unless an earlier fault was already recorded.
    if ((bytes.size() - ab) % 2 != 0)
        fehler(einheiten);
    return d;
}

// The encoding the XML declaration names, in lower case; empty without one.
QString erklaerteKodierung(const QByteArray& bytes, qsizetype ab) {
    const QByteArrayView anfang = QByteArrayView(bytes).sliced(ab);
    if (!anfang.startsWith("<?xml"))
        return {};
    // The closing "?>" is looked for only in the first 1024 bytes; a longer declaration counts as
    // none.
    const qsizetype ende = anfang.first(std::min<qsizetype>(anfang.size(), 1024)).indexOf("?>");
    if (ende < 0)
        return {};
    // The name must follow whitespace and stand in quotes, limited to letters, digits and ". _ :
    // -".
    static const QRegularExpression muster(uR"(\sencoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"_s);
    // Latin-1 turns each byte into one character, so the match works whatever the bytes are.
    const auto treffer = muster.match(QString::fromLatin1(anfang.first(ende)));
    // Lower case lets callers compare against "utf-8" and the like regardless of how the file
    // spells it.
    return treffer.hasMatch() ? treffer.captured(1).toLower() : QString();
}

} // namespace

bool XmlUnveraendertLesbar(const QByteArray& bytes) {
    const QByteArrayView b(bytes);
    // A UTF-16 mark means the bytes are not UTF-8; a "&" or a DOCTYPE means entity resolution must
    // run on the text first.
    if (b.startsWith("\xFF\xFE") || b.startsWith("\xFE\xFF") || b.contains('&') ||
        b.contains("<!DOCTYPE"))
        return false;
    // The UTF-8 mark is skipped both for finding the declaration and for the UTF-8 check.
    const qsizetype ab = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString kodierung = erklaerteKodierung(bytes, ab);
    return (kodierung.isEmpty() || kodierung == "utf-8"_L1 || kodierung == "utf8"_L1) &&
           utf8Fehler(bytes, ab) < 0;
}

XmlDekodiert XmlDekodieren(const QByteArray& bytes) {
    const QByteArrayView b(bytes);
    // A byte-order mark chooses the byte order and is skipped by starting at byte 2.
    if (b.startsWith("\xFF\xFE"))
        return utf16(bytes, 2, true);
    if (b.startsWith("\xFE\xFF"))
        return utf16(bytes, 2, false);
    // Without a mark, "<?" encoded as two 16-bit units still reveals UTF-16 and its byte order;
    // decoding then starts at byte 0.
    if (b.startsWith(QByteArrayView("<\0?\0", 4)))
        return utf16(bytes, 0, true);
    if (b.startsWith(QByteArrayView("\0<\0?", 4)))
        return utf16(bytes, 0, false);
    const qsizetype ab = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString kodierung = erklaerteKodierung(bytes, ab);
    XmlDekodiert d;
    // A declared UTF-16 reaching this point has neither mark nor 16-bit "<?", so its bytes are
    // read as UTF-8.
    if (kodierung.isEmpty() || kodierung == "utf-8"_L1 || kodierung == "utf8"_L1 ||
        kodierung.startsWith("utf-16"_L1)) {
        // A UTF-16 declaration over single bytes is a mistake of the export.
        const qsizetype fehler = utf8Fehler(bytes, ab);
        // QString::fromUtf8 replaces bad sequences, so the text is still produced; FehlerByte says
        // where the first one began, counted from 1.
        d.FehlerByte = fehler < 0 ? 0 : fehler + 1;
        d.Text = QString::fromUtf8(b.sliced(ab));
    } else if (kodierung == "iso-8859-1"_L1 || kodierung == "latin1"_L1 ||
               kodierung == "latin-1"_L1 || kodierung == "us-ascii"_L1 || kodierung == "ascii"_L1) {
        // US-ASCII is read as Latin-1, so bytes above 0x7F become U+0080 to U+00FF without a
        // reported fault.
        d.Text = QString::fromLatin1(b.sliced(ab));
    } else if (kodierung == "windows-1252"_L1 || kodierung == "cp1252"_L1) {
        d.Text = windows1252Dekodieren(b.sliced(ab));
    } else if (QStringDecoder dekoder(kodierung.toLatin1().constData()); dekoder.isValid()) {
        d.Text = dekoder.decode(b.sliced(ab));
    } else {
        // Text stays empty and FehlerByte stays 0; the caller must check UnbekannteKodierung.
        d.UnbekannteKodierung = kodierung;
    }
    return d;
}

namespace {

// HTML's named characters from U+00A0 to U+00FF, in order.
constexpr const char* Latin1Namen[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// Exactly 96 names keep index i tied to U+00A0 + i: "nbsp" at 0 is U+00A0, "auml" at 68 is U+00E4.
static_assert(std::size(Latin1Namen) == 96);

// Others that texts use.
constexpr struct {
    // Names are matched case-sensitively, so "OElig" and "oelig" are separate entries.
    const char* name;
    char16_t zeichen;
} WeitereNamen[] = {
    {"euro", 0x20AC},   {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},
    {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D},
    {"bdquo", 0x201E},  {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"trade", 0x2122},  {"minus", 0x2212},
    {"le", 0x2264},     {"ge", 0x2265},     {"ne", 0x2260},     {"asymp", 0x2248},
    {"infin", 0x221E},  {"sum", 0x2211},    {"empty", 0x2205},  {"thinsp", 0x2009},
    {"ensp", 0x2002},   {"emsp", 0x2003},   {"zwnj", 0x200C},   {"zwj", 0x200D},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"OElig", 0x0152},  {"oelig", 0x0153},
    {"Scaron", 0x0160}, {"scaron", 0x0161}, {"Yuml", 0x0178},   {"fnof", 0x0192},
    {"circ", 0x02C6},   {"tilde", 0x02DC},  {"alpha", 0x03B1},  {"beta", 0x03B2},
    {"Delta", 0x0394},  {"mu", 0x03BC},     {"pi", 0x03C0},     {"Omega", 0x03A9},
    {"larr", 0x2190},   {"rarr", 0x2192},   {"uarr", 0x2191},   {"darr", 0x2193},
    {"harr", 0x2194},
};

// The table is built once, on the first call, by a function-local static.
const QHash<QString, QChar>& htmlZeichen() {
    static const QHash<QString, QChar> tabelle = [] {
        QHash<QString, QChar> t;
        // Each name maps to the character at its position, 0xA0 plus the index.
        for (std::size_t i = 0; i < std::size(Latin1Namen); ++i)
            t.insert(QString::fromLatin1(Latin1Namen[i]), QChar(char16_t(0xA0 + i)));
        for (const auto& w : WeitereNamen)
            t.insert(QString::fromLatin1(w.name), QChar(w.zeichen));
        return t;
    }();
    return tabelle;
}

// ASCII first: an entity flood asks millions of times.
bool namensAnfang(QChar c) {
    // Within ASCII only letters, "_" and ":" may begin a name; beyond it any character Qt calls a
    // letter may.
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || u == u'_' || u == u':';
    return c.isLetter();
}

// Adds digits, "-", "." and U+00B7 to what may begin a name.
bool namensZeichen(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return namensAnfang(c) || (u >= u'0' && u <= u'9') || u == u'-' || u == u'.';
    return c.isLetter() || c.isDigit() || u == 0xB7;
}

// These five are left for the XML reader itself and are never expanded here.
bool xmlVordefiniert(QStringView name) {
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// Where the closing `ende` after `ab` ends; the end of the text when missing.
qsizetype nachDem(QStringView text, qsizetype ab, QStringView ende) {
    const qsizetype i = text.indexOf(ende, ab);
    return i < 0 ? text.size() : i + ende.size();
}

// After a quoted string beginning at i.
qsizetype nachZitat(QStringView text, qsizetype i) {
    // The closing quote is the same character as the opening one at i; there is no escape inside.
    const qsizetype ende = text.indexOf(text[i], i + 1);
    return ende < 0 ? text.size() : ende + 1;
}

qsizetype leerzeichenUeberspringen(QStringView text, qsizetype i) {
    while (i < text.size() && text[i].isSpace())
        ++i;
    return i;
}

// After the markup declaration at i, quoted strings skipped.
qsizetype nachDeklaration(QStringView text, qsizetype i) {
    // A ">" inside quotes does not end the declaration.
    while (i < text.size() && text[i] != u'>') {
        if (text[i] == u'"' || text[i] == u'\'')
            i = nachZitat(text, i);
        else
            ++i;
    }
    // The limit keeps the result within the text when no ">" follows.
    return std::min(i + 1, text.size());
}

// An entity's literal value: character references are resolved when the
// entity is declared, everything else when it is used.
QString literalWert(QStringView wert) {
    // At most 6 hex or 7 decimal digits, so toUInt cannot overflow.
    static const QRegularExpression zeichen(uR"(&#(x[0-9A-Fa-f]{1,6}|[0-9]{1,7});)"_s);
    QString aus;
    qsizetype kopiert = 0;
    for (auto it = zeichen.globalMatch(wert); it.hasNext();) {
        const auto t = it.next();
        const QStringView zahl = t.capturedView(1);
        bool ok = false;
        const uint code = zahl.startsWith(u'x') ? zahl.sliced(1).toUInt(&ok, 16) : zahl.toUInt(&ok);
        // A rejected reference (0, above U+10FFFF, a surrogate) is left in the text as written,
        // because kopiert is not advanced past it.
        if (!ok || code == 0 || code > 0x10FFFF || QChar::isSurrogate(code))
            continue;
        // Copies the text between the previous replacement and this one: "a&#x41;b" becomes "aAb".
        aus += wert.sliced(kopiert, t.capturedStart() - kopiert);
        const char32_t zeichen32 = code;
        // fromUcs4 makes a surrogate pair for code points above U+FFFF.
        aus += QString::fromUcs4(&zeichen32, 1);
        kopiert = t.capturedEnd();
    }
    aus += wert.sliced(kopiert);
    return aus;
}

// The DOCTYPE beginning at i: its internal entities into `entitaeten`;
// returns where it ends, -1 when it does not.
qsizetype doctypeLesen(QStringView text, qsizetype i, QHash<QString, QString>& entitaeten) {
    // teilmenge is true inside the internal subset between "[" and "]".
    i += 9; // "<!DOCTYPE"
    bool teilmenge = false;
    while (i < text.size()) {
        const QChar c = text[i];
        if (!teilmenge) {
            if (c == u'>')
                return i + 1;
            // Quoted public and system identifiers are skipped whole, so a ">" or "[" inside them
            // is not markup.
            if (c == u'"' || c == u'\'')
                i = nachZitat(text, i);
            else {
                teilmenge = c == u'[';
                ++i;
            }
            continue;
        }
        // After "]" the next ">" outside quotes ends the DOCTYPE.
        if (c == u']') {
            teilmenge = false;
            ++i;
        } else if (text.sliced(i).startsWith(u"<!--")) {
            i = nachDem(text, i + 4, u"-->");
        } else if (text.sliced(i).startsWith(u"<?")) {
            i = nachDem(text, i + 2, u"?>");
        } else if (text.sliced(i).startsWith(u"<!ENTITY")) {
            qsizetype k = leerzeichenUeberspringen(text, i + 8);
            // A "%" marks a parameter entity; those are not recorded, and the declaration is
            // skipped below.
            if (k < text.size() && text[k] != u'%') {
                const qsizetype name = k;
                while (k < text.size() && namensZeichen(text[k]))
                    ++k;
                const QString n = text.sliced(name, k - name).toString();
                k = leerzeichenUeberspringen(text, k);
                // External entities (SYSTEM, PUBLIC) are never fetched.
                if (!n.isEmpty() && k < text.size() && (text[k] == u'"' || text[k] == u'\'')) {
                    // zu > k only when a closing quote exists; a value running to the end of the
                    // text is not recorded.
                    const qsizetype zu = text.indexOf(text[k], k + 1);
                    // The first declaration counts.
                    if (zu > k && !entitaeten.contains(n))
                        entitaeten.insert(n, literalWert(text.sliced(k + 1, zu - k - 1)));
                }
            }
            // The declaration is skipped up to its ">", whether it was recorded or not.
            i = nachDeklaration(text, i);
        } else if (text.sliced(i).startsWith(u"<!")) {
            i = nachDeklaration(text, i);
        } else {
            ++i;
        }
    }
    // Text ended before the DOCTYPE closed; entities read so far stay in `entitaeten`.
    return -1;
}

} // namespace

XmlEntitaetenErgebnis XmlEntitaetenAufloesen(const QString& text, qsizetype hoechstens) {
    XmlEntitaetenErgebnis e;
    using Art = XmlEntitaetenErgebnis::Art;
    // Without "&" or a DOCTYPE there is nothing to expand or remove, and the text is returned as
    // it is.
    if (!text.contains(u'&') && !text.contains(u"<!DOCTYPE")) {
        e.Text = text;
        return e;
    }
    QHash<QString, QString> entitaeten;
    QString& aus = e.Text;
    // The reservation never exceeds the bound, however large the input.
    aus.reserve(std::min(text.size(), hoechstens));
    // The prolog up to the DOCTYPE, which goes: the entities are resolved here.
    qsizetype anfang = 0;
    // Only whitespace, processing instructions and comments may stand before the DOCTYPE; anything
    // else, such as the root element, ends the search, and a DOCTYPE after it is not removed.
    for (qsizetype i = 0;;) {
        i = leerzeichenUeberspringen(text, i);
        const QStringView rest = QStringView(text).sliced(i);
        if (rest.startsWith(u"<?")) {
            i = nachDem(text, i + 2, u"?>");
        } else if (rest.startsWith(u"<!--")) {
            i = nachDem(text, i + 4, u"-->");
        } else if (rest.startsWith(u"<!DOCTYPE")) {
            const qsizetype ende = doctypeLesen(text, i, entitaeten);
            if (ende >= 0) {
                // The prolog before the DOCTYPE is copied as written, not expanded, and output
                // goes on after the DOCTYPE. When the DOCTYPE does not close, anfang stays 0 and
                // the whole text, DOCTYPE included, is expanded from its start.
                aus += QStringView(text).first(i);
                anfang = ende;
            }
            break;
        } else {
            break;
        }
    }

    // Sources and names are views into the text or into `entitaeten`,
    // which stay put while the expansion runs.
    struct Rahmen {
        // The document itself, or the value of the entity being expanded.
        QStringView quelle;
        // The next character of quelle not yet handled.
        qsizetype pos = 0;
        // Empty for the document frame; for an entity frame it is the name used for the recursion
        // check.
        QStringView name;
    };
    std::vector<Rahmen> stapel{{QStringView(text), anfang, {}}};
    // What the expansions cost besides the text they make: an entity that
    // expands to nothing, used a billion times, costs as much as its references.
    qsizetype aufwand = 0;
    const auto anhaengen = [&](QStringView s) {
        // Nothing is appended when the output plus aufwand would pass the bound; the caller then
        // stops with ZuGross.
        if (aus.size() + s.size() + aufwand > hoechstens)
            return false;
        aus += s;
        return true;
    };
    const QHash<QString, QChar>& html = htmlZeichen();
    // A flood repeats one name millions of times: look it up once.
    QString letzterName;
    // Points into `entitaeten`, which is not changed after the DOCTYPE is read, so the iterator
    // stays valid.
    auto letzterWert = entitaeten.cend();
    while (!stapel.empty()) {
        // r is not used after a push, because push_back may move the frames.
        Rahmen& r = stapel.back();
        const QStringView q = r.quelle;
        qsizetype k = r.pos;
        // Text up to the next "&" or "<" is copied in one piece.
        while (k < q.size() && q[k] != u'&' && q[k] != u'<')
            ++k;
        if (!anhaengen(q.sliced(r.pos, k - r.pos))) {
            e.Ergebnis = Art::ZuGross;
            return e;
        }
        // A finished entity value pops its frame, and the enclosing source goes on from its saved
        // position.
        if (k >= q.size()) {
            stapel.pop_back();
            continue;
        }
        if (q[k] == u'<') {
            // Where "&" is plain text.
            const QStringView rest = q.sliced(k);
            // CDATA sections, comments and processing instructions are copied whole, so any "&"
            // inside them is untouched; any other "<" is copied alone and scanning goes on after
            // it.
            const qsizetype bis = rest.startsWith(u"<![CDATA[") ? nachDem(q, k + 9, u"]]>")
                                  : rest.startsWith(u"<!--")    ? nachDem(q, k + 4, u"-->")
                                  : rest.startsWith(u"<?")      ? nachDem(q, k + 2, u"?>")
                                                                : k + 1;
            r.pos = bis;
            if (!anhaengen(q.sliced(k, bis - k))) {
                e.Ergebnis = Art::ZuGross;
                return e;
            }
            continue;
        }
        qsizetype j = k + 1;
        // Names longer than 256 characters never reach a ";" here and so pass on as plain text.
        while (j < q.size() && j - k <= 256 && namensZeichen(q[j]))
            ++j;
        // "&#65;" fails because "#" is no name character, so j == k + 1: only "&" is written, and
        // "#65;" is copied as plain text on the next round.
        if (j == k + 1 || j >= q.size() || q[j] != u';' || !namensAnfang(q[k + 1])) {
            // A character reference, or no reference: the reader judges it.
            r.pos = k + 1;
            if (!anhaengen(u"&")) {
                e.Ergebnis = Art::ZuGross;
                return e;
            }
            continue;
        }
        const QStringView name = q.sliced(k + 1, j - k - 1);
        // Scanning of this source resumes after the ";".
        r.pos = j + 1;
        if (xmlVordefiniert(name)) {
            if (!anhaengen(q.sliced(k, j + 1 - k))) {
                e.Ergebnis = Art::ZuGross;
                return e;
            }
            continue;
        }
        // The lookup is redone only when the name changes; the cached name starts empty and names
        // are never empty here.
        if (name != letzterName) {
            letzterName = name.toString();
            letzterWert = entitaeten.constFind(letzterName);
        }
        if (const auto wert = letzterWert; wert != entitaeten.cend()) {
            // Expanding a name that is already open is a loop: with a as "&b;" and b as "&a;", a
            // pushes frame a, then b, and b's "&a;" finds frame a, so the result is Rekursiv with
            // Entitaet "a".
            for (const Rahmen& offen : stapel) {
                if (offen.name == name) {
                    e.Ergebnis = Art::Rekursiv;
                    e.Entitaet = name.toString();
                    return e;
                }
            }
            // Checked before the push, so a flood of references to an empty entity stops once
            // their own lengths reach the bound.
            aufwand += j + 1 - k;
            if (aus.size() + aufwand > hoechstens) {
                e.Ergebnis = Art::ZuGross;
                return e;
            }
            // The key's view lives in the hash, not in the short-lived name string.
            stapel.push_back({QStringView(*wert), 0, wert.key()});
            continue;
        }
        bool ok;
        // HTML names are tried only for names the DOCTYPE does not declare, so a declared entity
        // wins.
        if (const auto zeichen = html.constFind(name.toString()); zeichen != html.cend()) {
            const QChar c = *zeichen;
            ok = anhaengen(QStringView(&c, 1));
        } else {
            // An unknown name is escaped, so the reader sees "&foo;" as the literal text
            // "&amp;foo;".
            ok = anhaengen(u"&amp;") && anhaengen(name) && anhaengen(u";");
        }
        if (!ok) {
            e.Ergebnis = Art::ZuGross;
            return e;
        }
    }
    // Reached only when every source is consumed within the bound; Ergebnis stays Gut.
    return e;
}
