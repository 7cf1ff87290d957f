// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's list of room designations ("Textbausteine"): one text a line in
// a small file below the current directory, kept sorted.

#include <QString>
#include <QStringList>

// How the file was written. A file with a byte order mark is written back in
// its encoding; every other file is Windows-1252.
enum class TextKodierung { Windows1252, Utf8, Utf16LE, Utf16BE };

struct Textbausteine {
    QStringList Texte; // sorted with TextVorText
    TextKodierung Kodierung = TextKodierung::Windows1252;
    // Why the file could not be read (German); empty when it could or when
    // there was none. Such a file must not be written over.
    QString Lesefehler;
};

// The current directory + "Temp" + separator + "Aufmaß-AutoformelRaum.txt".
QString TextbausteinPfad();

// A missing or unreadable file gives an empty list; empty lines are no texts.
// Only a regular file no larger than DateiHoechstens is read, never a link.
Textbausteine TextbausteineLesen(const QString& pfad);

// The file's bytes: every text followed by CR LF, after the byte order mark
// of its encoding.
QByteArray TextbausteinBytes(const Textbausteine& bausteine);

// Writes the whole list, creating the folder when missing; an empty list
// deletes the file instead. False when that fails; the old file then stays
// and grund, when given, says why in German.
bool TextbausteineSchreiben(const QString& pfad, const Textbausteine& bausteine,
                            QString* grund = nullptr);

// Puts text into its sorted place and returns the index it got.
qsizetype TextbausteinEinfuegen(QStringList& texte, const QString& text);
