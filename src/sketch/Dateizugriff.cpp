// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Dateizugriff.h"

#include <QFile>
#include <QFileInfo>

#include "sketch/Meldungstext.h"

#ifdef Q_OS_UNIX
#include <QRandomGenerator>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sketch/Windows1252.h"
#else
#include <QDir>
#include <QSaveFile>
#endif

DateiZugriffsFehler::DateiZugriffsFehler(const QString& grund)
    : std::runtime_error(grund.toStdString()) {}

QString DateiZugriffsFehler::grund() const {
    return QString::fromUtf8(what());
}

namespace {

[[noreturn]] void keinVerweis() {
    throw DateiZugriffsFehler(QStringLiteral(
        "Die Datei ist eine Verknüpfung auf einen anderen Ort und wird nicht verwendet."));
}

[[noreturn]] void keineDatei() {
    throw DateiZugriffsFehler(
        QStringLiteral("Das ist keine gewöhnliche Datei; sie wird nicht verwendet."));
}

[[noreturn]] void zuGross(qint64 hoechstens) {
    throw DateiZugriffsFehler(QStringLiteral("Die Datei ist größer als %1 MiB.")
                                  .arg(QString::number(hoechstens / (1024 * 1024))));
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

[[noreturn]] void systemFehler(const char* was, int fehlernummer) {
    throw DateiZugriffsFehler(QStringLiteral("Die Datei lässt sich nicht %1 (%2).")
                                  .arg(QString::fromUtf8(was), SystemFehlerText(fehlernummer)));
}

// The entry at a path, with what lstat says of it: the path's UTF-8, or,
// where nothing lies there, its last part in Windows-1252 when an entry of
// that name exists (a file copied from a Windows machine), so that it is read
// and saved under its own bytes.
struct Eintrag {
    QByteArray pfad;
    int fehler = 0; // lstat's errno; ENOENT where there is no entry
    struct stat info {};
};

Eintrag eintragSuchen(const QString& pfad) {
    Eintrag e{QFile::encodeName(pfad)};
    if (::lstat(e.pfad.constData(), &e.info) == 0)
        return e;
    e.fehler = errno;
    const qsizetype schnitt = pfad.lastIndexOf(u'/') + 1;
    const QString name = pfad.sliced(schnitt);
    if (e.fehler != ENOENT ||
        std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return e;
    const QByteArray nameBytes = windows1252Kodieren(name);
    if (windows1252Dekodieren(nameBytes) != name)
        return e; // not a name Windows-1252 can hold
    Eintrag alt{QFile::encodeName(pfad.first(schnitt)) + nameBytes};
    return ::lstat(alt.pfad.constData(), &alt.info) == 0 ? alt : e;
}

struct Beschreiber {
    int fd;
    ~Beschreiber() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

std::optional<QByteArray> DateiLesen(const QString& pfad, qint64 hoechstens) {
    const Eintrag eintrag = eintragSuchen(pfad);
    const QByteArray& name = eintrag.pfad;
    struct stat info = eintrag.info;
    if (eintrag.fehler != 0) {
        if (eintrag.fehler == ENOENT)
            return std::nullopt;
        systemFehler("öffnen", eintrag.fehler);
    }
    if (S_ISLNK(info.st_mode))
        keinVerweis();
    if (!S_ISREG(info.st_mode))
        keineDatei();
    // Non-blocking, so that a pipe put there since cannot hold the program.
    const Beschreiber datei{
        ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (datei.fd < 0)
        systemFehler("öffnen", errno);
    if (::fstat(datei.fd, &info) != 0)
        systemFehler("lesen", errno);
    if (!S_ISREG(info.st_mode))
        keineDatei();
    if (info.st_size > hoechstens)
        zuGross(hoechstens);
    // One byte more than the file has: the end is found without growing the
    // buffer, which for a sketch would cost more than reading it.
    QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
    qsizetype gelesen = 0;
    for (;;) {
        // One byte past the limit tells a file that grew meanwhile.
        if (gelesen == bytes.size()) {
            if (bytes.size() > hoechstens)
                zuGross(hoechstens);
            bytes.resize(std::min<qsizetype>(bytes.size() + 64 * 1024, hoechstens + 1));
        }
        const ssize_t n = ::read(datei.fd, bytes.data() + gelesen, size_t(bytes.size() - gelesen));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            systemFehler("lesen", errno);
        if (n == 0)
            break;
        gelesen += n;
    }
    bytes.truncate(gelesen);
    return bytes;
}

void DateiErsetzen(const QString& pfad, const QByteArray& bytes) {
    const Eintrag eintrag = eintragSuchen(pfad);
    const QByteArray& ziel = eintrag.pfad;
    mode_t modus = 0666; // the umask applies
    if (eintrag.fehler == 0) {
        if (S_ISLNK(eintrag.info.st_mode))
            keinVerweis();
        if (!S_ISREG(eintrag.info.st_mode))
            keineDatei();
        modus = eintrag.info.st_mode & 07777;
    } else if (eintrag.fehler != ENOENT) {
        systemFehler("anlegen", eintrag.fehler);
    }

    // Beside the file, so that the rename below stays on one file system;
    // named as the sketch list knows the leftovers of killed saves.
    static constexpr char Zeichen[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray temp;
    int fd = -1;
    for (int versuch = 0; fd < 0 && versuch < 100; ++versuch) {
        temp = ziel + '.';
        for (int i = 1; i < ErsatzNameZusatz; ++i)
            temp += Zeichen[QRandomGenerator::global()->bounded(int(sizeof Zeichen) - 1)];
        fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            systemFehler("anlegen", errno);
    }
    if (fd < 0)
        systemFehler("anlegen", EEXIST);
    const auto scheitern = [&temp, &fd](int fehlernummer) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.constData());
        systemFehler("schreiben", fehlernummer);
    };
    if (modus != 0666 && ::fchmod(fd, modus) != 0)
        scheitern(errno);
    qsizetype geschrieben = 0;
    while (geschrieben < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + geschrieben, size_t(bytes.size() - geschrieben));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing is a full disk that does not say so.
        if (n <= 0)
            scheitern(n < 0 ? errno : ENOSPC);
        geschrieben += n;
    }
    if (::fsync(fd) != 0)
        scheitern(errno);
    const int geschlossen = ::close(fd);
    fd = -1;
    if (geschlossen != 0)
        scheitern(errno);
    if (::rename(temp.constData(), ziel.constData()) != 0)
        scheitern(errno);
}

std::vector<OrdnerEintrag> OrdnerLesen(const QString& ordner) {
    std::vector<OrdnerEintrag> eintraege;
    DIR* verzeichnis = ::opendir(QFile::encodeName(ordner).constData());
    if (!verzeichnis)
        return eintraege;
    const int fd = ::dirfd(verzeichnis);
    while (const dirent* e = ::readdir(verzeichnis)) {
        const QByteArrayView name(e->d_name);
        if (name == "." || name == "..")
            continue;
        bool ordnerArt = false, verweis = false;
        // The folder's own list says what an entry is on the usual file
        // systems: a stat per entry would be most of listing a large project.
#ifdef _DIRENT_HAVE_D_TYPE
        if (e->d_type != DT_UNKNOWN) {
            ordnerArt = e->d_type == DT_DIR;
            verweis = e->d_type == DT_LNK;
        } else
#endif
        {
            struct stat info {};
            if (::fstatat(fd, e->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            ordnerArt = S_ISDIR(info.st_mode);
            verweis = S_ISLNK(info.st_mode);
        }
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(name);
        if (utf8.hasError())
            text = windows1252Dekodieren(name);
        eintraege.push_back({std::move(text), ordnerArt, verweis});
    }
    ::closedir(verzeichnis);
    return eintraege;
}

bool DateiEntfernen(const QString& pfad) {
    // Here a file's own permissions do not decide its removal, and changing
    // them would change every hard link to it.
    return ::unlink(eintragSuchen(pfad).pfad.constData()) == 0;
}

#else

std::optional<QByteArray> DateiLesen(const QString& pfad, qint64 hoechstens) {
    const QFileInfo info(pfad);
    if (info.isSymLink() || info.isJunction() || info.isShortcut())
        keinVerweis();
    if (!info.exists())
        return std::nullopt;
    if (!info.isFile())
        keineDatei();
    if (info.size() > hoechstens)
        zuGross(hoechstens);
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) {
        throw DateiZugriffsFehler(
            QStringLiteral("Die Datei lässt sich nicht öffnen (%1).").arg(datei.errorString()));
    }
    QByteArray bytes = datei.read(hoechstens + 1);
    if (datei.error() != QFileDevice::NoError) {
        throw DateiZugriffsFehler(
            QStringLiteral("Die Datei lässt sich nicht lesen (%1).").arg(datei.errorString()));
    }
    if (bytes.size() > hoechstens)
        zuGross(hoechstens);
    return bytes;
}

void DateiErsetzen(const QString& pfad, const QByteArray& bytes) {
    const QFileInfo info(pfad);
    if (info.isSymLink() || info.isJunction() || info.isShortcut())
        keinVerweis();
    if (info.exists() && !info.isFile())
        keineDatei();
    // Unbuffered, because a buffered QSaveFile loses a write error that shows
    // only when the buffer is flushed at commit.
    QSaveFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw DateiZugriffsFehler(
            QStringLiteral("Die Datei lässt sich nicht anlegen (%1).").arg(datei.errorString()));
    }
    const auto schreibfehler = [&datei](const QString& grund) {
        return DateiZugriffsFehler(
            QStringLiteral("Die Datei lässt sich nicht schreiben (%1).").arg(grund));
    };
    const qint64 geschrieben = datei.write(bytes);
    if (geschrieben != bytes.size()) {
        if (geschrieben < 0 || datei.error() != QFileDevice::NoError)
            throw schreibfehler(datei.errorString());
        throw schreibfehler(QStringLiteral("nur %1 von %2 Bytes geschrieben")
                                .arg(QString::number(geschrieben), QString::number(bytes.size())));
    }
    if (!datei.commit())
        throw schreibfehler(datei.errorString());
}

std::vector<OrdnerEintrag> OrdnerLesen(const QString& ordner) {
    std::vector<OrdnerEintrag> eintraege;
    for (const QFileInfo& info : QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                QDir::System | QDir::NoDotAndDotDot,
                                                            QDir::Unsorted)) {
        const bool verweis = info.isSymLink() || info.isJunction();
        eintraege.push_back({info.fileName(), info.isDir() && !verweis, verweis});
    }
    return eintraege;
}

bool DateiEntfernen(const QString& pfad) {
    const QFileInfo info(pfad);
    if (QFile::remove(pfad))
        return true;
    // A link to a folder goes like a folder; the folder it points to stays.
    if (info.isSymLink() || info.isJunction())
        return QDir().rmdir(pfad);
    QFile::setPermissions(pfad, QFile::permissions(pfad) | QFile::WriteOwner);
    return QFile::remove(pfad);
}

#endif
