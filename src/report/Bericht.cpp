// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Bericht.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "project/Mengen.h"
#include "project/Mengenermittlung.h"
#include "quantities/Zahlentext.h"
#include "render/Zeichnen.h"
#include "report/Berichtsatz.h"
#include "report/Berichtskizze.h"
#include "sketch/Dateizugriff.h"

BerichtFehler::BerichtFehler(const QString& meldung) : std::runtime_error(meldung.toStdString()) {}

QString BerichtFehler::meldung() const {
    return QString::fromUtf8(what());
}

namespace {

using S = Berichtsatz::Schrift;

const QColor Grau(90, 90, 90);
const QColor Hellgrau(235, 235, 235);
const QColor Linie(150, 150, 150);
const QColor Warnrot(170, 0, 0);

// The resolution of the page's coordinates; text and lines stay vectors.
constexpr int Aufloesung = 720;

// The sketch shrinks to this height before a room's figures go on to a second page.
constexpr double KleinsteSkizzenHoeheMm = 55;

// A new ceiling or note box starts with its caption as first line, which the
// report's heading already says; trailing empty lines print nothing.
QStringList ohneTitel(QStringList zeilen, const QString& titel) {
    if (!zeilen.isEmpty() && zeilen.front().trimmed().compare(titel, Qt::CaseInsensitive) == 0)
        zeilen.removeFirst();
    while (!zeilen.isEmpty() && zeilen.back().trimmed().isEmpty())
        zeilen.removeLast();
    return zeilen;
}

// Kinds whose rows no room page prints: the tree shows walls, openings,
// floor, perimeter and ceiling, not the skirting or the reveals on their own.
bool nurHierHergeleitet(MengenArt art) {
    return art == MengenArt::Sockel || art == MengenArt::Leibungsflaeche ||
           art == MengenArt::Leibungslaenge;
}

QString datumText(const QDate& datum) {
    return datum.toString(QStringLiteral("dd.MM.yyyy"));
}

QString raumTitel(const ProjektRaum& raum) {
    const QString& nr = raum.Zeile.Nummer;
    return nr.isEmpty() ? raum.Zeile.Bezeichnung
                        : QStringLiteral("Raum %1 – %2").arg(nr, raum.Zeile.Bezeichnung);
}

class Seiten {
public:
    Seiten(Berichtsatz& satz, const ProjektSumme& projekt, int nachKomma, const QDate& datum,
           Skizzen& skizzen)
        : m_s(satz), m_projekt(projekt), m_nachKomma(nachKomma), m_datum(datum),
          m_skizze(satz, nachKomma, skizzen, [this](double hoehe) { platz(hoehe); }) {}

    void uebersicht() {
        m_s.neueSeite();
        m_s.y += m_s.text(S::Titel, QStringLiteral("Aufmaß"), 0, m_s.breite());
        m_s.y +=
            m_s.text(S::Untertitel, QStringLiteral("Projekt: ") + m_projekt.Name, 0, m_s.breite());
        m_s.y += m_s.mm(1);
        m_s.y += m_s.text(S::Text, QStringLiteral("Datum: ") + datumText(m_datum), 0, m_s.breite(),
                          false, Grau);
        m_s.y += m_s.mm(2);
        m_s.linie(0, m_s.breite(), Linie, 0.4);
        m_s.y += m_s.mm(6);
        raumTabelle();

        if (m_projekt.BodenUngefaehr)
            absatz(S::Klein,
                   QStringLiteral("≈ Bodenfläche aus der Zeichnung nach ihrem Maßstab ermittelt "
                                  "(schräge Wände)."),
                   Grau);
        const QStringList hinweise = UmrissHinweise(m_projekt);
        if (!hinweise.isEmpty()) {
            ueberschrift(QStringLiteral("Hinweise"));
            for (const QString& h : hinweise)
                absatz(S::Text, h, Warnrot);
        }
        const QStringList fehler = NichtGeleseneRaeume(m_projekt);
        if (!fehler.isEmpty()) {
            ueberschrift(QStringLiteral("Nicht gelesene Dateien"));
            for (const QString& f : fehler)
                absatz(S::Text, f, Warnrot);
        }
    }

    // The quantities per position of the client's bill, each with the rooms
    // it comes from.
    void mengenZusammenstellung(const Mengenermittlung& mengen) {
        m_s.neueSeite();
        m_fortsetzung = QStringLiteral("Mengenzusammenstellung (Fortsetzung)");
        m_s.y += m_s.text(S::Klein, QStringLiteral("Projekt: ") + m_projekt.Name, 0, m_s.breite(),
                          false, Grau);
        m_s.y += m_s.text(S::Titel, QStringLiteral("Mengenzusammenstellung"), 0, m_s.breite());
        m_s.y += m_s.mm(2);
        m_s.linie(0, m_s.breite(), Linie, 0.4);
        m_s.y += m_s.mm(2);
        for (const PositionsMenge& p : mengen.Positionen) {
            m_s.y += m_s.mm(2);
            wertZeile(p.Position.Oz + QStringLiteral("  ") + LvMerkmale(p.Position) +
                          p.Position.Kurztext,
                      FestText(p.Menge, 3) + u' ' + p.Position.Einheit, S::TextFett, 0);
            QStringList raeume;
            for (const RaumBeitrag& b : p.Beitraege)
                raeume << QStringLiteral("%1 %2 (%3 %4)")
                              .arg(b.Nummer, b.Bezeichnung, MengenArtName(b.Art),
                                   b.Fehler ? QStringLiteral("Fehler") : FestText(b.Menge, 3))
                              .trimmed();
            absatz(S::Klein, raeume.join(QStringLiteral("; ")), Grau, m_s.mm(6));
            // The room pages show no rows of these, so the client finds them here.
            for (const RaumBeitrag& b : p.Beitraege) {
                if (!nurHierHergeleitet(b.Art) || b.Zeilen.empty())
                    continue;
                absatz(
                    S::Klein,
                    QStringLiteral("%1 %2, %3:").arg(b.Nummer, b.Bezeichnung, MengenArtName(b.Art)),
                    Grau, m_s.mm(6));
                for (const MengenZeile& z : b.Zeilen)
                    absatz(S::Klein, ZeilenText(z, mengen.NachKomma), Grau, m_s.mm(10));
            }
        }
        if (!mengen.NichtZugeordnet.empty()) {
            QStringList arten;
            for (const MengenArt art : mengen.NichtZugeordnet)
                arten << MengenArtName(art);
            m_s.y += m_s.mm(4);
            absatz(S::Klein,
                   QStringLiteral("Keiner Position zugeordnet: ") +
                       arten.join(QStringLiteral(", ")),
                   Grau);
        }
    }

    void raum(std::size_t nummer, const ProjektRaum& raum, const GelesenerRaum& gelesen) {
        const RaumSumme& s = gelesen.Summe;
        const TZazore& z = gelesen.Zazore;
        m_s.neueSeite();
        m_fortsetzung = raumTitel(raum) + QStringLiteral(" (Fortsetzung)");
        m_s.y += m_s.text(S::Klein, QStringLiteral("Projekt: ") + m_projekt.Name, 0, m_s.breite(),
                          false, Grau);
        m_s.y += m_s.text(S::Titel, raumTitel(raum), 0, m_s.breite());
        const QString hoehe =
            z.RaumHoehe.isEmpty() ? QStringLiteral("–") : z.RaumHoehe + QStringLiteral(" m");
        m_s.text(S::Text, QStringLiteral("Raumhöhe: ") + hoehe, 0, m_s.breite() / 2);
        m_s.y += m_s.text(S::Text, QStringLiteral("Datum: ") + datumText(m_datum), m_s.breite() / 2,
                          m_s.breite() / 2, true, Grau);
        m_s.y += m_s.mm(2);
        m_s.linie(0, m_s.breite(), Linie, 0.4);
        m_s.y += m_s.mm(4);

        // The sketch gives way first: smaller, down to a floor, so that the
        // room's figures, ceiling and note stay on its page where they can.
        m_s.stumm(true);
        const double oben = m_s.y;
        m_s.y = 0;
        angaben(s);
        const double angabenHoehe = m_s.y;
        m_s.stumm(false);
        m_s.y = oben;
        const double frei = m_s.rest() - angabenHoehe - m_skizze.legendeHoehe(z) - m_s.mm(1);
        skizze(nummer, z,
               frei >= m_s.mm(KleinsteSkizzenHoeheMm) ? std::min(frei, m_s.mm(105)) : m_s.mm(105));
        angaben(s);
    }

private:
    // Everything of a room below its sketch.
    void angaben(const RaumSumme& s) {
        ueberschrift(QStringLiteral("Aufmaß"));
        // The tree as the editor shows it, floor, perimeter and ceiling included.
        bool summenLinie = false;
        for (const AufmassKnoten& k : RaumBaum(s, m_nachKomma)) {
            const bool summe = k.Kinder.empty() && k.Index < 0;
            if (summe && !summenLinie) {
                m_s.y += m_s.mm(1);
                m_s.linie(0, m_s.breite(), Linie);
                m_s.y += m_s.mm(1);
                summenLinie = true;
            }
            knoten(k, 0, summe);
        }
        if (!s.BodenHinweis.isEmpty())
            absatz(S::Text, s.BodenHinweis, Warnrot);

        if (const QStringList zeilen = ohneTitel(s.Notiz, QStringLiteral("Notiz"));
            !zeilen.isEmpty()) {
            ueberschrift(QStringLiteral("Notiz"), int(std::min<qsizetype>(zeilen.size(), 3)));
            for (const QString& zeile : zeilen)
                absatz(S::Text, zeile, Qt::black);
        }
    }

    // Breaks the page when needed; a continued room page says whose it is.
    void platz(double hoehe) {
        if (!m_s.platz(hoehe) || m_fortsetzung.isEmpty())
            return;
        m_s.y += m_s.text(S::Klein, m_fortsetzung, 0, m_s.breite(), false, Grau);
        m_s.y += m_s.mm(2);
    }

    // A heading stays on the page with the first `folgend` lines after it.
    void ueberschrift(const QString& text, int folgend = 2) {
        const double h = m_s.zeilenHoehe(S::Ueberschrift);
        platz(m_s.mm(5) + h + folgend * m_s.zeilenHoehe(S::Text));
        m_s.y += m_s.mm(5);
        m_s.y += m_s.text(S::Ueberschrift, text, 0, m_s.breite());
        m_s.y += m_s.mm(1);
    }

    void absatz(S schrift, const QString& text, QColor farbe, double einzug = 0) {
        const double h = m_s.textHoehe(schrift, text, m_s.breite() - einzug);
        platz(h);
        m_s.zeichnen(schrift, text, einzug, m_s.breite() - einzug, h, false, farbe);
        m_s.y += h;
    }

    // A label on the left, its value right-aligned.
    void wertZeile(const QString& text, const QString& wert, S schrift, double einzug) {
        const double wertBreite = m_s.textBreite(schrift, wert, m_s.mm(30));
        const double breite = m_s.breite() - einzug - wertBreite - m_s.mm(3);
        const double h = m_s.textHoehe(schrift, text, breite);
        platz(h);
        m_s.zeichnen(schrift, text, einzug, breite, h);
        m_s.text(schrift, wert, m_s.breite() - wertBreite, wertBreite, true);
        m_s.y += h;
    }

    // A node of the measurement tree: a group's or total's area stands on
    // the right; lines of the derivation stay as the tree shows them.
    void knoten(const AufmassKnoten& k, int tiefe, bool summe) {
        // "Bodenfläche (Fehler)" stands as "Fehler" in the column of figures.
        static const QRegularExpression gruppe(
            QStringLiteral("^(.*) \\((?:([^()]*) (m²|m)|Fehler)\\)$"));
        static const QRegularExpression gesamt(QStringLiteral("^(.*): (.*) (m²)$"));
        const double einzug = tiefe * m_s.mm(6);
        const S schrift = (tiefe == 0) ? S::TextFett : S::Text;
        if (const auto g = (summe ? gesamt : gruppe).match(k.Text); g.hasMatch()) {
            // The column of areas in the fixed form, so the decimals line up.
            const QString zahl = g.hasCaptured(2) ? g.captured(2) : QStringLiteral("Fehler");
            const auto wert = TextZuZahlOpt(zahl);
            // "Fehler" stands without a unit.
            const QString text =
                wert ? FestText(double(RundenAuf(*wert, m_nachKomma)), m_nachKomma) + u' ' +
                           g.captured(3)
                     : zahl;
            wertZeile(g.captured(1), text, schrift, einzug);
        } else
            absatz(tiefe == 0 ? S::TextFett : S::Text, k.Text, Qt::black, einzug);
        for (const AufmassKnoten& kind : k.Kinder)
            knoten(kind, tiefe + 1, false);
    }

    // Column widths as parts of the page width: number, designation, then
    // the six figures.
    static constexpr double Anteile[] = {0.09, 0.16, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125};

    void raumTabelle() {
        const std::vector<QStringList> zeilen = TabellenZeilen(m_projekt, m_nachKomma);
        tabellenKopf();
        for (std::size_t i = 0; i + 1 < zeilen.size(); ++i)
            tabellenZeile(zeilen[i], S::Text, i % 2 ? QColor(246, 246, 246) : QColor());
        m_s.linie(0, m_s.breite(), Qt::black, 0.3);
        tabellenZeile(zeilen.back(), S::TextFett, QColor());
        m_s.linie(0, m_s.breite(), Qt::black, 0.3);
    }

    void tabellenKopf() {
        // Units go to a second line, so the narrow columns keep their width.
        QStringList zellen;
        for (const QString& k : TabellenKopf())
            zellen << QString(k).replace(QStringLiteral(" ("), QStringLiteral("\n("));
        tabellenZeile(zellen, S::Kopf, Hellgrau, true);
    }

    // A row; on a new page the header comes first.
    void tabellenZeile(const QStringList& zellen, S schrift, QColor hintergrund,
                       bool kopf = false) {
        const double b = m_s.breite();
        const double luft = m_s.mm(1);
        // Each cell drawn in the height measured for it.
        std::vector<double> hoehen;
        double h = 0;
        for (qsizetype i = 0; i < zellen.size(); ++i) {
            hoehen.push_back(m_s.textHoehe(schrift, zellen[i], Anteile[i] * b - 2 * luft));
            h = std::max(h, hoehen.back());
        }
        h += m_s.mm(1.6);
        if (m_s.platz(h) && !kopf)
            tabellenKopf();
        if (hintergrund.isValid())
            m_s.band(0, b, h, hintergrund);
        const double oben = m_s.y;
        m_s.y += m_s.mm(0.8);
        double x = 0;
        for (qsizetype i = 0; i < zellen.size(); ++i) {
            m_s.zeichnen(schrift, zellen[i], x + luft, Anteile[i] * b - 2 * luft,
                         hoehen[std::size_t(i)], i >= 2);
            x += Anteile[i] * b;
        }
        m_s.y = oben + h;
    }

    // The sketch at most `hoechstHoehe` high, its legend below it.
    void skizze(std::size_t nummer, const TZazore& z, double hoechstHoehe) {
        if (z.AnzahlWaende <= 0 && z.AnzahlZwischenlinien <= 0) {
            absatz(S::Text, QStringLiteral("Keine Skizze gezeichnet."), Grau);
            return;
        }
        m_skizze.skizze(nummer, z, hoechstHoehe);
    }

    Berichtsatz& m_s;
    const ProjektSumme& m_projekt;
    const int m_nachKomma;
    const QDate m_datum;
    QString m_fortsetzung;
    Berichtskizze m_skizze;
};

// Lays out every page, reading each room again for its own and dropping it
// after; returns false when `fortschritt` stopped it. `vorher` steps are done.
bool setzen(Berichtsatz& satz, const ProjektSumme& projekt, int nachKomma, const QDate& datum,
            Skizzen& skizzen, const Fortschritt& fortschritt, int vorher,
            const Mengenermittlung* mengen) {
    Seiten seiten(satz, projekt, nachKomma, datum, skizzen);
    seiten.uebersicht();
    const int anzahl = projekt.lesbareRaeume();
    int fertig = 0;
    for (std::size_t i = 0; i < projekt.Raeume.size(); ++i) {
        const ProjektRaum& raum = projekt.Raeume[i];
        if (!raum.Summe)
            continue;
        std::unique_ptr<GelesenerRaum> gelesen;
        try {
            gelesen = RaumLesen(projekt, raum, nachKomma);
        } catch (const ProjektFehler& fehler) {
            throw BerichtFehler(fehler.meldung());
        }
        seiten.raum(i, raum, *gelesen);
        gelesen.reset();
        ++fertig;
        if (fortschritt && !fortschritt(vorher + fertig, 2 * anzahl))
            return false;
    }
    if (mengen && !mengen->Positionen.empty())
        seiten.mengenZusammenstellung(*mengen);
    satz.abschliessen();
    return true;
}

} // namespace

std::optional<QByteArray> BerichtPdf(const ProjektSumme& projekt, int nachKomma, const QDate& datum,
                                     const Fortschritt& fortschritt,
                                     const Mengenermittlung* mengen) {
    // Into memory, so that the file is written only whole.
    QByteArray pdf;
    QBuffer puffer(&pdf);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&puffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(18, 15, 15, 12), QPageLayout::Millimeter);
    writer.setResolution(Aufloesung);
    writer.setTitle(QStringLiteral("Aufmaß ") + projekt.Name);
    writer.setCreator(QStringLiteral("Zimmerriss"));

    // The rule changes every area: every page names it, shorter where the
    // whole sentence does not fit one line beside the page number.
    const QString kopf = QStringLiteral("Aufmaß %1 · %2 · ").arg(projekt.Name, datumText(datum));
    const QStringList fuss{kopf + AbrechnungText(projekt.Regel),
                           kopf + (projekt.Regel == Abrechnung::VobC
                                       ? QStringLiteral("Abrechnung nach VOB/C")
                                       : QStringLiteral("Abrechnung: Standard"))};
    // First without painting, to count the pages for the footers.
    Berichtsatz zaehlen(writer, nullptr, fuss, 0);
    Skizzen skizzen;
    if (!setzen(zaehlen, projekt, nachKomma, datum, skizzen, fortschritt, 0, mengen))
        return std::nullopt;

    QPainter painter;
    if (!painter.begin(&writer))
        throw BerichtFehler(QStringLiteral("Die PDF-Ausgabe lässt sich nicht beginnen."));
    painter.setRenderHint(QPainter::Antialiasing);
    Berichtsatz satz(writer, &painter, fuss, zaehlen.seiten());
    satz.masseUebernehmen(zaehlen);
    if (!setzen(satz, projekt, nachKomma, datum, skizzen, fortschritt, projekt.lesbareRaeume(),
                mengen)) {
        painter.end();
        return std::nullopt;
    }
    if (!painter.end())
        throw BerichtFehler(QStringLiteral("Die PDF-Ausgabe ist unvollständig."));
    puffer.close();
    return pdf;
}

void BerichtZielPruefen(const QString& pfad) {
    const QFileInfo info(pfad);
    if (info.isSymLink() || info.isJunction())
        throw DateiZugriffsFehler(QStringLiteral(
            "Die Datei ist eine Verknüpfung auf einen anderen Ort und wird nicht verwendet."));
    if (info.exists() && !info.isFile())
        throw DateiZugriffsFehler(
            QStringLiteral("Das ist keine gewöhnliche Datei; sie wird nicht verwendet."));
}

bool BerichtSchreiben(const ProjektSumme& projekt, const QString& pfad, int nachKomma,
                      const QDate& datum, const Fortschritt& fortschritt,
                      const Mengenermittlung* mengen) {
    const auto fehler = [&pfad](const QString& grund) {
        return BerichtFehler(QStringLiteral("Der Bericht „%1“ kann nicht geschrieben werden: %2 "
                                            "Ein bisheriger Bericht bleibt unverändert.")
                                 .arg(pfad, grund));
    };
    // Refused before the work of laying it out.
    try {
        BerichtZielPruefen(pfad);
    } catch (const DateiZugriffsFehler& f) {
        throw fehler(f.grund());
    }
    std::optional<QByteArray> pdf;
    try {
        pdf = BerichtPdf(projekt, nachKomma, datum, fortschritt, mengen);
    } catch (const BerichtFehler& f) {
        throw fehler(f.meldung());
    }
    if (!pdf)
        return false;
    try {
        DateiErsetzen(pfad, *pdf);
    } catch (const DateiZugriffsFehler& f) {
        throw fehler(f.grund());
    }
    return true;
}
