// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the update files lie: host, account and base folder of the update
// server. The caller fills the fields, shows the dialog modally and takes all
// four back, however it was closed: there is nothing to cancel. Like every
// dialog with an owner it opens centred on it.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TServerEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit TServerEinstellungen(QWidget* owner);

    QLineEdit* EditHost;
    QLineEdit* EditUsername;
    QLineEdit* EditPassword; // shows "*" for every character
    QLineEdit* EditServerParent;
    QPushButton* ButtonServerSave;
};
