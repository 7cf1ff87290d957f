// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recorded meter for tests and demonstrations: a text file of frames, one
// a line, "1500 glm C0 55 10 06 …": the delay in milliseconds after the frame
// before, the profile ("disto" or "glm") and the frame's bytes in hex. A line
// "2000 getrennt" is the link dropping, as when the meter sleeps; the next
// frame comes over the link made again. Empty lines and lines beginning with
// "#" are skipped.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

#include "messgeraet/protokoll/Messprotokoll.h"

// The environment variable naming such a file; with it set, the editor
// connects to the recorded meter instead of a real one.
inline constexpr char WiedergabeVariable[] = "ZR_MESSGERAET_WIEDERGABE";

struct WiedergabeRahmen {
    int VerzoegerungMs = 0;
    Messprofil Profil = Messprofil::Disto;
    QByteArray Bytes;
    bool Getrennt = false; // the link drops here; no frame
};

// The frames of the file's text; nothing, with `fehler` naming the line,
// when a line is not of that form.
std::optional<std::vector<WiedergabeRahmen>> WiedergabeLesen(const QByteArray& text,
                                                             QString& fehler);
