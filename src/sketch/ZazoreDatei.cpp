#include "sketch/ZazoreDatei.h"

#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "sketch/Windows1252.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

using namespace Qt::Literals::StringLiterals;

const QString Trenner = QStringLiteral("|");
constexpr auto SatzWand = "Wand"_L1;
constexpr auto SatzZwischenlinie = "Zwischenlinie"_L1;
constexpr auto SatzFenster = "Fenster"_L1;
constexpr auto SatzFeld = "RichEdit"_L1;
constexpr auto FeldPosition = "Position"_L1;

// Longer lines are no sketch; the limit keeps a damaged file from being
// taken apart field by field at great cost.
constexpr qsizetype MaxZeilenLaenge = 1024 * 1024;

struct Form {
    bool TZazore::*flag;
    QLatin1StringView wort;
};
// The order decides which keyword is written should several flags be set.
constexpr Form Formen[] = {
    {&TZazore::VorlageRechteck, "Rechteck"_L1}, {&TZazore::VorlageLForm, "LForm"_L1},
    {&TZazore::VorlageUForm, "UForm"_L1},       {&TZazore::VorlageTrapez, "Trapez"_L1},
    {&TZazore::VorlageTrapez2, "Trapez2"_L1},
};
constexpr auto FormFreihand = "Freihand"_L1;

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

// The lines are read in place as views: Windows-1252 bytes as the file has
// them, or text. Only what the sketch keeps becomes a QString.
QString text(QStringView s) {
    return s.toString();
}
QString text(QByteArrayView s) {
    return windows1252Dekodieren(s);
}

bool ist(QStringView s, QLatin1StringView wort) {
    return s == wort;
}
bool ist(QByteArrayView s, QLatin1StringView wort) {
    return s == QByteArrayView(wort.data(), wort.size());
}

qsizetype finde(QStringView s, char16_t zeichen, qsizetype von) {
    return s.indexOf(QChar(zeichen), von);
}
qsizetype finde(QByteArrayView s, char16_t zeichen, qsizetype von) {
    return s.indexOf(char(zeichen), von);
}

std::optional<Extended> zahlIn(QStringView s) {
    return TextZuZahlOpt(s);
}
std::optional<Extended> zahlIn(QByteArrayView s) {
    if (double wert = 0; SchlichteZahlenLesen(s, '|', &wert, 1))
        return wert;
    return TextZuZahlOpt(text(s));
}

std::optional<long long> ganzzahlIn(QStringView s) {
    return TextZuGanzzahl(s);
}
std::optional<long long> ganzzahlIn(QByteArrayView s) {
    if (const auto wert = SchlichteGanzzahl(s))
        return wert;
    return TextZuGanzzahl(text(s));
}

template <std::size_t N> using Zahlen = std::array<double, N>;

// The records of numbers only, read either way, go to the sketch here.
void wandSetzen(TZazore& z, const Zahlen<7>& w) {
    if (z.FormelFelder.empty())
        z.FormelFelder.reserve(MaxWaende);
    z.Waende[std::size_t(z.AnzahlWaende++)] = TWand{w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
    z.FormelFelder.emplace_back();
}
void zwischenlinieSetzen(TZazore& z, const Zahlen<7>& w) {
    z.Zwischenlinien[std::size_t(z.AnzahlZwischenlinien++)] =
        TZwischenlinie{w[0], w[1], w[2], w[3], w[4], w[5], w[6]};
}
void fensterSetzen(TZazore& z, const Zahlen<9>& w) {
    z.Oeffnungen[std::size_t(z.AnzahlOeffnungen++)] =
        TFenster{w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]};
}

// Records of numbers as the program writes them are read in one pass over
// the bytes, without taking the line apart first. Nothing when the line is
// not of that form; the general way then reads it alike or names its fault.
template <std::size_t N>
std::optional<Zahlen<N>> schlichteZahlen(QByteArrayView zeile, QLatin1StringView typ) {
    if (zeile.size() <= typ.size() || zeile[typ.size()] != '|' ||
        zeile.first(typ.size()) != QByteArrayView(typ.data(), typ.size()))
        return std::nullopt;
    Zahlen<N> w;
    if (!SchlichteZahlenLesen(zeile.sliced(typ.size() + 1), '|', w.data(), N))
        return std::nullopt;
    return w;
}

bool schlichtLesen(QByteArrayView zeile, TZazore& z) {
    if (z.AnzahlWaende < MaxWaende) {
        if (const auto w = schlichteZahlen<7>(zeile, SatzWand)) {
            wandSetzen(z, *w);
            return true;
        }
    }
    if (z.AnzahlOeffnungen < MaxOeffnungen) {
        if (const auto w = schlichteZahlen<9>(zeile, SatzFenster)) {
            fensterSetzen(z, *w);
            return true;
        }
    }
    if (z.AnzahlZwischenlinien < MaxZwischenlinien) {
        if (const auto w = schlichteZahlen<7>(zeile, SatzZwischenlinie)) {
            zwischenlinieSetzen(z, *w);
            return true;
        }
    }
    return false;
}
bool schlichtLesen(QStringView, TZazore&) {
    return false;
}

// Lines end in CR LF, LF or CR; a final line end adds no line.
template <typename Sicht> std::vector<Sicht> zeilenTrennen(Sicht text) {
    std::vector<Sicht> zeilen;
    const qsizetype n = text.size();
    // The next CR and LF at or after the line's start; -1 when none follows.
    qsizetype cr = -2, lf = -2;
    qsizetype anfang = 0;
    while (anfang < n) {
        if (cr != -1 && cr < anfang)
            cr = finde(text, u'\r', anfang);
        if (lf != -1 && lf < anfang)
            lf = finde(text, u'\n', anfang);
        const qsizetype ende = cr < 0 ? lf : lf < 0 ? cr : std::min(cr, lf);
        if (ende < 0) {
            zeilen.push_back(text.sliced(anfang));
            break;
        }
        zeilen.push_back(text.sliced(anfang, ende - anfang));
        anfang = ende + 1;
        if (ende == cr && lf == anfang)
            ++anfang;
    }
    return zeilen;
}

// The text of a file with a byte order mark; nothing for Windows-1252.
std::optional<QString> unicodeText(const QByteArray& bytes) {
    const auto unicode = [&bytes](QStringConverter::Encoding kodierung, qsizetype bom) {
        QStringDecoder dekodierer(kodierung, QStringConverter::Flag::ConvertInitialBom);
        return QString(dekodierer.decode(QByteArrayView(bytes).sliced(bom)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return unicode(QStringConverter::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return unicode(QStringConverter::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return unicode(QStringConverter::Utf16BE, 2);
    return std::nullopt;
}

template <typename Sicht> class Leser {
public:
    explicit Leser(const QString& dateiname) : m_dateiname(dateiname) {}

    void zeileSetzen(int zeile) { m_zeile = zeile; }

    [[noreturn]] void fehler(const QString& grund) const {
        throw ZazoreDateiFehler(QStringLiteral("Die Zazore „%1“ ist fehlerhaft: Zeile %2: %3")
                                    .arg(m_dateiname, QString::number(m_zeile), grund),
                                m_zeile);
    }

    double zahl(Sicht feld) const {
        const auto wert = zahlIn(feld);
        // A value beyond the range of a double is no coordinate either.
        if (!wert || !std::isfinite(double(*wert)))
            fehler(QStringLiteral("„%1“ ist keine Zahl.").arg(kurz(text(feld))));
        return double(*wert);
    }

    int ganzzahl(Sicht feld) const {
        const auto wert = ganzzahlIn(feld);
        if (!wert)
            fehler(QStringLiteral("„%1“ ist keine ganze Zahl.").arg(kurz(text(feld))));
        // Cut to 32 bits, 4294967297 would become the tag of wall 1.
        if (*wert < std::numeric_limits<int>::min() || *wert > std::numeric_limits<int>::max()) {
            fehler(QStringLiteral("„%1“ liegt außerhalb von %2 bis %3.")
                       .arg(kurz(text(feld)), QString::number(std::numeric_limits<int>::min()),
                            QString::number(std::numeric_limits<int>::max())));
        }
        return int(*wert);
    }

    // Takes the record apart at every "|"; the first field is its type.
    // Fields are short, so a plain loop beats a search call per field.
    void satzSetzen(Sicht zeile) {
        m_satz = zeile;
        m_felder.clear();
        const auto* zeichen = zeile.data();
        qsizetype anfang = 0;
        for (qsizetype i = 0; i < zeile.size(); ++i) {
            if (zeichen[i] == u'|') {
                m_felder.push_back(zeile.sliced(anfang, i - anfang));
                anfang = i + 1;
            }
        }
        m_felder.push_back(zeile.sliced(anfang));
    }

    // A line without "|" has no type: nothing of ours.
    bool istSatz() const { return m_felder.size() > 1; }

    Sicht typ() const { return m_felder.front(); }

    void lesen(TZazore& z) {
        if (ist(typ(), SatzWand)) {
            platz(z.AnzahlWaende, MaxWaende, QStringLiteral("Wände"));
            wandSetzen(z, zahlen<7>());
        } else if (ist(typ(), SatzZwischenlinie)) {
            platz(z.AnzahlZwischenlinien, MaxZwischenlinien, QStringLiteral("Zwischenlinien"));
            zwischenlinieSetzen(z, zahlen<7>());
        } else if (ist(typ(), SatzFenster)) {
            platz(z.AnzahlOeffnungen, MaxOeffnungen, QStringLiteral("Fenster und Türen"));
            fensterSetzen(z, zahlen<9>());
        } else if (ist(typ(), SatzFeld)) {
            feldLesen(z);
        }
    }

private:
    // The N numbers after the type; the last field is the rest of the line,
    // "|" included.
    template <std::size_t N> Zahlen<N> zahlen() const {
        const auto da = qsizetype(m_felder.size());
        if (da < qsizetype(N) + 1) {
            fehler(QStringLiteral("Der Datensatz „%1“ hat %2 Felder statt %3.")
                       .arg(text(typ()), QString::number(da), QString::number(N + 1)));
        }
        Zahlen<N> w;
        for (std::size_t k = 1; k < N; ++k)
            w[k - 1] = zahl(m_felder[k]);
        w[N - 1] = zahl(m_satz.sliced(m_felder[N].data() - m_satz.data()));
        return w;
    }

    void platz(int anzahl, int max, const QString& was) const {
        if (anzahl >= max)
            fehler(QStringLiteral("Eine Zazore fasst höchstens %1 %2.")
                       .arg(QString::number(max), was));
    }

    void feldLesen(TZazore& z) const {
        const auto& alle = m_felder;
        const auto anzahl = qsizetype(alle.size());
        // A line with a "|" has at least two fields, so the tag is there.
        TFormelFeld feld;
        feld.Tag = ganzzahl(alle[1]);
        // The rectangle is the last four fields and "Position" stands before
        // it, so a text line may read "Position" too. A file whose first
        // "Position" is followed by exactly four fields reads as before.
        qsizetype position = anzahl - 1;
        while (position >= 0 && !ist(alle[std::size_t(position)], FeldPosition))
            --position;
        if (position < 2)
            fehler(QStringLiteral("Dem Formelfeld fehlt das Feld „Position“."));
        const qsizetype danach = anzahl - position - 1;
        if (danach != 4) {
            fehler(QStringLiteral("Nach „Position“ stehen %1 Felder statt 4.")
                       .arg(QString::number(danach)));
        }
        feld.Zeilen.reserve(position - 2);
        for (qsizetype k = 2; k < position; ++k)
            feld.Zeilen << text(alle[std::size_t(k)]);
        const auto g = [&](qsizetype k) { return ganzzahl(alle[std::size_t(k)]); };
        feld.Links = g(position + 1);
        feld.Oben = g(position + 2);
        feld.Breite = g(position + 3);
        feld.Hoehe = g(position + 4);

        if (feld.Tag == TagDecke) {
            z.Decke = std::move(feld);
        } else if (feld.Tag == TagNotiz) {
            z.Notiz = std::move(feld);
        } else if (feld.Tag > MaxWandTag) {
            // A box of no known kind: the editor would show it empty; the
            // sketch has no place for it, so it is dropped once checked.
        } else if (feld.Tag < 0 || std::size_t(feld.Tag) >= z.FormelFelder.size()) {
            fehler(QStringLiteral("Das Formelfeld mit der Nummer %1 gehört zu keiner davor "
                                  "gelesenen Wand.")
                       .arg(feld.Tag));
        } else {
            z.FormelFelder[std::size_t(feld.Tag)] = std::move(feld);
        }
    }

    QString m_dateiname;
    int m_zeile = 0;
    Sicht m_satz;
    // Kept from line to line, so that splitting allocates once.
    std::vector<Sicht> m_felder;
};

// Reads a sketch from its lines into a new empty sketch.
template <typename Sicht>
TZazore zazoreLesen(const std::vector<Sicht>& zeilen, const QString& dateiname) {
    Leser<Sicht> leser(dateiname);
    const auto n = qsizetype(zeilen.size());
    const auto zeileNehmen = [&](qsizetype i) {
        leser.zeileSetzen(int(i + 1));
        const Sicht zeile = zeilen[std::size_t(i)];
        if (zeile.size() > MaxZeilenLaenge) {
            leser.fehler(QStringLiteral("Die Zeile ist länger als %1 Zeichen.")
                             .arg(QString::number(MaxZeilenLaenge)));
        }
        return zeile;
    };
    TZazore z;
    for (qsizetype i = 0; i < std::min<qsizetype>(n, 3); ++i)
        zeileNehmen(i);
    if (n < 3) {
        leser.zeileSetzen(int(n + 1));
        leser.fehler(QStringLiteral("Die Zeile fehlt; eine Zazore beginnt mit drei Kopfzeilen."));
    }

    z.RaumHoehe = text(zeilen[0]);
    leser.zeileSetzen(2);
    z.Massstab = leser.zahl(zeilen[1]);
    if (z.Massstab != 0)
        z.MassstabOffen = false;
    for (const Form& f : Formen) {
        if (ist(zeilen[2], f.wort))
            z.*f.flag = true;
    }

    for (qsizetype i = 3; i < n; ++i) {
        const Sicht zeile = zeileNehmen(i);
        if (schlichtLesen(zeile, z))
            continue;
        leser.satzSetzen(zeile);
        if (leser.istSatz())
            leser.lesen(z);
    }
    return z;
}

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
            form = f.wort;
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
    auto text = unicodeText(bytes);
    if (!text)
        text = windows1252Dekodieren(bytes);
    QStringList zeilen;
    for (const QStringView zeile : zeilenTrennen(QStringView(*text)))
        zeilen << zeile.toString();
    return zeilen;
}

TZazore ZazoreAusZeilen(const QStringList& zeilen, const QString& dateiname) {
    return zazoreLesen(std::vector<QStringView>(zeilen.begin(), zeilen.end()), dateiname);
}

std::optional<TZazore> ZazoreAusBytes(const QByteArray& bytes, const QString& dateiname) {
    if (const auto text = unicodeText(bytes)) {
        const auto zeilen = zeilenTrennen(QStringView(*text));
        if (zeilen.empty())
            return std::nullopt;
        return zazoreLesen(zeilen, dateiname);
    }
    const auto zeilen = zeilenTrennen(QByteArrayView(bytes));
    if (zeilen.empty())
        return std::nullopt;
    return zazoreLesen(zeilen, dateiname);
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
    auto gelesen = ZazoreAusBytes(*bytes, name);
    if (!gelesen)
        return false;
    zazore = std::move(*gelesen);
    return true;
}
