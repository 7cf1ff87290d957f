// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateSignatur.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <sodium.h>

#include "app/Einstellungen.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// An updater is a few megabytes; this only keeps a planted giant out of memory.
constexpr qint64 ProgrammHoechstens = qint64(512) * 1024 * 1024;

bool sodiumBereit() {
    // sodium_init runs once, in the thread-safe initialisation of the local static; a result below
    // 0 makes every check false.
    static const bool bereit = sodium_init() >= 0;
    return bereit;
}

// An open regular file that was not reached through a link.
class Datei {
public:
    explicit Datei(const QString& pfad) {
#ifdef Q_OS_UNIX
        // O_NOFOLLOW makes open fail on a link, and fstat then tests the descriptor itself, so the
        // file checked is the file read, whatever the name points to later.
        m_fd = ::open(QFile::encodeName(pfad).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        // Any failure leaves m_gut false, so inhalt gives nothing and ausfuehrbarMachen fails.
        if (m_fd < 0 || ::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
            return;
        // Only the permission bits are kept, as the base for fchmod later.
        m_modus = st.st_mode & 07777;
        // DontCloseHandle, because the destructor closes the QFile first and then m_fd itself.
        m_gut = m_datei.open(m_fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
#else
        m_datei.setFileName(pfad);
        m_gut = !QFileInfo(pfad).isSymLink() && QFileInfo(pfad).isFile() &&
                m_datei.open(QIODevice::ReadOnly);
#endif
    }
    ~Datei() {
#ifdef Q_OS_UNIX
        m_datei.close();
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    Datei(const Datei&) = delete;
    Datei& operator=(const Datei&) = delete;

    std::optional<QByteArray> inhalt(qint64 hoechstens) {
        // For the signature hoechstens is crypto_sign_BYTES, so a longer file is refused here and
        // a shorter one by the length test in SignaturGueltig.
        if (!m_gut || m_datei.size() > hoechstens)
            return std::nullopt;
        return m_datei.readAll();
    }

    // Execute permission wherever the file may be read; on the file that was
    // read, not on whatever its name points to by now.
    bool ausfuehrbarMachen() {
#ifdef Q_OS_UNIX
        // Execute is added only where read is granted: 0644 becomes 0755, 0640 becomes 0750, 0600
        // becomes 0700.
        mode_t modus = m_modus | S_IXUSR;
        if (modus & S_IRGRP)
            modus |= S_IXGRP;
        if (modus & S_IROTH)
            modus |= S_IXOTH;
        return m_gut && ::fchmod(m_fd, modus) == 0;
#else
        return m_gut;
#endif
    }

private:
    QFile m_datei;
    bool m_gut = false;
#ifdef Q_OS_UNIX
    int m_fd = -1;
    mode_t m_modus = 0;
#endif
};

} // namespace

QString UpdateSchluesselHex() {
    const QString gespeichert = Einstellungen::lesen(Einstellungen::UpdateSchluessel);
    // A stored key wins over the built-in one.
    return gespeichert.isEmpty() ? EingebauterUpdateSchluessel() : gespeichert;
}

bool SignaturGueltig(const QByteArray& daten, const QByteArray& signatur,
                     const QString& schluesselHex) {
    // Both the library and the signature length are checked before the key is decoded.
    if (!sodiumBereit() || signatur.size() != crypto_sign_BYTES)
        return false;
    const QByteArray hex = schluesselHex.toLatin1();
    // The length is checked on the text before decoding; the laenge test below then refuses any
    // key that did not decode to exactly crypto_sign_PUBLICKEYBYTES bytes.
    if (schluesselHex.size() != 2 * crypto_sign_PUBLICKEYBYTES)
        return false;
    unsigned char schluessel[crypto_sign_PUBLICKEYBYTES];
    size_t laenge = 0;
    if (sodium_hex2bin(schluessel, sizeof schluessel, hex.constData(), size_t(hex.size()), nullptr,
                       &laenge, nullptr) != 0 ||
        laenge != sizeof schluessel)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signatur.constData()),
                                       reinterpret_cast<const unsigned char*>(daten.constData()),
                                       static_cast<unsigned long long>(daten.size()),
                                       schluessel) == 0;
}

bool UpdaterFreigeben(const QString& programm, const QString& schluesselHex) {
    Datei datei(programm);
    Datei signaturDatei(programm + QStringLiteral(".sig"));
    // Both files are read before any check; the bytes verified are those read through the same
    // descriptor whose mode is changed afterwards.
    const auto daten = datei.inhalt(ProgrammHoechstens);
    const auto signatur = signaturDatei.inhalt(crypto_sign_BYTES);
    if (!daten || !signatur || !SignaturGueltig(*daten, *signatur, schluesselHex))
        return false;
    // Reached only with a valid signature; the result still turns false when fchmod fails.
    return datei.ausfuehrbarMachen();
}
