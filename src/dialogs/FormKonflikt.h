// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A room and the conflict copy a sync service left beside it, side by side,
// with the choice which to keep: either one, or both as two rooms.

#include <QDialog>

#include "quantities/Aufmass.h"
#include "sketch/Syncnamen.h"

class QLabel;
class QPushButton;

class TKonflikt : public QDialog {
    Q_OBJECT
public:
    // Result: Modal::Ok when a choice was carried out, else Modal::Cancel.
    TKonflikt(QWidget* owner, const QString& projektOrdner, const Konfliktkopie& kopie,
              int nachKomma, Abrechnung abrechnung);

    QLabel* lbRaumDatei;  // the room's file name
    QLabel* lbKopieDatei; // the copy's
    QLabel* lbRaum;       // the room's version: time, figures
    QLabel* lbKopie;      // the copy's, with the device where its name holds one
    QPushButton* btRaumBehalten;
    QPushButton* btKopieBehalten;
    QPushButton* btBeideBehalten;
    QPushButton* btAbbrechen;

    void btRaumBehaltenClick();
    void btKopieBehaltenClick();
    void btBeideBehaltenClick();

private:
    template <class Schritt> void ausfuehren(Schritt schritt);

    QString m_ordner;
    Konfliktkopie m_kopie;
};
