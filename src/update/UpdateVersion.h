// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program versions as dotted numbers, "2.1.0.17": one or more groups of
// decimal digits joined by single dots, nothing before, between or after.

#include <QString>

bool IstVersion(const QString& text);

// True when angeboten is newer than eigene, group by group as numbers
// (2.1.0.10 is newer than 2.1.0.9); a missing group counts as 0. A text that
// is no dotted version is never newer, and nothing is newer than it.
bool VersionNeuer(const QString& angeboten, const QString& eigene);
