// SPDX-License-Identifier: GPL-3.0-or-later
#include "tender/Leistungsverzeichnis.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "tender/XmlZeichen.h"

// The message is kept as UTF-8 bytes, and grund() decodes them again with fromUtf8, so German
// letters such as „ä“ come back unchanged.
LvFehler::LvFehler(const QString& grund) : std::runtime_error(grund.toStdString()) {}

QString LvFehler::grund() const {
    return QString::fromUtf8(what());
}

namespace {

using namespace Qt::StringLiterals;

// Every rejection in this file goes through here, so each message has the form „name“ plus a
// sentence ending, with the name shortened by NameGekuerzt; it never returns.
[[noreturn]] void ablehnen(const QString& name, const QString& satzende) {
    throw LvFehler(u"„%1“ %2"_s.arg(NameGekuerzt(name), satzende));
}

// Whatever a file holds, reading it must not end the program.
[[noreturn]] void zuWenigSpeicher(const QString& name) {
    ablehnen(name, u"lässt sich nicht lesen: zu wenig Arbeitsspeicher."_s);
}

// Anything but "No", "false" (in any case) or "0" counts as yes, after trimming: "  NO " gives
// false, while "yes" and an empty text both give true.
bool janein(const QString& text) {
    const QString t = text.trimmed();
    return t.compare("No"_L1, Qt::CaseInsensitive) != 0 &&
           t.compare("false"_L1, Qt::CaseInsensitive) != 0 && t != "0"_L1;
}

// Markup that stands between words, where the text itself has no space.
bool trenntWoerter(QStringView name) {
    // Compared without regard to case, so "BR" or "Td" separate words as well.
    for (const auto n : {"p"_L1, "br"_L1, "div"_L1, "li"_L1, "td"_L1, "th"_L1, "tr"_L1})
        if (name.compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A numeric part padded with zeros to its level's length; anything else as
// written. Never cut: a longer part than declared keeps its digits.
QString teilGezeigt(const QString& teil, const LvStufe* stufe) {
    // With a numeric level of Laenge 4, "10" becomes "0010" and "12345" stays "12345"; "A1", an
    // empty part, Laenge 0 or no level at all leave the trimmed text as it is.
    const QString t = teil.trimmed();
    if (!stufe || !stufe->Numerisch || t.isEmpty() ||
        !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return t;
    return t.rightJustified(stufe->Laenge, u'0');
}

// Deeper nesting than any bill has (a few dozen levels) is damage; the
// reader keeps its place in counters, never on the stack, however deep.
constexpr int TiefeHoechstens = 256;

// Each reading method below starts with the reader on an element's start and consumes everything
// up to that element's end. The loops over kind() in the calling methods stay in step only because
// of this. tiefe follows the nesting across all of them.
class Leser {
public:
    // For text decoded before parsing; fehlerByte is the byte position of the first character that
    // could not be decoded, or 0 when there was none.
    Leser(const QString& text, const QString& name, qsizetype fehlerByte)
        : r(text), name(name), fehlerByte(fehlerByte) {}
    Leser(const QByteArray& utf8, const QString& name) : r(utf8), name(name), fehlerByte(0) {}

    // The first element must have the local name GAEB. Any namespace prefix is ignored, since
    // name() gives the local name only.
    Leistungsverzeichnis lesen() {
        if (!kind() || r.name() != "GAEB"_L1)
            keinLv();
        // Only now: bytes that are no text make another file no tender, but
        // a tender damaged.
        if (fehlerByte > 0)
            ablehnen(name, u"ist beschädigt: ungültige Zeichen bei Byte %1."_s.arg(fehlerByte));
        while (kind()) {
            if (r.name() == "PrjInfo"_L1)
                projekt();
            else if (r.name() == "Award"_L1)
                vergabe();
            else
                ueberspringen();
        }
        // kind() returns false both at an element's end and on an error, so only hasError tells a
        // malformed file from one that was read to its end.
        if (r.hasError())
            kaputt();
        if (!boqGesehen)
            keinLv();
        if (lv.Positionen.empty())
            ablehnen(name, u"enthält keine Positionen."_s);
        // The numbers are built only after the whole file is read, so the BoQBkdn levels are known
        // even where BoQInfo follows BoQBody.
        ozBilden();
        return std::move(lv);
    }

private:
    QXmlStreamReader r;
    const QString name;
    const qsizetype fehlerByte;
    Leistungsverzeichnis lv;
    // Set by any BoQ element, even an empty one; lesen needs it to tell a GAEB file without a bill
    // from a bill without positions.
    bool boqGesehen = false;
    // The number of open elements; weiter() raises it at each start and lowers it at each end.
    int tiefe = 0;

    [[noreturn]] void keinLv() { ablehnen(name, u"ist kein GAEB-Leistungsverzeichnis."_s); }

    [[noreturn]] void kaputt() {
        ablehnen(name, u"ist beschädigt: kein gültiges XML ab Zeile %1."_s.arg(r.lineNumber()));
    }

    // The next token, with the nesting counted.
    QXmlStreamReader::TokenType weiter() {
        // With a limit of 256, the 257th nested start throws before any reading method goes one
        // level deeper.
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement && ++tiefe > TiefeHoechstens)
            ablehnen(name, u"ist beschädigt: Elemente mehr als %1 Ebenen tief geschachtelt "
                           u"(Zeile %2)."_s.arg(TiefeHoechstens)
                               .arg(r.lineNumber()));
        if (t == QXmlStreamReader::EndElement)
            --tiefe;
        return t;
    }

    // The next child of the current element; false at its end.
    bool kind() {
        // Characters, comments and other tokens between children are passed over. A false result
        // at an EndElement means the current element has been consumed completely.
        for (;;) {
            switch (weiter()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
    }

    // Reads to the end of the current element, handing on its characters,
    // children's included, and the name of every element start and end.
    template <class Zeichen, class Element> void durchlaufen(Zeichen zeichen, Element element) {
        // ebene starts at 1 for the current element and reaches 0 at its own end, which is also
        // handed to element. On Invalid the loop stops early, and lesen reports the error through
        // hasError.
        for (int ebene = 1; ebene > 0;) {
            switch (weiter()) {
            case QXmlStreamReader::StartElement:
                ++ebene;
                element(r.name());
                break;
            case QXmlStreamReader::EndElement:
                --ebene;
                element(r.name());
                break;
            case QXmlStreamReader::Characters:
                zeichen(r.text());
                break;
            case QXmlStreamReader::Invalid:
                return;
            default:
                break;
            }
        }
    }

    void ueberspringen() {
        durchlaufen([](QStringView) {}, [](QStringView) {});
    }

    // The current element's text with its children's, trimmed.
    QString text() {
        QString text;
        // Children's texts are joined without a space, so this suits numbers and flags, not
        // running text.
        durchlaufen([&text](QStringView s) { text += s; }, [](QStringView) {});
        return text.trimmed();
    }

    // The text of the current element, markup stripped, whitespace collapsed,
    // at most LvTextHoechstens characters (a longer one ends in "…"): no screen
    // or form shows more, and a text of megabytes would only slow them.
    QString reinerText() {
        QString text;
        bool voll = false;
        const auto dazu = [&](QStringView stueck) {
            // In pieces, so that a text of megabytes is never copied whole.
            for (qsizetype ab = 0; ab < stueck.size() && !voll; ab += 4 * LvTextHoechstens) {
                // Text is appended in pieces of 4 × LvTextHoechstens = 4000 characters. Whitespace
                // is collapsed each time the text grows beyond that. For example, 5000 blanks
                // collapse to a single one and reading goes on, while 1200 words stop it.
                text += stueck.sliced(ab, std::min(stueck.size() - ab, 4 * LvTextHoechstens));
                if (text.size() > 4 * LvTextHoechstens) {
                    // A long run of blanks is no long text.
                    const bool leerAmEnde = text.back().isSpace();
                    text = text.simplified();
                    // The kept blank keeps the next piece from sticking to the last word.
                    if (leerAmEnde)
                        text += u' ';
                    // Once the text is full, further characters are still read through durchlaufen
                    // but no longer stored.
                    voll = text.size() > LvTextHoechstens;
                }
            }
        };
        // A space for each start and end of p, br, li and so on, so that "a</p><p>b" reads as "a
        // b".
        durchlaufen(dazu, [&dazu](QStringView element) {
            if (trenntWoerter(element))
                dazu(u" ");
        });
        // A soft hyphen only marks where a line may break.
        return TextGekuerzt(text.remove(QChar(0x00AD)).simplified(), LvTextHoechstens);
    }

    void projekt() {
        while (kind()) {
            // A repeated NamePrj or LblPrj overwrites the earlier one, so the last one stays.
            if (r.name() == "NamePrj"_L1)
                lv.ProjektName = reinerText();
            else if (r.name() == "LblPrj"_L1)
                lv.ProjektKurz = reinerText();
            else
                ueberspringen();
        }
    }

    void vergabe() {
        while (kind()) {
            if (r.name() == "DP"_L1) {
                // A DP that is not a number gives 0, the same as one that is missing.
                lv.Phase = text().toInt();
            } else if (r.name() == "BoQ"_L1) {
                boqGesehen = true;
                // Several BoQ elements all add their positions and levels to the same bill.
                while (kind()) {
                    if (r.name() == "BoQInfo"_L1)
                        lvInfo();
                    else if (r.name() == "BoQBody"_L1)
                        rumpf();
                    else
                        ueberspringen();
                }
            } else {
                ueberspringen();
            }
        }
    }

    void lvInfo() {
        while (kind()) {
            if (r.name() == "Name"_L1)
                lv.LvName = reinerText();
            else if (r.name() == "BoQBkdn"_L1)
                gliederung();
            else
                ueberspringen();
        }
    }

    void gliederung() {
        // One level is read per BoQBkdn, in file order; fields that are not given keep the
        // defaults from LvStufe.
        LvStufe stufe;
        while (kind()) {
            const QString feld = r.name().toString();
            const QString wert = text();
            if (feld == "Type"_L1) {
                stufe.Typ = wert == "Lot"_L1        ? LvStufe::Art::Los
                            : wert == "BoQLevel"_L1 ? LvStufe::Art::Gruppe
                            : wert == "Item"_L1     ? LvStufe::Art::Position
                            : wert == "Index"_L1    ? LvStufe::Art::Index
                                                    : LvStufe::Art::Sonstige;
            } else if (feld == "Length"_L1) {
                // "-3" gives 0, "100" gives 64, and a text that is not a number gives 0.
                stufe.Laenge = std::clamp(wert.toInt(), 0, 64);
            } else if (feld == "Num"_L1) {
                stufe.Numerisch = janein(wert);
            } else if (feld == "LblBoQBkdn"_L1 || feld == "LblTx"_L1) {
                stufe.Bezeichnung = wert;
            } else if (feld == "Alignment"_L1) {
                const QString a = wert.toLower();
                // Stored in lower case; any other value leaves Ausrichtung empty.
                if (a == "left"_L1 || a == "right"_L1)
                    stufe.Ausrichtung = a;
            }
        }
        lv.Gliederung.push_back(std::move(stufe));
    }

    // An attribute that is missing gives an empty string, so a position without RNoPart gets an
    // empty part.
    QString attribut(QLatin1StringView n) const { return r.attributes().value(n).toString(); }

    // BoQBody with its nested categories, each level's chain of RNoPart on a
    // list rather than the stack.
    void rumpf() {
        // A stack of open BoQBody and BoQCtgy levels. Each false from kind() closes the top level,
        // and the loop ends when the outer BoQBody closes. A category's BoQBody inherits its chain
        // and its alternative state.
        struct Ebene {
            bool Rumpf; // BoQBody, else BoQCtgy
            QStringList Kette;
            // Within an alternative part (ALNBSerNo other than 0): every
            // position in it is an alternative.
            bool Wahl = false;
            QString Gruppe, Nummer;
        };
        std::vector<Ebene> ebenen{{true, {}, false, {}, {}}};
        while (!ebenen.empty()) {
            if (!kind()) {
                ebenen.pop_back();
                continue;
            }
            Ebene& e = ebenen.back();
            // The chain is copied because push_back may reallocate the vector and leave e pointing
            // at freed memory.
            const QStringList kette = e.Kette;
            if (e.Rumpf && r.name() == "BoQCtgy"_L1) {
                ebenen.push_back(
                    {false, kette + QStringList{attribut("RNoPart"_L1)}, e.Wahl, {}, {}});
            } else if (e.Rumpf && r.name() == "Itemlist"_L1) {
                positionen(kette, e.Wahl);
            } else if (!e.Rumpf && r.name() == "ALNBGroupNo"_L1) {
                e.Gruppe = text();
            } else if (!e.Rumpf && r.name() == "ALNBSerNo"_L1) {
                e.Nummer = text();
            } else if (!e.Rumpf && r.name() == "BoQBody"_L1) {
                // ALNBGroupNo and ALNBSerNo count only when they come before the category's
                // BoQBody. Group "1" with number "2" makes an alternative part, while number "0"
                // marks a base part; inside an alternative part everything stays alternative.
                const bool wahl = e.Wahl || ((!e.Gruppe.isEmpty() || !e.Nummer.isEmpty()) &&
                                             !(e.Nummer.toInt() == 0 && !e.Nummer.isEmpty()));
                ebenen.push_back({true, kette, wahl, {}, {}});
            } else {
                ueberspringen();
            }
        }
    }

    void positionen(const QStringList& kette, bool wahl) {
        // Only Item children become positions.
        while (kind()) {
            if (r.name() == "Item"_L1)
                position(kette, wahl);
            else
                ueberspringen(); // remarks, markup items
        }
    }

    void position(const QStringList& kette, bool wahl) {
        LvPosition p;
        // Chain ["1", "3"] and RNoPart "10" give the parts ["1", "3", "10"].
        p.Teile = kette;
        p.Teile << attribut("RNoPart"_L1);
        p.Index = attribut("RNoIndex"_L1);
        bool seriennummerNull = false;
        while (kind()) {
            const QStringView n = r.name();
            if (n == "Qty"_L1) {
                p.Menge = DezimalLesen(text());
            } else if (n == "QU"_L1) {
                p.Einheit = reinerText();
            } else if (n == "Provis"_L1) {
                ueberspringen();
                // The content of Provis is not read; its presence alone sets the flag.
                p.Eventual = true; // with or without total: priced only when ordered
            } else if (n == "ALNGroupNo"_L1) {
                p.AlternativGruppe = text();
            } else if (n == "ALNSerNo"_L1) {
                p.AlternativNummer = text();
                // "0" and "00" mark a base position; an empty number does not.
                seriennummerNull = p.AlternativNummer.toInt() == 0 && !p.AlternativNummer.isEmpty();
            } else if (n == "NotAppl"_L1) {
                p.Entfaellt = janein(text());
            } else if (n == "LumpSumItem"_L1) {
                p.Pauschal = janein(text());
            } else if (n == "Description"_L1) {
                beschreibung(p);
            } else {
                ueberspringen();
            }
        }
        // Serial number 0 marks the base position its alternatives replace.
        p.Alternativ = wahl || ((!p.AlternativGruppe.isEmpty() || !p.AlternativNummer.isEmpty()) &&
                                !seriennummerNull);
        lv.Positionen.push_back(std::move(p));
    }

    // Description/CompleteText/OutlineText/OutlTxt/TextOutlTxt, however deep
    // an export nests it; the long text is not needed.
    void beschreibung(LvPosition& p) {
        // Wrapper elements of any name are entered by raising ebene instead of recursing; each
        // false from kind() closes one of them. The first short text found is kept, and later ones
        // are read and dropped.
        for (int ebene = 1; ebene > 0;) {
            if (!kind()) {
                --ebene;
                continue;
            }
            const QStringView n = r.name();
            if (n == "DetailTxt"_L1) {
                ueberspringen();
            } else if (n == "OutlineText"_L1 || n == "OutlTxt"_L1 || n == "TextOutlTxt"_L1) {
                const QString kurz = reinerText();
                if (p.Kurztext.isEmpty())
                    p.Kurztext = kurz;
            } else {
                ++ebene;
            }
        }
    }

    void ozBilden() {
        for (LvPosition& p : lv.Positionen)
            p.Oz = OzGezeigt(lv.Gliederung, p.Teile, p.Index);
    }
};

} // namespace

Leistungsverzeichnis LvAusBytes(const QByteArray& bytes, const QString& name) {
    // Checked before any parsing, so bytes over the size limit are never handed to the XML reader.
    if (bytes.size() > LvHoechstens)
        ablehnen(name, u"ist größer als %1 MiB."_s.arg(LvHoechstens / (1024 * 1024)));
    try {
        // When the bytes can be parsed as they are, decoding and entity expansion are skipped.
        if (XmlUnveraendertLesbar(bytes))
            return Leser(bytes, name).lesen();
        const XmlDekodiert dekodiert = XmlDekodieren(bytes);
        if (!dekodiert.UnbekannteKodierung.isEmpty())
            ablehnen(name, u"ist in der unbekannten Zeichenkodierung „%1“ geschrieben."_s.arg(
                               Druckbar(dekodiert.UnbekannteKodierung)));
        // The expanded text is held to the size of the largest file read.
        const XmlEntitaetenErgebnis text = XmlEntitaetenAufloesen(dekodiert.Text, LvHoechstens);
        if (text.Ergebnis == XmlEntitaetenErgebnis::Art::ZuGross)
            ablehnen(name, u"ist beschädigt: seine Entitäten ergeben mehr als %1 MiB Text."_s.arg(
                               LvHoechstens / (1024 * 1024)));
        if (text.Ergebnis == XmlEntitaetenErgebnis::Art::Rekursiv)
            ablehnen(name, u"ist beschädigt: die Entität „%1“ enthält sich selbst."_s.arg(
                               NameGekuerzt(Druckbar(text.Entitaet), 40)));
        // The decoded text goes to the reader together with the position of the first undecodable
        // byte. lesen reports that position only once the file is known to be GAEB.
        return Leser(text.Text, name, dekodiert.FehlerByte).lesen();
    } catch (const std::bad_alloc&) {
        zuWenigSpeicher(name);
    }
}

QByteArray LvDateiLesen(const QString& pfad) {
    const QString name = QFileInfo(pfad).fileName();
    const QFileInfo info(pfad);
    // Told apart from other read failures, since it is the user's file that
    // is wrong, not the disk.
    if (info.isFile() && !info.isSymLink() && info.size() > LvHoechstens)
        ablehnen(name, u"ist größer als %1 MiB."_s.arg(LvHoechstens / (1024 * 1024)));
    std::optional<QByteArray> bytes;
    try {
        bytes = DateiLesen(pfad, LvHoechstens);
    } catch (const DateiZugriffsFehler& f) {
        ablehnen(name, u"kann nicht gelesen werden: %1"_s.arg(f.grund()));
    } catch (const std::bad_alloc&) {
        zuWenigSpeicher(name);
    }
    // No bytes from DateiLesen means the file does not exist.
    if (!bytes)
        ablehnen(name, u"gibt es nicht."_s);
    return *bytes;
}

Leistungsverzeichnis LvLesen(const QString& pfad) {
    return LvAusBytes(LvDateiLesen(pfad), QFileInfo(pfad).fileName());
}

QString OzGezeigt(const std::vector<LvStufe>& gliederung, const QStringList& teile,
                  const QString& index) {
    std::vector<const LvStufe*> gruppen;
    const LvStufe* positionsStufe = nullptr;
    const LvStufe* indexStufe = nullptr;
    // Lot and group levels are matched to the parts in file order; only the first Position and the
    // first Index level count.
    for (const LvStufe& s : gliederung) {
        // A lot is the outermost category.
        if (s.Typ == LvStufe::Art::Los || s.Typ == LvStufe::Art::Gruppe)
            gruppen.push_back(&s);
        else if (s.Typ == LvStufe::Art::Position && !positionsStufe)
            positionsStufe = &s;
        else if (s.Typ == LvStufe::Art::Index && !indexStufe)
            indexStufe = &s;
    }
    // Without parts, the number is just the trimmed index.
    if (teile.isEmpty())
        return index.trimmed();
    QStringList gezeigt;
    const qsizetype tiefe = teile.size() - 1;
    for (qsizetype i = 0; i < tiefe; ++i)
        gezeigt << teilGezeigt(teile[i], i < qsizetype(gruppen.size()) ? gruppen[i] : nullptr);
    gezeigt << teilGezeigt(teile.last(), positionsStufe);
    if (!index.trimmed().isEmpty())
        gezeigt << teilGezeigt(index, indexStufe);
    return gezeigt.join(u'.');
}

bool OzTeilGueltig(QStringView teil, qsizetype hoechstens) {
    return !teil.isEmpty() && teil.size() <= hoechstens &&
           std::all_of(teil.begin(), teil.end(), [](QChar c) {
               // "01A_" is accepted; "1.2" is rejected because of the dot, and "Ä" because it is
               // not ASCII.
               return c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                      (c >= u'a' && c <= u'z');
           });
}

QString LvMerkmale(const LvPosition& p) {
    QStringList m;
    if (p.Eventual)
        m << u"Eventual"_s;
    if (p.Alternativ)
        m << u"Alternativ"_s;
    if (p.Entfaellt)
        m << u"Entfällt"_s;
    if (p.Pauschal)
        m << u"Pauschal"_s;
    // Always in the order Eventual, Alternativ, Entfällt, Pauschal, and with a trailing blank, so
    // the short text can follow directly.
    return m.isEmpty() ? QString() : u'[' + m.join(u", "_s) + u"] "_s;
}

QString OzVergleichsform(QStringView oz) {
    QStringList teile;
    for (QStringView teil : oz.split(u'.')) {
        teil = teil.trimmed();
        qsizetype null = 0;
        // At least one character stays: "000" gives "0" and "007" gives "7". An empty part stays
        // empty.
        while (null + 1 < teil.size() && teil[null] == u'0')
            ++null;
        teile << teil.sliced(null).toString();
    }
    return teile.join(u'.');
}

bool OzGleich(QStringView a, QStringView b) {
    return OzVergleichsform(a) == OzVergleichsform(b);
}
