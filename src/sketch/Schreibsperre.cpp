// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Schreibsperre.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <optional>

#if defined(Q_OS_LINUX)
#include <ctime>
#include <unistd.h>
#endif

#include "sketch/Meldungstext.h"
#include "sketch/Wiederherstellung.h"

namespace {

// When the process began, in milliseconds since 1970; nothing where this
// system does not say.
std::optional<qint64> prozessBeginn(qint64 pid) {
#if defined(Q_OS_LINUX)
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zeile = stat.read(4096);
    // The name in parentheses may hold anything; the fields follow the last ")".
    const qsizetype klammer = zeile.lastIndexOf(')');
    if (klammer < 0)
        return std::nullopt;
    const QList<QByteArray> felder = zeile.mid(klammer + 2).split(' ');
    // Field 22, the start in clock ticks after boot; the list begins at field 3.
    if (felder.size() <= 19)
        return std::nullopt;
    bool ok = false;
    const qint64 ticks = felder[19].toLongLong(&ok);
    const long jeSekunde = sysconf(_SC_CLK_TCK);
    timespec seitBoot{}, jetzt{};
    if (!ok || jeSekunde <= 0 || clock_gettime(CLOCK_BOOTTIME, &seitBoot) != 0 ||
        clock_gettime(CLOCK_REALTIME, &jetzt) != 0)
        return std::nullopt;
    const auto ms = [](const timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    return ms(jetzt) - (ms(seitBoot) - ticks * 1000 / jeSekunde);
#else
    Q_UNUSED(pid);
    return std::nullopt;
#endif
}

// Whether the lock names a living process on this computer that began after
// the lock was written, so cannot have written it.
bool nummerWiederverwendet(const QLockFile& sperre) {
    qint64 pid = 0;
    QString rechner, programm;
    if (!sperre.getLockInfo(&pid, &rechner, &programm) || pid <= 0 ||
        (!rechner.isEmpty() && rechner != QSysInfo::machineHostName()))
        return false;
    const std::optional<qint64> beginn = prozessBeginn(pid);
    const QDateTime geschrieben = QFileInfo(sperre.fileName()).lastModified();
    // A second's leeway for the clock's steps; a holder starts well before it locks.
    return beginn && geschrieben.isValid() && *beginn > geschrieben.toMSecsSinceEpoch() + 1000;
}

} // namespace

SperrVersuch SperreNehmen(QLockFile& sperre, int wartenMs) {
    QElapsedTimer uhr;
    uhr.start();
    SperrVersuch v;
    // More than once: the holder may let go between two questions.
    for (int versuch = 0; versuch < 3; ++versuch) {
        // Opened, a pipe would block and a folder never goes stale.
        const QFileInfo info(sperre.fileName());
        if (info.isSymLink() || (info.exists() && !info.isFile())) {
            v.Ergebnis = SperrVersuch::Art::KeineDatei;
            return v;
        }
        if (sperre.tryLock(0)) {
            v.Ergebnis = SperrVersuch::Art::Genommen;
            return v;
        }
        if (sperre.error() != QLockFile::LockFailedError)
            return v;
        if (nummerWiederverwendet(sperre) && sperre.removeStaleLockFile())
            continue;
        const qint64 rest = wartenMs - uhr.elapsed();
        if (rest > 0 && sperre.tryLock(int(rest))) {
            v.Ergebnis = SperrVersuch::Art::Genommen;
            return v;
        }
        if (sperre.error() != QLockFile::LockFailedError)
            return v;
        qint64 pid = 0;
        QString rechner, programm;
        if (!sperre.getLockInfo(&pid, &rechner, &programm))
            continue;
        v.Ergebnis = SperrVersuch::Art::Belegt;
        v.Wer = QStringLiteral("%1 auf „%2“, Prozess %3")
                    .arg(programm.isEmpty() ? QStringLiteral("Zimmerriss") : Druckbar(programm),
                         Druckbar(rechner), QString::number(pid));
        return v;
    }
    v.Ergebnis = SperrVersuch::Art::Belegt;
    v.Wer = QStringLiteral("unbekannt");
    return v;
}

QString ZazorenSperrDatei(const QString& ordner, const QString& zazorenPfad) {
    return ordner + u'/' + ZazorenSchluesselHash(zazorenPfad) + QStringLiteral(".lock");
}

ZazorenSperre ZazoreSperren(const QString& ordner, const QString& zazorenPfad) {
    ZazorenSperre ergebnis;
    if (ordner.isEmpty())
        return ergebnis;
    if (!QDir().mkpath(ordner)) {
        ergebnis.Ungeschuetzt = true;
        return ergebnis;
    }
    auto sperre = std::make_unique<QLockFile>(ZazorenSperrDatei(ordner, zazorenPfad));
    // Never stale by age: a sketch stays open for hours. The lock of a dead
    // holder on this computer is found by its process and removed by tryLock.
    sperre->setStaleLockTime(0);
    const SperrVersuch v = SperreNehmen(*sperre, 0);
    switch (v.Ergebnis) {
    case SperrVersuch::Art::Genommen:
        ergebnis.Sperre = std::move(sperre);
        break;
    case SperrVersuch::Art::Belegt:
        ergebnis.Belegt = true;
        ergebnis.Wer = v.Wer;
        break;
    case SperrVersuch::Art::KeineDatei:
    case SperrVersuch::Art::Unmoeglich:
        ergebnis.Ungeschuetzt = true;
        break;
    }
    return ergebnis;
}

QString ZazoreGeoeffnetText(const QString& zazorenPfad, const QString& wer) {
    return QStringLiteral("Die Zazore „%1“ ist bereits geöffnet (%2).")
        .arg(ZazorenAnzeigeName(zazorenPfad), wer);
}

QString ZazoreUngeschuetztText(const QString& zazorenPfad, const QString& ordner) {
    return QStringLiteral("Schutz vor gleichzeitiger Bearbeitung nicht möglich: Im Ordner „%1“ "
                          "lässt sich keine Sperre für die Zazore „%2“ anlegen. Wird sie zugleich "
                          "anderswo bearbeitet, fragt „Speichern/Ende“ vor dem Überschreiben.")
        .arg(NameGekuerzt(Druckbar(QDir::toNativeSeparators(ordner))),
             ZazorenAnzeigeName(zazorenPfad));
}

QString ZazoreGeaendertText(const QString& zazorenPfad) {
    return QStringLiteral("Die Zazore „%1“ wurde inzwischen anderswo geändert.")
        .arg(ZazorenAnzeigeName(zazorenPfad));
}
