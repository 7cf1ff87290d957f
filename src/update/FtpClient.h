// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Our FTP client, on libcurl. Every call blocks until the server has answered
// or a time-out has passed, so the dialogs run it off the GUI thread (see
// Hintergrund.h). One client is used by one thread at a time.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <stdexcept>

struct FtpAnfrage;

// Where and as whom to log in.
struct FtpZugang {
    QString host;     // name or address, optionally with ":port"
    QString benutzer; // empty: anonymous
    QString passwort;
    bool tlsPflicht = false; // otherwise TLS is used when the server offers it
    QString zertifikate;     // CA certificates (PEM file); empty: the system's
};

// Any failure of the session: no connection, login refused, no such file or
// folder, a lost or stalled connection, or a cancelled transfer.
class FtpFehler : public std::runtime_error {
public:
    FtpFehler(const QString& text, bool abgebrochen = false)
        : std::runtime_error(text.toStdString()), m_abgebrochen(abgebrochen) {}
    bool abgebrochen() const { return m_abgebrochen; }

private:
    bool m_abgebrochen;
};

// The server sent more than the caller allowed, or announced more before
// sending: the transfer was stopped there.
class FtpZuGross : public FtpFehler {
public:
    FtpZuGross() : FtpFehler(QStringLiteral("Die Antwort des Servers ist zu groß")) {}
};

class TFtpClient {
public:
    static constexpr long VerbindenSekunden = 5;   // connect and log in
    static constexpr long StillstandSekunden = 30; // no byte and no answer for this long

    // abbruch, when given, ends a running call as soon as it turns true.
    explicit TFtpClient(FtpZugang zugang, const std::atomic_bool* abbruch = nullptr);
    ~TFtpClient();
    TFtpClient(const TFtpClient&) = delete;
    TFtpClient& operator=(const TFtpClient&) = delete;

    // Every call, also one under way, fails once this deadline has passed.
    void fristSetzen(QDeadlineTimer frist) { m_frist = frist; }

    // Connects and logs in; the current folder is then the login folder.
    void verbinden();
    // Closes the connection; the next call connects again.
    void trennen();

    // The current folder: "/"-separated, relative to the login folder unless it
    // starts with "/". The empty text is the login folder.
    QString aktuellerOrdner() const;
    // Changes into a folder, relative to the current one or absolute; the
    // server must know it. Empty steps and "." are ignored; ".." is refused.
    void ordnerWechseln(const QString& ordner);
    // One level up; not above the login folder or "/".
    void ordnerHoch();

    // The names in the current folder (names only, in the server's order).
    QStringList namenListe();
    // Files are named relative to the current folder ("sub/c.dat").
    // The size of a file, -1 when the server does not say.
    qint64 groesse(const QString& datei);

    // Fetches a file. schreiben receives the bytes and
    // returns false to stop; fortschritt gets the bytes fetched so far. A file
    // larger than hoechstens (when not negative) throws FtpZuGross: before the
    // transfer when the server says so, or once that many bytes have come.
    using Schreiber = std::function<bool(const char* daten, qsizetype laenge)>;
    using Fortschritt = std::function<void(qint64 bytes)>;
    void holen(const QString& datei, const Schreiber& schreiben,
               const Fortschritt& fortschritt = {}, qint64 hoechstens = -1);
    // The same, into memory.
    QByteArray holenInSpeicher(const QString& datei, qint64 hoechstens);

private:
    void ausfuehren(FtpAnfrage& anfrage);
    QByteArray url(const QStringList& pfad, bool absolut, bool ordner) const;
    QStringList pfadMit(const QString& name) const;

    FtpZugang m_zugang;
    const std::atomic_bool* m_abbruch;
    QDeadlineTimer m_frist{QDeadlineTimer::Forever};
    void* m_curl = nullptr;
    bool m_absolut = false;
    QStringList m_ordner; // the current folder's steps
};
