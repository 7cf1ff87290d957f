// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing between a room and the conflict copy a sync service left beside
// it. Every step writes through DateiErsetzen before anything is removed, so
// a failure loses neither version. Failures throw DateiZugriffsFehler.

#include <QString>

#include "sketch/Syncnamen.h"

// The room's own version stays; the copy goes.
void KonfliktRaumBehalten(const QString& projektOrdner, const Konfliktkopie& kopie);

// The copy's version becomes the room's; the copy goes.
void KonfliktKopieBehalten(const QString& projektOrdner, const Konfliktkopie& kopie);

// The copy becomes a room of its own with the next free number and the
// room's designation; the copy goes. Returns the new file name.
QString KonfliktBeideBehalten(const QString& projektOrdner, const Konfliktkopie& kopie);

// The number of a new room with this designation: the next number after the
// folder's rooms as listed now (another tablet may have added one since the
// list was shown), never giving the name of a file already there.
QString NeueRaumNummer(const QString& projektOrdner, const QString& bezeichnung);
