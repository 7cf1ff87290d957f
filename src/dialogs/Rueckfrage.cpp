// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Rueckfrage.h"

#include <QMessageBox>

bool LoeschenBestaetigt(QWidget* owner, const QString& titel, const QString& frage) {
    QMessageBox box(QMessageBox::Warning, titel, frage, QMessageBox::Yes | QMessageBox::No, owner);
    // With Nein as both the default and the escape button, Enter, Escape or closing the box all
    // return false; only Ja returns true.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString ProjektLoeschenFrage(const QString& projekt, int zazoren) {
    // 0 Zazoren adds nothing and 1 takes the singular; 7 gives „Müller Haus“ mit 7 Zazoren.
    const QString inhalt = zazoren == 0   ? QString()
                           : zazoren == 1 ? QStringLiteral(" mit 1 Zazore")
                                          : QStringLiteral(" mit %1 Zazoren").arg(zazoren);
    return QStringLiteral("Möchten Sie das Projekt „%1“%2 wirklich löschen?").arg(projekt, inhalt);
}

QString ZazoreLoeschenFrage(const QString& nummer, const QString& bezeichnung) {
    return QStringLiteral("Möchten Sie die Zazore „%1 %2“ wirklich löschen?")
        .arg(nummer, bezeichnung);
}
