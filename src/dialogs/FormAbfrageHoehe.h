#pragma once
// Asks for the room height when a floor-plan template is laid out and the
// height is still empty. Touch-first: a keypad of its own, and a key that
// starts DISTO-transfer so the distance meter can type the value in.

#include <QDialog>

#include "device/DistoStarten.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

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

    QWidget* Panelnb;
    QPushButton* nb0;
    QPushButton* nb1;
    QPushButton* nb2;
    QPushButton* nb3;
    QPushButton* nb4;
    QPushButton* nb5;
    QPushButton* nb6;
    QPushButton* nb7;
    QPushButton* nb8;
    QPushButton* nb9;
    QPushButton* nbKomma;
    QPushButton* nbBack;
    QPushButton* nbEnter;
    QPushButton* nbDiv;
    QPushButton* nbMul;
    QPushButton* nbMinus;
    QPushButton* nbPlus;
    QPushButton* btDisto;

    // How btDisto finds and starts DISTO-transfer; the file dialog has no filter.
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
