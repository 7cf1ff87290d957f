// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Modul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPluginLoader>

namespace Modul {

// The base name gets only the platform's library suffix, so "zimmerriss-update" becomes
// "zimmerriss-update.so" here and "zimmerriss-update.dll" on Windows.
QString DateiName(const QString& name) {
#ifdef Q_OS_WIN
    return name + QStringLiteral(".dll");
#else
    return name + QStringLiteral(".so");
#endif
}

QStringList Orte(const QString& programmOrdner, const QString& name) {
    const QDir ordner(programmOrdner);
    const QString datei = DateiName(name);
    // cleanPath folds the ".." parts that ZR_MODUL_ORDNER may hold, so the second place reads as a
    // plain path.
    return {ordner.filePath(datei),
            QDir::cleanPath(ordner.filePath(QStringLiteral(ZR_MODUL_ORDNER "/") + datei))};
}

QObject* laden(const QString& name, QString* fehler) {
    struct Ergebnis {
        QObject* instanz = nullptr;
        QString grund;
    };
    // A plugin that failed once fails again: it is not tried on every use.
    static QHash<QString, Ergebnis> geladen;
    // The cache keeps failures as well as successes, so only the first call for a name touches the
    // disk.
    auto it = geladen.find(name);
    if (it == geladen.end()) {
        Ergebnis e;
        for (const QString& ort : Orte(QCoreApplication::applicationDirPath(), name)) {
            // A place without a file is passed over.
            if (!QFileInfo(ort).isFile())
                continue;
            QPluginLoader lader(ort);
            e.instanz = lader.instance();
            if (!e.instanz)
                e.grund = lader.errorString();
            // The first file found ends the search even when it fails to load, so a broken copy
            // next to the program hides the installed one.
            break;
        }
        // "nicht gefunden" is the reason only when no place held a file.
        if (!e.instanz && e.grund.isEmpty())
            e.grund = QStringLiteral("%1 nicht gefunden").arg(DateiName(name));
        it = geladen.insert(name, e);
    }
    // Each call copies the stored reason, which is empty after a success.
    if (fehler)
        *fehler = it->grund;
    return it->instanz;
}

} // namespace Modul
