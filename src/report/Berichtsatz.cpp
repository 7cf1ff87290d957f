// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Berichtsatz.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The body ends this far above the page's bottom edge. fussZeichnen puts the footer text 5.2 mm
// below the body's end, so it sits 4.8 mm above the bottom edge unless the line is taller than
// that.
constexpr double FussAbstandMm = 10; // footer band at the bottom of the printable area

struct SchriftArt {
    double punkt;
    bool fett;
};

// The final return only serves a value outside the enumeration; it gives the plain text style.
SchriftArt art(Berichtsatz::Schrift s) {
    switch (s) {
    case Berichtsatz::Schrift::Titel:
        return {18, true};
    case Berichtsatz::Schrift::Untertitel:
        return {13, false};
    case Berichtsatz::Schrift::Ueberschrift:
        return {11.5, true};
    case Berichtsatz::Schrift::Text:
        return {9.5, false};
    case Berichtsatz::Schrift::TextFett:
        return {9.5, true};
    case Berichtsatz::Schrift::Klein:
        return {8, false};
    case Berichtsatz::Schrift::Kopf:
        return {7.5, true};
    }
    return {9.5, false};
}

} // namespace

Berichtsatz::Berichtsatz(QPdfWriter& writer, QPainter* painter, const QStringList& fussTexte,
                         int seitenGesamt)
    : m_writer(writer), m_p(painter), m_seitenGesamt(seitenGesamt), m_breite(writer.width()),
      m_hoehe(writer.height()), m_einheitenJeMm(writer.resolution() / 25.4) {
    m_unten = m_hoehe - mm(FussAbstandMm);
    for (int i = 0; i <= int(Schrift::Kopf); ++i) {
        const SchriftArt a = art(Schrift(i));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        f.setPointSizeF(a.punkt);
        f.setBold(a.fett);
        // Any letter spacing turns ligatures off: "fl" in "Wandfläche" stays
        // two letters, so a search in the PDF finds the word.
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.05);
        m_schriften.push_back(f);
        // The metrics are taken on the writer, so every width and height is in the writer's units,
        // like the cursor.
        m_masse.emplace_back(f, &writer);
        m_zeilenHoehen.push_back(m_masse.back().lineSpacing());
        m_einzeilig.emplace_back(f, &writer);
    }
    // One line in every case: a wrapped footer would run into the page's text.
    const QFontMetricsF& klein = m_masse[std::size_t(Schrift::Klein)];
    // The footer text gets the page width less a sample four-digit page label and a 4 mm gap; the
    // page number takes the rest.
    const double platz =
        m_breite - klein.horizontalAdvance(QStringLiteral("Seite 8888 von 8888")) - mm(4);
    // The first text that fits is kept. If none fits, the last one is left in m_fussText and
    // shortened in its middle below. An empty list leaves the footer text empty.
    for (const QString& t : fussTexte) {
        m_fussText = t;
        if (klein.horizontalAdvance(t) <= platz)
            break;
    }
    if (klein.horizontalAdvance(m_fussText) > platz)
        m_fussText = klein.elidedText(m_fussText, Qt::ElideMiddle, platz);
    m_fussBreite = platz;
    m_fussHoehe = zeilenHoehe(Schrift::Klein);
}

const QPaintDevice* Berichtsatz::geraet() const {
    return &m_writer;
}

double Berichtsatz::mm(double millimeter) const {
    return millimeter * m_einheitenJeMm;
}

// The page being left gets its footer first. Without a painter no real page is started, and only
// m_seite counts, which is how the counting pass learns the total.
void Berichtsatz::neueSeite() {
    if (m_seite > 0) {
        fussZeichnen();
        if (m_p)
            m_writer.newPage();
    }
    ++m_seite;
    y = 0;
}

// No break while muted, when the height fits, or at the top of a page. A block taller than a page
// is placed at once instead of breaking again and again. Example: with m_unten 100, y 80 and hoehe
// 30, 110 exceeds 100 and the page breaks.
bool Berichtsatz::platz(double hoehe) {
    if (m_stumm || y + hoehe <= m_unten || y == 0)
        return false;
    neueSeite();
    return true;
}

void Berichtsatz::abschliessen() {
    if (m_seite > 0)
        fussZeichnen();
}

// The counting object's book is moved here and left behind, so it can serve only one painting
// pass; replay starts at the first entry.
void Berichtsatz::masseUebernehmen(Berichtsatz& zaehlung) {
    m_buch = std::move(zaehlung.m_buch);
    m_gelesen = 0;
    m_wiedergabe = true;
}

const QFont& Berichtsatz::schrift(Schrift s) const {
    return m_schriften[std::size_t(s)];
}

double Berichtsatz::zeilenHoehe(Schrift s) const {
    return m_zeilenHoehen[std::size_t(s)];
}

// When the upper bound is no wider than `mindest`, the real width cannot exceed it, so nothing is
// measured or recorded.
double Berichtsatz::textBreite(Schrift s, const QString& text, double mindest) const {
    if (m_einzeilig[std::size_t(s)].hoechstBreite(text) <= mindest)
        return mindest;
    return std::max(mindest, gemessen(s, text, false, 0));
}

double Berichtsatz::textHoehe(Schrift s, const QString& text, double breite) const {
    return gemessen(s, text, true, breite);
}

// Laying text out is most of the report's time: a short line is not laid
// out to be measured, a long text once per pass.
double Berichtsatz::gemessen(Schrift s, const QString& text, bool hoehe, double breite) const {
    // A height settled by the one-line bound is neither recorded nor replayed. The same test runs
    // in both passes, so both skip the same texts and the book's order still agrees.
    if (hoehe && m_einzeilig[std::size_t(s)].sicher(text, breite))
        return zeilenHoehe(s);
    const std::size_t kennung = qHash(text);
    const auto gleich = [&](const Mass& m) {
        return m.schrift == s && m.hoehe == hoehe && m.breite == breite &&
               m.laenge == text.size() && m.kennung == kennung;
    };
    // Only the next entry in order is compared. On a mismatch the value is measured afresh and the
    // read position stays where it is.
    if (m_wiedergabe && m_gelesen < m_buch.size() && gleich(m_buch[m_gelesen]))
        return m_buch[m_gelesen++].wert;
    const double wert =
        hoehe ? umbrochenMessen(s, text, breite) : m_masse[std::size_t(s)].horizontalAdvance(text);
    // Only the counting pass writes the book.
    if (!m_wiedergabe)
        m_buch.push_back(Mass{s, hoehe, breite, text.size(), kennung, wert});
    return wert;
}

double Berichtsatz::hoeheMessen(Schrift s, const QString& text, double breite) const {
    if (m_einzeilig[std::size_t(s)].sicher(text, breite))
        return zeilenHoehe(s);
    return umbrochenMessen(s, text, breite);
}

// An empty text is still one line high. The near-unbounded height lets the wrap run to its end,
// and the result never falls below the line spacing.
double Berichtsatz::umbrochenMessen(Schrift s, const QString& text, double breite) const {
    if (text.isEmpty())
        return zeilenHoehe(s);
    const QRectF r =
        m_masse[std::size_t(s)].boundingRect(QRectF(0, 0, breite, 1e9), Qt::TextWordWrap, text);
    return std::max(r.height(), zeilenHoehe(s));
}

double Berichtsatz::text(Schrift s, const QString& text, double x, double breite, bool rechts,
                         QColor farbe) {
    const double hoehe = textHoehe(s, text, breite);
    zeichnen(s, text, x, breite, hoehe, rechts, farbe);
    return hoehe;
}

void Berichtsatz::zeichnen(Schrift s, const QString& text, double x, double breite, double hoehe,
                           bool rechts, QColor farbe) {
    // Neither the counting pass nor a muted part paints. The cursor does not move here either.
    if (!m_p || m_stumm)
        return;
    m_p->setFont(schrift(s));
    m_p->setPen(farbe);
    m_p->drawText(QRectF(x, y, breite, hoehe),
                  Qt::TextWordWrap | (rechts ? Qt::AlignRight : Qt::AlignLeft), text);
}

void Berichtsatz::linie(double x, double breite, QColor farbe, double staerkeMm) {
    if (!m_p || m_stumm)
        return;
    // The flat cap keeps the rule's ends exactly at x and x + breite.
    m_p->setPen(QPen(farbe, mm(staerkeMm), Qt::SolidLine, Qt::FlatCap));
    m_p->drawLine(QPointF(x, y), QPointF(x + breite, y));
}

void Berichtsatz::band(double x, double breite, double hoehe, QColor farbe) {
    if (m_p && !m_stumm)
        m_p->fillRect(QRectF(x, y, breite, hoehe), farbe);
}

// The cursor is saved and restored because linie draws at y. The rule sits 1.2 mm above the footer
// text. Without a painter there is no footer, and the counting pass needs none.
void Berichtsatz::fussZeichnen() {
    if (!m_p)
        return;
    const double merk = y;
    const double textOben = std::min(m_hoehe - mm(FussAbstandMm) + mm(5.2), m_hoehe - m_fussHoehe);
    y = textOben - mm(1.2);
    linie(0, m_breite, QColor(160, 160, 160), 0.15);
    y = textOben;
    const QColor grau(90, 90, 90);
    m_p->setFont(schrift(Schrift::Klein));
    m_p->setPen(grau);
    m_p->drawText(QRectF(0, y, m_fussBreite, m_fussHoehe), Qt::AlignLeft | Qt::TextSingleLine,
                  m_fussText);
    // If the painting pass runs to more pages than were counted, the larger number is shown, so a
    // footer never reads "Seite 13 von 12".
    const QString seite =
        QStringLiteral("Seite %1 von %2").arg(m_seite).arg(std::max(m_seitenGesamt, m_seite));
    m_p->drawText(QRectF(m_fussBreite, y, m_breite - m_fussBreite, m_fussHoehe),
                  Qt::AlignRight | Qt::TextSingleLine, seite);
    y = merk;
}
