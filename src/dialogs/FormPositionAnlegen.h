// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A position of the bill entered by hand, with or without the client's
// tender: number, short text and unit, each field bringing the on-screen
// keyboard when tapped.

#include <QDialog>
#include <functional>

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

    // Why a number cannot be taken (empty when it can); asked before the
    // dialog closes, so that a refused number stays to be corrected.
    std::function<QString(const QString&)> NummerPruefen;
};
