// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FormelFeldBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "geometry/Formelfelder.h"

FormelFeldBox::FormelFeldBox(QWidget* parent) : QPlainTextEdit(parent) {}

FormelFeldBox::FormelFeldBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {}

// Only key text containing "|" is handled here; everything else, including keys without text such
// as arrows, takes the base path unchanged.
void FormelFeldBox::keyPressEvent(QKeyEvent* ereignis) {
    const QString text = ereignis->text();
    if (!text.contains(u'|')) {
        QPlainTextEdit::keyPressEvent(ereignis);
        return;
    }
    // A refused key alone leaves a selection as it was.
    if (const QString rest = OhneFeldTrenner(text); !rest.isEmpty())
        insertPlainText(rest);
    // Accepting marks the key as handled even when its whole text was "|" and nothing was
    // inserted.
    ereignis->accept();
}

void FormelFeldBox::inputMethodEvent(QInputMethodEvent* ereignis) {
    if (!ereignis->commitString().contains(u'|')) {
        QPlainTextEdit::inputMethodEvent(ereignis);
        return;
    }
    // The copy keeps the preedit, its attributes and the replacement range, so a composition in
    // progress goes on as before; only "|" leaves the committed text.
    QInputMethodEvent ohne(ereignis->preeditString(), ereignis->attributes());
    ohne.setCommitString(OhneFeldTrenner(ereignis->commitString()), ereignis->replacementStart(),
                         ereignis->replacementLength());
    QPlainTextEdit::inputMethodEvent(&ohne);
    ereignis->accept();
}

void FormelFeldBox::insertFromMimeData(const QMimeData* quelle) {
    if (!quelle->hasText() || !quelle->text().contains(u'|')) {
        QPlainTextEdit::insertFromMimeData(quelle);
        return;
    }
    // Only plain text is carried over, so other formats of the source, such as rich text, are
    // dropped when its text contains "|".
    QMimeData ohne;
    ohne.setText(OhneFeldTrenner(quelle->text()));
    QPlainTextEdit::insertFromMimeData(&ohne);
}
