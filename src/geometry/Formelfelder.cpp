// SPDX-License-Identifier: GPL-3.0-or-later
#include "geometry/Formelfelder.h"

#include <algorithm>

#include "quantities/Formel.h"

QRect FormelFeldRechteck(const TWand& w, QSize groesse, const QRect& flaeche) {
    const int breite = groesse.width();
    const int hoehe = groesse.height();
    const double s = w.X1 == w.X2 ? 4.0 : (w.Y1 - w.Y2) / (w.X1 - w.X2);
    int links = 0;
    int oben = 0;
    // The asymmetric offsets (left without the area's left edge beside a steep
    // wall, top without its top edge otherwise) are how boxes were always placed;
    // stored sketches carry these positions.
    if (s > 3 || s < -3) {
        oben = int((w.Y1 + w.Y2) / 2 + flaeche.top() - hoehe / 2);
        links = int((w.X1 + w.X2) / 2);
        if (links < flaeche.width() / 2)
            links += breite;
    } else {
        oben = int((w.Y1 + w.Y2) / 2);
        links = int((w.X1 + w.X2) / 2 + flaeche.left() - breite / 2);
        if (oben > flaeche.height() / 2)
            oben -= hoehe;
    }
    return QRect(links, oben, breite, hoehe);
}

QRect DeckeNotizRechteck(QPoint druck, QSize groesse, const QRect& flaeche) {
    // A box larger than the area keeps its top left corner on the area's.
    const int links = std::max(0, std::min(druck.x(), flaeche.width() - groesse.width()));
    const int oben = std::max(0, std::min(druck.y(), flaeche.height() - groesse.height()));
    return QRect(QPoint(flaeche.left() + links, flaeche.top() + oben), groesse);
}

std::optional<QString> ZeileBeiEnter(const QString& zeile) {
    if (zeile.contains(u'='))
        return std::nullopt;
    for (const QChar c : zeile) {
        if (istFormelZeichen(c))
            return zeile + u'=';
    }
    return std::nullopt;
}

std::optional<QString> ZeileBeimVerlassen(const QString& zeile) {
    if (zeile.isEmpty())
        return std::nullopt;
    for (const QChar c : zeile) {
        if (!istFormelZeichen(c))
            return std::nullopt;
    }
    const QChar letztes = zeile.back();
    if (letztes.isDigit() || letztes == u')' || letztes == u']' || letztes == u'}')
        return zeile + u'=';
    return std::nullopt;
}

QString OhneFeldTrenner(QString text) {
    text.remove(u'|');
    return text;
}
