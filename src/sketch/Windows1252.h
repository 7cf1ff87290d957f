// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252, the code page of the sketch and text-module files. Our own
// table, because Qt's built-in converters do not cover it without ICU.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Whether the code page holds the character as itself (not as "?").
bool windows1252Hat(QChar c);

// A character the code page cannot hold becomes one "?".
QByteArray windows1252Kodieren(const QString& text);
void windows1252Anhaengen(QByteArray& ziel, QStringView text);

// Every byte decodes; the five bytes without a character (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) decode to the control characters of the same number, so that
// they survive a read and write unchanged.
QString windows1252Dekodieren(QByteArrayView bytes);
// Decoded alike, every `trenner` a line break ("\n").
QString windows1252Zeilen(QByteArrayView bytes, char trenner);
