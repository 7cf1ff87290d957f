// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/protokoll/Wiedergabe.h"

#include <QList>
#include <algorithm>
#include <cctype>

std::optional<std::vector<WiedergabeRahmen>> WiedergabeLesen(const QByteArray& text,
                                                             QString& fehler) {
    std::vector<WiedergabeRahmen> rahmen;
    int nummer = 0;
    // nummer counts every line, skipped ones included, so the error names the line as it stands in
    // the file.
    for (const QByteArray& roh : text.split('\n')) {
        ++nummer;
        const QByteArray zeile = roh.trimmed();
        if (zeile.isEmpty() || zeile.startsWith('#'))
            continue;
        // simplified() collapses runs of whitespace, so split(' ') yields no empty parts.
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        bool zahl = false;
        WiedergabeRahmen r;
        // With fewer than two parts zahl stays false and the line is rejected below; otherwise
        // zahl reports whether the delay parsed.
        r.VerzoegerungMs = teile.size() >= 2 ? teile[0].toInt(&zahl) : 0;
        const QByteArray profil = teile.size() >= 2 ? teile[1].toLower() : QByteArray();
        // "getrennt" followed by any bytes is not this form; it falls to the else branch and is
        // rejected.
        if (profil == "getrennt" && teile.size() == 2)
            r.Getrennt = true;
        else if (profil == "disto" || profil == "glm")
            r.Profil = profil == "glm" ? Messprofil::Glm : Messprofil::Disto;
        else
            zahl = false;
        QByteArray hex;
        // Stops at the first part that is not exactly two hex digits; a getrennt line has no parts
        // here.
        for (qsizetype i = 2; zahl && i < teile.size(); ++i) {
            // Two hex digits a byte.
            zahl = teile[i].size() == 2 &&
                   std::all_of(teile[i].begin(), teile[i].end(),
                               [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
            hex += teile[i];
        }
        // A negative delay is rejected even though it parsed as a number.
        if (!zahl || r.VerzoegerungMs < 0) {
            fehler = QStringLiteral("Zeile %1 der Wiedergabe ist nicht „Millisekunden Profil "
                                    "Bytes“ (Profil disto oder glm, Bytes hexadezimal) oder "
                                    "„Millisekunden getrennt“.")
                         .arg(nummer);
            return std::nullopt;
        }
        // A getrennt line gets empty bytes.
        r.Bytes = QByteArray::fromHex(hex);
        rahmen.push_back(std::move(r));
    }
    // Text with only empty or comment lines yields an empty list, not nothing.
    return rahmen;
}
