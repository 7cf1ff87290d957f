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

inline Lauf aufmass(const QStringList& argumente, const QString& arbeitsOrdner = {}) {
    QProcess p;
    if (!arbeitsOrdner.isEmpty())
        p.setWorkingDirectory(arbeitsOrdner);
    p.start(QStringLiteral(ZR_AUFMASS_EXE), argumente);
    Lauf lauf;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return lauf;
    lauf.code = p.exitCode();
    lauf.aus = QString::fromUtf8(p.readAllStandardOutput());
    lauf.fehler = QString::fromUtf8(p.readAllStandardError());
    return lauf;
}
