// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateModul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPluginLoader>

namespace UpdateModul {

namespace {

#ifdef Q_OS_WIN
const QString DateiName = QStringLiteral("zimmerriss-update.dll");
#else
const QString DateiName = QStringLiteral("zimmerriss-update.so");
#endif

} // namespace

QStringList Orte(const QString& programmOrdner) {
    const QDir ordner(programmOrdner);
    return {
        ordner.filePath(DateiName),
        QDir::cleanPath(ordner.filePath(QStringLiteral(ZR_UPDATE_MODUL_ORDNER "/") + DateiName))};
}

UpdateSchnittstelle* laden(QString* fehler) {
    static UpdateSchnittstelle* geladen = nullptr;
    static QString grund;
    if (!geladen && grund.isEmpty()) {
        for (const QString& ort : Orte(QCoreApplication::applicationDirPath())) {
            if (!QFileInfo(ort).isFile())
                continue;
            QPluginLoader lader(ort);
            geladen = qobject_cast<UpdateSchnittstelle*>(lader.instance());
            if (!geladen)
                grund = lader.errorString();
            break;
        }
        if (!geladen && grund.isEmpty())
            grund = QStringLiteral("%1 nicht gefunden").arg(DateiName);
    }
    if (fehler)
        *fehler = grund;
    return geladen;
}

UpdateErgebnis CheckZeigen(QWidget* owner) {
    QString fehler;
    if (UpdateSchnittstelle* modul = laden(&fehler))
        return modul->CheckZeigen(owner);
    qWarning("Update-Modul: %s", qUtf8Printable(fehler));
    return UpdateErgebnis::KeinUpdate;
}

UpdateErgebnis AufAnfrage(QWidget* owner) {
    QString fehler;
    if (UpdateSchnittstelle* modul = laden(&fehler))
        return modul->AufAnfrage(owner);
    QMessageBox::warning(
        owner, QStringLiteral("Fehler"),
        QStringLiteral("Die Updatefunktion ist nicht installiert (%1).").arg(fehler));
    return UpdateErgebnis::KeinUpdate;
}

} // namespace UpdateModul
