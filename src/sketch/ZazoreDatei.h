// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sketch file (.skz): one record per line, fields separated by "|",
// Windows-1252 with CR LF. Writing replaces the whole file; reading either
// yields the whole sketch or fails without touching the caller's model.

#include "sketch/Zazore.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A sketch file that cannot be read or written. what() is the German message
// in UTF-8; zeile() is the 1-based line of a read error, 0 when none applies.
class ZazoreDateiFehler : public std::runtime_error {
public:
    explicit ZazoreDateiFehler(const QString& meldung, int zeile = 0);
    QString meldung() const;
    int zeile() const { return m_zeile; }

private:
    int m_zeile;
};

// The lines of the file in layout order, without line ends.
QStringList ZazoreZeilen(const TZazore& zazore);

// The whole file as it is written: Windows-1252, CR LF after every line.
QByteArray ZazoreBytes(const TZazore& zazore);

// Writes through a temporary file in the same folder that replaces the old
// file only when complete. Throws ZazoreDateiFehler; the old file then stays.
void ZazoreSpeichern(const QString& pfad, const TZazore& zazore);

// The lines of a file's content: Windows-1252, or UTF-8 / UTF-16 with a byte
// order mark; lines end in CR LF, LF or CR. A final line end adds no line.
QStringList ZazoreTextZeilen(const QByteArray& bytes);

// Reads a sketch from its lines into a new empty sketch. `dateiname` only
// names the file in error messages. Throws ZazoreDateiFehler.
TZazore ZazoreAusZeilen(const QStringList& zeilen, const QString& dateiname);

// Reads a sketch from a file's content as ZazoreLaden does; nothing when the
// content has no lines. Throws ZazoreDateiFehler.
std::optional<TZazore> ZazoreAusBytes(const QByteArray& bytes, const QString& dateiname);

// The bytes of a sketch file; nothing when there is no file. Throws
// ZazoreDateiFehler, naming the file, where it cannot be read.
std::optional<QByteArray> ZazorenDateiLesen(const QString& pfad);

// The sketch in the bytes ZazorenDateiLesen gave for pfad: nothing without a
// file or without lines. Throws ZazoreDateiFehler for a broken file.
std::optional<TZazore> ZazoreAusDatei(const QString& pfad, const std::optional<QByteArray>& bytes);

// False when the file does not exist or has no lines (zazore untouched); true
// when the sketch was read into zazore. Throws ZazoreDateiFehler for a file
// that cannot be read or is broken, and then leaves zazore as it was.
bool ZazoreLaden(const QString& pfad, TZazore& zazore);
