// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces of the texts the program shows or prints: the reason of a failed file
// operation in German, names cut to a readable length, and texts made safe
// for a terminal.

#include <QString>

// The reason for an errno value as a short German phrase ("keine
// Berechtigung"); a number the program has no text for is named by number.
QString SystemFehlerText(int fehlernummer);

// A name or path longer than max characters keeps its start and its end with
// "…" between them, so that a message stays readable and still tells the file.
QString NameGekuerzt(const QString& name, qsizetype max = 80);

// The text's beginning, at most max characters, the last of them "…" when
// it is cut.
QString TextGekuerzt(const QString& text, qsizetype max);

// Control characters (line ends but "\n" included) become "?", so that text
// from a file cannot steer the terminal it is printed on.
QString Druckbar(const QString& text);
