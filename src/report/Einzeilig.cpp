// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Einzeilig.h"

#include <cmath>
#include <limits>

namespace {

// Latin, punctuation, arrows and mathematical signs.
constexpr char16_t Grenze = 0x2500;
constexpr double Unsicher = std::numeric_limits<double>::infinity();

bool brauchbar(char16_t zeichen) {
    const QChar c(zeichen);
    if (c.script() != QChar::Script_Common && c.script() != QChar::Script_Latin)
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

} // namespace

Einzeilig::Einzeilig(const QFont& font, const QPaintDevice* geraet)
    : m_masse(font, geraet), m_roh(QRawFont::fromFont(QFont(font, geraet))), m_breiten(Grenze, -1) {
    // Kerning pairs stay far below a fifth of the line height; overhang and
    // rounding below one line height.
    m_zuschlagJeZeichen = 0.2 * m_masse.height() + std::abs(font.letterSpacing());
    m_zuschlag = m_masse.height() + std::abs(m_masse.minRightBearing());
    // One line is as high as ascent and descent; the height of a text is at
    // least the line spacing, so the two agree unless the leading is negative.
    m_zeilenAbstandReicht = m_masse.leading() >= 0 && m_roh.isValid();
}

double Einzeilig::zeichenBreite(char16_t zeichen) const {
    if (zeichen >= Grenze)
        return Unsicher;
    double& breite = m_breiten[zeichen];
    if (breite < 0) {
        const QChar c(zeichen);
        breite = brauchbar(zeichen) && m_roh.supportsCharacter(c) ? m_masse.horizontalAdvance(c)
                                                                  : Unsicher;
    }
    return breite;
}

double Einzeilig::hoechstBreite(const QString& text) const {
    if (!m_roh.isValid())
        return Unsicher;
    double summe = m_zuschlag;
    for (const QChar c : text)
        summe += zeichenBreite(c.unicode()) + m_zuschlagJeZeichen;
    return summe;
}

bool Einzeilig::sicher(const QString& text, double breite) const {
    const double hoechst = hoechstBreite(text);
    return m_zeilenAbstandReicht && hoechst < Unsicher && hoechst <= breite;
}
