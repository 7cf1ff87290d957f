// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typesetting of the report's pages: a cursor running down A4 pages, text
// in the report's fonts, page breaks and the footer. The same layout runs
// twice, first without a painter to count the pages, then painting, so that
// every footer can say "Seite 3 von 12". Only a text that may wrap is laid
// out to be measured, once: the painting pass takes the counting pass's
// measures.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "report/Einzeilig.h"

class QPainter;
class QPdfWriter;

class Berichtsatz {
public:
    enum class Schrift { Titel, Untertitel, Ueberschrift, Text, TextFett, Klein, Kopf };

    // `painter` null: measure only. `seitenGesamt` is shown in the footer.
    // The footer is the first of `fussTexte` that fits one line beside the
    // page number; the last one is shortened in its middle where none does.
    Berichtsatz(QPdfWriter& writer, QPainter* painter, const QStringList& fussTexte,
                int seitenGesamt);

    double mm(double millimeter) const;
    double breite() const { return m_breite; }
    QPainter* painter() const { return m_stumm ? nullptr : m_p; }
    const QPaintDevice* geraet() const;
    // Height left on the page below the cursor.
    double rest() const { return m_unten - y; }
    // While set, nothing is painted and no page breaks: a part is laid out
    // only to learn its height. Both passes must do so alike.
    void stumm(bool an) { m_stumm = an; }
    const QString& fussText() const { return m_fussText; }
    int seiten() const { return m_seite; }

    // Starts a page; the first call starts the first page.
    void neueSeite();
    // Breaks the page when `hoehe` does not fit; true when it broke.
    bool platz(double hoehe);
    // Closes the last page (its footer).
    void abschliessen();
    // Takes the measures `zaehlung` took on the same pages in the same order.
    void masseUebernehmen(Berichtsatz& zaehlung);

    const QFont& schrift(Schrift s) const;
    double zeilenHoehe(Schrift s) const;
    // The larger of `mindest` and the width of `text`.
    double textBreite(Schrift s, const QString& text, double mindest = 0) const;
    // Height of `text` wrapped to `breite`.
    double textHoehe(Schrift s, const QString& text, double breite) const;

    // Draws text at the cursor line: left-aligned from x, or right-aligned
    // ending at x + breite; wraps within breite. Returns its height; the
    // cursor does not move.
    double text(Schrift s, const QString& text, double x, double breite, bool rechts = false,
                QColor farbe = Qt::black);
    // The same for a text whose height textHoehe gave already.
    void zeichnen(Schrift s, const QString& text, double x, double breite, double hoehe,
                  bool rechts = false, QColor farbe = Qt::black);
    // A horizontal rule at the cursor.
    void linie(double x, double breite, QColor farbe, double staerkeMm = 0.2);
    // A filled band from the cursor down.
    void band(double x, double breite, double hoehe, QColor farbe);

    double y = 0; // the cursor, from the top of the printable area

private:
    // A text's height wrapped to `breite`, or its width. The text is known
    // by its length and hash only: the book would otherwise keep the texts
    // of every room alive until the report is done.
    struct Mass {
        Schrift schrift;
        bool hoehe;
        double breite;
        qsizetype laenge;
        std::size_t kennung;
        double wert;
    };
    double gemessen(Schrift s, const QString& text, bool hoehe, double breite) const;
    double hoeheMessen(Schrift s, const QString& text, double breite) const;
    // Laid out, for a text the one-line bound did not settle.
    double umbrochenMessen(Schrift s, const QString& text, double breite) const;
    void fussZeichnen();

    QPdfWriter& m_writer;
    QPainter* m_p;
    QString m_fussText;
    int m_seitenGesamt;
    int m_seite = 0;
    bool m_stumm = false;
    double m_breite, m_hoehe, m_unten;
    double m_einheitenJeMm;
    std::vector<QFont> m_schriften;     // by Schrift
    std::vector<QFontMetricsF> m_masse; // by Schrift, on the writer
    std::vector<double> m_zeilenHoehen; // by Schrift
    std::vector<Einzeilig> m_einzeilig; // by Schrift, on the writer
    double m_fussHoehe, m_fussBreite;
    // Measures in the order taken: recorded while counting, replayed while
    // painting.
    mutable std::vector<Mass> m_buch;
    mutable std::size_t m_gelesen = 0;
    bool m_wiedergabe = false;
};
