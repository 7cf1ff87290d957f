// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The per-user settings, as string values read and written at the moment
// of use. Nothing is cached: what one dialog writes the next reader sees.

#include <QList>
#include <QPair>
#include <QString>

#include "quantities/Aufmass.h"

namespace Einstellungen {

inline const QString AutoUpdate = QStringLiteral("AutoUpdate");
inline const QString NachKomma = QStringLiteral("NachKomma");
inline const QString AutoDisto = QStringLiteral("AutoDisto");
inline const QString OpenDisto = QStringLiteral("OpenDisto");
inline const QString Disto = QStringLiteral("Disto");
// The laser meter last connected (its Bluetooth address) and its name;
// empty once the user let it go.
inline const QString Messgeraet = QStringLiteral("Messgeraet");
inline const QString MessgeraetName = QStringLiteral("MessgeraetName");

// The update server. Its password lives in the user's keyring, never here.
inline const QString UpdateHost = QStringLiteral("UpdateHost");         // name or address[:port]
inline const QString UpdateBenutzer = QStringLiteral("UpdateBenutzer"); // empty: anonymous
inline const QString UpdateVerzeichnis = QStringLiteral("UpdateVerzeichnis");
// "1": the update server must speak TLS; otherwise TLS is used when it is offered.
inline const QString UpdateTlsPflicht = QStringLiteral("UpdateTlsPflicht");
// The Ed25519 public key (64 hex digits) update programs must be signed with;
// empty or missing: the key built in, if the build has one.
inline const QString UpdateSchluessel = QStringLiteral("UpdateSchluessel");

// A value that does not exist reads as the empty text.
QString lesen(const QString& name);
// False when the store cannot be written (read-only home, full disk); the
// first such failure of a run is shown in a message box.
bool schreiben(const QString& name, const QString& wert);
// Several values through one opening of the store.
bool schreiben(const QList<QPair<QString, QString>>& werte);
// The message of that failure, naming the store's file (on Windows its key).
QString SchreibFehlerText(const QString& ort);

// The number of decimals a stored text stands for: 2 when it is empty, not a
// whole number, or outside 0 … 20.
int nachKommaAusText(const QString& text);

// The interpretations of the stored flags, with their defaults for a missing value.
bool updatePruefungAn();  // "AutoUpdate" not "0"
bool distoVerbindungAn(); // "AutoDisto" is "0"
bool distoGestartet();    // "OpenDisto" is "0"
int nachKommaStellen();   // "NachKomma", see nachKommaAusText

// How a project below the data root bills its openings: what its project
// file says (sketch/Projektdatei.h). The value this store held for it before,
// "1" (VOB/C) or else the standard rule under "AbrechnungVobC/" + the project
// name, is moved into the project file the first time, unless the file names
// a rule already, and removed here. While it cannot be moved it still counts.
Abrechnung abrechnungDesProjekts(const QString& projekt);
// Drops a deleted project's old value, so that a new project of that name starts off.
void abrechnungVergessen(const QString& projekt);

} // namespace Einstellungen
