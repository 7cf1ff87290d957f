// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormTastatur.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "dialogs/Modalergebnis.h"

namespace {

// Keys for fingers: 60 pixels square with a gap of 6.
constexpr int Tastenmass = 60;
constexpr int Abstand = 6;

// Each key: the character without and with shift.
struct Belegung {
    // Both are single UTF-16 code units, so every key types exactly one character.
    char16_t normal, umgeschaltet;
};

// German QWERTZ, row by row.
const std::vector<std::vector<Belegung>> Reihen = {
    {{u'^', u'°'},
     {u'1', u'!'},
     {u'2', u'"'},
     {u'3', u'§'},
     {u'4', u'$'},
     {u'5', u'%'},
     {u'6', u'&'},
     {u'7', u'/'},
     {u'8', u'('},
     {u'9', u')'},
     {u'0', u'='},
     {u'ß', u'?'},
     {u'´', u'`'}},
    {{u'q', u'Q'},
     {u'w', u'W'},
     {u'e', u'E'},
     {u'r', u'R'},
     {u't', u'T'},
     {u'z', u'Z'},
     {u'u', u'U'},
     {u'i', u'I'},
     {u'o', u'O'},
     {u'p', u'P'},
     {u'ü', u'Ü'},
     {u'+', u'*'}},
    {{u'a', u'A'},
     {u's', u'S'},
     {u'd', u'D'},
     {u'f', u'F'},
     {u'g', u'G'},
     {u'h', u'H'},
     {u'j', u'J'},
     {u'k', u'K'},
     {u'l', u'L'},
     {u'ö', u'Ö'},
     {u'ä', u'Ä'},
     {u'#', u'\''}},
    {{u'<', u'>'},
     {u'y', u'Y'},
     {u'x', u'X'},
     {u'c', u'C'},
     {u'v', u'V'},
     {u'b', u'B'},
     {u'n', u'N'},
     {u'm', u'M'},
     {u',', u';'},
     {u'.', u':'},
     {u'-', u'_'}},
};

// A button shows "&" only when it is doubled.
QString beschriftung(QChar c) {
    // A single "&" would be read by QPushButton as the marker of a mnemonic and vanish from the
    // label.
    return c == u'&' ? QStringLiteral("&&") : QString(c);
}

// The key code a physical keyboard sends for the character: Qt's codes of the
// Latin-1 characters are their upper-case code points.
int tastenCode(QChar c) {
    // Example: 'ä' becomes 'Ä', 0xC4, which is Qt::Key_Adiaeresis; 'ß' has no single upper-case
    // character and keeps 0xDF, Qt::Key_ssharp. Every character in Reihen lies below 256; anything
    // above would send Key_unknown with its text still attached.
    const char16_t gross = c.toUpper().unicode();
    return gross < 256 ? int(gross) : int(Qt::Key_unknown);
}

} // namespace

// Five rows are built: the four of Reihen plus one for the space bar. Shift is added to row 3
// before the characters so that it sits on the left; Back, Enter and the right Shift are appended
// after them.
TBildschirmTastatur::TBildschirmTastatur(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TouchKeyboard1"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("TBildschirmTastatur { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                       " stop:0 #d8d8d8, stop:1 #5b82c0); }"));

    auto* spalte = new QVBoxLayout(this);
    spalte->setSpacing(Abstand);
    spalte->setContentsMargins(Abstand, Abstand, Abstand, Abstand);
    std::vector<QHBoxLayout*> reihen;
    // The extra row, index 4, holds only the space bar.
    for (std::size_t r = 0; r < Reihen.size() + 1; ++r) {
        auto* reihe = new QHBoxLayout;
        reihe->setSpacing(Abstand);
        spalte->addLayout(reihe);
        reihen.push_back(reihe);
    }

    btShift = neueTaste(QStringLiteral("btShift"), 2);
    btShiftRechts = neueTaste(QStringLiteral("btShiftRechts"), 2);
    btBack = neueTaste(QStringLiteral("btBack"), 2);
    btEnter = neueTaste(QStringLiteral("btEnter"), 2);
    btLeer = neueTaste(QStringLiteral("btLeer"), 8);
    btShift->setText(QStringLiteral("\u21e7"));
    btShiftRechts->setText(QStringLiteral("\u21e7"));
    btBack->setText(QStringLiteral("\u2190"));
    btEnter->setText(QStringLiteral("Enter"));
    btLeer->setText(QString());
    for (QPushButton* b : {btShift, btShiftRechts}) {
        b->setCheckable(true);
        connect(b, &QPushButton::clicked, this, [this] { umschaltungSetzen(!m_umschaltung); });
    }
    connect(btBack, &QPushButton::clicked, this,
            [this] { tasteSenden(Qt::Key_Backspace, QStringLiteral("\b"), Qt::NoModifier); });
    connect(btEnter, &QPushButton::clicked, this,
            [this] { tasteSenden(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier); });
    connect(btLeer, &QPushButton::clicked, this,
            [this] { tasteSenden(Qt::Key_Space, QStringLiteral(" "), Qt::NoModifier); });

    // The rows indent like a real keyboard's.
    reihen[1]->addSpacing(Tastenmass / 2);
    reihen[2]->addSpacing(Tastenmass * 3 / 4);
    reihen[3]->addWidget(btShift, 2);
    // Reihen has 13 + 12 + 12 + 11 = 48 keys, within the reserved 60.
    m_tasten.reserve(60);
    for (std::size_t r = 0; r < Reihen.size(); ++r) {
        for (const Belegung& b : Reihen[r]) {
            // The object name is "bt" with the decimal code point of the unshifted character, so
            // 'q' becomes "bt113".
            QPushButton* knopf = neueTaste(QStringLiteral("bt%1").arg(int(b.normal)), 1);
            knopf->setText(beschriftung(b.normal));
            reihen[r]->addWidget(knopf, 1);
            m_tasten.push_back({knopf, QChar(b.normal), QChar(b.umgeschaltet)});
        }
    }
    for (const Zeichentaste& t : m_tasten)
        connect(t.knopf, &QPushButton::clicked, this, [this, t] { zeichenTippen(t); });
    reihen[0]->addWidget(btBack, 2);
    // Trailing space after row 1's twelve keys, on its right-hand end.
    reihen[1]->addSpacing(Tastenmass * 3 / 2);
    reihen[2]->addWidget(btEnter, 2);
    reihen[3]->addWidget(btShiftRechts, 2);
    // Equal stretch on both sides centres the space bar.
    reihen[4]->addStretch(2);
    reihen[4]->addWidget(btLeer, 8);
    reihen[4]->addStretch(2);
}

// The minimum width includes the gaps a wide key spans: width 2 gives 60·2 + 6 = 126 pixels and
// the space bar, width 8, gives 480 + 42 = 522. NoFocus keeps a tap from taking the focus away
// from the field that receives the key.
QPushButton* TBildschirmTastatur::neueTaste(const QString& name, int breite) {
    auto* b = new QPushButton(this);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumSize(Tastenmass * breite + Abstand * (breite - 1), Tastenmass);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont f = b->font();
    f.setPixelSize(24);
    b->setFont(f);
    return b;
}

// Finds the key by either of its characters; nullptr for anything else, such as a space or a
// character absent from the layout.
QPushButton* TBildschirmTastatur::Taste(QChar zeichen) const {
    for (const Zeichentaste& t : m_tasten) {
        if (t.normal == zeichen || t.umgeschaltet == zeichen)
            return t.knopf;
    }
    return nullptr;
}

void TBildschirmTastatur::zeichenTippen(const Zeichentaste& taste) {
    // Shift sends the shifted character with ShiftModifier, so the receiver sees what a physical
    // shifted key would send.
    const QChar c = m_umschaltung ? taste.umgeschaltet : taste.normal;
    tasteSenden(tastenCode(c), QString(c), m_umschaltung ? Qt::ShiftModifier : Qt::NoModifier);
    // Shift holds for one character, as on a phone.
    if (m_umschaltung)
        umschaltungSetzen(false);
}

// Both Shift buttons are checkable and toggle themselves on a click; setting both here keeps them
// equal, and every character key is relabelled with the character it will type.
void TBildschirmTastatur::umschaltungSetzen(bool an) {
    m_umschaltung = an;
    btShift->setChecked(an);
    btShiftRechts->setChecked(an);
    for (const Zeichentaste& t : m_tasten)
        t.knopf->setText(beschriftung(an ? t.umgeschaltet : t.normal));
}

// The target is held in a QPointer, so a control destroyed while the press is handled reads as
// null below.
void TBildschirmTastatur::tasteSenden(int taste, const QString& text,
                                      Qt::KeyboardModifiers modifikatoren) {
    // The focused control of the keyboard's window, even while the window
    // manager has not made that window active yet.
    QPointer<QWidget> ziel = window()->focusWidget();
    if (!ziel)
        ziel = QApplication::focusWidget();
    if (!ziel)
        return;
    QKeyEvent druck(QEvent::KeyPress, taste, modifikatoren, text);
    QCoreApplication::sendEvent(ziel, &druck);
    // The press may have closed the window and with it the control.
    if (!ziel)
        return;
    QKeyEvent los(QEvent::KeyRelease, taste, modifikatoren, text);
    QCoreApplication::sendEvent(ziel, &los);
}

// Frameless: the dialog is only the line edit, the keyboard and OK/Abbrechen.
TTastatur::TTastatur(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Tastatur"));
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    QFont feld = edText->font();
    feld.setPixelSize(28);
    edText->setFont(feld);
    edText->setMinimumHeight(Tastenmass);
    // The filter sees Return before the line edit does.
    edText->installEventFilter(this);

    TouchKeyboard1 = new TBildschirmTastatur(this);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton* b : {btOK, btCancel}) {
        // The keys of the keyboard go to edText, never to a button.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(3 * Tastenmass, Tastenmass);
    }
    // The buttons end the modal loop with the codes that TastaturFuerFeld and TastaturFuerZeile
    // test for.
    connect(btOK, &QPushButton::clicked, this, [this] { done(Modal::Ok); });
    connect(btCancel, &QPushButton::clicked, this, [this] { done(Modal::Abort); });

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(btOK);
    knoepfe->addWidget(btCancel);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(edText);
    haupt->addWidget(TouchKeyboard1, 1);
    haupt->addLayout(knoepfe);
    edText->setFocus();
}

// Return or Enter, from the hardware or from the on-screen key, goes through close() with the flag
// set, which closeEvent turns into an OK. Returning true keeps the key from reaching the line
// edit.
bool TTastatur::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == edText && ereignis->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent*>(ereignis)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            m_mitEnterGeschlossen = true;
            close();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}

// Without the flag, as with a window manager's close, QDialog's default handling applies and
// rejects the dialog.
void TTastatur::closeEvent(QCloseEvent* ereignis) {
    if (m_mitEnterGeschlossen && isVisible()) {
        ereignis->accept();
        done(Modal::Ok);
        return;
    }
    QDialog::closeEvent(ereignis);
}

// Example: a screen 1920 pixels wide and a dialog 1000 wide centred at x 1700 gives left 1200,
// which min() cuts to 1919 − 1000 = 919, so the dialog ends at 1918. The same clamp applies
// vertically.
void TTastatur::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // Centred on the window that opened it, kept on its screen.
    QRect rahmen = geometry();
    const QWidget* besitzer = parentWidget() ? parentWidget()->window() : nullptr;
    if (besitzer)
        rahmen.moveCenter(besitzer->frameGeometry().center());
    if (const QScreen* s = screen()) {
        const QRect flaeche = s->availableGeometry();
        rahmen.moveLeft(
            std::max(flaeche.left(), std::min(rahmen.left(), flaeche.right() - rahmen.width())));
        rahmen.moveTop(
            std::max(flaeche.top(), std::min(rahmen.top(), flaeche.bottom() - rahmen.height())));
    }
    move(rahmen.topLeft());
    edText->setFocus();
}

void TTastatur::setVisible(bool sichtbar) {
    QDialog::setVisible(sichtbar);
    // The caret at the end: a name is more often extended than replaced. Only
    // after the dialog's own focus handling, which selects the whole text.
    if (sichtbar) {
        edText->deselect();
        edText->end(false);
    }
}

// The field changes only on OK; on Abbrechen it keeps its old text.
bool TastaturFuerFeld(QWidget* owner, QLineEdit* feld) {
    TTastatur tastatur(owner);
    // A password stays hidden on the keyboard too.
    tastatur.edText->setEchoMode(feld->echoMode());
    tastatur.edText->setText(feld->text());
    if (tastatur.exec() != Modal::Ok)
        return false;
    feld->setText(tastatur.edText->text());
    return true;
}

// Only the line under the caret is edited: it is shown alone and then replaced by selecting from
// its start to its end and inserting over that selection.
bool TastaturFuerZeile(QWidget* owner, QPlainTextEdit* box) {
    TTastatur tastatur(owner);
    tastatur.edText->setText(box->textCursor().block().text());
    if (tastatur.exec() != Modal::Ok)
        return false;
    QTextCursor zeile = box->textCursor();
    zeile.movePosition(QTextCursor::StartOfBlock);
    zeile.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    zeile.insertText(tastatur.edText->text());
    // After insertText the cursor stands without selection at the end of the new line, which
    // becomes the box's caret.
    box->setTextCursor(zeile);
    return true;
}

// Walks the focus chain after nach, skipping other windows and widgets outside nach's window, and
// takes the first one that accepts Tab focus and is visible and enabled. The walk stops when it
// comes back round to nach; if nothing qualifies, the focus stays.
void FokusWeiter(QWidget* nach) {
    QWidget* fenster = nach->window();
    for (QWidget* w = nach->nextInFocusChain(); w && w != nach; w = w->nextInFocusChain()) {
        if (w->isWindow() || !fenster->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(fenster) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

namespace {

bool TastaturOffen = false; // the keyboard is modal: one at a time

// The trigger is a child of the widget it watches, so it is deleted with it, and its filter never
// swallows an event (it returns false).
class TastaturAusloeser : public QObject {
public:
    TastaturAusloeser(QWidget* beobachtet, TastaturAnlass anlass, std::function<void()> oeffnen)
        : QObject(beobachtet), m_beobachtet(beobachtet), m_anlass(anlass),
          m_oeffnen(std::move(oeffnen)) {
        beobachtet->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* ereignis) override {
        // Tippen reacts to a mouse release; Fokus reacts to a focus-in, except one caused by a
        // popup, such as the focus returning after a drop-down closes.
        const bool beruehrt =
            m_anlass == TastaturAnlass::Tippen
                ? ereignis->type() == QEvent::MouseButtonRelease
                : ereignis->type() == QEvent::FocusIn &&
                      static_cast<QFocusEvent*>(ereignis)->reason() != Qt::PopupFocusReason;
        // Queued, so that the tap or focus change is fully handled before the modal keyboard
        // opens. With this object as the context, the call is dropped if the trigger has been
        // deleted in between.
        if (beruehrt)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // By the time it runs the focus may have moved on, or the
                    // field gone.
                    if (TastaturOffen || !m_beobachtet->isVisible() ||
                        (m_anlass == TastaturAnlass::Fokus && !m_beobachtet->hasFocus()))
                        return;
                    // m_oeffnen runs the keyboard's modal loop; while it runs, taps on other
                    // fields are ignored.
                    TastaturOffen = true;
                    m_oeffnen();
                    TastaturOffen = false;
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* m_beobachtet; // the parent: the trigger goes with it
    TastaturAnlass m_anlass;
    std::function<void()> m_oeffnen;
};

} // namespace

// danach runs after the keyboard closes, whether with OK or with Abbrechen. The keyboard opens
// over the field's own window.
void TastaturBeiBeruehrung(QLineEdit* feld, TastaturAnlass anlass, std::function<void()> danach) {
    new TastaturAusloeser(feld, anlass, [feld, danach = std::move(danach)] {
        TastaturFuerFeld(feld->window(), feld);
        if (danach)
            danach();
    });
}

// The viewport is watched because the mouse events of a QPlainTextEdit arrive there, not at the
// box itself.
void TastaturBeiBeruehrung(QPlainTextEdit* box) {
    new TastaturAusloeser(box->viewport(), TastaturAnlass::Tippen,
                          [box] { TastaturFuerZeile(box->window(), box); });
}
