// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Dateistand.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

#include "sketch/Dateizugriff.h"
#include "sketch/ZazoreDatei.h"

// Without bytes the default state is returned: not present, size 0, empty hash. The time is asked
// of the file system separately after the read, so it may belong to a later write; DateiVeraendert
// never compares it.
Dateistand DateistandAus(const QString& pfad, const std::optional<QByteArray>& bytes) {
    Dateistand stand;
    if (!bytes)
        return stand;
    stand.Vorhanden = true;
    stand.Groesse = bytes->size();
    stand.Zeit = QFileInfo(pfad).lastModified().toUTC();
    stand.Hash = QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex();
    return stand;
}

Dateistand DateistandLesen(const QString& pfad) {
    return DateistandAus(pfad, DateiLesen(pfad));
}

// Two missing files are unchanged, a file that came or went is a change, and two present files
// differ only by size or hash.
bool DateiVeraendert(const Dateistand& vorher, const Dateistand& jetzt) {
    if (vorher.Vorhanden != jetzt.Vorhanden)
        return true;
    return vorher.Vorhanden && (vorher.Groesse != jetzt.Groesse || vorher.Hash != jetzt.Hash);
}

// The line is "size milliseconds hash", read back by DateistandAusText; "keine" stands for a
// missing file.
QString DateistandText(const Dateistand& stand) {
    if (!stand.Vorhanden)
        return QStringLiteral("keine");
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(stand.Groesse), QString::number(stand.Zeit.toMSecsSinceEpoch()),
             QString::fromLatin1(stand.Hash));
}

// Refused are a field count other than three, numbers that do not parse, a negative size and a
// hash not 64 characters long; only the hash's length is checked, not that it is hex.
std::optional<Dateistand> DateistandAusText(const QString& text) {
    if (text == QStringLiteral("keine"))
        return Dateistand{};
    const QStringList teile = text.split(u' ');
    if (teile.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false;
    Dateistand stand;
    stand.Vorhanden = true;
    stand.Groesse = teile[0].toLongLong(&ok1);
    const qint64 ms = teile[1].toLongLong(&ok2);
    stand.Hash = teile[2].toLatin1();
    if (!ok1 || !ok2 || stand.Groesse < 0 || stand.Hash.size() != 64)
        return std::nullopt;
    // Kept in UTC, like DateistandAus, so that operator== compares alike.
    stand.Zeit = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    return stand;
}

// The bytes are read once and serve both the state and the parsing, so the state is exactly what
// was parsed; it is set even when parsing fails, and zazore is then left untouched.
bool ZazoreLadenMitStand(const QString& pfad, TZazore& zazore, Dateistand& stand) {
    const std::optional<QByteArray> bytes = ZazorenDateiLesen(pfad);
    stand = DateistandAus(pfad, bytes);
    auto gelesen = ZazoreAusDatei(pfad, bytes);
    if (!gelesen)
        return false;
    zazore = std::move(*gelesen);
    return true;
}
