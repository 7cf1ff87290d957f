// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numeric keypad for fingers, shared by the editor and the room height
// query: 280 × 417 pixels of 61-pixel keys. Its keys never take the focus, so
// the field they type into keeps its caret and selection.

#include <QList>
#include <QWidget>

class QPushButton;

class TZiffernblock : public QWidget {
    Q_OBJECT
public:
    explicit TZiffernblock(QWidget* parent);

    QPushButton* btDisto;
    QPushButton* nbKlammerAuf;
    QPushButton* nbKlammerZu;
    QPushButton* nbBack;
    QPushButton* nbDiv;
    QPushButton* nbMul;
    QPushButton* nbMinus;
    QPushButton* nbPlus;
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
    QPushButton* nbEnter;

    // Every key that types or edits (all but btDisto).
    QList<QPushButton*> tasten() const;
    // The operator and bracket keys, for enabling them together.
    QList<QPushButton*> rechenTasten() const;
};
