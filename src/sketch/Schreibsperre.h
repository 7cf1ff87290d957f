// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One sketch, one writer: whoever opens a sketch to edit it holds a lock file
// beside the recovery files, named after the sketch's real path, so that a
// second opening in this or another instance of the program can only look.

#include <QLockFile>
#include <QString>
#include <memory>

// What came of trying to take a lock file.
struct SperrVersuch {
    enum class Art {
        Genommen,
        Belegt,     // another holds it
        KeineDatei, // a folder, pipe or link stands in its place: never opened
        Unmoeglich, // cannot be made (a read-only folder)
    };
    Art Ergebnis = Art::Unmoeglich;
    QString Wer; // Belegt: who, for a message: program, computer, process
};

// Takes `sperre`, waiting at most `wartenMs` for its holder. Besides the lock
// of a process that has ended (QLockFile's own rule), one is taken over whose
// process on this computer began only after the lock was written: its number
// was reused, by another Zimmerriss perhaps, which never took the lock.
SperrVersuch SperreNehmen(QLockFile& sperre, int wartenMs);

// ordner + "/" + ZazorenSchluesselHash + ".lock".
QString ZazorenSperrDatei(const QString& ordner, const QString& zazorenPfad);

struct ZazorenSperre {
    // Held while the sketch is open; null when it is taken by someone else or
    // could not be made at all (no folder for it: then nobody can take it
    // either, and the sketch is edited without).
    std::unique_ptr<QLockFile> Sperre;
    bool Belegt = false; // another opening holds it
    QString Wer;         // who, for the message: program, computer, process
    // No lock could be made, not even looked for (a read-only folder): the
    // sketch is edited unprotected, which the editor says.
    bool Ungeschuetzt = false;
};

// Takes the lock of a sketch, creating ordner, by SperreNehmen without waiting.
ZazorenSperre ZazoreSperren(const QString& ordner, const QString& zazorenPfad);

// "Die Zazore „0010 Küche“ ist bereits geöffnet (wer)."
QString ZazoreGeoeffnetText(const QString& zazorenPfad, const QString& wer);

// "Schutz vor gleichzeitiger Bearbeitung nicht möglich: …", naming the
// sketch and the folder of its lock.
QString ZazoreUngeschuetztText(const QString& zazorenPfad, const QString& ordner);

// "Die Zazore „0010 Küche“ wurde inzwischen anderswo geändert."
QString ZazoreGeaendertText(const QString& zazorenPfad);
