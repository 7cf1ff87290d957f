// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Schreibsperre.h"

#include <QDir>

#include "sketch/Wiederherstellung.h"

QString ZazorenSperrDatei(const QString& ordner, const QString& zazorenPfad) {
    return ordner + u'/' + ZazorenSchluesselHash(zazorenPfad) + QStringLiteral(".lock");
}

ZazorenSperre ZazoreSperren(const QString& ordner, const QString& zazorenPfad) {
    ZazorenSperre ergebnis;
    if (ordner.isEmpty() || !QDir().mkpath(ordner))
        return ergebnis;
    auto sperre = std::make_unique<QLockFile>(ZazorenSperrDatei(ordner, zazorenPfad));
    // Never stale by age: a sketch stays open for hours. The lock of a dead
    // holder on this computer is found by its process and removed by tryLock.
    sperre->setStaleLockTime(0);
    // Twice: the holder may close between the failed attempt and the question who it is.
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (sperre->tryLock(0)) {
            ergebnis.Sperre = std::move(sperre);
            return ergebnis;
        }
        if (sperre->error() != QLockFile::LockFailedError)
            return ergebnis;
        qint64 pid = 0;
        QString rechner, programm;
        if (!sperre->getLockInfo(&pid, &rechner, &programm))
            continue;
        ergebnis.Belegt = true;
        ergebnis.Wer = QStringLiteral("%1 auf „%2“, Prozess %3")
                           .arg(programm.isEmpty() ? QStringLiteral("Zimmerriss") : programm,
                                rechner, QString::number(pid));
        return ergebnis;
    }
    ergebnis.Belegt = true;
    ergebnis.Wer = QStringLiteral("unbekannt");
    return ergebnis;
}

QString ZazoreGeoeffnetText(const QString& zazorenPfad, const QString& wer) {
    return QStringLiteral("Die Zazore „%1“ ist bereits geöffnet (%2).")
        .arg(ZazorenAnzeigeName(zazorenPfad), wer);
}

QString ZazoreGeaendertText(const QString& zazorenPfad) {
    return QStringLiteral("Die Zazore „%1“ wurde inzwischen anderswo geändert.")
        .arg(ZazorenAnzeigeName(zazorenPfad));
}
