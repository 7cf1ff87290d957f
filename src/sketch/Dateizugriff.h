// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing the program's own small files (sketches, text modules)
// so that outside files cannot harm it: only regular files are read, never
// through a link and never more than a limit; a file is replaced only by a
// complete new one and never through a link. Failures say why in German.

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

// No file of the program comes near this size.
constexpr qint64 DateiHoechstens = 16 * 1024 * 1024;

// A file that cannot be read or written. grund() is a German sentence ("Die
// Datei lässt sich nicht öffnen (keine Berechtigung).").
class DateiZugriffsFehler : public std::runtime_error {
public:
    explicit DateiZugriffsFehler(const QString& grund);
    QString grund() const;
};

// The whole content; nothing when there is no entry at the path. A link, a
// folder, a device or a pipe is refused unopened, and so is a file larger
// than hoechstens. Throws DateiZugriffsFehler.
std::optional<QByteArray> DateiLesen(const QString& pfad, qint64 hoechstens = DateiHoechstens);

// Replaces the file at pfad by bytes through a temporary file beside it
// (pfad + "." + six letters or digits), every write checked; the old file
// stays as it was on any failure. A link
// or anything but a regular file at pfad is refused and nothing is written.
// Throws DateiZugriffsFehler.
void DateiErsetzen(const QString& pfad, const QByteArray& bytes);

// The entries of a folder as the file system names them. A name that is no
// UTF-8, as a file copied from a Windows machine may have, reads as
// Windows-1252, the sketch files' own encoding; DateiLesen, DateiErsetzen and
// DateiEntfernen find it again under its own bytes.
struct OrdnerEintrag {
    QString Name;
    bool Ordner = false;  // a real folder, not a link to one
    bool Verweis = false; // a link
};
std::vector<OrdnerEintrag> OrdnerLesen(const QString& ordner);

// Removes a file or a link (never what it points to); false when that fails.
bool DateiEntfernen(const QString& pfad);

// How many bytes the temporary file's name adds to the file's own name.
inline constexpr qsizetype ErsatzNameZusatz = 7;
