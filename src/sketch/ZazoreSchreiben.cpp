// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the sketch file: one pass over the sketch, either into the lines
// as text or straight into the file's bytes.

#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "sketch/Windows1252.h"
#include "sketch/ZazoreDatei.h"
#include "sketch/ZazoreFormat.h"

#include <QStringTokenizer>
#include <array>
#include <charconv>

using namespace zazoreformat;

namespace {

// The lines as text.
class ZeilenZiel {
public:
    void wort(QLatin1StringView w) { m_zeile += w; }
    void text(QStringView t) { m_zeile += t; }
    void zahl(double wert) { m_zeile += ZahlZuText(wert); }
    void ganzzahl(int wert) { m_zeile += GanzzahlZuText(wert); }
    void trenner() { m_zeile += u'|'; }
    void zeilenende() {
        m_zeilen << m_zeile;
        m_zeile.clear();
    }
    QStringList zeilen() { return std::move(m_zeilen); }

private:
    QStringList m_zeilen;
    QString m_zeile;
};

// The file's bytes: Windows-1252, CR LF after every line.
class BytesZiel {
public:
    explicit BytesZiel(qsizetype schaetzung) { m_bytes.reserve(schaetzung); }
    void wort(QLatin1StringView w) { m_bytes.append(w.data(), w.size()); }
    void text(QStringView t) { windows1252Anhaengen(m_bytes, t); }
    // The text ZahlZuText gives, without building a QString for every number.
    void zahl(double wert) { text(ZahlZuZeichen(wert).text()); }
    void ganzzahl(int wert) {
        std::array<char, 16> puffer{};
        const auto ende = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert).ptr;
        m_bytes.append(puffer.data(), ende - puffer.data());
    }
    void trenner() { m_bytes += '|'; }
    void zeilenende() { m_bytes += "\r\n"; }
    QByteArray bytes() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

template <typename Ziel> void zahlen(Ziel& ziel, QLatin1StringView typ, auto... werte) {
    ziel.wort(typ);
    ((ziel.trenner(), ziel.zahl(werte)), ...);
    ziel.zeilenende();
}

template <typename Ziel> void feldSatz(Ziel& ziel, int tag, const TFormelFeld& feld) {
    ziel.wort(SatzFeld);
    ziel.trenner();
    ziel.ganzzahl(tag);
    // A box's text that ends in a line break holds no further line: "Notiz"
    // and a line break is the one line "Notiz", as the box shows it.
    if (!feld.Text.isEmpty()) {
        QStringView text = feld.Text;
        if (text.endsWith(u'\n'))
            text.chop(1);
        for (const QStringView zeile : QStringTokenizer(text, u'\n')) {
            ziel.trenner();
            ziel.text(zeile);
        }
    }
    ziel.trenner();
    ziel.wort(FeldPosition);
    for (const int wert : {feld.Links, feld.Oben, feld.Breite, feld.Hoehe}) {
        ziel.trenner();
        ziel.ganzzahl(wert);
    }
    ziel.zeilenende();
}

template <typename Ziel> void schreiben(const TZazore& z, Ziel& ziel) {
    ziel.text(z.RaumHoehe);
    ziel.zeilenende();
    ziel.zahl(z.Massstab);
    ziel.zeilenende();
    QLatin1StringView form = FormFreihand;
    for (const Form& f : Formen) {
        if (z.*f.flag) {
            form = f.wort;
            break;
        }
    }
    ziel.wort(form);
    ziel.zeilenende();

    for (int i = 0; i < z.AnzahlWaende; ++i) {
        const TWand& w = z.Waende.at(std::size_t(i));
        zahlen(ziel, SatzWand, w.X1, w.Y1, w.X2, w.Y2, w.Laenge, w.NichtBerechnen, w.Reserve);
    }
    for (int i = 0; i < z.AnzahlZwischenlinien; ++i) {
        const TZwischenlinie& l = z.Zwischenlinien.at(std::size_t(i));
        zahlen(ziel, SatzZwischenlinie, l.X1, l.Y1, l.X2, l.Y2, l.Laenge, l.NichtBerechnen,
               l.Hoehe);
    }
    for (int i = 0; i < z.AnzahlOeffnungen; ++i) {
        const TFenster& o = z.Oeffnungen.at(std::size_t(i));
        zahlen(ziel, SatzFenster, o.X1, o.Y1, o.X2, o.Y2, o.WandIndex, o.Breite, o.Hoehe, o.Leibung,
               o.Art);
    }
    // The slot decides the wall a box belongs to, so the slot's index is
    // its tag; the same holds for the ceiling and the note box.
    for (std::size_t i = 0; i < z.FormelFelder.size(); ++i) {
        if (z.FormelFelder[i])
            feldSatz(ziel, int(i), *z.FormelFelder[i]);
    }
    if (z.Decke)
        feldSatz(ziel, TagDecke, *z.Decke);
    if (z.Notiz)
        feldSatz(ziel, TagNotiz, *z.Notiz);
}

} // namespace

QStringList ZazoreZeilen(const TZazore& z) {
    ZeilenZiel ziel;
    schreiben(z, ziel);
    return ziel.zeilen();
}

QByteArray ZazoreBytes(const TZazore& zazore) {
    // Room for a full sketch's records of numbers without growing.
    constexpr qsizetype ProSatz = 128;
    BytesZiel ziel(ProSatz * (3 + zazore.AnzahlWaende + zazore.AnzahlZwischenlinien +
                              zazore.AnzahlOeffnungen + qsizetype(zazore.FormelFelder.size())));
    schreiben(zazore, ziel);
    return ziel.bytes();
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
