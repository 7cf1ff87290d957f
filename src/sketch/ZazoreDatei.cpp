// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/ZazoreDatei.h"

#include "quantities/Wortsuche.h"
#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Windows1252.h"
#include "sketch/ZazoreFormat.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

using namespace zazoreformat;

namespace {

using namespace Qt::Literals::StringLiterals;

// Longer lines are no sketch; the limit keeps a damaged file from being
// taken apart field by field at great cost.
constexpr qsizetype MaxZeilenLaenge = 1024 * 1024;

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

// A box's text fields as the box holds them: one line each. The writer
// drops a text's final line break, so a last field that is empty stands for
// an empty line and gets its line break back; without it every save would
// lose one trailing empty line.
template <typename Felder> QString mitLetzterLeerzeile(QString text, Felder felder) {
    if (felder.isEmpty() || felder.back() == '|')
        text += u'\n';
    return text;
}
QString feldText(QStringView felder) {
    return mitLetzterLeerzeile(felder.toString().replace(u'|', u'\n'), felder);
}
QString feldText(QByteArrayView felder) {
    return mitLetzterLeerzeile(windows1252Zeilen(felder, '|'), felder);
}

bool ist(QStringView s, QLatin1StringView wort) {
    return s == wort;
}
bool ist(QByteArrayView s, QLatin1StringView wort) {
    return s == QByteArrayView(wort.data(), wort.size());
}

// The first CR or LF from `von` on; the text's size when none follows.
qsizetype zeilenEnde(QStringView s, qsizetype von) {
    const auto* zeichen = s.data();
    while (von < s.size() && zeichen[von] != u'\r' && zeichen[von] != u'\n')
        ++von;
    return von;
}
qsizetype zeilenEnde(QByteArrayView s, qsizetype von) {
    if constexpr (wortsuche::Moeglich) {
        using namespace wortsuche;
        for (; s.size() - von >= 8; von += 8) {
            const std::uint64_t w = wort(s.data() + von);
            if (const std::uint64_t ende = bytesGleich(w, '\r') | bytesGleich(w, '\n'))
                return von + ersterTreffer(ende);
        }
    }
    while (von < s.size() && s[von] != '\r' && s[von] != '\n')
        ++von;
    return von;
}

std::optional<Extended> zahlIn(QStringView s) {
    return TextZuZahlOpt(s);
}
std::optional<Extended> zahlIn(QByteArrayView s) {
    if (double wert = 0; SchlichteZahlenLesen(s, '|', &wert, 1) == s.size())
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

// Lines end in CR LF, LF or CR; a final line end adds no line. They are
// cut one by one as the sketch is read.
template <typename Sicht> class Zeilen {
public:
    explicit Zeilen(Sicht text) : m_text(text) {}

    bool zuEnde() const { return m_anfang >= m_text.size(); }

    Sicht naechste() {
        const Sicht zeile = aktuelle();
        hinter(m_anfang + zeile.size());
        return zeile;
    }

    // The current line, without going on.
    Sicht aktuelle() const {
        return m_text.sliced(m_anfang, zeilenEnde(m_text, m_anfang) - m_anfang);
    }

    // The rest of the text from the current line's start on.
    Sicht rest() const { return m_text.sliced(m_anfang); }

    // Goes past the line end at `ende` (relative to the current line's
    // start); false, unmoved, when no line ends there.
    bool zeileEndetBei(qsizetype ende) {
        const qsizetype i = m_anfang + ende;
        if (i < m_text.size() && m_text[i] != u'\r' && m_text[i] != u'\n')
            return false;
        hinter(i);
        return true;
    }

private:
    void hinter(qsizetype ende) {
        m_anfang = ende + 1;
        if (ende < m_text.size() && m_text[ende] == u'\r' && m_anfang < m_text.size() &&
            m_text[m_anfang] == u'\n')
            ++m_anfang;
    }

    Sicht m_text;
    qsizetype m_anfang = 0;
};

// The lines a caller has cut already.
class ListenZeilen {
public:
    explicit ListenZeilen(const QStringList& zeilen) : m_zeilen(zeilen) {}
    bool zuEnde() const { return m_naechste >= m_zeilen.size(); }
    QStringView naechste() { return m_zeilen[m_naechste++]; }

private:
    const QStringList& m_zeilen;
    qsizetype m_naechste = 0;
};

// Moves a box read to its place; false, the box left as it is, when its tag
// names no wall read before.
bool feldAblegen(TZazore& z, TFormelFeld& feld) {
    if (feld.Tag == TagDecke) {
        z.Decke = std::move(feld);
    } else if (feld.Tag == TagNotiz) {
        z.Notiz = std::move(feld);
    } else if (feld.Tag > MaxWandTag) {
        // A box of no known kind: the editor would show it empty; the
        // sketch has no place for it, so it is dropped once checked.
    } else if (feld.Tag < 0 || std::size_t(feld.Tag) >= z.FormelFelder.size()) {
        return false;
    } else {
        z.FormelFelder[std::size_t(feld.Tag)] = std::move(feld);
    }
    return true;
}

// The box fields' whole numbers as the program writes them: "-" perhaps and
// one to nine digits, so that every one fits an int and reads as
// SchlichteGanzzahl reads it; any other field goes the general way. Read
// here in place: a call to the general reader per field cost a sixth of a
// whole load.
constexpr qsizetype KurzeZiffern = 9;

bool ziffer(char c) {
    return unsigned(c - '0') < 10;
}

// The number that ends at `ende` and follows a "|"; `ende` moves onto that
// "|". False for a field of any other form.
bool ganzzahlDavor(QByteArrayView zeile, qsizetype& ende, int& wert) {
    qsizetype i = ende;
    int betrag = 0;
    for (int stelle = 1; i > 0 && ende - i < KurzeZiffern && ziffer(zeile[i - 1]); stelle *= 10)
        betrag += (zeile[--i] - '0') * stelle;
    const bool negativ = i > 0 && zeile[i - 1] == '-';
    i -= negativ;
    if (i == ende - negativ || i == 0 || zeile[i - 1] != '|')
        return false;
    wert = negativ ? -betrag : betrag;
    ende = i - 1;
    return true;
}

// The number that starts at `anfang` and ends at a "|"; `anfang` moves onto
// that "|". False for a field of any other form.
bool ganzzahlDanach(QByteArrayView zeile, qsizetype& anfang, int& wert) {
    qsizetype i = anfang;
    const bool negativ = i < zeile.size() && zeile[i] == '-';
    i += negativ;
    int betrag = 0;
    const qsizetype ziffern = i;
    for (; i < zeile.size() && i - ziffern < KurzeZiffern && ziffer(zeile[i]); ++i)
        betrag = betrag * 10 + (zeile[i] - '0');
    if (i == ziffern || i == zeile.size() || zeile[i] != '|')
        return false;
    wert = negativ ? -betrag : betrag;
    anfang = i;
    return true;
}

// Whether `wort` stands in the line from `von` on.
bool stehtBei(QByteArrayView zeile, qsizetype von, QLatin1StringView wort) {
    return von >= 0 && zeile.size() - von >= wort.size() &&
           std::memcmp(zeile.data() + von, wort.data(), size_t(wort.size())) == 0;
}

// Whether the line is a record of that type: the type, then "|".
bool satzVom(QByteArrayView zeile, QLatin1StringView typ) {
    return zeile.size() > typ.size() && zeile[typ.size()] == '|' && stehtBei(zeile, 0, typ);
}

// A box's line as the program writes it is read straight from the bytes:
// the four whole numbers after the last "Position", its tag and the text
// lines between. False, nothing read, for any other line.
bool schlichtesFeld(Zeilen<QByteArrayView>& zeilen, TZazore& z) {
    const QByteArrayView zeile = zeilen.aktuelle();
    if (!satzVom(zeile, SatzFeld) || zeile.size() > MaxZeilenLaenge)
        return false;
    TFormelFeld feld;
    qsizetype ende = zeile.size();
    qsizetype tagEnde = SatzFeld.size() + 1;
    if (!ganzzahlDavor(zeile, ende, feld.Hoehe) || !ganzzahlDavor(zeile, ende, feld.Breite) ||
        !ganzzahlDavor(zeile, ende, feld.Oben) || !ganzzahlDavor(zeile, ende, feld.Links))
        return false;
    // "|Position" right before the four numbers.
    const qsizetype position = ende - FeldPosition.size();
    if (!stehtBei(zeile, position, FeldPosition) || position < 1 || zeile[position - 1] != '|' ||
        !ganzzahlDanach(zeile, tagEnde, feld.Tag))
        return false;
    ende = position - 1;
    if (tagEnde > ende)
        return false;
    if (tagEnde < ende)
        feld.Text = feldText(zeile.sliced(tagEnde + 1, ende - tagEnde - 1));
    if (!feldAblegen(z, feld))
        return false;
    // The line's end is known: no second search for it.
    zeilen.zeileEndetBei(zeile.size());
    return true;
}

// Records of numbers as the program writes them are read straight from the
// bytes, their line end found where the last number ends. False, nothing
// read, when the line is not of that form; the general way then reads it
// alike or names its fault.
template <std::size_t N>
bool schlichteZahlen(Zeilen<QByteArrayView>& zeilen, QLatin1StringView typ, Zahlen<N>& w) {
    const QByteArrayView zeile = zeilen.rest();
    if (!satzVom(zeile, typ))
        return false;
    const qsizetype laenge = SchlichteZahlenLesen(zeile.sliced(typ.size() + 1), '|', w.data(), N);
    return laenge >= 0 && zeilen.zeileEndetBei(typ.size() + 1 + laenge);
}

bool schlichtLesen(Zeilen<QByteArrayView>& zeilen, TZazore& z) {
    if (zeilen.zuEnde())
        return false;
    switch (zeilen.rest().front()) {
    case 'W':
        if (Zahlen<7> w; z.AnzahlWaende < MaxWaende && schlichteZahlen(zeilen, SatzWand, w)) {
            wandSetzen(z, w);
            return true;
        }
        break;
    case 'F':
        if (Zahlen<9> w;
            z.AnzahlOeffnungen < MaxOeffnungen && schlichteZahlen(zeilen, SatzFenster, w)) {
            fensterSetzen(z, w);
            return true;
        }
        break;
    case 'Z':
        if (Zahlen<7> w; z.AnzahlZwischenlinien < MaxZwischenlinien &&
                         schlichteZahlen(zeilen, SatzZwischenlinie, w)) {
            zwischenlinieSetzen(z, w);
            return true;
        }
        break;
    case 'R':
        return schlichtesFeld(zeilen, z);
    }
    return false;
}
template <typename Quelle> bool schlichtLesen(Quelle&, TZazore&) {
    return false;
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
        if (position > 2) {
            const auto* von = alle[2].data();
            const auto* bis =
                alle[std::size_t(position - 1)].data() + alle[std::size_t(position - 1)].size();
            feld.Text = feldText(m_satz.sliced(von - m_satz.data(), bis - von));
        }
        const auto g = [&](qsizetype k) { return ganzzahl(alle[std::size_t(k)]); };
        feld.Links = g(position + 1);
        feld.Oben = g(position + 2);
        feld.Breite = g(position + 3);
        feld.Hoehe = g(position + 4);

        if (!feldAblegen(z, feld)) {
            fehler(QStringLiteral("Das Formelfeld mit der Nummer %1 gehört zu keiner davor "
                                  "gelesenen Wand.")
                       .arg(feld.Tag));
        }
    }

    QString m_dateiname;
    int m_zeile = 0;
    Sicht m_satz;
    // Kept from line to line, so that splitting allocates once.
    std::vector<Sicht> m_felder;
};

// Reads a sketch from its lines into a new empty sketch.
template <typename Sicht, typename Quelle>
void zazoreLesen(Quelle& zeilen, const QString& dateiname, TZazore& z) {
    Leser<Sicht> leser(dateiname);
    int nummer = 0;
    const auto zeileNehmen = [&] {
        leser.zeileSetzen(++nummer);
        const Sicht zeile = zeilen.naechste();
        if (zeile.size() > MaxZeilenLaenge) {
            leser.fehler(QStringLiteral("Die Zeile ist länger als %1 Zeichen.")
                             .arg(QString::number(MaxZeilenLaenge)));
        }
        return zeile;
    };
    std::array<Sicht, 3> kopf;
    for (Sicht& zeile : kopf) {
        if (zeilen.zuEnde()) {
            leser.zeileSetzen(nummer + 1);
            leser.fehler(
                QStringLiteral("Die Zeile fehlt; eine Zazore beginnt mit drei Kopfzeilen."));
        }
        zeile = zeileNehmen();
    }

    z.RaumHoehe = text(kopf[0]);
    leser.zeileSetzen(2);
    z.Massstab = leser.zahl(kopf[1]);
    if (z.Massstab != 0)
        z.MassstabOffen = false;
    for (const Form& f : Formen) {
        if (ist(kopf[2], f.wort))
            z.*f.flag = true;
    }

    while (!zeilen.zuEnde()) {
        if (schlichtLesen(zeilen, z)) {
            ++nummer;
            continue;
        }
        leser.satzSetzen(zeileNehmen());
        if (leser.istSatz())
            leser.lesen(z);
    }
}

} // namespace

ZazoreDateiFehler::ZazoreDateiFehler(const QString& meldung, int zeile)
    : std::runtime_error(meldung.toStdString()), m_zeile(zeile) {}

QString ZazoreDateiFehler::meldung() const {
    return QString::fromUtf8(what());
}

QStringList ZazoreTextZeilen(const QByteArray& bytes) {
    auto text = unicodeText(bytes);
    if (!text)
        text = windows1252Dekodieren(bytes);
    QStringList zeilen;
    for (Zeilen<QStringView> quelle(*text); !quelle.zuEnde();)
        zeilen << quelle.naechste().toString();
    return zeilen;
}

TZazore ZazoreAusZeilen(const QStringList& zeilen, const QString& dateiname) {
    TZazore z;
    ListenZeilen quelle(zeilen);
    zazoreLesen<QStringView>(quelle, dateiname, z);
    return z;
}

std::optional<TZazore> ZazoreAusBytes(const QByteArray& bytes, const QString& dateiname) {
    std::optional<TZazore> z;
    if (bytes.isEmpty())
        return z;
    if (const auto text = unicodeText(bytes)) {
        if (text->isEmpty())
            return z;
        Zeilen<QStringView> quelle(*text);
        zazoreLesen<QStringView>(quelle, dateiname, z.emplace());
        return z;
    }
    Zeilen<QByteArrayView> quelle(bytes);
    zazoreLesen<QByteArrayView>(quelle, dateiname, z.emplace());
    return z;
}

std::optional<QByteArray> ZazorenDateiLesen(const QString& pfad) {
    try {
        return DateiLesen(pfad);
    } catch (const DateiZugriffsFehler& f) {
        throw ZazoreDateiFehler(QStringLiteral("Die Zazore „%1“ kann nicht gelesen werden: %2")
                                    .arg(QFileInfo(pfad).fileName(), f.grund()));
    }
}

std::optional<TZazore> ZazoreAusDatei(const QString& pfad, const std::optional<QByteArray>& bytes) {
    if (!bytes)
        return std::nullopt;
    return ZazoreAusBytes(*bytes, QFileInfo(pfad).fileName());
}

bool ZazoreLaden(const QString& pfad, TZazore& zazore) {
    auto gelesen = ZazoreAusDatei(pfad, ZazorenDateiLesen(pfad));
    if (!gelesen)
        return false;
    zazore = std::move(*gelesen);
    return true;
}
