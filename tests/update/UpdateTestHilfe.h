#pragma once
// What the update tests share: a real FTP server on 127.0.0.1 started and
// stopped by the test, a free port nobody listens on, the update tree on the
// server's side, and a hand for the modal windows the update code opens.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// tests/update/ftpserver.py, with the system's Python (which has pyftpdlib).
class FtpTestServer {
public:
    ~FtpTestServer() { stoppen(); }

    // Serves wurzel; false when it did not come up (its complaint goes to
    // stderr, as everything it says there).
    bool starten(const QString& wurzel, const QStringList& optionen = {}) {
        const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        const QString skript = QStringLiteral(ZR_TESTDATA "/../update/ftpserver.py");
        m_prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_prozess.start(python, QStringList{skript, QStringLiteral("--root"), wurzel} + optionen);
        const QDeadlineTimer frist(20000);
        while (!m_prozess.canReadLine() && !frist.hasExpired() &&
               m_prozess.state() != QProcess::NotRunning)
            m_prozess.waitForReadyRead(200);
        const QByteArray zeile = m_prozess.readLine().trimmed();
        if (!zeile.startsWith("PORT "))
            return false;
        m_port = zeile.mid(5).toUShort();
        return m_port != 0;
    }

    void stoppen() {
        if (m_prozess.state() == QProcess::NotRunning)
            return;
        // The server ends when its input closes.
        m_prozess.closeWriteChannel();
        if (!m_prozess.waitForFinished(3000)) {
            m_prozess.kill();
            m_prozess.waitForFinished(3000);
        }
    }

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_prozess;
    quint16 m_port = 0;
};

// A loopback port that was free a moment ago and has no listener: a
// connection there is refused at once.
inline quint16 geschlossenerPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t laenge = sizeof adresse;
    ::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &laenge);
    ::close(s);
    return ntohs(adresse.sin_port);
}

inline bool dateiSchreiben(const QString& pfad, const QByteArray& inhalt) {
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(inhalt) == inhalt.size();
}

inline QByteArray dateiLesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The server's side below `wurzel`: the directory "pub/" with the update
// folder "BraloZazore" (start folder Zazore with a.exe, b.dll, the empty
// folder leer and sub/c.dat; beside it update.txt and the version file).
inline void updateBaumAnlegen(const QString& wurzel, const QByteArray& version = "9.9.9.9\r\n") {
    const QString u = wurzel + QStringLiteral("/pub/BraloZazore/");
    dateiSchreiben(u + QStringLiteral("Zazore/a.exe"), "Programm A");
    dateiSchreiben(u + QStringLiteral("Zazore/b.dll"), QByteArray(5000, 'b'));
    QDir().mkpath(u + QStringLiteral("Zazore/leer"));
    dateiSchreiben(u + QStringLiteral("Zazore/sub/c.dat"), "Daten C");
    dateiSchreiben(u + QStringLiteral("update.txt"), "Zazore\r\n");
    dateiSchreiben(u + QStringLiteral("version.txt"), version);
}

// Answers the modal windows the code under test opens: each new one on top
// is handed to `handeln` once. Clicks from there go queued, so that the
// window's own loop carries on.
class ModalRegie : public QObject {
public:
    std::function<void(QWidget*)> handeln;
    QList<QPointer<QWidget>> gesehen;

    ModalRegie() {
        m_takt.setInterval(10);
        QObject::connect(&m_takt, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || gesehen.contains(w))
                return;
            gesehen << w;
            if (handeln)
                handeln(w);
        });
        m_takt.start();
    }

    template <class Knopf> static void klicken(Knopf* knopf) {
        QTimer::singleShot(0, knopf, [knopf] { knopf->click(); });
    }

private:
    QTimer m_takt;
};

// Notes a message box's text and answers it with OK; false for any other window.
inline bool meldungBestaetigen(QWidget* w, QStringList& meldungen) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (!box)
        return false;
    meldungen << box->text();
    ModalRegie::klicken(box->button(QMessageBox::Ok));
    return true;
}
