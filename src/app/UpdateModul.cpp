// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UpdateModul.h"

#include <QMessageBox>

#include "app/Modul.h"

namespace UpdateModul {

namespace {
const QString Name = QStringLiteral("zimmerriss-update");
} // namespace

QStringList Orte(const QString& programmOrdner) {
    return Modul::Orte(programmOrdner, Name);
}

UpdateSchnittstelle* laden(QString* fehler) {
    // A plugin that offers another interface also gives nullptr, with "zimmerriss-update.so ist
    // kein Update-Modul" in fehler.
    return Modul::laden<UpdateSchnittstelle>(Name, QStringLiteral("Update-Modul"), fehler);
}

UpdateErgebnis CheckZeigen(QWidget* owner) {
    QString fehler;
    if (UpdateSchnittstelle* modul = laden(&fehler))
        return modul->CheckZeigen(owner);
    // At start the failure goes only to the log. KeinUpdate lets the start go on as if no server
    // answered.
    qWarning("Update-Modul: %s", qUtf8Printable(fehler));
    return UpdateErgebnis::KeinUpdate;
}

UpdateErgebnis AufAnfrage(QWidget* owner) {
    QString fehler;
    if (UpdateSchnittstelle* modul = laden(&fehler))
        return modul->AufAnfrage(owner);
    // Asked for by the user, the missing plugin is shown with its reason.
    QMessageBox::warning(
        owner, QStringLiteral("Fehler"),
        QStringLiteral("Die Updatefunktion ist nicht installiert (%1).").arg(fehler));
    return UpdateErgebnis::KeinUpdate;
}

} // namespace UpdateModul
