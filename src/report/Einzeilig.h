// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a text certainly stays on one line, told without laying it out:
// laying text out is most of a report's time, and most of its lines are
// short. The answer is an upper bound of the width from the advances of
// the characters, with room for kerning, letter spacing and overhang.
// Characters the font lacks, or that may break or join, make it unsure.

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QString>
#include <vector>

class QPaintDevice;

class Einzeilig {
public:
    Einzeilig(const QFont& font, const QPaintDevice* geraet);

    // At least as wide as `text` laid out in one line; infinity when unsure.
    double hoechstBreite(const QString& text) const;
    // True only when `text` laid out in `breite` takes one line of the
    // font's line spacing.
    bool sicher(const QString& text, double breite) const;

private:
    double zeichenBreite(char16_t zeichen) const;

    QFontMetricsF m_masse;
    QRawFont m_roh;
    double m_zuschlagJeZeichen, m_zuschlag;
    bool m_zeilenAbstandReicht;
    // Advance by UTF-16 unit: negative while unknown, infinity when unsure.
    mutable std::vector<double> m_breiten;
};
