// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question before something is thrown away: it names what goes, shows the
// warning sign and stands on "Nein", so that a hasty Enter or tap keeps it.

#include <QString>

class QWidget;

// True only when the user answers "Ja".
bool LoeschenBestaetigt(QWidget* owner, const QString& titel, const QString& frage);

// "Möchten Sie das Projekt „Müller Haus“ mit 7 Zazoren wirklich löschen?"
QString ProjektLoeschenFrage(const QString& projekt, int zazoren);
// "Möchten Sie die Zazore „0010 Küche“ wirklich löschen?"
QString ZazoreLoeschenFrage(const QString& nummer, const QString& bezeichnung);
