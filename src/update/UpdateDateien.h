// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walk over the remote update folder: which files an update consists of.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <stdexcept>

class TFtpClient;

// A file of the update, by its path below the remote update folder
// ("Zazore/sub/c.dat"), and its size as the server gave it (-1: unknown).
struct UpdateDatei {
    QString pfad;
    qint64 groesse = -1;
};

struct UpdateGrenzen {
    int eintraege = 10000; // listing entries looked at, in all
    int tiefe = 32;        // folders below the update folder
};

// The start folder below the update folder; its files come first.
inline const QString UpdateStartOrdner = QStringLiteral("Zazore");

// Collects the files of the update folder `updateOrdner` (relative to the
// login folder or absolute): first those of the start folder and below it, in
// the order the server lists them, then the other files and folders of the
// update folder. A name with a "." is a file, one without is a folder. Names
// that may not become local names are skipped; each folder is visited once
// and the walk never leaves the update folder. melden hears every name as it
// is reached. Throws FtpFehler, for example when the start folder is missing,
// and UpdateUnvollstaendig at a limit: part of an update is no update.
QList<UpdateDatei> UpdateDateienSammeln(TFtpClient& ftp, const QString& updateOrdner,
                                        const std::function<void(const QString&)>& melden,
                                        UpdateGrenzen grenzen = {});

// The walk reached one of its limits before the end of the update folder.
class UpdateUnvollstaendig : public std::runtime_error {
public:
    UpdateUnvollstaendig() : std::runtime_error("update incomplete") {}
};

// The sum of the sizes; -1 when one of them is unknown or the sum does not
// fit, as a server's answers may make it.
qint64 UpdateGesamtGroesse(const QList<UpdateDatei>& dateien);

// No file of an update may be larger, whatever the server announces or sends.
constexpr qint64 UpdateDateiHoechstens = qint64(512) * 1024 * 1024;

// Room a download leaves free on its disk, so that the sketches being
// measured can still be saved.
constexpr qint64 UpdatePlatzReserve = qint64(64) * 1024 * 1024;

// The sum of the sizes the server announced; unknown ones count as 0, and a
// sum that does not fit as the largest number.
qint64 UpdateAngekuendigt(const QList<UpdateDatei>& dateien);

// True when benoetigt bytes can be written where frei bytes are free and the
// reserve stays free; free space nobody can tell (negative) is taken as enough,
// since a full disk is still caught when writing.
bool UpdatePlatzReicht(qint64 benoetigt, qint64 frei);
