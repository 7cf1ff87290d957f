#pragma once
// Runs the built `aufmass` tool and collects what it says.

#include <QProcess>
#include <QString>
#include <QStringList>

struct Lauf {
    int code = -1;
    QString aus;
    QString fehler;
};

// Address space `aufmass` may take under a limit: Qt's libraries and heap
// included, well below what reading without bounds takes.
constexpr int AufmassSpeicherKiB = 300 * 1024;

// `programm` runs `aufmass` itself where it sets limits first.
inline Lauf aufmass(const QStringList& argumente, const QString& arbeitsOrdner = {},
                    const QString& programm = QStringLiteral(ZR_AUFMASS_EXE)) {
    QProcess p;
    if (!arbeitsOrdner.isEmpty())
        p.setWorkingDirectory(arbeitsOrdner);
    p.start(programm, argumente);
    Lauf lauf;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return lauf;
    lauf.code = p.exitCode();
    lauf.aus = QString::fromUtf8(p.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(p.readAllStandardError());
    return lauf;
}
