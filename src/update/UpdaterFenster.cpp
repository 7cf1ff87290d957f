// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdaterFenster.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// The top-level window titles of an X11 display, read through our own
// connection so that the windows of other programs are seen too.
class X11Fenster {
public:
    X11Fenster() {
        // A null display name uses the DISPLAY environment variable; on failure m_bereit stays
        // false and the callers fall back to the process test.
        m_verbindung = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_verbindung))
            return;
        // The root window of the first screen.
        m_wurzel = xcb_setup_roots_iterator(xcb_get_setup(m_verbindung)).data->root;
        m_clientListe = atom("_NET_CLIENT_LIST");
        m_netName = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
        m_bereit = true;
    }
    ~X11Fenster() { xcb_disconnect(m_verbindung); }
    X11Fenster(const X11Fenster&) = delete;
    X11Fenster& operator=(const X11Fenster&) = delete;

    bool bereit() const { return m_bereit; }

    bool titelOffen(const QString& titel) {
        for (const xcb_window_t f : fenster())
            if (name(f) == titel)
                return true;
        return false;
    }

private:
    xcb_atom_t atom(const char* name) {
        // only_if_exists 0 creates the atom when it is missing; a failed reply gives
        // XCB_ATOM_NONE.
        const auto cookie = xcb_intern_atom(m_verbindung, 0, uint16_t(strlen(name)), name);
        xcb_intern_atom_reply_t* antwort = xcb_intern_atom_reply(m_verbindung, cookie, nullptr);
        const xcb_atom_t a = antwort ? antwort->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(antwort);
        return a;
    }

    QByteArray eigenschaft(xcb_window_t f, xcb_atom_t name, xcb_atom_t typ) {
        // The length is counted in 32-bit units, so at most 16 KiB are read and a longer value is
        // cut.
        const auto cookie = xcb_get_property(m_verbindung, 0, f, name, typ, 0, 4096);
        xcb_get_property_reply_t* antwort = xcb_get_property_reply(m_verbindung, cookie, nullptr);
        QByteArray wert;
        // A reply of type NONE means the window lacks the property; the result is then empty.
        if (antwort && antwort->type != XCB_ATOM_NONE)
            wert = QByteArray(static_cast<const char*>(xcb_get_property_value(antwort)),
                              xcb_get_property_value_length(antwort));
        free(antwort);
        return wert;
    }

    // The window manager's list of client windows; without one, the root's
    // children and their children (the clients inside the frames).
    QList<xcb_window_t> fenster() {
        QList<xcb_window_t> liste;
        const QByteArray clients = eigenschaft(m_wurzel, m_clientListe, XCB_ATOM_WINDOW);
        // The property is a list of 32-bit window ids, and a trailing partial id is ignored: 12
        // bytes give three windows.
        for (qsizetype i = 0; i + 4 <= clients.size(); i += 4)
            liste << *reinterpret_cast<const xcb_window_t*>(clients.constData() + i);
        if (!liste.isEmpty())
            return liste;
        for (const xcb_window_t f : kinder(m_wurzel))
            liste << f << kinder(f);
        return liste;
    }

    QList<xcb_window_t> kinder(xcb_window_t f) {
        QList<xcb_window_t> liste;
        xcb_query_tree_reply_t* baum =
            xcb_query_tree_reply(m_verbindung, xcb_query_tree(m_verbindung, f), nullptr);
        if (!baum)
            return liste;
        const xcb_window_t* k = xcb_query_tree_children(baum);
        for (int i = 0; i < xcb_query_tree_children_length(baum); ++i)
            liste << k[i];
        free(baum);
        return liste;
    }

    QString name(xcb_window_t f) {
        // _NET_WM_NAME in UTF-8 first; only a window without it is read through the older WM_NAME
        // as Latin-1.
        const QByteArray utf8 = eigenschaft(f, m_netName, m_utf8);
        if (!utf8.isEmpty())
            return QString::fromUtf8(utf8);
        return QString::fromLatin1(eigenschaft(f, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }

    xcb_connection_t* m_verbindung = nullptr;
    xcb_window_t m_wurzel = 0;
    xcb_atom_t m_clientListe = 0, m_netName = 0, m_utf8 = 0;
    bool m_bereit = false;
};

void warten(int ms) {
    // A local event loop, so the GUI thread keeps handling events between two polls.
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

} // namespace

bool ProzessLaeuft(qint64 pid) {
#ifdef Q_OS_UNIX
    // Signal 0 sends nothing and only tests whether the process exists; EPERM means it exists but
    // belongs to someone else.
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    // An ended child that nobody has reaped yet still answers kill().
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // When /proc cannot be read, the process counts as running.
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray zeile = stat.readAll();
        // The state letter follows the command name in parentheses; lastIndexOf, since the name
        // itself may hold ')'. In "42 (upd) Z 1 ...", 'Z' is two places after the ')'.
        const qsizetype ende = zeile.lastIndexOf(')');
        if (ende >= 0 && ende + 2 < zeile.size() && zeile[ende + 2] == 'Z')
            return false;
    }
    return true;
#else
    return pid > 0;
#endif
}

bool UpdaterFensterAbwarten(const QString& titel, qint64 pid, int fristMs) {
    // Off X11 no other program's windows can be read, so there only the process is checked.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return ProzessLaeuft(pid);
    X11Fenster x11;
    if (!x11.bereit())
        return ProzessLaeuft(pid);
    // With fristMs 10000 the titles are read afresh about every 200 ms and the wait gives up after
    // ten seconds.
    const QDeadlineTimer frist(fristMs);
    // The whole title must match exactly; pid plays no part on this path.
    while (!x11.titelOffen(titel)) {
        if (frist.hasExpired())
            return false;
        warten(200);
    }
    return true;
}
