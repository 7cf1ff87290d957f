// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateServer.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include "app/Einstellungen.h"

namespace {

const QString Dienst = QStringLiteral("BraloZazore");
const QString PasswortSchluessel = QStringLiteral("UpdatePasswort");
// The bound for each keyring job, reading or writing.
constexpr int SchluesselbundMs = 3000;

// Runs a keyring job and waits for it a few seconds at most: a keyring that
// does not answer in time counts as none. `fertig` runs when the job succeeded,
// inside its signal and only while the wait lasts; the job deletes itself, also
// when it outlives the wait.
void abwarten(QKeychain::Job* job, const std::function<void(QKeychain::Job*)>& fertig) {
    job->setAutoDelete(true);
    // Without the insecure fallback QtKeychain does not put the password into a plain file when no
    // keyring is there.
    job->setInsecureFallback(false);
    job->setKey(PasswortSchluessel);
    QEventLoop schleife;
    // The lambda's context is schleife: once the wait has ended and the loop is destroyed, Qt
    // drops the connection, so a late finished no longer touches fertig or the loop.
    QObject::connect(job, &QKeychain::Job::finished, &schleife,
                     [&fertig, &schleife](QKeychain::Job* j) {
                         if (j->error() == QKeychain::NoError)
                             fertig(j);
                         schleife.quit();
                     });
    // Whichever comes first ends the wait, the job's finished or this timer, which is bound to
    // schleife as well.
    QTimer::singleShot(SchluesselbundMs, &schleife, &QEventLoop::quit);
    job->start();
    schleife.exec();
}

Schluesselbund& aktuellerSchluesselbund() {
    // Built on first use; SchluesselbundSetzen replaces it for the rest of the run.
    static Schluesselbund s = BenutzerSchluesselbund();
    return s;
}

// The password of this run, once known.
std::optional<QString>& laufPasswort() {
    static std::optional<QString> p;
    return p;
}

} // namespace

Schluesselbund BenutzerSchluesselbund() {
    Schluesselbund s;
    s.lesen = [] {
        std::optional<QString> passwort;
        // passwort stays empty when the job fails or times out, so a missing password and a silent
        // keyring look alike.
        abwarten(new QKeychain::ReadPasswordJob(Dienst), [&passwort](QKeychain::Job* j) {
            passwort = static_cast<QKeychain::ReadPasswordJob*>(j)->textData();
        });
        return passwort;
    };
    s.schreiben = [](const QString& passwort) {
        bool gespeichert = false;
        auto* job = new QKeychain::WritePasswordJob(Dienst);
        job->setTextData(passwort);
        // gespeichert turns true only when the job reports NoError within the wait.
        abwarten(job, [&gespeichert](QKeychain::Job*) { gespeichert = true; });
        return gespeichert;
    };
    return s;
}

void SchluesselbundSetzen(Schluesselbund schluesselbund) {
    aktuellerSchluesselbund() = std::move(schluesselbund);
    laufPasswort().reset();
}

UpdateServer UpdateServerLesen() {
    UpdateServer s;
    s.host = Einstellungen::lesen(Einstellungen::UpdateHost);
    s.benutzer = Einstellungen::lesen(Einstellungen::UpdateBenutzer);
    s.verzeichnis = Einstellungen::lesen(Einstellungen::UpdateVerzeichnis);
    if (s.host.isEmpty())
        return s;
    // The keyring is asked once the run has no password; when lesen gives nothing, laufPasswort
    // stays empty and the next read asks again.
    if (!laufPasswort() && aktuellerSchluesselbund().lesen)
        laufPasswort() = aktuellerSchluesselbund().lesen();
    s.passwort = laufPasswort().value_or(QString());
    return s;
}

void UpdateServerSpeichern(const UpdateServer& server) {
    Einstellungen::schreiben({{Einstellungen::UpdateHost, server.host},
                              {Einstellungen::UpdateBenutzer, server.benutzer},
                              {Einstellungen::UpdateVerzeichnis, server.verzeichnis}});
    // Kept for the run before the keyring is written, so the password can be used even when the
    // keyring refuses it; the result of schreiben is not used.
    laufPasswort() = server.passwort;
    if (aktuellerSchluesselbund().schreiben)
        aktuellerSchluesselbund().schreiben(server.passwort);
}

FtpZugang UpdateZugang(const QString& host, const QString& benutzer, const QString& passwort) {
    FtpZugang z;
    z.host = host;
    z.benutzer = benutzer;
    z.passwort = passwort;
    // Only the exact text "1" makes TLS required; any other value leaves it optional.
    z.tlsPflicht = Einstellungen::lesen(Einstellungen::UpdateTlsPflicht) == QLatin1String("1");
    return z;
}
