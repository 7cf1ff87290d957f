// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-screen keyboard for names: a borderless window with one edit field
// and a German QWERTZ keyboard with keys for fingers. The keys never take the
// focus; they type into whatever edit has it, as a physical keyboard would.

#include <QDialog>
#include <functional>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The keyboard itself: letters with umlauts and ß, digits and punctuation,
// shift, space, backspace and Enter.
class TBildschirmTastatur : public QWidget {
    Q_OBJECT
public:
    explicit TBildschirmTastatur(QWidget* parent);

    QPushButton* btShift;
    QPushButton* btShiftRechts;
    QPushButton* btBack;
    QPushButton* btEnter;
    QPushButton* btLeer;

    // The key that types zeichen, with or without shift; nullptr when none does.
    QPushButton* Taste(QChar zeichen) const;
    // True while the next character is typed shifted.
    bool Umschaltung() const { return m_umschaltung; }

private:
    struct Zeichentaste {
        QPushButton* knopf;
        QChar normal, umgeschaltet;
    };

    QPushButton* neueTaste(const QString& name, int breite);
    void zeichenTippen(const Zeichentaste& taste);
    // One key press and release, as a physical keyboard sends them.
    void tasteSenden(int taste, const QString& text, Qt::KeyboardModifiers modifikatoren);
    void umschaltungSetzen(bool an);

    std::vector<Zeichentaste> m_tasten;
    bool m_umschaltung = false;
};

class TTastatur : public QDialog {
    Q_OBJECT
public:
    // Result: QDialog::Accepted (OK) after "OK" or Enter, Modal::Abort after
    // "Abbrechen", Rejected after Escape. The caller reads edText after OK.
    explicit TTastatur(QWidget* owner);

    void setVisible(bool sichtbar) override;

    QLineEdit* edText;
    TBildschirmTastatur* TouchKeyboard1;
    QPushButton* btOK;
    QPushButton* btCancel;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    bool m_mitEnterGeschlossen = false;
};

// Opens the keyboard over owner with the text of feld; on OK the typed text
// goes back into feld. True when it ended with OK.
bool TastaturFuerFeld(QWidget* owner, QLineEdit* feld);

// The same for the line of box that holds the caret: a note is written line by
// line, Enter on the keypad starts the next one.
bool TastaturFuerZeile(QWidget* owner, QPlainTextEdit* box);

// Moves the focus to the first control after `nach` in tab order that can take it.
void FokusWeiter(QWidget* nach);

// On a tablet without a keyboard, touching a field brings the on-screen one:
// a tap on it, or (Fokus) its getting the focus other than back from a menu.
// The keyboard opens once the event is handled, over the field's window, one
// at a time; `danach` runs when it has closed.
enum class TastaturAnlass { Tippen, Fokus };
void TastaturBeiBeruehrung(QLineEdit* feld, TastaturAnlass anlass,
                           std::function<void()> danach = {});
// A tap on the box opens the keyboard for the line under the caret.
void TastaturBeiBeruehrung(QPlainTextEdit* box);
