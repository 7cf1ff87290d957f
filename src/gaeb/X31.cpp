// SPDX-License-Identifier: GPL-3.0-or-later
#include "gaeb/X31.h"

#include <QDir>
#include <QLocale>
#include <algorithm>

#include "quantities/Zahlentext.h"
#include "report/Bericht.h"
#include "report/Berichtablage.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "sketch/Windows1252.h"

namespace {

using namespace Qt::StringLiterals;

// The columns of a REB 23.003 row (0-based), kept in one place.
constexpr int Breite = 80;
constexpr int SpalteKennung = 12; // blank counts, "*" text row
constexpr int SpalteKurz = 13;    // short explanation, 9 characters
constexpr int KurzLaenge = 9;
constexpr int SpalteVorzeichen = 22; // "-" subtracts
constexpr int SpalteFormel = 29;     // formula number, 2 characters
constexpr int SpalteAusdruck = 31;   // expression up to column 68
constexpr int AusdruckLaenge = 38;
constexpr int TextLaenge = 56;      // a text row's columns 13–68
constexpr int SpalteAdresse = 69;   // 6 characters
constexpr int HoechstensZeilen = 3; // per expression, before it is written as its result

// A row holds printable Windows-1252 only.
bool imZeichensatz(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x20 && u != 0x7F && !(u >= 0x80 && u <= 0x9F) && windows1252Hat(c);
}

// Characters beyond Windows-1252 become "?", as the row format holds no more;
// the minus and "≈" of the rows' texts their ASCII kin.
QString imZeichensatz(QString text) {
    for (QChar& c : text) {
        if (c == u'−')
            c = u'-';
        else if (c == u'≈')
            c = u'~';
        else if (!imZeichensatz(c))
            c = u'?';
    }
    return text;
}

QString leereZeile() {
    return QString(Breite, u' ');
}

void setzen(QString& zeile, int spalte, QStringView text) {
    zeile.replace(spalte, text.size(), text.data(), text.size());
}

// An expression the receiving side works out as written: digits, decimal
// comma, the four operations and round brackets.
std::optional<QString> rechenbar(const QString& ausdruck) {
    QString a = ausdruck;
    a.replace(u'.', u',')
        .replace(u'[', u'(')
        .replace(u'{', u'(')
        .replace(u']', u')')
        .replace(u'}', u')');
    if (a.isEmpty())
        return std::nullopt;
    for (const QChar c : a) {
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'+' || c == u'-' || c == u'*' ||
              c == u'/' || c == u'(' || c == u')'))
            return std::nullopt;
    }
    return a;
}

// Whether a leading "-" may go to the sign column: only where it negates the
// whole expression, a product or quotient without further terms.
bool nurFaktoren(QStringView rest) {
    int tiefe = 0;
    for (const QChar c : rest) {
        if (c == u'(')
            ++tiefe;
        else if (c == u')')
            --tiefe;
        else if (tiefe == 0 && (c == u'+' || c == u'-'))
            return false;
    }
    return true;
}

// Splits an expression into pieces of at most AusdruckLaenge characters, the
// last leaving room for "=", each cut after an operator where there is one.
QStringList ausdruckTeilen(const QString& ausdruck) {
    QStringList teile;
    qsizetype von = 0;
    while (ausdruck.size() - von > AusdruckLaenge - 1) {
        qsizetype bis = von + AusdruckLaenge;
        for (qsizetype k = bis - 1; k > von; --k) {
            const QChar c = ausdruck[k];
            if (c == u'+' || c == u'-' || c == u'*' || c == u'/') {
                bis = k + 1;
                break;
            }
        }
        teile << ausdruck.mid(von, bis - von);
        von = bis;
    }
    teile << ausdruck.mid(von) + u'=';
    return teile;
}

// A box line that is its formula says nothing the formula row does not.
bool istFormel(QString text, const QString& ausdruck) {
    text.remove(u' ');
    if (text.endsWith(u'='))
        text.chop(1);
    return rechenbar(text) == ausdruck;
}

QString betragText(double wert) {
    return ZahlZuText(RundenDezimal(std::fabs(wert), 3));
}

} // namespace

QString RebAdresse::naechste() {
    if (zeile == 26) {
        zeile = 0;
        ++blatt;
    }
    if (blatt > 9999) {
        blatt = 1;
        ++index;
    }
    if (index > 9)
        throw LvFehler(u"Das Aufmaß hat mehr als %1 Zeilen; so viele fasst keine GAEB-Datei."_s.arg(
            QLocale(QLocale::German).toString(RebAdressenHoechstens)));
    const QChar buchstabe(u'A' + zeile++);
    return QString::number(blatt).rightJustified(4, u'0') + buchstabe + QChar(u'0' + index);
}

QStringList RebTextZeilen(const QString& text, RebAdresse& adresse) {
    QStringList zeilen;
    const QString t = imZeichensatz(text.simplified());
    qsizetype von = 0;
    do {
        QString zeile = leereZeile();
        zeile[SpalteKennung] = u'*';
        setzen(zeile, SpalteKurz, QStringView(t).mid(von, TextLaenge));
        setzen(zeile, SpalteAdresse, adresse.naechste());
        zeilen << zeile;
        von += TextLaenge;
    } while (von < t.size());
    return zeilen;
}

QStringList RebZeilen(const MengenZeile& z, RebAdresse& adresse, int nachKomma) {
    if (!z.Ergebnis)
        return RebTextZeilen(ZeilenText(z, nachKomma), adresse);
    const double wert = MengeGaeb(*z.Ergebnis);

    QStringList zeilen;
    const std::optional<QString> formel = rechenbar(z.Ausdruck);
    // A box line that is its formula needs no explanation beside it.
    const bool formelText = formel && istFormel(z.Text, *formel);
    const bool kurz = !formelText && z.Text.size() <= KurzLaenge;
    std::optional<QString> ausdruck = z.Genau ? formel : std::nullopt;
    bool minus = false;
    if (ausdruck && ausdruck->startsWith(u'-')) {
        if (nurFaktoren(QStringView(*ausdruck).sliced(1))) {
            ausdruck->remove(0, 1);
            minus = true;
        } else {
            ausdruck.reset();
        }
    }
    QStringList teile;
    if (ausdruck) {
        teile = ausdruckTeilen(*ausdruck);
        if (teile.size() > HoechstensZeilen)
            ausdruck.reset();
    }
    if (!ausdruck) {
        // The result counts; what it comes from stands above it.
        zeilen << RebTextZeilen(ZeilenText(z, nachKomma), adresse);
        teile = {betragText(wert) + u'='};
        minus = wert < 0;
    } else if (!kurz && !formelText) {
        zeilen << RebTextZeilen(z.Text, adresse);
    }
    for (qsizetype k = 0; k < teile.size(); ++k) {
        QString zeile = leereZeile();
        if (k == 0) {
            if (kurz)
                setzen(zeile, SpalteKurz, imZeichensatz(z.Text));
            if (minus)
                zeile[SpalteVorzeichen] = u'-';
        }
        setzen(zeile, SpalteFormel, u"91");
        setzen(zeile, SpalteAusdruck, teile[k]);
        setzen(zeile, SpalteAdresse, adresse.naechste());
        zeilen << zeile;
    }
    return zeilen;
}

namespace {

// Text elements have length limits in the schema; a longer name is cut.
QString begrenzt(const QString& text, int laenge) {
    return imZeichensatz(text.simplified()).left(laenge);
}

QString mengeText(double menge) {
    return QString::number(MengeGaeb(menge), 'f', 3);
}

// The schema's quantity has 11 digits at most, three of them decimals; its
// value counts, so trailing zeros after the point do not.
bool mengeFassbar(double menge) {
    QString t = mengeText(menge);
    t.remove(u'-');
    while (t.endsWith(u'0'))
        t.chop(1);
    t.remove(u'.');
    qsizetype null = 0;
    while (null < t.size() && t[null] == u'0')
        ++null;
    return t.size() - null <= 11;
}

// A small XML writer of its own: an X31 of a large project has a million
// rows, and Qt's stream writer spends more on each than the rows cost.
// Elements one a line, indented by depth, as the stream writer formats them.
// Straight into the file's UTF-8: the text of a large project would take
// twice the memory as UTF-16 and once more while being encoded.
class XmlSchreiber {
public:
    explicit XmlSchreiber(QByteArray& aus) : m_aus(aus) {}

    // `name`s are literals: they are kept until their element ends.
    void start(QStringView name) {
        kopfSchliessen();
        zeile();
        m_aus += '<';
        anhaengen(name);
        m_offen.push_back(name);
        m_kopfOffen = true;
    }
    // An element without content; its attributes follow.
    void leer(QStringView name) {
        kopfSchliessen();
        zeile();
        m_aus += '<';
        anhaengen(name);
        m_kopfOffen = true;
        m_leer = true;
    }
    // Right after start or leer.
    void attribut(QStringView name, QStringView wert) {
        m_aus += ' ';
        anhaengen(name);
        m_aus += "=\"";
        maskiert(wert);
        m_aus += '"';
    }
    void text(QStringView name, QStringView wert) {
        kopfSchliessen();
        zeile();
        m_aus += '<';
        anhaengen(name);
        m_aus += '>';
        maskiert(wert);
        m_aus += "</";
        anhaengen(name);
        m_aus += '>';
    }
    void ende() {
        kopfSchliessen();
        const QStringView name = m_offen.back();
        m_offen.pop_back();
        zeile();
        m_aus += "</";
        anhaengen(name);
        m_aus += '>';
    }
    void fertig() {
        while (!m_offen.empty())
            ende();
        m_aus += '\n';
    }

private:
    void kopfSchliessen() {
        if (!m_kopfOffen)
            return;
        m_aus += m_leer ? "/>" : ">";
        m_kopfOffen = m_leer = false;
    }
    void zeile() {
        if (!m_erste)
            m_aus += '\n';
        m_erste = false;
        m_aus.append(qsizetype(m_offen.size()), ' ');
    }
    // ASCII as it is, each run of other characters encoded whole, so that
    // the bytes are those of encoding the text at once.
    void anhaengen(QStringView text) {
        qsizetype i = 0;
        while (i < text.size()) {
            qsizetype j = i;
            while (j < text.size() && text[j].unicode() < 0x80)
                ++j;
            if (j > i) {
                const qsizetype alt = m_aus.size();
                m_aus.resize(alt + (j - i));
                char* ziel = m_aus.data() + alt;
                for (qsizetype k = i; k < j; ++k)
                    *ziel++ = char(text[k].unicode());
            }
            i = j;
            while (j < text.size() && text[j].unicode() >= 0x80)
                ++j;
            if (j > i)
                m_aus += text.sliced(i, j - i).toUtf8();
            i = j;
        }
    }
    void maskiert(QStringView text) {
        qsizetype von = 0; // the start of what goes as it is
        const auto bis = [&](qsizetype k) {
            anhaengen(text.sliced(von, k - von));
            von = k + 1;
        };
        for (qsizetype k = 0; k < text.size(); ++k) {
            switch (text[k].unicode()) {
            case u'&':
                bis(k);
                m_aus += "&amp;";
                break;
            case u'<':
                bis(k);
                m_aus += "&lt;";
                break;
            case u'>':
                bis(k);
                m_aus += "&gt;";
                break;
            case u'"':
                bis(k);
                m_aus += "&quot;";
                break;
            case u'\t':
                bis(k);
                m_aus += "&#9;";
                break;
            case u'\n':
                bis(k);
                m_aus += "&#10;";
                break;
            case u'\r':
                bis(k);
                m_aus += "&#13;";
                break;
            default:
                // Other control characters have no place in XML 1.0.
                if (text[k].unicode() < 0x20) {
                    bis(k);
                    m_aus += '?';
                }
            }
        }
        anhaengen(text.sliced(von));
    }

    QByteArray& m_aus;
    std::vector<QStringView> m_offen;
    bool m_erste = true; // the first element follows the declaration's line
    bool m_kopfOffen = false;
    bool m_leer = false;
};

// The length of a level that declares none: its longest part.
int laengeAusTeilen(const Leistungsverzeichnis& lv, const LvStufe& stufe) {
    int gruppe = 0;
    for (const LvStufe& s : lv.Gliederung) {
        if (&s == &stufe)
            break;
        if (s.Typ == LvStufe::Art::Los || s.Typ == LvStufe::Art::Gruppe)
            ++gruppe;
    }
    qsizetype laenge = 1;
    for (const LvPosition& p : lv.Positionen) {
        if (stufe.Typ == LvStufe::Art::Index)
            laenge = std::max(laenge, p.Index.size());
        else if (stufe.Typ == LvStufe::Art::Position && !p.Teile.isEmpty())
            laenge = std::max(laenge, p.Teile.last().size());
        else if (gruppe + 1 < p.Teile.size())
            laenge = std::max(laenge, p.Teile[gruppe].size());
    }
    return int(laenge);
}

// One level as the schema has it, in its order; whatever else a tender
// writes there (a vendor's own elements) stays out.
void gliederungSchreiben(XmlSchreiber& w, const Leistungsverzeichnis& lv, const LvStufe& stufe) {
    w.start(u"BoQBkdn");
    const QString typ = stufe.Typ == LvStufe::Art::Los      ? u"Lot"_s
                        : stufe.Typ == LvStufe::Art::Gruppe ? u"BoQLevel"_s
                        : stufe.Typ == LvStufe::Art::Index  ? u"Index"_s
                                                            : u"Item"_s;
    w.text(u"Type", typ);
    if (!stufe.Bezeichnung.trimmed().isEmpty())
        w.text(u"LblBoQBkdn", begrenzt(stufe.Bezeichnung, 40));
    const int laenge = stufe.Laenge > 0 ? stufe.Laenge : laengeAusTeilen(lv, stufe);
    w.text(u"Length", QString::number(std::clamp(laenge, 1, 14)));
    w.text(u"Num", stufe.Numerisch ? u"Yes"_s : u"No"_s);
    if (!stufe.Ausrichtung.isEmpty())
        w.text(u"Alignment", stufe.Ausrichtung);
    w.ende();
}

// Why the file could not be valid, before any of it is made.
void pruefen(const Leistungsverzeichnis& lv, const Mengenermittlung& mengen) {
    const auto stufen = [](const LvPosition& p) {
        return p.Teile.size() + (p.Index.isEmpty() ? 0 : 1);
    };
    const auto zuTief = [](const LvPosition& p, qsizetype n) {
        return LvFehler(
            u"Die Positionsnummer „%1“ hat %2 Stufen; GAEB erlaubt höchstens %3. "
            "Es wurde keine GAEB-Datei geschrieben."_s.arg(Druckbar(p.Oz), QString::number(n),
                                                           QString::number(GaebStufenHoechstens)));
    };
    for (const PositionsMenge& p : mengen.Positionen) {
        bool gueltig = !p.Position.Teile.isEmpty() &&
                       (p.Position.Index.isEmpty() || OzTeilGueltig(p.Position.Index, 1));
        for (const QString& teil : p.Position.Teile)
            gueltig = gueltig && OzTeilGueltig(teil);
        if (!gueltig)
            throw LvFehler(
                u"Die Positionsnummer „%1“ lässt sich in GAEB nicht schreiben: nur "
                "Ziffern, Buchstaben und „_“, je Stufe höchstens 14 Zeichen."_s.arg(p.Position.Oz));
        if (stufen(p.Position) > GaebStufenHoechstens)
            throw zuTief(p.Position, stufen(p.Position));
        if (!mengeFassbar(p.Menge))
            throw LvFehler(u"Die Menge %1 der Position %2 hat mehr als 11 Ziffern; so große "
                           "Mengen fasst GAEB nicht. Es wurde keine GAEB-Datei geschrieben."_s.arg(
                               FestText(MengeGaeb(p.Menge), 3), Druckbar(p.Position.Oz)));
    }
    if (lv.Gliederung.size() > std::size_t(GaebStufenHoechstens)) {
        // The position that needs them, where there is one.
        for (const LvPosition& p : lv.Positionen) {
            if (stufen(p) > GaebStufenHoechstens)
                throw zuTief(p, stufen(p));
        }
        throw LvFehler(
            u"Das Leistungsverzeichnis ist in %1 Stufen gegliedert; GAEB erlaubt "
            "höchstens %2. Es wurde keine GAEB-Datei geschrieben."_s.arg(
                QString::number(lv.Gliederung.size()), QString::number(GaebStufenHoechstens)));
    }
    for (const LvStufe& s : lv.Gliederung) {
        if (s.Typ == LvStufe::Art::Sonstige)
            throw LvFehler(u"Die Gliederung des Leistungsverzeichnisses hat eine Stufe ohne "
                           "gültige Art (Lot, BoQLevel, Item oder Index). Es wurde keine "
                           "GAEB-Datei geschrieben."_s);
    }
}

void positionSchreiben(XmlSchreiber& w, const PositionsMenge& p, int id, RebAdresse& adresse,
                       int nachKomma) {
    w.start(u"Item");
    w.attribut(u"ID", u"I"_s + QString::number(id));
    w.attribut(u"RNoPart", p.Position.Teile.back());
    if (!p.Position.Index.isEmpty())
        w.attribut(u"RNoIndex", p.Position.Index);
    w.start(u"QtyDeterm");
    w.text(u"Qty", mengeText(p.Menge));
    const auto zeileSchreiben = [&w](const QString& zeile) {
        w.start(u"QDetermItem");
        w.leer(u"QTakeoff");
        w.attribut(u"Row", zeile);
        w.ende();
    };
    for (const RaumBeitrag& b : p.Beitraege) {
        QString kopf = b.Nummer.isEmpty() ? b.Bezeichnung : b.Nummer + u' ' + b.Bezeichnung;
        kopf += u", "_s + MengenArtName(b.Art);
        for (const QString& zeile : RebTextZeilen(kopf, adresse))
            zeileSchreiben(zeile);
        for (const MengenZeile& z : b.Zeilen) {
            for (const QString& zeile : RebZeilen(z, adresse, nachKomma))
                zeileSchreiben(zeile);
        }
    }
    w.ende(); // QtyDeterm
    w.ende(); // Item
}

} // namespace

QByteArray X31Bytes(const Leistungsverzeichnis& lv, const Mengenermittlung& mengen,
                    const QDateTime& erstellt) {
    // A tender that declares no breakdown gets the one its numbers show.
    const Leistungsverzeichnis abgeleitet =
        lv.Gliederung.empty() ? LvAusHandPositionen(lv.Positionen) : Leistungsverzeichnis{};
    const Leistungsverzeichnis& bill = lv.Gliederung.empty() ? abgeleitet : lv;
    pruefen(bill, mengen);

    // Room for the rows at once: a large project's file has hundreds of megabytes.
    qsizetype zeilen = 0;
    for (const PositionsMenge& p : mengen.Positionen) {
        for (const RaumBeitrag& b : p.Beitraege)
            zeilen += qsizetype(b.Zeilen.size()) + 1;
    }
    QByteArray bytes = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    bytes.reserve(bytes.size() + 4096 + zeilen * 180);
    XmlSchreiber w(bytes);
    w.start(u"GAEB");
    w.attribut(u"xmlns", u"http://www.gaeb.de/GAEB_DA_XML/DA31/3.3");
    w.start(u"GAEBInfo");
    w.text(u"Version", u"3.3"_s);
    w.text(u"VersDate", u"2023-01"_s);
    w.text(u"Date", erstellt.date().toString(Qt::ISODate));
    w.text(u"Time", erstellt.time().toString(u"HH:mm:ss"_s));
    w.text(u"ProgSystem", u"Zimmerriss"_s);
    w.text(u"ProgName", u"Zimmerriss"_s);
    w.ende();

    w.start(u"QtyDeterm");
    if (!lv.ProjektName.trimmed().isEmpty()) {
        w.start(u"PrjInfo");
        w.text(u"RefPrjName", begrenzt(lv.ProjektName, 60));
        w.ende();
    }
    w.start(u"QtyDetermInfo");
    w.text(u"MethodDescription", u"REB23003-2009"_s);
    if (!mengen.ProjektName.isEmpty())
        w.text(u"ProjDescr", begrenzt(mengen.ProjektName, 80));
    w.ende();
    w.text(u"DP", u"31"_s);

    w.start(u"BoQ");
    w.attribut(u"ID", u"B1"_s);
    if (!lv.LvName.trimmed().isEmpty())
        w.text(u"RefBoQName", begrenzt(lv.LvName, 20));
    for (const LvStufe& stufe : bill.Gliederung)
        gliederungSchreiben(w, bill, stufe);

    // Categories opened as the positions' numbers need them, in order.
    w.start(u"BoQBody");
    QStringList offen;
    bool listeOffen = false;
    int ids = 0;
    RebAdresse adresse;
    for (const PositionsMenge& p : mengen.Positionen) {
        const QStringList gruppen = p.Position.Teile.mid(0, p.Position.Teile.size() - 1);
        qsizetype gemeinsam = 0;
        while (gemeinsam < std::min(offen.size(), gruppen.size()) &&
               offen[gemeinsam] == gruppen[gemeinsam])
            ++gemeinsam;
        if (listeOffen && (gemeinsam < offen.size() || gruppen.size() > gemeinsam)) {
            w.ende(); // Itemlist
            listeOffen = false;
        }
        for (; offen.size() > gemeinsam; offen.removeLast()) {
            w.ende(); // BoQBody
            w.ende(); // BoQCtgy
        }
        for (; offen.size() < gruppen.size(); offen << gruppen[offen.size()]) {
            w.start(u"BoQCtgy");
            w.attribut(u"ID", u"C"_s + QString::number(++ids));
            w.attribut(u"RNoPart", gruppen[offen.size()]);
            w.start(u"BoQBody");
        }
        if (!listeOffen) {
            w.start(u"Itemlist");
            listeOffen = true;
        }
        positionSchreiben(w, p, ++ids, adresse, mengen.NachKomma);
    }
    w.fertig();
    return bytes;
}

std::optional<GaebAblage> ProjektGaebAblegen(const QString& projektOrdner,
                                             const QString& projektName,
                                             const QString& berichtOrdner, int nachKomma,
                                             Abrechnung abrechnung,
                                             const Fortschritt& fortschritt) {
    const std::optional<Leistungsverzeichnis> lv = ProjektLvLesen(projektOrdner);
    if (!lv)
        throw LvFehler(u"Das Projekt hat kein Leistungsverzeichnis: Bitte erst ein "
                       "Leistungsverzeichnis importieren oder Positionen eingeben."_s);
    const Zuordnung zuordnung = ZuordnungLesen(projektOrdner);
    if (zuordnung.leer())
        throw LvFehler(u"Keiner Position ist eine Menge zugeordnet."_s);
    std::optional<Mengenermittlung> mengen =
        MengenErmitteln(projektOrdner, *lv, zuordnung, nachKomma, abrechnung, fortschritt);
    if (!mengen)
        return std::nullopt;
    if (!mengen->UnbekannteOz.isEmpty())
        throw LvFehler(u"Das Leistungsverzeichnis hat keine Position %1."_s.arg(
            mengen->UnbekannteOz.join(u", "_s)));
    mengen->ProjektName = projektName;

    BerichtOrdnerPruefen(berichtOrdner);
    GaebAblage ablage{berichtOrdner + projektName + u".x31"_s, std::move(*mengen)};
    try {
        BerichtZielPruefen(ablage.Pfad);
        DateiErsetzen(ablage.Pfad, X31Bytes(*lv, ablage.Mengen, QDateTime::currentDateTime()));
    } catch (const DateiZugriffsFehler& f) {
        throw BerichtFehler(u"„%1“ kann nicht geschrieben werden: %2 Eine bisherige Datei bleibt "
                            "unverändert."_s.arg(QDir::toNativeSeparators(ablage.Pfad), f.grund()));
    }
    return ablage;
}
