#include "sketch/ZazoreDatei.h"

#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "sketch/Windows1252.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

const QString Trenner = QStringLiteral("|");
const QString SatzWand = QStringLiteral("Wand");
const QString SatzZwischenlinie = QStringLiteral("Zwischenlinie");
const QString SatzFenster = QStringLiteral("Fenster");
const QString SatzFeld = QStringLiteral("RichEdit");
const QString FeldPosition = QStringLiteral("Position");

// Longer lines are no sketch; the limit keeps a damaged file from being
// taken apart field by field at great cost.
constexpr qsizetype MaxZeilenLaenge = 1024 * 1024;

struct Form {
    bool TZazore::*flag;
    const char16_t* wort;
};
// The order decides which keyword is written should several flags be set.
constexpr Form Formen[] = {
    {&TZazore::VorlageRechteck, u"Rechteck"}, {&TZazore::VorlageLForm, u"LForm"},
    {&TZazore::VorlageUForm, u"UForm"},       {&TZazore::VorlageTrapez, u"Trapez"},
    {&TZazore::VorlageTrapez2, u"Trapez2"},
};
const QString FormFreihand = QStringLiteral("Freihand");

QString satz(std::initializer_list<QString> felder) {
    return QStringList(felder).join(Trenner);
}

QString zahl(double wert) {
    return ZahlZuText(wert);
}

QString feldSatz(int tag, const TFormelFeld& feld) {
    QStringList felder{SatzFeld, GanzzahlZuText(tag)};
    // A box's text that ends in a line break holds no further line: "Notiz"
    // and a line break is the one line "Notiz", as the box shows it.
    qsizetype zeilen = feld.Zeilen.size();
    if (zeilen > 0 && feld.Zeilen.last().isEmpty())
        --zeilen;
    felder += feld.Zeilen.first(zeilen);
    felder << FeldPosition << GanzzahlZuText(feld.Links) << GanzzahlZuText(feld.Oben)
           << GanzzahlZuText(feld.Breite) << GanzzahlZuText(feld.Hoehe);
    return felder.join(Trenner);
}

// A long field is cut in messages so that the message stays readable.
QString kurz(const QString& text) {
    constexpr qsizetype Max = 40;
    return text.size() <= Max ? text : text.left(Max) + QStringLiteral("…");
}

class Leser {
public:
    explicit Leser(const QString& dateiname) : m_dateiname(dateiname) {}

    void zeileSetzen(int zeile) { m_zeile = zeile; }

    [[noreturn]] void fehler(const QString& grund) const {
        throw ZazoreDateiFehler(QStringLiteral("Die Zazore „%1“ ist fehlerhaft: Zeile %2: %3")
                                    .arg(m_dateiname, QString::number(m_zeile), grund),
                                m_zeile);
    }

    double zahl(const QString& feld) const {
        const auto wert = TextZuZahlOpt(feld);
        // A value beyond the range of a double is no coordinate either.
        if (!wert || !std::isfinite(double(*wert)))
            fehler(QStringLiteral("„%1“ ist keine Zahl.").arg(kurz(feld)));
        return double(*wert);
    }

    int ganzzahl(const QString& feld) const {
        const auto wert = TextZuGanzzahl(feld);
        if (!wert)
            fehler(QStringLiteral("„%1“ ist keine ganze Zahl.").arg(kurz(feld)));
        // Cut to 32 bits, 4294967297 would become the tag of wall 1.
        if (*wert < std::numeric_limits<int>::min() || *wert > std::numeric_limits<int>::max()) {
            fehler(QStringLiteral("„%1“ liegt außerhalb von %2 bis %3.")
                       .arg(kurz(feld), QString::number(std::numeric_limits<int>::min()),
                            QString::number(std::numeric_limits<int>::max())));
        }
        return int(*wert);
    }

    // The fields of a record of `anzahl` fields; the last one is the rest of
    // the line, "|" included.
    QStringList felder(const QStringList& alle, qsizetype anzahl) const {
        if (alle.size() < anzahl) {
            fehler(QStringLiteral("Der Datensatz „%1“ hat %2 Felder statt %3.")
                       .arg(alle.first(), QString::number(alle.size()), QString::number(anzahl)));
        }
        QStringList f = alle.first(anzahl - 1);
        f << alle.sliced(anzahl - 1).join(Trenner);
        return f;
    }

    void platz(int anzahl, int max, const QString& was) const {
        if (anzahl >= max)
            fehler(QStringLiteral("Eine Zazore fasst höchstens %1 %2.")
                       .arg(QString::number(max), was));
    }

    void wandLesen(const QStringList& alle, TZazore& z) const {
        platz(z.AnzahlWaende, MaxWaende, QStringLiteral("Wände"));
        const QStringList f = felder(alle, 8);
        z.Waende[std::size_t(z.AnzahlWaende)] = TWand{
            zahl(f[1]), zahl(f[2]), zahl(f[3]), zahl(f[4]), zahl(f[5]), zahl(f[6]), zahl(f[7])};
        ++z.AnzahlWaende;
        z.FormelFelder.emplace_back();
    }

    void zwischenlinieLesen(const QStringList& alle, TZazore& z) const {
        platz(z.AnzahlZwischenlinien, MaxZwischenlinien, QStringLiteral("Zwischenlinien"));
        const QStringList f = felder(alle, 8);
        z.Zwischenlinien[std::size_t(z.AnzahlZwischenlinien)] = TZwischenlinie{
            zahl(f[1]), zahl(f[2]), zahl(f[3]), zahl(f[4]), zahl(f[5]), zahl(f[6]), zahl(f[7])};
        ++z.AnzahlZwischenlinien;
    }

    void fensterLesen(const QStringList& alle, TZazore& z) const {
        platz(z.AnzahlOeffnungen, MaxOeffnungen, QStringLiteral("Fenster und Türen"));
        const QStringList f = felder(alle, 10);
        z.Oeffnungen[std::size_t(z.AnzahlOeffnungen)] =
            TFenster{zahl(f[1]), zahl(f[2]), zahl(f[3]), zahl(f[4]), zahl(f[5]),
                     zahl(f[6]), zahl(f[7]), zahl(f[8]), zahl(f[9])};
        ++z.AnzahlOeffnungen;
    }

    void feldLesen(const QStringList& alle, TZazore& z) const {
        // A line with a "|" has at least two fields, so the tag is there.
        TFormelFeld feld;
        feld.Tag = ganzzahl(alle[1]);
        // The rectangle is the last four fields and "Position" stands before
        // it, so a text line may read "Position" too. A file whose first
        // "Position" is followed by exactly four fields reads as before.
        const qsizetype position = alle.lastIndexOf(FeldPosition);
        if (position < 2)
            fehler(QStringLiteral("Dem Formelfeld fehlt das Feld „Position“."));
        const qsizetype danach = alle.size() - position - 1;
        if (danach != 4) {
            fehler(QStringLiteral("Nach „Position“ stehen %1 Felder statt 4.")
                       .arg(QString::number(danach)));
        }
        feld.Zeilen = alle.sliced(2, position - 2);
        feld.Links = ganzzahl(alle[position + 1]);
        feld.Oben = ganzzahl(alle[position + 2]);
        feld.Breite = ganzzahl(alle[position + 3]);
        feld.Hoehe = ganzzahl(alle[position + 4]);

        if (feld.Tag == TagDecke) {
            z.Decke = feld;
        } else if (feld.Tag == TagNotiz) {
            z.Notiz = feld;
        } else if (feld.Tag > MaxWandTag) {
            // A box of no known kind: the editor would show it empty; the
            // sketch has no place for it, so it is dropped once checked.
        } else if (feld.Tag < 0 || std::size_t(feld.Tag) >= z.FormelFelder.size()) {
            fehler(QStringLiteral("Das Formelfeld mit der Nummer %1 gehört zu keiner davor "
                                  "gelesenen Wand.")
                       .arg(feld.Tag));
        } else {
            z.FormelFelder[std::size_t(feld.Tag)] = feld;
        }
    }

private:
    QString m_dateiname;
    int m_zeile = 0;
};

} // namespace

ZazoreDateiFehler::ZazoreDateiFehler(const QString& meldung, int zeile)
    : std::runtime_error(meldung.toStdString()), m_zeile(zeile) {}

QString ZazoreDateiFehler::meldung() const {
    return QString::fromUtf8(what());
}

QStringList ZazoreZeilen(const TZazore& z) {
    QStringList zeilen;
    zeilen << z.RaumHoehe << zahl(z.Massstab);
    QString form = FormFreihand;
    for (const Form& f : Formen) {
        if (z.*f.flag) {
            form = QString::fromUtf16(f.wort);
            break;
        }
    }
    zeilen << form;

    for (int i = 0; i < z.AnzahlWaende; ++i) {
        const TWand& w = z.Waende.at(std::size_t(i));
        zeilen << satz({SatzWand, zahl(w.X1), zahl(w.Y1), zahl(w.X2), zahl(w.Y2), zahl(w.Laenge),
                        zahl(w.NichtBerechnen), zahl(w.Reserve)});
    }
    for (int i = 0; i < z.AnzahlZwischenlinien; ++i) {
        const TZwischenlinie& l = z.Zwischenlinien.at(std::size_t(i));
        zeilen << satz({SatzZwischenlinie, zahl(l.X1), zahl(l.Y1), zahl(l.X2), zahl(l.Y2),
                        zahl(l.Laenge), zahl(l.NichtBerechnen), zahl(l.Hoehe)});
    }
    for (int i = 0; i < z.AnzahlOeffnungen; ++i) {
        const TFenster& o = z.Oeffnungen.at(std::size_t(i));
        zeilen << satz({SatzFenster, zahl(o.X1), zahl(o.Y1), zahl(o.X2), zahl(o.Y2),
                        zahl(o.WandIndex), zahl(o.Breite), zahl(o.Hoehe), zahl(o.Leibung),
                        zahl(o.Art)});
    }
    // The slot decides the wall a box belongs to, so the slot's index is
    // its tag; the same holds for the ceiling and the note box.
    for (std::size_t i = 0; i < z.FormelFelder.size(); ++i) {
        if (z.FormelFelder[i])
            zeilen << feldSatz(int(i), *z.FormelFelder[i]);
    }
    if (z.Decke)
        zeilen << feldSatz(TagDecke, *z.Decke);
    if (z.Notiz)
        zeilen << feldSatz(TagNotiz, *z.Notiz);
    return zeilen;
}

QByteArray ZazoreBytes(const TZazore& zazore) {
    QByteArray bytes;
    for (const QString& zeile : ZazoreZeilen(zazore)) {
        bytes += windows1252Kodieren(zeile);
        bytes += "\r\n";
    }
    return bytes;
}

void ZazoreSpeichern(const QString& pfad, const TZazore& zazore) {
    const auto fehler = [&pfad](const QString& grund) {
        return ZazoreDateiFehler(QStringLiteral("Die Zazore „%1“ kann nicht gespeichert werden: %2")
                                     .arg(NameGekuerzt(pfad), grund));
    };
    if (pfad.isEmpty())
        throw fehler(QStringLiteral("Es ist kein Dateiname angegeben."));
    try {
        DateiErsetzen(pfad, ZazoreBytes(zazore));
    } catch (const DateiZugriffsFehler& f) {
        throw fehler(f.grund());
    }
}

QStringList ZazoreTextZeilen(const QByteArray& bytes) {
    const auto unicode = [&bytes](QStringConverter::Encoding kodierung, qsizetype bom) {
        QStringDecoder dekodierer(kodierung, QStringConverter::Flag::ConvertInitialBom);
        return QString(dekodierer.decode(QByteArrayView(bytes).sliced(bom)));
    };
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = unicode(QStringConverter::Utf8, 3);
    else if (bytes.startsWith("\xFF\xFE"))
        text = unicode(QStringConverter::Utf16LE, 2);
    else if (bytes.startsWith("\xFE\xFF"))
        text = unicode(QStringConverter::Utf16BE, 2);
    else
        text = windows1252Dekodieren(bytes);

    QStringList zeilen;
    qsizetype anfang = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        zeilen << text.sliced(anfang, i - anfang);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        anfang = i + 1;
    }
    if (anfang < n)
        zeilen << text.sliced(anfang);
    return zeilen;
}

TZazore ZazoreAusZeilen(const QStringList& zeilen, const QString& dateiname) {
    Leser leser(dateiname);
    const auto zeileNehmen = [&](qsizetype i) -> const QString& {
        leser.zeileSetzen(int(i + 1));
        if (zeilen[i].size() > MaxZeilenLaenge) {
            leser.fehler(QStringLiteral("Die Zeile ist länger als %1 Zeichen.")
                             .arg(QString::number(MaxZeilenLaenge)));
        }
        return zeilen[i];
    };
    TZazore z;
    for (qsizetype i = 0; i < std::min<qsizetype>(zeilen.size(), 3); ++i)
        zeileNehmen(i);
    if (zeilen.size() < 3) {
        leser.zeileSetzen(int(zeilen.size() + 1));
        leser.fehler(QStringLiteral("Die Zeile fehlt; eine Zazore beginnt mit drei Kopfzeilen."));
    }

    z.RaumHoehe = zeilen[0];
    leser.zeileSetzen(2);
    z.Massstab = leser.zahl(zeilen[1]);
    if (z.Massstab != 0)
        z.MassstabOffen = false;
    for (const Form& f : Formen) {
        if (zeilen[2] == QString::fromUtf16(f.wort))
            z.*f.flag = true;
    }

    for (qsizetype i = 3; i < zeilen.size(); ++i) {
        const QString& zeile = zeileNehmen(i);
        if (!zeile.contains(Trenner))
            continue; // no type: nothing of ours
        const QStringList felder = zeile.split(Trenner);
        const QString& typ = felder.first();
        if (typ == SatzWand)
            leser.wandLesen(felder, z);
        else if (typ == SatzZwischenlinie)
            leser.zwischenlinieLesen(felder, z);
        else if (typ == SatzFenster)
            leser.fensterLesen(felder, z);
        else if (typ == SatzFeld)
            leser.feldLesen(felder, z);
    }
    return z;
}

bool ZazoreLaden(const QString& pfad, TZazore& zazore) {
    const QString name = QFileInfo(pfad).fileName();
    std::optional<QByteArray> bytes;
    try {
        bytes = DateiLesen(pfad);
    } catch (const DateiZugriffsFehler& f) {
        throw ZazoreDateiFehler(
            QStringLiteral("Die Zazore „%1“ kann nicht gelesen werden: %2").arg(name, f.grund()));
    }
    if (!bytes)
        return false;
    const QStringList zeilen = ZazoreTextZeilen(*bytes);
    if (zeilen.isEmpty())
        return false;
    zazore = ZazoreAusZeilen(zeilen, name);
    return true;
}
