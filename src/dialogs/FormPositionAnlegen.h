// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A position of the bill entered by hand when the client sent no tender:
// number, short text and unit, each field bringing the on-screen keyboard
// when tapped.

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TPositionAnlegen : public QDialog {
    Q_OBJECT
public:
    // Result: Accepted for "Anlegen" with a number; the caller reads the fields.
    explicit TPositionAnlegen(QWidget* owner);

    QLineEdit* edOz;
    QLineEdit* edKurztext;
    QComboBox* cbEinheit; // editable; the units a painter bills in are offered
    QPushButton* btAnlegen;
    QPushButton* btAbbrechen;
};
