// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks for the room height when a floor-plan template is laid out and the
// height is still empty. Touch-first: a keypad of its own, and a key for the
// distance meter (DISTO-transfer or the meter dialog); a measurement arriving
// goes into the field.

#include <QDialog>

#include "messgeraet/DistoStarten.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TZiffernblock;

class TAbfrageHoehe : public QDialog {
    Q_OBJECT
public:
    // Result: QDialog::Accepted for "OK" (also Enter), Rejected for "Abbrechen".
    // After OK the caller reads edHoehe's text and cbDontRemember's state.
    TAbfrageHoehe(QWidget* owner, int NachKomma);

    QLabel* lbKeineHoehe;
    QLabel* lbHoeheEintragen;
    QLineEdit* edHoehe;
    QPushButton* btOK;
    QPushButton* btAbbrechen;
    QCheckBox* cbDontRemember;

    TZiffernblock* Panelnb; // its arithmetic keys are disabled here

    // How btDisto starts DISTO-transfer, or without it opens the meter dialog
    // (the editor sets that).
    DistoUmgebung Disto;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void edHoeheChange();
    void nb0Click(QPushButton* taste);
    void btDistoClick();
    bool dezimalenVoll() const;
    void feldSetzen(const QString& text, int caret);
    void fokusNachEdHoehe();

    int m_nachKomma;
};
