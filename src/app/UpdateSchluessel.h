// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key updaters are checked with, as far as the program itself needs it:
// "--version" names it without loading the update module.

#include <QString>

// The public key set when the program was built (-DZR_UPDATE_SCHLUESSEL), as
// 64 hex digits; empty in a build without one.
QString EingebauterUpdateSchluessel();
