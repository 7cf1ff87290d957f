// SPDX-License-Identifier: GPL-3.0-or-later
#include "gaeb/Leistungsverzeichnis.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"

LvFehler::LvFehler(const QString& grund) : std::runtime_error(grund.toStdString()) {}

// Decodes what() as UTF-8, the encoding the constructor stored it in, so German reasons come back
// unchanged.
QString LvFehler::grund() const {
    return QString::fromUtf8(what());
}

namespace {

using namespace Qt::StringLiterals;

// Always throws, with the file name passed through NameGekuerzt, set in German quotes and followed
// by the sentence's end.
[[noreturn]] void ablehnen(const QString& name, const QString& satzende) {
    throw LvFehler(u"„%1“ %2"_s.arg(NameGekuerzt(name), satzende));
}

// Only "No", "false" (in any case) and "0" count as no after trimming; anything else, even an
// empty or unknown text, counts as yes, e.g. " no " gives false, "" gives true.
bool janein(const QString& text) {
    const QString t = text.trimmed();
    return t.compare("No"_L1, Qt::CaseInsensitive) != 0 &&
           t.compare("false"_L1, Qt::CaseInsensitive) != 0 && t != "0"_L1;
}

std::optional<double> zahl(QString text) {
    text = text.trimmed();
    bool ok = false;
    double wert = text.toDouble(&ok); // QString::toDouble is locale-free: "."
    // The comma form is tried only after the plain one fails, and every comma becomes a dot: "1,5"
    // gives 1.5, while "1.234,5" becomes "1.234.5" and fails.
    if (!ok) {
        // Some exports write the German form.
        text.replace(u',', u'.');
        wert = text.toDouble(&ok);
    }
    // Unparsable text and infinite or NaN values both give nullopt, so a value is either finite or
    // absent.
    return ok && std::isfinite(wert) ? std::optional<double>(wert) : std::nullopt;
}

// Markup that stands between words, where the text itself has no space.
bool trenntWoerter(QStringView name) {
    // Compared case-insensitively; in reinerText both the start and the end tag of these add a
    // space.
    for (const auto n : {"p"_L1, "br"_L1, "div"_L1, "li"_L1, "td"_L1, "th"_L1, "tr"_L1})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// HTML entities that exports put into texts without declaring them; the
// stream reader refuses an undeclared one in a document without DTD.
constexpr struct {
    const char* name;
    const char* ersatz;
} HtmlEntitaeten[] = {
    {"nbsp", "&#160;"},   {"shy", "&#173;"},    {"auml", "&#228;"},   {"ouml", "&#246;"},
    {"uuml", "&#252;"},   {"Auml", "&#196;"},   {"Ouml", "&#214;"},   {"Uuml", "&#220;"},
    {"szlig", "&#223;"},  {"sup2", "&#178;"},   {"sup3", "&#179;"},   {"euro", "&#8364;"},
    {"deg", "&#176;"},    {"times", "&#215;"},  {"ndash", "&#8211;"}, {"mdash", "&#8212;"},
    {"bdquo", "&#8222;"}, {"ldquo", "&#8220;"}, {"rdquo", "&#8221;"}, {"sect", "&#167;"},
};

// ASCII only: a byte of a multi-byte UTF-8 character ends the name, so such a reference is left as
// written.
bool istNamensZeichen(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Without a DTD only the five XML entities are declared; any other reference
// becomes its character (for the common HTML ones) or stays readable as
// written, instead of making the whole tender unreadable.
QByteArray entitaetenErsetzen(const QByteArray& bytes) {
    // A document with a DOCTYPE is passed on as it is; its own declarations are left to the
    // reader.
    if (bytes.contains("<!DOCTYPE"))
        return bytes;
    QByteArray aus;
    qsizetype kopiert = 0;
    // The start of the next CDATA section not yet passed; it moves forward as the scan for "&"
    // goes beyond each section.
    qsizetype cdata = bytes.indexOf("<![CDATA[");
    for (qsizetype i = bytes.indexOf('&'); i >= 0; i = bytes.indexOf('&', i + 1)) {
        // In a CDATA section "&" is plain text.
        while (i >= 0 && cdata >= 0 && cdata < i) {
            const qsizetype schluss = bytes.indexOf("]]>", cdata);
            if (schluss < 0)
                i = -1;
            else if (i < schluss)
                i = bytes.indexOf('&', schluss);
            cdata = schluss < 0 ? -1 : bytes.indexOf("<![CDATA[", schluss);
        }
        if (i < 0)
            break;
        qsizetype ende = i + 1;
        // At most 32 name characters are taken; a longer run is not treated as a reference.
        while (ende < bytes.size() && ende - i <= 32 && istNamensZeichen(bytes[ende]))
            ++ende;
        // Left as written: a lone "&", one without ";" right after the name, one at the end of the
        // input, and numeric references like "&#160;", whose "#" ends the name at once.
        if (ende == i + 1 || ende >= bytes.size() || bytes[ende] != ';')
            continue;
        const QByteArrayView name(bytes.constData() + i + 1, ende - i - 1);
        // The five predefined entities the reader knows stay untouched.
        if (name == "amp" || name == "lt" || name == "gt" || name == "quot" || name == "apos")
            continue;
        // Everything since the last rewritten reference, up to this "&", goes out unchanged.
        aus += QByteArrayView(bytes).sliced(kopiert, i - kopiert);
        const char* ersatz = nullptr;
        for (const auto& e : HtmlEntitaeten)
            if (name == e.name)
                ersatz = e.ersatz;
        if (ersatz) {
            aus += ersatz;
        } else {
            // An unknown name is escaped: "&foo;" becomes "&amp;foo;", which the reader turns back
            // into the literal text "&foo;".
            aus += "&amp;";
            aus += name;
            aus += ';';
        }
        kopiert = ende + 1;
    }
    // Nothing was rewritten, so the input is returned as it is.
    if (kopiert == 0)
        return bytes;
    aus += QByteArrayView(bytes).sliced(kopiert);
    return aus;
}

// A numeric part padded with zeros to its level's length; anything else as
// written. Never cut: a longer part than declared keeps its digits.
QString teilGezeigt(const QString& teil, const LvStufe* stufe) {
    // E.g. at a numeric level of length 3: "7" gives "007", " 12 " gives "012", "1234" stays
    // "1234" and "A1" stays "A1"; with no level or a non-numeric one, only the trimming is done.
    const QString t = teil.trimmed();
    if (!stufe || !stufe->Numerisch || t.isEmpty() ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return t;
    return t.rightJustified(stufe->Laenge, u'0');
}

// Deeper nesting than any bill has is skipped, so that a crafted file cannot
// exhaust the stack.
constexpr int TiefeHoechstens = 32;

// Reads one tender from its bytes through a single stream reader. Each reading method is entered
// on a start element and returns after its end element, since its loop ends where
// readNextStartElement meets that end. lesen is meant for one call, as it consumes the reader and
// moves lv out.
class Leser {
public:
    Leser(const QByteArray& bytes, const QString& name) : r(bytes), name(name) {}

    Leistungsverzeichnis lesen() {
        // The root element must be GAEB.
        if (!r.readNextStartElement() || r.name() != "GAEB"_L1)
            keinLv();
        while (r.readNextStartElement()) {
            if (r.name() == "PrjInfo"_L1)
                projekt();
            else if (r.name() == "Award"_L1)
                vergabe();
            else
                r.skipCurrentElement();
        }
        // readNextStartElement also stops on malformed XML, so the error is checked only once the
        // loops have ended.
        if (r.hasError())
            kaputt();
        // A file without any BoQ is no tender at all; one whose BoQ yields no Item is rejected
        // separately below.
        if (!boqGesehen)
            keinLv();
        if (lv.Positionen.empty())
            ablehnen(name, u"enthält keine Positionen."_s);
        // Run last because BoQInfo may stand after BoQBody, and padding needs every level.
        ozBilden();
        return std::move(lv);
    }

private:
    QXmlStreamReader r;
    const QString name;
    Leistungsverzeichnis lv;
    bool boqGesehen = false;

    [[noreturn]] void keinLv() { ablehnen(name, u"ist kein GAEB-Leistungsverzeichnis."_s); }

    [[noreturn]] void kaputt() {
        ablehnen(name, u"ist beschädigt: kein gültiges XML ab Zeile %1."_s.arg(r.lineNumber()));
    }

    // Text including that of child elements, trimmed; the reader is left on the element's end.
    QString text() { return r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); }

    // The text of the current element, markup stripped, whitespace collapsed.
    // Iterative, however deep the markup.
    QString reinerText() {
        QString text;
        // tiefe counts the elements open since the current one; at 0 its own end element has been
        // read. E.g. <p>a</p><p>b</p> inside gives " a  b ", simplified to "a b" rather than "ab".
        for (int tiefe = 1; tiefe > 0 && !r.atEnd();) {
            switch (r.readNext()) {
            case QXmlStreamReader::StartElement:
                ++tiefe;
                if (trenntWoerter(r.name()))
                    text += u' ';
                break;
            case QXmlStreamReader::EndElement:
                --tiefe;
                if (trenntWoerter(r.name()))
                    text += u' ';
                break;
            case QXmlStreamReader::Characters:
                text += r.text();
                break;
            default:
                break;
            }
        }
        // A soft hyphen only marks where a line may break.
        return text.remove(QChar(0x00AD)).simplified();
    }

    void projekt() {
        while (r.readNextStartElement()) {
            if (r.name() == "NamePrj"_L1)
                lv.ProjektName = reinerText();
            else if (r.name() == "LblPrj"_L1)
                lv.ProjektKurz = reinerText();
            else
                r.skipCurrentElement();
        }
    }

    void vergabe() {
        while (r.readNextStartElement()) {
            if (r.name() == "DP"_L1) {
                // A non-numeric phase becomes 0.
                lv.Phase = text().toInt();
            } else if (r.name() == "BoQ"_L1) {
                boqGesehen = true;
                while (r.readNextStartElement()) {
                    if (r.name() == "BoQInfo"_L1)
                        lvInfo();
                    else if (r.name() == "BoQBody"_L1)
                        rumpf({});
                    else
                        r.skipCurrentElement();
                }
            } else {
                r.skipCurrentElement();
            }
        }
    }

    void lvInfo() {
        while (r.readNextStartElement()) {
            if (r.name() == "Name"_L1)
                lv.LvName = reinerText();
            else if (r.name() == "BoQBkdn"_L1)
                gliederung();
            else
                r.skipCurrentElement();
        }
    }

    void gliederung() {
        // Every child is kept in Felder with its name and text, in order, whether or not it is
        // also read into a field below; an unknown Type gives Sonstige.
        LvStufe stufe;
        while (r.readNextStartElement()) {
            const QString feld = r.name().toString();
            const QString wert = text();
            stufe.Felder.emplace_back(feld, wert);
            if (feld == "Type"_L1) {
                stufe.Typ = wert == "BoQLevel"_L1 ? LvStufe::Art::Gruppe
                            : wert == "Item"_L1   ? LvStufe::Art::Position
                            : wert == "Index"_L1  ? LvStufe::Art::Index
                                                  : LvStufe::Art::Sonstige;
            } else if (feld == "Length"_L1) {
                // A non-numeric length becomes 0; 64 is the most kept.
                stufe.Laenge = std::clamp(wert.toInt(), 0, 64);
            } else if (feld == "Num"_L1) {
                stufe.Numerisch = janein(wert);
            } else if (feld == "LblBoQBkdn"_L1 || feld == "LblTx"_L1) {
                // When both labels are present, the later one wins.
                stufe.Bezeichnung = wert;
            }
        }
        // Levels stay in document order, the order ozBilden matches group parts against.
        lv.Gliederung.push_back(std::move(stufe));
    }

    void rumpf(const QStringList& kette) {
        while (r.readNextStartElement()) {
            // Groups nested TiefeHoechstens deep or more are skipped with everything below them,
            // which bounds the recursion through gruppe and rumpf.
            if (r.name() == "BoQCtgy"_L1 && kette.size() < TiefeHoechstens)
                gruppe(kette);
            else if (r.name() == "Itemlist"_L1)
                positionen(kette);
            else
                r.skipCurrentElement();
        }
    }

    // The chain is taken by value, so a group's part reaches only its own subtree; a missing
    // RNoPart adds an empty part.
    void gruppe(QStringList kette) {
        kette << r.attributes().value("RNoPart"_L1).toString();
        while (r.readNextStartElement()) {
            if (r.name() == "BoQBody"_L1)
                rumpf(kette);
            else
                r.skipCurrentElement();
        }
    }

    void positionen(const QStringList& kette) {
        while (r.readNextStartElement()) {
            if (r.name() == "Item"_L1)
                position(kette);
            else
                r.skipCurrentElement(); // remarks, markup items
        }
    }

    void position(const QStringList& kette) {
        LvPosition p;
        // Group parts first, then the item's own part last; ozBilden relies on that last part
        // being there.
        p.Teile = kette;
        p.Teile << r.attributes().value("RNoPart"_L1).toString();
        p.Index = r.attributes().value("RNoIndex"_L1).toString();
        bool seriennummerNull = false;
        while (r.readNextStartElement()) {
            const QStringView n = r.name();
            if (n == "Qty"_L1) {
                p.Menge = zahl(text());
            } else if (n == "QU"_L1) {
                p.Einheit = reinerText();
            } else if (n == "Provis"_L1) {
                // Only the element's presence counts; its content is skipped.
                r.skipCurrentElement();
                p.Eventual = true; // with or without total: priced only when ordered
            } else if (n == "ALNGroupNo"_L1) {
                p.AlternativGruppe = text();
            } else if (n == "ALNSerNo"_L1) {
                p.AlternativNummer = text();
                // "0" or "00" mark the base position; an empty serial number does not.
                seriennummerNull = p.AlternativNummer.toInt() == 0 && !p.AlternativNummer.isEmpty();
            } else if (n == "NotAppl"_L1) {
                p.Entfaellt = janein(text());
            } else if (n == "LumpSumItem"_L1) {
                p.Pauschal = janein(text());
            } else if (n == "Description"_L1) {
                beschreibung(p);
            } else {
                r.skipCurrentElement();
            }
        }
        // Serial number 0 marks the base position its alternatives replace.
        p.Alternativ =
            (!p.AlternativGruppe.isEmpty() || !p.AlternativNummer.isEmpty()) && !seriennummerNull;
        lv.Positionen.push_back(std::move(p));
    }

    // Description/CompleteText/OutlineText/OutlTxt/TextOutlTxt, however deep
    // an export nests it; the long text is not needed.
    void beschreibung(LvPosition& p, int tiefe = 0) {
        // Only the first outline text found sets Kurztext. DetailTxt is skipped, any other element
        // is searched in, and below TiefeHoechstens levels everything is skipped.
        while (r.readNextStartElement()) {
            const QStringView n = r.name();
            if (n == "DetailTxt"_L1 || tiefe >= TiefeHoechstens) {
                r.skipCurrentElement();
            } else if (n == "OutlineText"_L1 || n == "OutlTxt"_L1 || n == "TextOutlTxt"_L1) {
                const QString kurz = reinerText();
                if (p.Kurztext.isEmpty())
                    p.Kurztext = kurz;
            } else {
                beschreibung(p, tiefe + 1);
            }
        }
    }

    // The shown number: each part padded to the length of its level. Group
    // levels are matched from the top, so where a bill declares more levels
    // than its groups use, each group still takes the level at its depth; a
    // group deeper than any declared level keeps its part as written.
    void ozBilden() {
        // Group levels in declaration order; only the first Position and the first Index level are
        // used.
        std::vector<const LvStufe*> gruppen;
        const LvStufe* positionsStufe = nullptr;
        const LvStufe* indexStufe = nullptr;
        for (const LvStufe& s : lv.Gliederung) {
            if (s.Typ == LvStufe::Art::Gruppe)
                gruppen.push_back(&s);
            else if (s.Typ == LvStufe::Art::Position && !positionsStufe)
                positionsStufe = &s;
            else if (s.Typ == LvStufe::Art::Index && !indexStufe)
                indexStufe = &s;
        }
        for (LvPosition& p : lv.Positionen) {
            QStringList teile;
            // The number of group parts: every part but the last.
            const qsizetype tiefe = p.Teile.size() - 1;
            // E.g. with levels Gruppe(2), Gruppe(2), Position(4) and Index(1), all numeric: parts
            // "1", "2", "10" give "01.02.0010"; parts "1", "10" give "01.0010", the single group
            // taking the first group level.
            for (qsizetype i = 0; i < tiefe; ++i)
                teile << teilGezeigt(p.Teile[i],
                                     i < qsizetype(gruppen.size()) ? gruppen[i] : nullptr);
            teile << teilGezeigt(p.Teile.last(), positionsStufe);
            // A blank index adds no part.
            if (!p.Index.trimmed().isEmpty())
                teile << teilGezeigt(p.Index, indexStufe);
            p.Oz = teile.join(u'.');
        }
    }
};

} // namespace

Leistungsverzeichnis LvAusBytes(const QByteArray& bytes, const QString& name) {
    // Checked before any parsing; the MiB figure in the message is rounded down.
    if (bytes.size() > LvHoechstens)
        ablehnen(name, u"ist größer als %1 MiB."_s.arg(LvHoechstens / (1024 * 1024)));
    return Leser(entitaetenErsetzen(bytes), name).lesen();
}

QByteArray LvDateiLesen(const QString& pfad) {
    const QString name = QFileInfo(pfad).fileName();
    const QFileInfo info(pfad);
    // Told apart from other read failures, since it is the user's file that
    // is wrong, not the disk.
    if (info.isFile() && !info.isSymLink() && info.size() > LvHoechstens)
        ablehnen(name, u"ist größer als %1 MiB."_s.arg(LvHoechstens / (1024 * 1024)));
    // DateiLesen also gets the limit, since links and anything that is not a regular file pass the
    // check above.
    std::optional<QByteArray> bytes;
    try {
        bytes = DateiLesen(pfad, LvHoechstens);
    } catch (const DateiZugriffsFehler& f) {
        // A read failure keeps its reason in the message.
        ablehnen(name, u"kann nicht gelesen werden: %1"_s.arg(f.grund()));
    }
    // An empty result is reported as a missing file.
    if (!bytes)
        ablehnen(name, u"gibt es nicht."_s);
    return *bytes;
}

Leistungsverzeichnis LvLesen(const QString& pfad) {
    return LvAusBytes(LvDateiLesen(pfad), QFileInfo(pfad).fileName());
}

// Each dot-separated part is trimmed and loses its leading zeros but keeps its last character:
// "01.0010" gives "1.10", "00" gives "0", " 007 .A" gives "7.A"; an empty part stays empty.
QString OzVergleichsform(QStringView oz) {
    QStringList teile;
    for (QStringView teil : oz.split(u'.')) {
        teil = teil.trimmed();
        qsizetype null = 0;
        while (null + 1 < teil.size() && teil[null] == u'0')
            ++null;
        teile << teil.sliced(null).toString();
    }
    return teile.join(u'.');
}

// Numbers are equal up to padding and spaces, e.g. "01.0010" and "1.10"; letters compare
// case-sensitively.
bool OzGleich(QStringView a, QStringView b) {
    return OzVergleichsform(a) == OzVergleichsform(b);
}
