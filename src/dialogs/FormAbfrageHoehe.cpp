// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormAbfrageHoehe.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/Ziffernblock.h"
#include "input/Tastenregeln.h"

namespace {

// 61 px is a keypad key's side and the field's minimum height. Buttons are two keys plus one gap
// wide: 2 × 61 + 6 = 128 px.
constexpr int Tastenmass = 61;
constexpr int Tastenabstand = 6;

} // namespace

TAbfrageHoehe::TAbfrageHoehe(QWidget* owner, int NachKomma)
    : QDialog(owner), m_nachKomma(NachKomma) {
    setWindowTitle(QStringLiteral("Achtung! - Keine Höhe angegeben"));
    Disto = DistoUmgebungFuer(this, DistoDateiFilter::Keiner);

    // 18 px for the whole dialog; the field alone gets 28 px.
    QFont gross = font();
    gross.setPixelSize(18);
    setFont(gross);

    lbKeineHoehe = new QLabel(QStringLiteral("Sie haben keine Höhe eingetragen! "), this);
    lbHoeheEintragen = new QLabel(QStringLiteral("Sie können jetzt die Höhe hier eintragen"), this);
    QFont fett = lbKeineHoehe->font();
    fett.setBold(true);
    lbKeineHoehe->setFont(fett);

    edHoehe = new QLineEdit(this);
    edHoehe->setObjectName(QStringLiteral("edHoehe"));
    QFont feldSchrift = edHoehe->font();
    feldSchrift.setPixelSize(28);
    edHoehe->setFont(feldSchrift);
    edHoehe->setMinimumHeight(Tastenmass);
    // The filter makes eventFilter see every key press before the line edit does, so typed text
    // can be checked against the number rules.
    edHoehe->installEventFilter(this);
    // feldSetzen blocks this signal, so only user edits arrive here. Programmatic changes call
    // edHoeheChange themselves.
    connect(edHoehe, &QLineEdit::textChanged, this, &TAbfrageHoehe::edHoeheChange);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));
    // Both buttons 128 px wide, the same as two keys plus their gap.
    for (QPushButton* b : {btOK, btAbbrechen})
        b->setMinimumSize(2 * Tastenmass + Tastenabstand, Tastenmass);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    cbDontRemember = new QCheckBox(QStringLiteral("Nicht mehr Erinnern"), this);
    cbDontRemember->setObjectName(QStringLiteral("cbDontRemember"));
    cbDontRemember->setMinimumHeight(Tastenmass);
    cbDontRemember->setStyleSheet(
        QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }"));

    // The keypad, the editor's.
    Panelnb = new TZiffernblock(this);
    // Brackets are no keys of this dialog.
    Panelnb->nbKlammerAuf->hide();
    Panelnb->nbKlammerZu->hide();
    // Only numbers belong in a height.
    for (QPushButton* b : Panelnb->rechenTasten())
        b->setEnabled(false);
    // All these keys go to one handler, which tells them apart by the button pointer.
    for (QPushButton* b : {Panelnb->nb0, Panelnb->nb1, Panelnb->nb2, Panelnb->nb3, Panelnb->nb4,
                           Panelnb->nb5, Panelnb->nb6, Panelnb->nb7, Panelnb->nb8, Panelnb->nb9,
                           Panelnb->nbKomma, Panelnb->nbBack, Panelnb->nbEnter})
        connect(b, &QPushButton::clicked, this, [this, b] { nb0Click(b); });
    connect(Panelnb->btDisto, &QPushButton::clicked, this, &TAbfrageHoehe::btDistoClick);

    auto* links = new QVBoxLayout;
    links->addWidget(lbKeineHoehe);
    links->addWidget(lbHoeheEintragen);
    links->addWidget(edHoehe);
    links->addWidget(cbDontRemember);
    links->addStretch(1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btOK);
    knoepfe->addWidget(btAbbrechen);
    links->addLayout(knoepfe);
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addWidget(Panelnb, 0, Qt::AlignTop);

    // A complete height moves the focus on to OK.
    setTabOrder(edHoehe, btOK);
    setTabOrder(btOK, btAbbrechen);
    setTabOrder(btAbbrechen, cbDontRemember);
    edHoehe->setFocus();
}

bool TAbfrageHoehe::dezimalenVoll() const {
    return NachKommaVoll(edHoehe->text(), m_nachKomma);
}

// Returning true swallows the key, and false lets the field handle it. Only key presses on edHoehe
// are filtered.
bool TAbfrageHoehe::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != edHoehe || ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    // Return or Enter accepts whatever is in the field, even an empty one.
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    // Keys of the window rather than of the field: focus moves and closing.
    if (taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab ||
        taste->key() == Qt::Key_Escape)
        return false;
    // Editing shortcuts would put text in past the rules.
    if (taste->matches(QKeySequence::Paste) || taste->matches(QKeySequence::Cut) ||
        taste->matches(QKeySequence::Undo) || taste->matches(QKeySequence::Redo))
        return true;
    const QString text = taste->text();
    // Keys without a character (arrows, Home, Delete …) move and edit as usual.
    if (text.isEmpty())
        return false;
    // A character with no meaning in a number field maps to nothing and is swallowed.
    const auto zeichen = ZeichenFuerZahlenfeld(text.front());
    if (!zeichen)
        return true;
    // Backspace gets through even when the decimals are full; otherwise a full field could not be
    // shortened.
    if (*zeichen == QChar(8))
        return false;
    // Once the decimal places are complete, every further character is refused.
    if (dezimalenVoll())
        return true;
    // The key maps to a different character (a point becomes the comma), so the mapped one is
    // inserted and the original is dropped.
    if (*zeichen != text.front()) {
        // A point from the keyboard types the decimal comma.
        edHoehe->insert(QString(*zeichen));
        return true;
    }
    return false;
}

// When the decimals are complete, focus moves on. Otherwise surplus decimals are cut, the caret
// goes to the end, and the cut text is checked again by the recursive call. The recursion stops
// once cutting no longer changes the text.
void TAbfrageHoehe::edHoeheChange() {
    if (dezimalenVoll()) {
        fokusNachEdHoehe();
        return;
    }
    const QString text = edHoehe->text();
    const QString gekuerzt = NachKommaKuerzen(text, m_nachKomma);
    if (gekuerzt != text) {
        feldSetzen(gekuerzt, int(gekuerzt.size()));
        edHoeheChange();
    }
}

void TAbfrageHoehe::feldSetzen(const QString& text, int caret) {
    // Blocking signals keeps setText from re-entering edHoeheChange. Each caller runs it once
    // afterwards.
    const QSignalBlocker sperre(edHoehe);
    edHoehe->setText(text);
    edHoehe->setCursorPosition(caret);
}

// Walks the focus chain from the field. It skips windows and takes the first child of this dialog
// that accepts tab focus and is visible and enabled. It stops if the chain comes back to the
// field, which leaves the focus where it was.
void TAbfrageHoehe::fokusNachEdHoehe() {
    for (QWidget* w = edHoehe->nextInFocusChain(); w && w != edHoehe; w = w->nextInFocusChain()) {
        if (w->isWindow())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TAbfrageHoehe::nb0Click(QPushButton* taste) {
    // A selection is replaced by the key, so its start and length are used. Without one, the key
    // acts at the caret with length 0.
    const bool auswahl = edHoehe->hasSelectedText();
    const int s = auswahl ? edHoehe->selectionStart() : edHoehe->cursorPosition();
    const int laenge = auswahl ? int(edHoehe->selectedText().size()) : 0;
    // Enter accepts before any text is touched.
    if (taste == Panelnb->nbEnter) {
        accept();
        return;
    }
    // Back is handled before the full-decimals check, so a full field can still be shortened.
    if (taste == Panelnb->nbBack) {
        const QString neu = ZeichenLoeschen(edHoehe->text(), s, laenge);
        // The caret stays at its offset (at the end when the text got shorter).
        feldSetzen(neu, std::min(s, int(neu.size())));
        edHoeheChange();
        return;
    }
    // With the decimals complete, digits and the comma do nothing.
    if (dezimalenVoll())
        return;
    const Feldtext neu = TasteEinfuegen(edHoehe->text(), s, laenge, taste->text());
    feldSetzen(neu.text, neu.caret);
    edHoeheChange();
}

void TAbfrageHoehe::btDistoClick() {
    DistoStarten(Disto);
    // The key press took the focus, so it goes back to the field where the measurement will
    // arrive.
    edHoehe->setFocus();
}
