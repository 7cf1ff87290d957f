// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateVersion.h"

#include <QStringList>
#include <algorithm>

namespace {

// The groups without their leading zeros, so that digit strings of any length
// compare as numbers: the longer one is larger, equal lengths compare by digit.
QStringList gruppen(const QString& text) {
    QStringList ergebnis;
    for (QString g : text.split(QLatin1Char('.'))) {
        while (g.size() > 1 && g.front() == QLatin1Char('0'))
            g.remove(0, 1);
        ergebnis << g;
    }
    return ergebnis;
}

int vergleichen(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

} // namespace

bool IstVersion(const QString& text) {
    if (text.isEmpty())
        return false;
    for (const QString& g : text.split(QLatin1Char('.'))) {
        if (g.isEmpty())
            return false;
        for (const QChar c : g)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
    }
    return true;
}

bool VersionNeuer(const QString& angeboten, const QString& eigene) {
    if (!IstVersion(angeboten) || !IstVersion(eigene))
        return false;
    const QStringList a = gruppen(angeboten), e = gruppen(eigene);
    const QString null = QStringLiteral("0");
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const int v = vergleichen(i < a.size() ? a[i] : null, i < e.size() ? e[i] : null);
        if (v != 0)
            return v > 0;
    }
    return false;
}
