// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Ziffernblock.h"

#include <QPushButton>

namespace {

// Keys sized for fingers: 61 pixels with a gap of 6, bold 13 points.
constexpr int Tastenmass = 61;
// Grid pitch: the key size of 61 plus the gap of 6.
constexpr int Raster = 67;

// Places a key at grid cell (spalte, zeile), spanning breite columns and hoehe rows; a span also
// covers the gaps between its cells. Example: nbPlus at column 3, row 2, two rows high, lands at x
// 207, y 141 with a size of 61 by 128.
QPushButton* taste(QWidget* panel, const char* name, const QString& beschriftung, int spalte,
                   int zeile, int breite = 1, int hoehe = 1) {
    auto* b = new QPushButton(beschriftung, panel);
    b->setObjectName(QLatin1String(name));
    // NoFocus keeps the focus in the field being typed into while a key is tapped.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setGeometry(6 + spalte * Raster, 7 + zeile * Raster, Tastenmass + (breite - 1) * Raster,
                   Tastenmass + (hoehe - 1) * Raster);
    return b;
}

} // namespace

TZiffernblock::TZiffernblock(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panelnb"));
    // Four columns and six rows fit in this size: the last keys end at x 268 and y 403.
    setFixedSize(280, 417);
    setAutoFillBackground(true);
    // The keys take it from the panel.
    QFont f = font();
    f.setBold(true);
    f.setPointSize(13);
    setFont(f);
    btDisto = taste(this, "btDisto", QStringLiteral("Disto"), 0, 0, 2);
    nbKlammerAuf = taste(this, "nbKlammerAuf", QStringLiteral("("), 2, 0);
    nbKlammerZu = taste(this, "nbKlammerZu", QStringLiteral(")"), 3, 0);
    // A left arrow: the back key is known by itself, not by its caption.
    nbBack = taste(this, "nbBack", QStringLiteral("\u2190"), 0, 1);
    nbDiv = taste(this, "nbDiv", QStringLiteral("/"), 1, 1);
    nbMul = taste(this, "nbMul", QStringLiteral("*"), 2, 1);
    nbMinus = taste(this, "nbMinus", QStringLiteral("-"), 3, 1);
    nb7 = taste(this, "nb7", QStringLiteral("7"), 0, 2);
    nb8 = taste(this, "nb8", QStringLiteral("8"), 1, 2);
    nb9 = taste(this, "nb9", QStringLiteral("9"), 2, 2);
    nbPlus = taste(this, "nbPlus", QStringLiteral("+"), 3, 2, 1, 2);
    nb4 = taste(this, "nb4", QStringLiteral("4"), 0, 3);
    nb5 = taste(this, "nb5", QStringLiteral("5"), 1, 3);
    nb6 = taste(this, "nb6", QStringLiteral("6"), 2, 3);
    nb1 = taste(this, "nb1", QStringLiteral("1"), 0, 4);
    nb2 = taste(this, "nb2", QStringLiteral("2"), 1, 4);
    nb3 = taste(this, "nb3", QStringLiteral("3"), 2, 4);
    nbEnter = taste(this, "nbEnter", QStringLiteral("Enter"), 3, 4, 1, 2);
    nb0 = taste(this, "nb0", QStringLiteral("0"), 0, 5, 2);
    nbKomma = taste(this, "nbKomma", QStringLiteral(","), 2, 5);
}

// All 19 keys except btDisto, the digits first.
QList<QPushButton*> TZiffernblock::tasten() const {
    return {nb0,     nb1,    nb2,     nb3,   nb4,   nb5,     nb6,    nb7,          nb8,        nb9,
            nbKomma, nbBack, nbEnter, nbDiv, nbMul, nbMinus, nbPlus, nbKlammerAuf, nbKlammerZu};
}

// Only the operator and bracket keys, a subset of tasten().
QList<QPushButton*> TZiffernblock::rechenTasten() const {
    return {nbDiv, nbMul, nbMinus, nbPlus, nbKlammerAuf, nbKlammerZu};
}
