// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text box of a formula, ceiling or note box: it refuses "|", typed,
// pasted, dropped or from an input method, so that its lines go into the
// sketch file and come back as they were.

#include <QPlainTextEdit>

class FormelFeldBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit FormelFeldBox(QWidget* parent = nullptr);
    FormelFeldBox(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* ereignis) override;
    void inputMethodEvent(QInputMethodEvent* ereignis) override;
    void insertFromMimeData(const QMimeData* quelle) override;
};
