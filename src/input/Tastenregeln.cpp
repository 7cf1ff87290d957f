// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/Tastenregeln.h"

#include <algorithm>

namespace {

constexpr QChar Komma = u',';
constexpr QChar Punkt = u'.';
// Code 8 is the ASCII backspace control character, which ZeichenFuerZahlenfeld lets through
// unchanged.
constexpr QChar Rueckschritt = QChar(8);

// Start and length of a selection, kept inside the text.
std::pair<qsizetype, qsizetype> bereich(const QString& text, int anfang, int laenge) {
    const qsizetype a = std::clamp<qsizetype>(anfang, 0, text.size());
    // The length is clamped to what is left after the clamped start, so a selection past the end
    // is cut short: text "12,5" (size 4), anfang 3, laenge 5 gives (3, 1).
    const qsizetype l = std::clamp<qsizetype>(laenge, 0, text.size() - a);
    return {a, l};
}

} // namespace

std::optional<QChar> ZeichenFuerZahlenfeld(QChar taste) {
    if (taste == Punkt)
        return Komma;
    if ((taste >= u'0' && taste <= u'9') || taste == Komma || taste == Rueckschritt)
        return taste;
    return std::nullopt;
}

bool NachKommaVoll(const QString& text, int nachKomma) {
    const qsizetype komma = text.indexOf(Komma);
    // Example: "3,25" with nachKomma 2 has its comma at 1, and 1 + 1 + 2 equals the size 4, so it
    // is complete; "3," with nachKomma 0 is complete as 1 + 1 + 0 = 2.
    return komma >= 0 && komma + 1 + nachKomma == text.size();
}

QString NachKommaKuerzen(const QString& text, int nachKomma) {
    const qsizetype komma = text.indexOf(Komma);
    if (komma < 0 || text.size() < 2)
        return text;
    // A negative nachKomma counts as 0, and at least one character is kept: "3,256" with nachKomma
    // 2 gives erlaubt 4 and so "3,25".
    const qsizetype erlaubt = std::max<qsizetype>(komma + 1 + std::max(nachKomma, 0), 1);
    return text.size() > erlaubt ? text.left(erlaubt) : text;
}

Feldtext TasteEinfuegen(const QString& text, int anfang, int auswahlLaenge,
                        const QString& zeichen) {
    const auto [a, l] = bereich(text, anfang, auswahlLaenge);
    QString neu = text;
    neu.replace(a, l, zeichen);
    // The caret lands after the inserted caption: "1,5" with "2" at 1 and no selection gives
    // "12,5" with caret 2.
    return {neu, int(a + zeichen.size())};
}

QString ZeichenLoeschen(const QString& text, int anfang, int auswahlLaenge) {
    const auto [a, l] = bereich(text, anfang, auswahlLaenge);
    QString neu = text;
    if (l > 0)
        neu.remove(a, l);
    else if (a > 0)
        neu.remove(a - 1, 1);
    return neu;
}

QString NachKommaHinweis(const QString& uebernommen, int nachKomma) {
    QString text = QStringLiteral("Nur %1 Nachkommastellen: %2 übernommen.")
                       .arg(QString::number(nachKomma), uebernommen);
    // Only below three decimals does the hint add how to switch to millimetres.
    if (nachKomma < 3)
        text +=
            QStringLiteral(" Für Millimeter 3 Nachkommastellen in der Projektauswahl einstellen.");
    return text;
}
