// SPDX-License-Identifier: GPL-3.0-or-later
// zimmerriss-signieren: makes the release key pair and signs update programs.
// A release tool for the build machine; it is not part of the package.
//
// The signature is the detached Ed25519 signature of the whole file, 64 raw
// bytes in the file's name with ".sig" appended: what the update check verifies.
// The secret key file holds a header line and the 32-byte seed in hex; it is
// created new with mode 0600 and its content is never printed.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sodium.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* Kopfzeile = "ZIMMERRISS-GEHEIMSCHLUESSEL 1\n";
// An updater is a few megabytes; the update check reads no more than this either.
constexpr off_t ProgrammHoechstens = off_t(512) * 1024 * 1024;

int nutzungZeigen(std::FILE* ziel = stderr) {
    std::fputs("Aufruf:\n"
               "  zimmerriss-signieren schluessel GEHEIMDATEI\n"
               "      neues Schlüsselpaar; der geheime Schlüssel kommt in die neue Datei\n"
               "      GEHEIMDATEI (Modus 0600), der öffentliche wird ausgegeben\n"
               "  zimmerriss-signieren oeffentlich GEHEIMDATEI\n"
               "      den öffentlichen Schlüssel zu GEHEIMDATEI ausgeben\n"
               "  zimmerriss-signieren signieren GEHEIMDATEI PROGRAMM\n"
               "      PROGRAMM signieren; die Signatur kommt nach PROGRAMM.sig\n"
               "  zimmerriss-signieren --help | --version\n",
               ziel);
    return 2;
}

int fehler(const std::string& meldung) {
    std::fprintf(stderr, "Fehler: %s\n", meldung.c_str());
    return 1;
}

std::string systemFehler() {
    return std::strerror(errno);
}

// The key pair, wiped when it goes.
struct Schluesselpaar {
    unsigned char oeffentlich[crypto_sign_PUBLICKEYBYTES];
    unsigned char geheim[crypto_sign_SECRETKEYBYTES];
    unsigned char saat[crypto_sign_SEEDBYTES];
    Schluesselpaar() = default;
    Schluesselpaar(const Schluesselpaar&) = delete;
    Schluesselpaar& operator=(const Schluesselpaar&) = delete;
    ~Schluesselpaar() {
        sodium_memzero(geheim, sizeof geheim);
        sodium_memzero(saat, sizeof saat);
    }
};

std::string hex(const unsigned char* daten, size_t laenge) {
    std::string text(2 * laenge + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), daten, laenge);
    text.pop_back();
    return text;
}

bool allesSchreiben(int fd, const void* daten, size_t laenge) {
    const char* p = static_cast<const char*>(daten);
    while (laenge > 0) {
        const ssize_t n = ::write(fd, p, laenge);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        laenge -= size_t(n);
    }
    return true;
}

// Opens a file for reading, or says why not. Only a regular file is taken:
// O_NONBLOCK keeps a FIFO from waiting for a writer that never comes, and the
// check after it refuses FIFOs, devices and folders.
int lesbarOeffnen(const std::string& pfad, struct stat& st, std::string& meldung) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        meldung = "„" + pfad + "“ lässt sich nicht lesen: " + systemFehler();
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        meldung = "„" + pfad + "“ lässt sich nicht lesen: " + systemFehler();
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        meldung = "„" + pfad + "“ ist keine gewöhnliche Datei.";
        ::close(fd);
        return -1;
    }
    return fd;
}

// The whole file behind fd, whose size st gives; closes fd.
bool allesLesen(const std::string& pfad, int fd, const struct stat& st,
                std::vector<unsigned char>& inhalt, std::string& meldung) {
    inhalt.resize(size_t(st.st_size));
    size_t gelesen = 0;
    bool gut = true;
    while (gut && gelesen < inhalt.size()) {
        const ssize_t n = ::read(fd, inhalt.data() + gelesen, inhalt.size() - gelesen);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            meldung = "„" + pfad + "“ lässt sich nicht lesen: " + systemFehler();
        else if (n == 0)
            meldung = "„" + pfad + "“ ist beim Lesen kürzer geworden.";
        gut = n > 0;
        gelesen += n > 0 ? size_t(n) : 0;
    }
    ::close(fd);
    return gut;
}

int schluesselMachen(const std::string& pfad) {
    Schluesselpaar paar;
    randombytes_buf(paar.saat, sizeof paar.saat);
    crypto_sign_seed_keypair(paar.oeffentlich, paar.geheim, paar.saat);

    // O_EXCL: an existing key is never overwritten, and a link planted at
    // the name is not followed.
    const int fd = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return fehler("„" + pfad + "“ gibt es schon; ein vorhandener Schlüssel wird nie " +
                          "überschrieben.");
        return fehler("„" + pfad + "“ lässt sich nicht anlegen: " + systemFehler());
    }
    std::string text = Kopfzeile + hex(paar.saat, sizeof paar.saat) + "\n";
    const bool gut =
        ::fchmod(fd, 0600) == 0 && allesSchreiben(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const std::string grund = systemFehler();
    sodium_memzero(text.data(), text.size());
    if (::close(fd) != 0 || !gut) {
        ::unlink(pfad.c_str());
        return fehler("„" + pfad + "“ lässt sich nicht schreiben: " + grund);
    }
    std::fprintf(stderr,
                 "Der geheime Schlüssel steht in „%s“ (nur für Sie lesbar). Bewahren Sie ihn "
                 "offline auf.\nDer öffentliche Schlüssel für -DZR_UPDATE_SCHLUESSEL:\n",
                 pfad.c_str());
    std::printf("%s\n", hex(paar.oeffentlich, sizeof paar.oeffentlich).c_str());
    return 0;
}

bool schluesselLesen(const std::string& pfad, Schluesselpaar& paar, std::string& meldung) {
    struct stat st;
    const int fd = lesbarOeffnen(pfad, st, meldung);
    if (fd < 0)
        return false;
    // A secret others can read is no secret: refused before a byte of it is read.
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
        char modus[8];
        std::snprintf(modus, sizeof modus, "%04o", unsigned(st.st_mode & 07777));
        meldung = "Die Schlüsseldatei „" + pfad + "“ ist für andere zugänglich (Modus " + modus +
                  "). Bitte mit „chmod 600 " + pfad + "“ schützen.";
        ::close(fd);
        return false;
    }
    const std::string keinSchluessel =
        "„" + pfad + "“ ist keine Schlüsseldatei von zimmerriss-signieren.";
    if (st.st_size > 4096) {
        meldung = keinSchluessel;
        ::close(fd);
        return false;
    }
    std::vector<unsigned char> inhalt;
    if (!allesLesen(pfad, fd, st, inhalt, meldung))
        return false;
    const size_t kopf = std::strlen(Kopfzeile);
    const char* text = reinterpret_cast<const char*>(inhalt.data());
    size_t laenge = 0;
    const bool gut = inhalt.size() >= kopf && std::memcmp(text, Kopfzeile, kopf) == 0 &&
                     sodium_hex2bin(paar.saat, sizeof paar.saat, text + kopf, inhalt.size() - kopf,
                                    "\r\n", &laenge, nullptr) == 0 &&
                     laenge == sizeof paar.saat;
    sodium_memzero(inhalt.data(), inhalt.size());
    if (!gut) {
        meldung = keinSchluessel;
        return false;
    }
    crypto_sign_seed_keypair(paar.oeffentlich, paar.geheim, paar.saat);
    return true;
}

int oeffentlichZeigen(const std::string& pfad) {
    Schluesselpaar paar;
    std::string meldung;
    if (!schluesselLesen(pfad, paar, meldung))
        return fehler(meldung);
    std::printf("%s\n", hex(paar.oeffentlich, sizeof paar.oeffentlich).c_str());
    return 0;
}

int signieren(const std::string& schluessel, const std::string& programm) {
    Schluesselpaar paar;
    std::string meldung;
    if (!schluesselLesen(schluessel, paar, meldung))
        return fehler(meldung);
    std::vector<unsigned char> daten;
    struct stat st;
    const int quelle = lesbarOeffnen(programm, st, meldung);
    if (quelle < 0)
        return fehler(meldung);
    if (st.st_size > ProgrammHoechstens) {
        ::close(quelle);
        return fehler("„" + programm + "“ lässt sich nicht lesen: größer als 512 MB");
    }
    if (!allesLesen(programm, quelle, st, daten, meldung))
        return fehler(meldung);
    unsigned char signatur[crypto_sign_BYTES];
    crypto_sign_detached(signatur, nullptr, daten.data(), daten.size(), paar.geheim);
    if (crypto_sign_verify_detached(signatur, daten.data(), daten.size(), paar.oeffentlich) != 0)
        return fehler("Die Signatur lässt sich nicht prüfen.");

    // Written beside and renamed over, so a failed write leaves the old one.
    const std::string ziel = programm + ".sig";
    const std::string neu = ziel + ".neu";
    // A new file each time: whatever lies at the name (a FIFO would hang the
    // open) goes first.
    if (::unlink(neu.c_str()) != 0 && errno != ENOENT)
        return fehler("„" + neu + "“ lässt sich nicht entfernen: " + systemFehler());
    const int fd = ::open(neu.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return fehler("„" + neu + "“ lässt sich nicht anlegen: " + systemFehler());
    const bool gut = allesSchreiben(fd, signatur, sizeof signatur) && ::fsync(fd) == 0;
    const std::string grund = systemFehler();
    if (::close(fd) != 0 || !gut || ::rename(neu.c_str(), ziel.c_str()) != 0) {
        ::unlink(neu.c_str());
        return fehler("„" + ziel + "“ lässt sich nicht schreiben: " + grund);
    }
    std::fprintf(stderr, "Signiert mit dem öffentlichen Schlüssel %s: %s\n",
                 hex(paar.oeffentlich, sizeof paar.oeffentlich).c_str(), ziel.c_str());
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (sodium_init() < 0)
        return fehler("libsodium lässt sich nicht starten.");
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) {
        nutzungZeigen(stdout);
        return 0;
    }
    if (a.size() == 1 && a[0] == "--version") {
        std::printf("zimmerriss-signieren (Zimmerriss) %s\n", ZR_VERSION);
        return 0;
    }
    if (a.size() == 2 && a[0] == "schluessel")
        return schluesselMachen(a[1]);
    if (a.size() == 2 && a[0] == "oeffentlich")
        return oeffentlichZeigen(a[1]);
    if (a.size() == 3 && a[0] == "signieren")
        return signieren(a[1], a[2]);
    return nutzungZeigen();
}
