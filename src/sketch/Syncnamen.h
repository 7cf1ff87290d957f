// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names a file-sync service gives the copies and temporary files it
// leaves in a project folder, when a team's tablets share one project. None
// of them is a room: a conflict copy is the other tablet's version of a
// file, a temporary file is a transfer under way.

#include <QString>

enum class SyncArt {
    Zazore,        // a room's sketch file
    Konfliktkopie, // another version of the file named in Original
    Temporaer,     // a transfer or a save under way
    Anderes,       // anything else: the project's own files, foreign files
};

struct SyncName {
    SyncArt Art = SyncArt::Anderes;
    // For a conflict copy: the name of the file it is a version of.
    QString Original;
    // For a conflict copy: the device or user the name holds, else empty.
    QString Geraet;
};

// What a file name in a project folder is. Rooms are names ending in ".skz"
// (any case) that begin with no "."; copies are recognised in the forms of
// Syncthing ("….sync-conflict-20261218-000120-YQOB5SN.skz"), Nextcloud and
// ownCloud ("… (conflicted copy 2026-12-17 101112).skz", "…_conflict-….skz")
// and Dropbox ("… (… in Konflikt stehende Kopie …).skz", "… (…'s conflicted
// copy …).skz"); temporary files as "~syncthing~….tmp", ".syncthing.….tmp"
// and the leftovers of this program's own saves.
SyncName SyncNameDeuten(const QString& datei);

// True when the name ends in ".skz", any case.
bool ZazorenEndung(const QString& datei);

// A conflict copy of a room found in a project folder.
struct Konfliktkopie {
    QString Datei;    // the copy's file name
    QString Original; // the room's file name it belongs to (may be gone)
    QString Geraet;   // the device's short name, where the copy's name holds one
};

// "0010#Küche.sync-conflict-….skz: Konfliktkopie von 0010#Küche.skz (Gerät YQOB5SN)"
QString KonfliktText(const Konfliktkopie& kopie);
