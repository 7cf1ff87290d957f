// SPDX-License-Identifier: GPL-3.0-or-later
// Formula, ceiling and note boxes on the sketch: placing, focus, the "=" on
// Enter and on leaving, copying and deleting; the model follows the boxes.

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "editor/FormelFeldBox.h"
#include "geometry/Formelfelder.h"
#include "quantities/Zahlentext.h"

namespace {

// Rewrites the line that holds the caret, keeping the caret at its line end.
void caretZeileErsetzen(QPlainTextEdit* box, const QString& neu) {
    // The cursor first spans the whole block from its start to its end, so insertText replaces
    // exactly that line and leaves the caret just after the new text. Handing the cursor back to
    // the box makes its visible caret follow.
    QTextCursor c = box->textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(neu);
    box->setTextCursor(c);
}

} // namespace

// The two special tags are checked before the index range, so they never reach the vector. A wall
// tag may still yield null when its box was deleted, and any other tag yields null as well.
QPlainTextEdit* TRaumAufmass::BoxMitTag(int tag) const {
    if (tag == TagDecke)
        return richEditDecke;
    if (tag == TagNotiz)
        return richEditNotiz;
    if (tag >= 0 && std::size_t(tag) < FormelFeldBoxen.size())
        return FormelFeldBoxen[std::size_t(tag)];
    return nullptr;
}

// The returned callable captures this, so it must not be called after the form is gone. A tag
// counts as visible only when a box exists for it and is not hidden.
FeldSichtbar TRaumAufmass::BoxSichtbar() const {
    return [this](int tag) {
        const QPlainTextEdit* box = BoxMitTag(tag);
        return box && !box->isHidden();
    };
}

QPlainTextEdit* TRaumAufmass::BoxAnlegen(int tag) {
    auto* box = new FormelFeldBox(this);
    BoxEinrichten(box, tag);
    return box;
}

// The "tag" property is what BoxEnter and FormelFeldLoeschen read back later. The event filter
// routes the box's focus and key events through eventFilter into BoxEreignis.
void TRaumAufmass::BoxEinrichten(QPlainTextEdit* box, int tag) {
    box->setProperty("tag", tag);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->installEventFilter(this);
}

void TRaumAufmass::FormelFeldPlatzieren(int X, int Y) {
    // The mode ends before any check, so a click that places nothing still leaves formula mode.
    ModusFormel = false;
    const int wand = WandWaehlen(X, Y);
    if (wand < 0)
        return;
    if (ZwischenlinieAktiv) {
        QMessageBox::warning(this, QStringLiteral("Fehler"),
                             QStringLiteral("Eine Zwischenwand kann kein Formelfeld enthalten"));
        return;
    }
    // Each wall holds at most one formula box, and tags above MaxWandTag are never given one.
    if (wand > MaxWandTag || std::size_t(wand) >= Zazore.FormelFelder.size() ||
        Zazore.FormelFelder[std::size_t(wand)])
        return;
    TFormelFeld feld;
    feld.Tag = wand;
    QSize groesse(FormelFeldBreite, FormelFeldHoehe);
    // In copy mode the new box takes the active box's size and text. Otherwise its text is the
    // wall's length with NachKomma decimals. Copy mode is cleared after this one placement.
    if (FormelKopieren && AktivesFormelFeld) {
        groesse = AktivesFormelFeld->size();
        feld.Text = AktivesFormelFeld->toPlainText();
    } else {
        feld.Text = FestText(Zazore.Waende[std::size_t(wand)].Laenge, NachKomma);
    }
    FormelKopieren = false;
    const QRect r =
        FormelFeldRechteck(Zazore.Waende[std::size_t(wand)], groesse, PaintBox1->geometry());
    feld.Links = r.left();
    feld.Oben = r.top();
    feld.Breite = r.width();
    feld.Hoehe = r.height();
    Zazore.FormelFelder[std::size_t(wand)] = feld;
    // Keeps the box list as long as the model list, with null in every slot that has no box.
    FormelFeldBoxen.resize(Zazore.FormelFelder.size(), nullptr);
    QPlainTextEdit* box = BoxAnlegen(wand);
    FormelFeldBoxen[std::size_t(wand)] = box;
    box->setPlainText(feld.Text);
    box->setGeometry(r);
    box->show();
    box->raise();
    BoxFokussieren(box);
}

void TRaumAufmass::DeckeNotizPlatzieren(int X, int Y) {
    const bool decke = ModusDecke;
    QPlainTextEdit* box = decke ? richEditDecke : richEditNotiz;
    const QRect r = DeckeNotizRechteck(QPoint(X, Y), QSize(FormelFeldBreite, FormelFeldHoehe),
                                       PaintBox1->geometry());
    TFormelFeld feld;
    feld.Tag = decke ? TagDecke : TagNotiz;
    feld.Links = r.left();
    feld.Oben = r.top();
    feld.Breite = r.width();
    feld.Hoehe = r.height();
    // The heading line ends in a newline, and BoxFokussieren moves the caret to the end, so typing
    // starts on the second line.
    feld.Text = decke ? QStringLiteral("Decke\n") : QStringLiteral("Notiz\n");
    (decke ? Zazore.Decke : Zazore.Notiz) = feld;
    (decke ? ModusDecke : ModusNotiz) = false;
    box->setGeometry(r);
    box->setPlainText(feld.Text);
    box->show();
    box->raise();
    // The new box takes the focus before its button is disabled: a disabled
    // button would hand the focus on, into the other box.
    BoxFokussieren(box);
    (decke ? btFreieFormelDecke : btNotiz)->setEnabled(false);
}

void TRaumAufmass::BoxFokussieren(QPlainTextEdit* box) {
    box->setFocus();
    box->moveCursor(QTextCursor::End);
    // An inactive window gets its focus event later: the keypad must leave
    // the wall's length field, hidden under the box, now.
    if (QApplication::focusWidget() != box)
        BoxEnter(box);
}

void TRaumAufmass::BoxEnter(QPlainTextEdit* box) {
    TastaturZeigen();
    for (QPushButton* t : Panelnb->rechenTasten())
        t->setEnabled(true);
    const int tag = box->property("tag").toInt();
    Button7->setText(QStringLiteral("Freieformel löschen"));
    Button7->show();
    // Only tags up to MaxWandTag get the copy button, which matches the limit FormelFeldPlatzieren
    // uses for placing.
    if (tag <= MaxWandTag) {
        btFensterKopieren->setText(QStringLiteral("Freieformel kopieren"));
        btFensterKopieren->show();
    }
    // With EingabeFeld cleared, nb0Click sends keypad keys to this box.
    AktivesFormelFeld = box;
    EingabeFeld = nullptr;
    LaengenFeldEntfernen();
    ZazoreZeichnen(tag, -1, false);
    // The frame marks the box; a wall box's tag is its wall, whose length field
    // the redraw brings back, hidden under the box: it goes again.
    LaengenFeldEntfernen();
}

void TRaumAufmass::BoxExit(QPlainTextEdit* box) {
    // While the keypad is showing, leaving the box rewrites nothing. ZeileBeimVerlassen returns
    // nothing when the line should stay as it is.
    if (!TastaturVersteckt())
        return;
    if (const auto neu = ZeileBeimVerlassen(box->textCursor().block().text()))
        caretZeileErsetzen(box, *neu);
}

void TRaumAufmass::FormRichEditKeyDown(QPlainTextEdit* box) {
    // BoxEreignis does not consume the key, so the box still inserts its own line break after the
    // rewrite.
    if (const auto neu = ZeileBeiEnter(box->textCursor().block().text()))
        caretZeileErsetzen(box, *neu);
    // A finished line counts at once, not only when the box is left.
    AufmassBerechnen();
}

bool TRaumAufmass::BoxEreignis(QPlainTextEdit* box, QEvent* ereignis) {
    switch (ereignis->type()) {
    case QEvent::FocusIn:
        BoxEnter(box);
        break;
    case QEvent::FocusOut:
        // m_meldungOffen is set while a message box holds the focus. Without this check, that
        // focus change would run the leave handling a second time.
        if (!m_meldungOffen)
            BoxExit(box);
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(ereignis)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            FormRichEditKeyDown(box);
        break;
    }
    default:
        break;
    }
    // Events are only observed here and never consumed, so every event still reaches the box.
    return false;
}

void TRaumAufmass::FormelFeldLoeschen() {
    QPlainTextEdit* box = AktivesFormelFeld;
    if (!box)
        return;
    const int tag = box->property("tag").toInt();
    // The ceiling and note boxes are hidden and kept for reuse. Only a wall box is unhooked and
    // destroyed.
    if (tag == TagDecke) {
        btFreieFormelDecke->setEnabled(true);
        richEditDecke->hide();
        Zazore.Decke.reset();
    } else if (tag == TagNotiz) {
        btNotiz->setEnabled(true);
        richEditNotiz->hide();
        Zazore.Notiz.reset();
    } else if (tag >= 0 && std::size_t(tag) < FormelFeldBoxen.size()) {
        FormelFeldBoxen[std::size_t(tag)] = nullptr;
        if (std::size_t(tag) < Zazore.FormelFelder.size())
            Zazore.FormelFelder[std::size_t(tag)].reset();
        AktivesFormelFeld = nullptr;
        box->removeEventFilter(this);
        // deleteLater defers the deletion until control is back in the event loop. The event
        // filter is removed first, so the hide that follows triggers no FocusOut handling for a
        // box being deleted.
        box->deleteLater();
        box->hide();
    }
    // Puts the button back to the label and state it has for openings.
    Button7->setText(QStringLiteral("Fenster löschen"));
    Button7->hide();
    btFensterKopieren->hide();
    ZazoreZeichnen(-1, -1, false);
    AufmassBerechnen();
}

void TRaumAufmass::FormelFeldTaste(QPlainTextEdit* box, QPushButton* taste) {
    QTextCursor cursor = box->textCursor();
    // Dropping the selection makes a keypad key insert at the caret instead of overwriting the
    // marked text.
    cursor.clearSelection();
    box->setTextCursor(cursor);
    if (taste == Panelnb->nbEnter) {
        FormRichEditKeyDown(box);
        // The Enter handling has already set a new cursor on the box, so it is fetched again
        // before the newline is inserted.
        cursor = box->textCursor();
        cursor.insertText(QStringLiteral("\n"));
    } else if (taste == Panelnb->nbBack) {
        // Right after a line break this joins the two lines.
        cursor.deletePreviousChar();
    } else {
        cursor.insertText(OhneFeldTrenner(taste->text()));
    }
    box->setTextCursor(cursor);
    // Hands the focus back to the box after the keypad press.
    box->setFocus();
}
