// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Projektsumme.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "quantities/Zahlentext.h"
#include "sketch/ZazoreDatei.h"

// The message is kept as UTF-8 bytes inside std::runtime_error, and meldung() decodes them again
// with fromUtf8, so umlauts and the „“ quotes survive the round trip.
ProjektFehler::ProjektFehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

QString ProjektFehler::meldung() const {
    return QString::fromUtf8(what());
}

// A room counts as readable only if raumLesen filled its Summe. A room that failed carries a
// Fehler instead and is left out of this count.
int ProjektSumme::lesbareRaeume() const {
    return int(std::count_if(Raeume.begin(), Raeume.end(),
                             [](const ProjektRaum& r) { return r.Summe.has_value(); }));
}

// Going through absolutePath means "." or a path with a trailing slash still yields the folder's
// own name. A root folder has an empty fileName, so it falls back to "Projekt".
QString ProjektNameAusOrdner(const QString& projektOrdner) {
    const QString name = QFileInfo(QDir(projektOrdner).absolutePath()).fileName();
    return name.isEmpty() ? QStringLiteral("Projekt") : name;
}

namespace {

// ordner must end in a separator, because the file name is simply appended to it. On return the
// room has either a Fehler or a Summe. Only ZazoreDateiFehler is caught here, so any other
// exception passes on to ProjektSummeLesen's caller.
void raumLesen(const QString& ordner, ProjektRaum& raum, int nachKomma, Abrechnung abrechnung) {
    const QString pfad = ordner + raum.Zeile.Datei;
    const QString name = raum.Zeile.Datei;
    // Only plain files: a pipe or device in the folder would never answer.
    if (!QFileInfo(pfad).isFile()) {
        raum.Fehler = QStringLiteral("Die Zazore „%1“ ist keine Datei.").arg(name);
        return;
    }
    try {
        if (!ZazoreLaden(pfad, raum.Zazore)) {
            raum.Fehler = QStringLiteral("Die Zazore „%1“ ist leer.").arg(name);
            return;
        }
    } catch (const ZazoreDateiFehler& fehler) {
        raum.Fehler = fehler.meldung();
        return;
    }
    raum.Summe = RaumSummeBerechnen(raum.Zazore, nachKomma, abrechnung);
}

} // namespace

// A folder that is missing, not a folder, or not listable throws ProjektFehler before any room is
// read. A room that cannot be read does not throw. It keeps its Fehler and adds nothing to the
// totals.
std::optional<ProjektSumme> ProjektSummeLesen(const QString& projektOrdner, int nachKomma,
                                              Abrechnung abrechnung,
                                              const Fortschritt& fortschritt) {
    const QFileInfo info(projektOrdner);
    if (!info.exists())
        throw ProjektFehler(
            QStringLiteral("Den Projektordner „%1“ gibt es nicht.").arg(projektOrdner));
    if (!info.isDir())
        throw ProjektFehler(QStringLiteral("„%1“ ist kein Ordner.").arg(projektOrdner));
    // Listing a folder needs both read and search (execute) permission, so either one missing is
    // reported here.
    if (!info.isReadable() || !info.isExecutable())
        throw ProjektFehler(
            QStringLiteral("Der Projektordner „%1“ lässt sich nicht lesen.").arg(projektOrdner));

    // The trailing '/' is what lets raumLesen append file names directly.
    const QString ordner = QDir(projektOrdner).absolutePath() + u'/';
    ProjektSumme p;
    p.Name = ProjektNameAusOrdner(projektOrdner);
    p.Regel = abrechnung;
    const std::vector<ZazorenZeile> zeilen = ZazorenListe(ordner);
    // Sized to the listing, so each room keeps its place in file order whether it was read or not.
    p.Raeume.resize(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        ProjektRaum& raum = p.Raeume[i];
        raum.Zeile = zeilen[i];
        raumLesen(ordner, raum, nachKomma, abrechnung);
        if (raum.Summe) {
            const RaumSumme& s = *raum.Summe;
            // A room without Flaechen adds nothing to the wall, window and door totals, rather
            // than making them unknown.
            if (s.Flaechen) {
                p.Wand += s.Flaechen->Wand;
                p.Fenster += s.Flaechen->Fenster;
                p.Tuer += s.Flaechen->Tuer;
            }
            if (s.Boden) {
                p.Boden += *s.Boden;
                // One approximate floor makes the whole total approximate. For example, 12.0 exact
                // plus 8.3 approximate gives 20.3, which is marked approximate.
                p.BodenUngefaehr = p.BodenUngefaehr || s.BodenUngefaehr;
            }
            // A missing perimeter counts as 0, so the total covers only rooms whose outline could
            // be measured.
            p.Umfang += s.Umfang.value_or(0);
            if (s.DeckeSumme)
                p.Decke += double(*s.DeckeSumme);
        }
        // Called once after each room with the count done and the total, (1, 5) through (5, 5).
        // Returning false cancels, and the partial sums are dropped. With no rooms it is never
        // called.
        if (fortschritt && !fortschritt(int(i) + 1, int(zeilen.size())))
            return std::nullopt;
    }
    return p;
}

// Any value other than VobC gets the standard text.
QString AbrechnungText(Abrechnung abrechnung) {
    return abrechnung == Abrechnung::VobC
               ? QStringLiteral("Abrechnung nach VOB/C: Öffnungen bis 2,5 m² übermessen")
               : QStringLiteral("Abrechnung: Standard, alle Öffnungen abgezogen");
}

// Eight columns. The first two are text and the other six are figures; ProjektCsv and
// ProjektTabelle both rely on that split.
QStringList TabellenKopf() {
    return {QStringLiteral("Raum-Nr."),        QStringLiteral("Bezeichnung"),
            QStringLiteral("Wandfläche (m²)"), QStringLiteral("Fensterfläche (m²)"),
            QStringLiteral("Türfläche (m²)"),  QStringLiteral("Bodenfläche (m²)"),
            QStringLiteral("Decke (m²)"),      QStringLiteral("Umfang (m)")};
}

namespace {

// A missing value becomes an empty cell, not "0".
QString zahl(const std::optional<double>& wert, int nachKomma) {
    return wert ? FestText(*wert, nachKomma) : QString();
}

// The "≈ " marker needs a value, an approximate floor and the caller's consent. ProjektCsv passes
// false so its cells stay plain numbers.
QString boden(const std::optional<double>& wert, bool ungefaehr, bool markieren, int nachKomma) {
    QString text = zahl(wert, nachKomma);
    if (wert && ungefaehr && markieren)
        text.prepend(QStringLiteral("≈ "));
    return text;
}

// A readable room's row.
QStringList raumZeile(const ProjektRaum& raum, int nachKomma, bool ungefaehrMarkieren) {
    // Dereferenced without a check. Only rooms with a Summe may come here, and both callers test
    // for that first.
    const RaumSumme& s = *raum.Summe;
    const auto f = s.Flaechen;
    // Without Flaechen, the wall, window and door cells stay empty.
    return {raum.Zeile.Nummer,
            raum.Zeile.Bezeichnung,
            zahl(f ? std::optional(f->Wand) : std::nullopt, nachKomma),
            zahl(f ? std::optional(f->Fenster) : std::nullopt, nachKomma),
            zahl(f ? std::optional(f->Tuer) : std::nullopt, nachKomma),
            boden(s.Boden, s.BodenUngefaehr, ungefaehrMarkieren, nachKomma),
            DeckeText(s, nachKomma),
            zahl(s.Umfang, nachKomma)};
}

// The totals are always printed, so a project with no readable room shows 0 in every figure
// column.
QStringList summenZeile(const ProjektSumme& p, int nachKomma, bool ungefaehrMarkieren) {
    return {QString(),
            QStringLiteral("Summe"),
            FestText(p.Wand, nachKomma),
            FestText(p.Fenster, nachKomma),
            FestText(p.Tuer, nachKomma),
            boden(p.Boden, p.BodenUngefaehr, ungefaehrMarkieren, nachKomma),
            FestText(p.Decke, nachKomma),
            FestText(p.Umfang, nachKomma)};
}

} // namespace

// Empty when the room has no ceiling sum. A ceiling whose sum was too large was set to 0 and shows
// as 0.
QString DeckeText(const RaumSumme& s, int nachKomma) {
    return s.DeckeSumme ? FestText(double(*s.DeckeSumme), nachKomma) : QString();
}

// Only readable rooms get a row, followed by the sum row. Unreadable rooms appear in
// NichtGeleseneRaeume instead. The header row is not included.
std::vector<QStringList> TabellenZeilen(const ProjektSumme& p, int nachKomma,
                                        bool ungefaehrMarkieren) {
    std::vector<QStringList> zeilen;
    for (const ProjektRaum& raum : p.Raeume) {
        if (raum.Summe)
            zeilen.push_back(raumZeile(raum, nachKomma, ungefaehrMarkieren));
    }
    zeilen.push_back(summenZeile(p, nachKomma, ungefaehrMarkieren));
    return zeilen;
}

// Trimmed so that a room without a number does not start its line with a blank.
QStringList UmrissHinweise(const ProjektSumme& p) {
    QStringList hinweise;
    for (const ProjektRaum& raum : p.Raeume) {
        if (raum.Summe && !raum.Summe->BodenHinweis.isEmpty())
            hinweise << QStringLiteral("%1 %2: %3")
                            .arg(raum.Zeile.Nummer, raum.Zeile.Bezeichnung,
                                 raum.Summe->BodenHinweis)
                            .trimmed();
    }
    return hinweise;
}

// One error text per unreadable room, in listing order.
QStringList NichtGeleseneRaeume(const ProjektSumme& p) {
    QStringList zeilen;
    for (const ProjektRaum& raum : p.Raeume) {
        if (!raum.Summe)
            zeilen << raum.Fehler;
    }
    return zeilen;
}

namespace {

// Semicolon-separated. A field containing ';', '"' or a line break is quoted with inner quotes
// doubled, so Bad "alt" becomes "Bad ""alt""".
QString csvFeld(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString gequotet = text;
    gequotet.replace(u'"', QStringLiteral("\"\""));
    return u'"' + gequotet + u'"';
}

// Every row ends in CR LF.
void csvZeile(const QStringList& felder, QString& aus) {
    QStringList teile;
    for (const QString& f : felder)
        teile << csvFeld(f);
    aus += teile.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QByteArray ProjektCsv(const ProjektSumme& p, int nachKomma) {
    QString text;
    QStringList kopf = TabellenKopf();
    // Counted before "Fehler" is appended: 8 header cells minus number and designation leave 6
    // figure columns. An unreadable room fills those with empty cells.
    const qsizetype zahlen = kopf.size() - 2;
    // operator<< changes kopf itself, so from here on kopf has 9 cells, and the rule row below is
    // sized to match.
    csvZeile(kopf << QStringLiteral("Fehler"), text);
    // A room that could not be read stays in its place, so that the table
    // still lists every file of the project.
    for (const ProjektRaum& raum : p.Raeume) {
        QStringList zeile;
        if (raum.Summe) {
            // The empty ninth cell is the Fehler column, so readable and unreadable rows are
            // equally wide.
            zeile = raumZeile(raum, nachKomma, false) << QString();
        } else {
            zeile << raum.Zeile.Nummer << raum.Zeile.Bezeichnung;
            for (qsizetype i = 0; i < zahlen; ++i)
                zeile << QString();
            zeile << raum.Fehler;
        }
        csvZeile(zeile, text);
    }
    csvZeile(summenZeile(p, nachKomma, false) << QString(), text);
    // Below the sum and as wide as the table, so that a reader of the file
    // still finds every line with all columns.
    QStringList regel(kopf.size());
    // The rule text goes into the designation column.
    regel[1] = AbrechnungText(p.Regel);
    csvZeile(regel, text);
    // The UTF-8 byte order mark lets readers that look for it decode umlauts and "m²" correctly.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ProjektTabelle(const ProjektSumme& p, int nachKomma) {
    std::vector<QStringList> zeilen{TabellenKopf()};
    for (QStringList& z : TabellenZeilen(p, nachKomma, true))
        zeilen.push_back(std::move(z));
    // The header sets the column count. The rows from TabellenZeilen have the same eight cells,
    // which the z[i] indexing below depends on.
    const qsizetype spalten = zeilen.front().size();
    std::vector<qsizetype> breite(std::size_t(spalten), 0);
    for (const QStringList& z : zeilen)
        for (qsizetype i = 0; i < spalten; ++i)
            breite[std::size_t(i)] = std::max(breite[std::size_t(i)], z[i].size());
    QString aus;
    for (const QStringList& z : zeilen) {
        QStringList teile;
        for (qsizetype i = 0; i < spalten; ++i) {
            // Number and designation to the left, figures to the right.
            const int b = int(breite[std::size_t(i)]);
            teile << (i < 2 ? z[i].leftJustified(b) : z[i].rightJustified(b));
        }
        QString zeile = teile.join(QStringLiteral("  "));
        while (zeile.endsWith(u' '))
            zeile.chop(1);
        aus += zeile + u'\n';
    }
    // A blank line, then the accounting rule. The outline hints follow only if any room has one.
    aus += u'\n' + AbrechnungText(p.Regel) + u'\n';
    const QStringList hinweise = UmrissHinweise(p);
    if (!hinweise.isEmpty())
        aus += u'\n' + hinweise.join(u'\n') + u'\n';
    return aus;
}
