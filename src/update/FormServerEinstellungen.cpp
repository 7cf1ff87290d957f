// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FormServerEinstellungen.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/FormTastatur.h"

// Builds the server-settings form: four line edits for host, user, password and folder, in a
// 16-pixel font and at least 260 by 40 pixels each, above one button that accepts the dialog; the
// caller reads the fields afterwards through the member pointers.
TServerEinstellungen::TServerEinstellungen(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("ServerEinstellungen"));
    QFont schrift = font();
    schrift.setPixelSize(16);
    setFont(schrift);

    // Each field is parented to the dialog, which deletes it along with itself.
    const auto feld = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(260);
        e->setMinimumHeight(40);
        // On a tablet without a keyboard a tap on a field brings the on-screen one.
        TastaturBeiBeruehrung(e, TastaturAnlass::Tippen);
        return e;
    };
    EditHost = feld("EditHost");
    EditUsername = feld("EditUsername");
    EditPassword = feld("EditPassword");
    // Only the password field masks its text.
    EditPassword->setEchoMode(QLineEdit::Password);
    EditServerParent = feld("EditServerParent");

    ButtonServerSave = new QPushButton(QStringLiteral("&Übernehmen"), this);
    ButtonServerSave->setObjectName(QStringLiteral("ButtonServerSave"));
    ButtonServerSave->setMinimumHeight(40);
    // As the default button it is pressed by Enter in a field, so Enter accepts; Escape rejects,
    // and either way the fields keep their text.
    ButtonServerSave->setDefault(true);
    connect(ButtonServerSave, &QPushButton::clicked, this, &QDialog::accept);

    auto* formular = new QFormLayout;
    formular->addRow(QStringLiteral("Host"), EditHost);
    formular->addRow(QStringLiteral("Benutzer"), EditUsername);
    formular->addRow(QStringLiteral("Passwort"), EditPassword);
    formular->addRow(QStringLiteral("Verzeichnis"), EditServerParent);
    // Given this, the column becomes the dialog's layout and takes ownership of the form layout
    // added to it.
    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(formular);
    spalte->addWidget(ButtonServerSave);
}
