// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Projektsumme.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <string_view>

#include "project/Mengen.h"
#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"
#include "sketch/ZazoreDatei.h"

// The message is stored in runtime_error as UTF-8; meldung() decodes it back.
ProjektFehler::ProjektFehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

QString ProjektFehler::meldung() const {
    return QString::fromUtf8(what());
}

// Counts rooms that have a summary; a room whose file failed has only its Fehler.
int ProjektSumme::lesbareRaeume() const {
    return int(std::count_if(Raeume.begin(), Raeume.end(),
                             [](const ProjektRaum& r) { return r.Summe.has_value(); }));
}

QString ProjektNameAusOrdner(const QString& projektOrdner) {
    // The last component of the absolute path, with "Projekt" as the fallback where it is empty,
    // as for a root directory.
    const QString name = QFileInfo(QDir(projektOrdner).absolutePath()).fileName();
    return name.isEmpty() ? QStringLiteral("Projekt") : name;
}

namespace {

// The room's file read and summarized; its error when it cannot be.
std::unique_ptr<GelesenerRaum> raumLesen(const QString& ordner, ProjektRaum& raum, int nachKomma,
                                         Abrechnung abrechnung, bool mitZeilen = false) {
    // The folder must end in a separator, as ProjektSummeLesen's p.Ordner does.
    const QString pfad = ordner + raum.Zeile.Datei;
    const QString name = raum.Zeile.Datei;
    auto gelesen = std::make_unique<GelesenerRaum>();
    try {
        // Size and hash come from these same bytes, so RaumLesen can later tell whether the file
        // changed between two reads.
        const std::optional<QByteArray> bytes = ZazorenDateiLesen(pfad);
        if (bytes) {
            raum.Groesse = bytes->size();
            raum.Pruefwert = qHash(*bytes);
        }
        std::optional<TZazore> z = ZazoreAusDatei(pfad, bytes);
        // A file that holds no sketch counts as unreadable; the room gets its error and stays
        // without a summary.
        if (!z) {
            raum.Fehler = QStringLiteral("Die Zazore „%1“ ist leer.").arg(name);
            return nullptr;
        }
        gelesen->Zazore = std::move(*z);
    } catch (const ZazoreDateiFehler& fehler) {
        raum.Fehler = fehler.meldung();
        return nullptr;
    }
    // Rows are built only when mitZeilen asks for them.
    gelesen->Summe = RaumSummeBerechnen(gelesen->Zazore, nachKomma, abrechnung, mitZeilen);
    return gelesen;
}

// Adds only present and valid figures, so a room whose figure is "Fehler" or unknown leaves the
// project total unchanged.
void dazu(double& summe, const std::optional<double>& wert) {
    if (wert && ZahlGueltig(*wert))
        summe += *wert;
}

} // namespace

std::optional<ProjektSumme> ProjektSummeLesen(const QString& projektOrdner, int nachKomma,
                                              Abrechnung abrechnung, const Fortschritt& fortschritt,
                                              const JeRaum& jeRaum) {
    const QFileInfo info(projektOrdner);
    // The checks run in this order so each message names the first problem found; listing a
    // directory also needs its execute permission.
    if (!info.exists())
        throw ProjektFehler(
            QStringLiteral("Den Projektordner „%1“ gibt es nicht.").arg(projektOrdner));
    if (!info.isDir())
        throw ProjektFehler(QStringLiteral("„%1“ ist kein Ordner.").arg(projektOrdner));
    if (!info.isReadable() || !info.isExecutable())
        throw ProjektFehler(
            QStringLiteral("Der Projektordner „%1“ lässt sich nicht lesen.").arg(projektOrdner));

    ProjektSumme p;
    // Absolute and ending in '/', so raumLesen can simply append each file name.
    p.Ordner = QDir(projektOrdner).absolutePath() + u'/';
    p.Name = ProjektNameAusOrdner(projektOrdner);
    p.Regel = abrechnung;
    ZazorenBestand bestand = ZazorenBestandLesen(p.Ordner);
    p.Konflikte = std::move(bestand.Konflikte);
    const std::vector<ZazorenZeile>& zeilen = bestand.Raeume;
    // Every sketch line gets a place, readable or not, so the table and the CSV can list every
    // file.
    p.Raeume.resize(zeilen.size());
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        ProjektRaum& raum = p.Raeume[i];
        raum.Zeile = zeilen[i];
        // Only the figures stay: a project of many large rooms is read one
        // room at a time.
        if (const auto gelesen = raumLesen(p.Ordner, raum, nachKomma, abrechnung, bool(jeRaum))) {
            // Only the summary is copied; the read sketch is released when gelesen goes out of
            // scope at the end of this iteration.
            const RaumZahlen& s = raum.Summe.emplace(gelesen->Summe);
            if (s.Flaechen) {
                dazu(p.Wand, s.Flaechen->Wand);
                dazu(p.Fenster, s.Flaechen->Fenster);
                dazu(p.Tuer, s.Flaechen->Tuer);
            }
            // Handled here rather than by dazu because the "≈" mark should pass on only from a
            // valid floor.
            if (s.Boden && ZahlGueltig(*s.Boden)) {
                p.Boden += *s.Boden;
                p.BodenUngefaehr = p.BodenUngefaehr || s.BodenUngefaehr;
            }
            dazu(p.Umfang, s.Umfang);
            // Taken through MengeDerArt, so the project's ceiling total is built from the same
            // per-room figure the tables print; the "≈" mark passes on only where there is a
            // figure.
            const auto decke = MengeDerArt(s, MengenArt::Deckenflaeche);
            dazu(p.Decke, decke);
            p.DeckeUngefaehr = p.DeckeUngefaehr || (decke && DeckeUngefaehr(s));
            dazu(p.Sockel, MengeDerArt(s, MengenArt::Sockel));
            dazu(p.LeibungFlaeche, MengeDerArt(s, MengenArt::Leibungsflaeche));
            dazu(p.LeibungLaenge, MengeDerArt(s, MengenArt::Leibungslaenge));
            // Called after the room's figures have been added, with the full read room, rows
            // included.
            if (jeRaum)
                jeRaum(raum, *gelesen);
        }
        // Progress is reported after every file, readable or not; a false answer drops the whole
        // project, totals included.
        if (fortschritt && !fortschritt(int(i) + 1, int(zeilen.size())))
            return std::nullopt;
    }
    return p;
}

std::unique_ptr<GelesenerRaum> RaumLesen(const ProjektSumme& projekt, const ProjektRaum& raum,
                                         int nachKomma) {
    // Read into a fresh record so the project's own record is not changed, and without rows.
    ProjektRaum nochmal;
    nochmal.Zeile = raum.Zeile;
    auto gelesen = raumLesen(projekt.Ordner, nochmal, nachKomma, projekt.Regel);
    if (!gelesen)
        throw ProjektFehler(nochmal.Fehler);
    // A different size or hash from the first pass means the file changed, so report figures would
    // no longer match the tables.
    if (nochmal.Groesse != raum.Groesse || nochmal.Pruefwert != raum.Pruefwert)
        throw ProjektFehler(
            QStringLiteral("Die Zazore „%1“ wurde geändert, während der Bericht entstand.")
                .arg(raum.Zeile.Datei));
    return gelesen;
}

ProjektRaum EinenRaumLesen(const QString& projektOrdner, const QString& datei, int nachKomma,
                           Abrechnung abrechnung) {
    ProjektRaum raum;
    // Builds the sketch line from the single file name given.
    raum.Zeile = ZazorenZeilen({datei}).front();
    // The folder is used as given, so it must end in a separator. An unreadable file leaves Summe
    // empty and the reason in Fehler.
    if (const auto gelesen = raumLesen(projektOrdner, raum, nachKomma, abrechnung))
        raum.Summe.emplace(gelesen->Summe);
    return raum;
}

QString AbrechnungText(Abrechnung abrechnung) {
    return abrechnung == Abrechnung::VobC
               ? QStringLiteral("Abrechnung nach VOB/C: Öffnungen bis 2,5 m² übermessen")
               : QStringLiteral("Abrechnung: Standard, alle Öffnungen abgezogen");
}

// Eight columns in the order raumZeile and summenZeile fill them.
QStringList TabellenKopf() {
    return {QStringLiteral("Raum-Nr."),        QStringLiteral("Bezeichnung"),
            QStringLiteral("Wandfläche (m²)"), QStringLiteral("Fensterfläche (m²)"),
            QStringLiteral("Türfläche (m²)"),  QStringLiteral("Bodenfläche (m²)"),
            QStringLiteral("Decke (m²)"),      QStringLiteral("Umfang (m)")};
}

namespace {

QString boden(const std::optional<double>& wert, bool ungefaehr, int nachKomma) {
    QString text = ZahlText(wert, nachKomma);
    // "≈ " goes only before a valid figure; empty and "Fehler" cells stay bare.
    if (wert && ZahlGueltig(*wert) && ungefaehr)
        text.prepend(QStringLiteral("≈ "));
    return text;
}

// A readable room's row.
QStringList raumZeile(const ProjektRaum& raum, int nachKomma) {
    const RaumZahlen& s = *raum.Summe;
    // A room without wall areas gets three empty cells.
    const auto f = s.Flaechen;
    return {raum.Zeile.Nummer,
            raum.Zeile.Bezeichnung,
            ZahlText(f ? std::optional(f->Wand) : std::nullopt, nachKomma),
            ZahlText(f ? std::optional(f->Fenster) : std::nullopt, nachKomma),
            ZahlText(f ? std::optional(f->Tuer) : std::nullopt, nachKomma),
            boden(s.Boden, s.BodenUngefaehr, nachKomma),
            DeckeText(s, nachKomma),
            ZahlText(s.Umfang, nachKomma)};
}

QStringList summenZeile(const ProjektSumme& p, int nachKomma) {
    // Totals of valid figures may still reach 1E15 together.
    return {QString(),
            QStringLiteral("Summe"),
            ZahlText(p.Wand, nachKomma),
            ZahlText(p.Fenster, nachKomma),
            ZahlText(p.Tuer, nachKomma),
            boden(p.Boden, p.BodenUngefaehr, nachKomma),
            boden(p.Decke, p.DeckeUngefaehr, nachKomma),
            ZahlText(p.Umfang, nachKomma)};
}

} // namespace

QString ZahlText(const std::optional<double>& wert, int nachKomma) {
    // Empty for an unknown value, "Fehler" for an invalid one, otherwise the figure with nachKomma
    // decimals.
    if (!wert)
        return QString();
    return ZahlGueltig(*wert) ? FestText(*wert, nachKomma) : QStringLiteral("Fehler");
}

QString DeckeText(const RaumZahlen& s, int nachKomma) {
    return boden(MengeDerArt(s, MengenArt::Deckenflaeche), DeckeUngefaehr(s), nachKomma);
}

QStringList RaumTabellenZeile(const ProjektRaum& raum, int nachKomma) {
    // Empty for an unreadable room, which has no figures to show.
    return raum.Summe ? raumZeile(raum, nachKomma) : QStringList();
}

std::vector<QStringList> TabellenZeilen(const ProjektSumme& p, int nachKomma) {
    std::vector<QStringList> zeilen;
    for (const ProjektRaum& raum : p.Raeume) {
        if (raum.Summe)
            zeilen.push_back(raumZeile(raum, nachKomma));
    }
    // The sum row always comes last, even when no room could be read.
    zeilen.push_back(summenZeile(p, nachKomma));
    return zeilen;
}

QStringList UmrissHinweise(const ProjektSumme& p) {
    QStringList hinweise;
    for (const ProjektRaum& raum : p.Raeume) {
        // Reads as "number designation: hint"; trimming removes the leading space left by a room
        // without a number.
        if (raum.Summe && !raum.Summe->BodenHinweis.isEmpty())
            hinweise << QStringLiteral("%1 %2: %3")
                            .arg(raum.Zeile.Nummer, raum.Zeile.Bezeichnung,
                                 raum.Summe->BodenHinweis)
                            .trimmed();
    }
    return hinweise;
}

QStringList NichtGeleseneRaeume(const ProjektSumme& p) {
    QStringList zeilen;
    for (const ProjektRaum& raum : p.Raeume) {
        if (!raum.Summe)
            zeilen << raum.Fehler;
    }
    return zeilen;
}

namespace {

QString csvFeld(QString text, bool istText) {
    // A text cell starting with one of these characters gets an apostrophe before it, so a
    // spreadsheet shows it as text and does not evaluate it; figure cells are left alone, so "-1"
    // stays a number.
    static constexpr char16_t FormelAnfang[] = u"=+-@\t\r";
    if (istText && !text.isEmpty() &&
        std::u16string_view(FormelAnfang).find(text.front().unicode()) != std::u16string_view::npos)
        text.prepend(u'\'');
    // Quoted only when a separator, quote or line break would split the cell; inner quotes are
    // doubled, so Bad "alt" becomes "Bad ""alt""".
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    QString gequotet = text;
    gequotet.replace(u'"', QStringLiteral("\"\""));
    return u'"' + gequotet + u'"';
}

// A painter's quantities, only in the spreadsheet: the PDF's table keeps to
// what fits across an A4 page.
constexpr MengenArt MalerArten[] = {MengenArt::Sockel, MengenArt::Leibungsflaeche,
                                    MengenArt::Leibungslaenge};

QStringList malerKopf() {
    QStringList kopf;
    for (const MengenArt art : MalerArten)
        kopf << MengenArtName(art) + QStringLiteral(" (") + MengenEinheit(art) + u')';
    return kopf;
}

QStringList malerZeile(const RaumZahlen& s, int nachKomma) {
    QStringList zeile;
    for (const MengenArt art : MalerArten)
        zeile << ZahlText(MengeDerArt(s, art), nachKomma);
    return zeile;
}

// In the same order as MalerArten, so the sums line up under malerKopf.
QStringList malerSummen(const ProjektSumme& p, int nachKomma) {
    return {ZahlText(p.Sockel, nachKomma), ZahlText(p.LeibungFlaeche, nachKomma),
            ZahlText(p.LeibungLaenge, nachKomma)};
}

// Number, designation and the error are text; the columns between are figures.
void csvZeile(const QStringList& felder, QString& aus) {
    QStringList teile;
    for (qsizetype i = 0; i < felder.size(); ++i)
        teile << csvFeld(felder[i], i < 2 || i + 1 == felder.size());
    aus += teile.join(u';') + QStringLiteral("\r\n");
}

} // namespace

QByteArray ProjektCsv(const ProjektSumme& p, int nachKomma) {
    QString text;
    QStringList kopf = TabellenKopf() + malerKopf();
    // Eleven headings give nine figure columns; appending "Fehler" below changes kopf itself, so
    // every line has twelve cells.
    const qsizetype zahlen = kopf.size() - 2;
    csvZeile(kopf << QStringLiteral("Fehler"), text);
    // A room that could not be read stays in its place, so that the table
    // still lists every file of the project.
    for (const ProjektRaum& raum : p.Raeume) {
        QStringList zeile;
        if (raum.Summe) {
            // + binds tighter than <<, so the empty error cell ends up after the painter's
            // figures.
            zeile = raumZeile(raum, nachKomma) + malerZeile(*raum.Summe, nachKomma) << QString();
        } else {
            zeile << raum.Zeile.Nummer << raum.Zeile.Bezeichnung;
            // Blank figure cells keep the error in the last column.
            for (qsizetype i = 0; i < zahlen; ++i)
                zeile << QString();
            zeile << raum.Fehler;
        }
        csvZeile(zeile, text);
    }
    csvZeile(summenZeile(p, nachKomma) + malerSummen(p, nachKomma) << QString(), text);
    // Below the sum and as wide as the table, so that a reader of the file
    // still finds every line with all columns.
    QStringList regel(kopf.size());
    regel[1] = AbrechnungText(p.Regel);
    csvZeile(regel, text);
    // The byte-order mark marks the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString ProjektTabelle(const ProjektSumme& p, int nachKomma) {
    std::vector<QStringList> zeilen{TabellenKopf()};
    for (QStringList& z : TabellenZeilen(p, nachKomma))
        zeilen.push_back(std::move(z));
    // Every row has the header's eight cells, so the header gives the column count.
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
        // Right-justified columns can leave nothing to trim, but the padding of empty trailing
        // cells would otherwise remain.
        while (zeile.endsWith(u' '))
            zeile.chop(1);
        aus += zeile + u'\n';
    }
    // The rule line and any outline hints follow the table, each after a blank line.
    aus += u'\n' + AbrechnungText(p.Regel) + u'\n';
    const QStringList hinweise = UmrissHinweise(p);
    if (!hinweise.isEmpty())
        aus += u'\n' + hinweise.join(u'\n') + u'\n';
    return aus;
}
