// Measures how long a program takes from exec until its first window is
// mapped on the X display, and its peak resident memory at that moment.
//
//   zr_startmessung [--laeufe N] [--ergebnis DATEI] [--titel TITEL] BODEN -- PROGRAMM
//   [ARGUMENTE...]
//
// Runs the floor program BODEN and PROGRAMM by turns, N times each after one
// unmeasured start of each, and prints the medians and their ratios; with
// --ergebnis also as key=value lines for the benchmark table.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Messung {
    double millisekunden = 0;
    long spitzeKiB = 0; // VmHWM
    std::string titel;
};

long spitzeLesen(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmHWM:", 0) == 0)
            return std::strtol(zeile.c_str() + 6, nullptr, 10);
    return 0;
}

std::string titelLesen(xcb_connection_t* x, xcb_window_t fenster) {
    const xcb_get_property_cookie_t c =
        xcb_get_property(x, 0, fenster, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* r = xcb_get_property_reply(x, c, nullptr);
    if (!r)
        return {};
    std::string titel(static_cast<const char*>(xcb_get_property_value(r)),
                      std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return titel;
}

// Starts the program and waits for the first top-level window it maps.
// With a title, waits until a window it mapped shows that title instead.
std::optional<Messung> messen(xcb_connection_t* x, const std::vector<std::string>& befehl,
                              const std::string& titel = {}) {
    std::vector<char*> argv;
    for (const std::string& a : befehl)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Events still queued from an earlier run belong to no one now.
    while (xcb_generic_event_t* e = xcb_poll_for_event(x))
        std::free(e);

    const auto anfang = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "%s lässt sich nicht starten: %s\n", argv[0], std::strerror(errno));
        return std::nullopt;
    }
    std::optional<Messung> ergebnis;
    const auto frist = anfang + std::chrono::seconds(30);
    pollfd pfd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (!ergebnis && std::chrono::steady_clock::now() < frist) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "%s endete, bevor ein Fenster erschien.\n", argv[0]);
            return std::nullopt;
        }
        poll(&pfd, 1, 20);
        while (xcb_generic_event_t* e = xcb_poll_for_event(x)) {
            const auto art = e->response_type & 0x7f;
            xcb_window_t fenster = XCB_NONE;
            if (art == XCB_MAP_NOTIFY) {
                fenster = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                // A window may take the title later: its title changes are
                // watched from now on, and the title read after that.
                if (!titel.empty()) {
                    const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(x, fenster, XCB_CW_EVENT_MASK, &maske);
                }
            } else if (art == XCB_PROPERTY_NOTIFY) {
                const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (p->atom == XCB_ATOM_WM_NAME)
                    fenster = p->window;
            }
            if (fenster != XCB_NONE && !ergebnis) {
                const auto ende = std::chrono::steady_clock::now();
                Messung m;
                m.spitzeKiB = spitzeLesen(pid);
                m.millisekunden = std::chrono::duration<double, std::milli>(ende - anfang).count();
                m.titel = titelLesen(x, fenster);
                if (titel.empty() || m.titel == titel)
                    ergebnis = m;
            }
            std::free(e);
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!ergebnis)
        std::fprintf(stderr, "%s zeigte binnen 30 s kein Fenster.\n", argv[0]);
    return ergebnis;
}

template <typename T> T median(std::vector<T> werte) {
    std::sort(werte.begin(), werte.end());
    return werte[werte.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int laeufe = 10;
    std::string ergebnisDatei;
    std::string titel; // the program's window to wait for; its first by default
    std::vector<std::string> boden, programm;
    bool nachTrenner = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!nachTrenner && a == "--laeufe" && i + 1 < argc)
            laeufe = std::max(1, std::atoi(argv[++i]));
        else if (!nachTrenner && a == "--ergebnis" && i + 1 < argc)
            ergebnisDatei = argv[++i];
        else if (!nachTrenner && a == "--titel" && i + 1 < argc)
            titel = argv[++i];
        else if (!nachTrenner && a == "--")
            nachTrenner = true;
        else
            (nachTrenner ? programm : boden).push_back(a);
    }
    if (boden.size() != 1 || programm.empty()) {
        std::fprintf(stderr,
                     "Aufruf: %s [--laeufe N] [--ergebnis DATEI] [--titel TITEL] BODEN -- PROGRAMM "
                     "[ARGUMENTE...]\n",
                     argv[0]);
        return 2;
    }

    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "Keine Verbindung zur X-Anzeige (DISPLAY).\n");
        return 1;
    }
    // Top-level windows are children of the root window: their mapping is
    // reported to whoever watches the root's substructure.
    const xcb_window_t wurzel = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t maske = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, wurzel, XCB_CW_EVENT_MASK, &maske);
    xcb_flush(x);

    std::vector<Messung> bodenMessungen, programmMessungen;
    for (int lauf = 0; lauf <= laeufe; ++lauf) {
        const auto b = messen(x, boden);
        const auto p = messen(x, programm, titel);
        if (!b || !p)
            return 1;
        if (lauf == 0) // warms the caches of both
            continue;
        bodenMessungen.push_back(*b);
        programmMessungen.push_back(*p);
    }
    xcb_disconnect(x);

    const auto zeiten = [](const std::vector<Messung>& ms) {
        std::vector<double> z;
        for (const Messung& m : ms)
            z.push_back(m.millisekunden);
        return median(z);
    };
    const auto spitzen = [](const std::vector<Messung>& ms) {
        std::vector<long> s;
        for (const Messung& m : ms)
            s.push_back(m.spitzeKiB);
        return median(s);
    };
    const double zeitBoden = zeiten(bodenMessungen), zeitProgramm = zeiten(programmMessungen);
    const long spitzeBoden = spitzen(bodenMessungen), spitzeProgramm = spitzen(programmMessungen);

    std::printf("Start-up until the first window is mapped, median of %d runs each\n", laeufe);
    std::printf("  %-22s %8.1f ms  %7.1f MiB  (window \"%s\")\n", "bare Qt window", zeitBoden,
                spitzeBoden / 1024.0, bodenMessungen.back().titel.c_str());
    std::printf("  %-22s %8.1f ms  %7.1f MiB  (window \"%s\")\n", "program", zeitProgramm,
                spitzeProgramm / 1024.0, programmMessungen.back().titel.c_str());
    std::printf("  %-22s %8.2f x   %7.2f x\n", "ratio", zeitProgramm / zeitBoden,
                double(spitzeProgramm) / double(spitzeBoden));
    if (!ergebnisDatei.empty()) {
        std::ofstream aus(ergebnisDatei);
        aus << "zeit_boden_ms=" << zeitBoden << "\nzeit_produkt_ms=" << zeitProgramm
            << "\nspeicher_boden_kib=" << spitzeBoden << "\nspeicher_produkt_kib=" << spitzeProgramm
            << "\n";
    }
    return 0;
}
