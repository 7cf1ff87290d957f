// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's room designations ("Textbausteine"): a sorted list kept in a
// small file, edited here, and one of them handed to a target field.

#include <QDialog>
#include <QPointer>

#include "sketch/Textbausteine.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TTextBaustein : public QDialog {
    Q_OBJECT
public:
    // Reads the file, selects the last module and shows it in edText.
    // Result: Accepted after "Übernehmen" (ziel then holds the text and has the
    // focus), Rejected after "Abbrechen".
    TTextBaustein(QWidget* owner, QLineEdit* ziel);

    QListWidget* lbBaustein;
    QLabel* lbText;
    QLineEdit* edText;
    QPushButton* btNeu;
    QPushButton* btaendern;
    QPushButton* btloeschen;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    void btNeuClick();
    void btaendernClick();
    void btloeschenClick();
    void ButtonOkClick();
    void lbBausteinClick();

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    // Refuses an empty text or one that is already a module, with its message.
    bool neuerTextZulaessig(const QString& text);
    int auswahl() const;
    void listeFuellen(qsizetype auswahlZeile);
    void auswahlZeigen();
    bool speichern();
    // The file could not be read: nothing is written over it.
    bool gesperrt() const;
    bool ohneAuswahl();

    QPointer<QLineEdit> m_ziel;
    QString m_pfad;
    Textbausteine m_bausteine;
};
