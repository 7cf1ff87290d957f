// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update server settings: host, user name and directory as settings,
// the password in the user's keyring. Where no keyring answers, the password
// is kept for the run only; it never goes into a file, the settings or a log.

#include <QString>
#include <functional>
#include <optional>

#include "update/FtpClient.h"

struct UpdateServer {
    QString host;     // name or address, optionally ":port"; empty: no server
    QString benutzer; // empty: anonymous
    QString passwort;
    QString verzeichnis; // base folder on the server
};

// Host, user name and directory from the settings, the password as above. With
// no host the keyring is not asked.
UpdateServer UpdateServerLesen();
// Keeps all four for the next run (and the password for this one).
void UpdateServerSpeichern(const UpdateServer& server);

// The connection data for a host, user name and password, with the TLS
// setting "UpdateTlsPflicht".
FtpZugang UpdateZugang(const QString& host, const QString& benutzer, const QString& passwort);

// Where the password is kept. lesen gives nothing when no keyring answers (or
// it holds no password); schreiben is true when the keyring took it.
struct Schluesselbund {
    std::function<std::optional<QString>()> lesen;
    std::function<bool(const QString&)> schreiben;
};
// The user's keyring through QtKeychain, each call bounded to a few seconds.
Schluesselbund BenutzerSchluesselbund();
// Replaces the keyring (tests) and forgets the password kept for this run.
void SchluesselbundSetzen(Schluesselbund schluesselbund);
