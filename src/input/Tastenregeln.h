// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules every number field and its keypad share: which typed characters a
// field takes, when the decimals of an entry are complete, and how a keypad key
// edits the text around the caret.

#include <QChar>
#include <QString>
#include <optional>

// The character a typed key enters into a number field, or none when the field
// refuses it. Digits, the comma and backspace pass; a point enters a comma,
// because numbers are read with the decimal comma only.
std::optional<QChar> ZeichenFuerZahlenfeld(QChar taste);

// Complete when exactly nachKomma characters follow the first comma; with
// nachKomma 0 the comma itself completes the entry. No comma, never complete.
bool NachKommaVoll(const QString& text, int nachKomma);

// The text without the characters that stand beyond nachKomma after its first
// comma, dropped from the end; a text of one character is left as it is.
QString NachKommaKuerzen(const QString& text, int nachKomma);

// The hint for a digit typed after an entry was complete: what was taken,
// and, below millimetres, how to get them.
QString NachKommaHinweis(const QString& uebernommen, int nachKomma);

struct Feldtext {
    QString text;
    int caret = 0;
};

// A key's caption typed at the caret: it replaces the selection (anfang,
// auswahlLaenge) if there is one; the caret goes after the inserted caption.
Feldtext TasteEinfuegen(const QString& text, int anfang, int auswahlLaenge, const QString& zeichen);

// The back key: removes the selection, or else the character before the caret
// (nothing with the caret at the start). Where the caret goes is the field's own rule.
QString ZeichenLoeschen(const QString& text, int anfang, int auswahlLaenge);
