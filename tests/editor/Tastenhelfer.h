#pragma once
// Types on the editor's on-screen keypad as a finger does, key by key.

#include <QPushButton>
#include <QtTest>

#include "dialogs/Ziffernblock.h"

inline void ZiffernTippen(const TZiffernblock* block, const QString& tasten) {
    for (const QChar c : tasten) {
        QPushButton* taste = nullptr;
        for (QPushButton* t : block->tasten())
            if (t->text() == QString(c))
                taste = t;
        QVERIFY2(taste, qPrintable(QString(c)));
        taste->click();
    }
}
