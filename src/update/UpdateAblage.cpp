// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateAblage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Rejecting any name that contains ".." also refuses harmless names such as "a..b" or "...", along
// with "..".
bool UpdateNameZulaessig(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    // No file system takes a longer name.
    if (name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name) {
        // ":" would name a drive or a stream on Windows.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
        // Other_Control is the Unicode category Cc, so tab, newline and the other control codes
        // are refused.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

TUpdateAblage::TUpdateAblage(QString downloadOrdner) : m_ordner(std::move(downloadOrdner)) {}

QString TUpdateAblage::lokalerPfad(const QString& relativ) const {
    // Joined with "/" and converted only at the end, so on Windows "a/b" becomes "<download
    // folder>\a\b"; relativ itself is not checked here.
    return QDir::toNativeSeparators(m_ordner + QLatin1Char('/') + relativ);
}

#ifdef Q_OS_UNIX

namespace {

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Swaps rather than closes: the descriptor held before moves into o and is closed when o goes
    // out of scope, as naechster does at the end of each loop step.
    Fd& operator=(Fd&& o) noexcept {
        std::swap(fd, o.fd);
        return *this;
    }
};

int ordnerOeffnen(int basis, const QByteArray& name) {
    // O_NOFOLLOW with O_DIRECTORY makes the open fail with ELOOP on a link and with ENOTDIR on a
    // non-folder, which anlegen uses to tell what stands in the way.
    return ::openat(basis, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

std::unique_ptr<QFile> TUpdateAblage::anlegen(const QString& relativ) {
    // Every step, the file name included, is checked before the disk is touched, so a bad name
    // changes nothing; an empty relativ gives one empty step and is refused.
    const QStringList schritte = relativ.split(QLatin1Char('/'));
    for (const QString& s : schritte)
        if (!UpdateNameZulaessig(s))
            throw AblageFehler(lokalerPfad(relativ));

    // The download folder itself: made when missing, but never a link.
    const QByteArray wurzel = QFile::encodeName(m_ordner);
    // Only a folder this call made is recorded for the clean-up; when mkdir fails because the
    // folder exists, the open below decides.
    if (::mkdir(wurzel.constData(), 0755) == 0)
        m_ordnerAngelegt << m_ordner;
    // From here on every step is opened relative to the descriptor of the folder above it, never
    // by its full path, so a name swapped further up cannot redirect the walk.
    Fd ordner(ordnerOeffnen(AT_FDCWD, wurzel));
    if (ordner.fd < 0)
        throw AblageFehler(m_ordner);

    QString bisher = m_ordner;
    // All steps but the last are folders: for "a/b/c.dat" the loop handles "a" and "b".
    for (qsizetype i = 0; i + 1 < schritte.size(); ++i) {
        const QByteArray name = QFile::encodeName(schritte[i]);
        bisher += QLatin1Char('/') + schritte[i];
        Fd naechster(ordnerOeffnen(ordner.fd, name));
        if (naechster.fd < 0) {
            // A link or a file in the way goes; only the link itself, not its target.
            if (errno == ELOOP || errno == ENOTDIR)
                ::unlinkat(ordner.fd, name.constData(), 0);
            if (::mkdirat(ordner.fd, name.constData(), 0755) == 0)
                m_ordnerAngelegt << bisher;
            // Opened again with O_NOFOLLOW, so a link placed between mkdirat and this open makes
            // it fail instead of being followed.
            naechster = Fd(ordnerOeffnen(ordner.fd, name));
            if (naechster.fd < 0)
                throw AblageFehler(QDir::toNativeSeparators(bisher));
        }
        ordner = std::move(naechster);
    }

    const QByteArray name = QFile::encodeName(schritte.last());
    // Removing first and then creating with O_EXCL means the file is always new: a link at the
    // name is removed, and one planted between the two calls makes openat fail. A folder at the
    // name fails here and throws.
    if (::unlinkat(ordner.fd, name.constData(), 0) != 0 && errno != ENOENT)
        throw AblageFehler(lokalerPfad(relativ));
    const int fd = ::openat(ordner.fd, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        throw AblageFehler(lokalerPfad(relativ));
    // Recorded once the file exists, and each path only once, so a second anlegen of the same path
    // adds nothing to the clean-up list.
    if (!m_dateien.contains(lokalerPfad(relativ)))
        m_dateien << lokalerPfad(relativ);
    auto datei = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns fd once open succeeds; only when open fails is it closed
    // by hand.
    if (!datei->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw AblageFehler(lokalerPfad(relativ));
    }
    return datei;
}

#else

std::unique_ptr<QFile> TUpdateAblage::anlegen(const QString& relativ) {
    const QStringList schritte = relativ.split(QLatin1Char('/'));
    for (const QString& s : schritte)
        if (!UpdateNameZulaessig(s))
            throw AblageFehler(lokalerPfad(relativ));
    QString bisher = m_ordner;
    // i = -1 stands for the download folder itself, which goes through the same checks as every
    // folder below it.
    for (qsizetype i = -1; i + 1 < schritte.size(); ++i) {
        if (i >= 0)
            bisher += QLatin1Char('/') + schritte[i];
        const QFileInfo info(bisher);
        // The link test comes first because QFileInfo follows links and would take a link to a
        // folder for a folder.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            QFile::remove(bisher);
        if (!QFileInfo(bisher).isDir()) {
            if (!QDir().mkdir(bisher))
                throw AblageFehler(QDir::toNativeSeparators(bisher));
            m_ordnerAngelegt << bisher;
        }
    }
    const QString pfad = lokalerPfad(relativ);
    if (QFileInfo(pfad).isSymLink() || QFileInfo(pfad).isFile())
        QFile::remove(pfad);
    auto datei = std::make_unique<QFile>(pfad);
    // NewOnly makes the open fail when something reappeared at the path after the removal above.
    if (!datei->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AblageFehler(pfad);
    if (!m_dateien.contains(pfad))
        m_dateien << pfad;
    return datei;
}

#endif

void TUpdateAblage::aufraeumen() {
    for (const QString& pfad : std::as_const(m_dateien))
        QFile::remove(pfad);
    m_dateien.clear();
    // Deepest first; a folder that still holds something of the user's stays.
    std::sort(m_ordnerAngelegt.begin(), m_ordnerAngelegt.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& pfad : std::as_const(m_ordnerAngelegt))
        QDir().rmdir(pfad);
    m_ordnerAngelegt.clear();
}
