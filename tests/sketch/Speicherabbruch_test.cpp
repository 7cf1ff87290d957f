// A save killed at any moment leaves the old or the new file, never a mix.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "sketch/Ablage.h"
#include "sketch/ZazoreDatei.h"

namespace {

// Two sketches of a size whose writing takes a while, so that kills land
// before, during and after the replacement.
TZazore zazore(char zeichen) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    z.VorlageFreiHand = true;
    TFormelFeld notiz;
    notiz.Tag = TagNotiz;
    notiz.Text = QStringList(64, QString(16 * 1024, QChar::fromLatin1(zeichen))).join(u'\n');
    z.Notiz = notiz;
    return z;
}

} // namespace

TEST(ZazoreSpeichern, AbgebrochenBleibtAlteOderNeueDatei) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(QStringLiteral("0010#Bad.skz"));
    const TZazore a = zazore('a'), b = zazore('b');
    const QByteArray bytesA = ZazoreBytes(a), bytesB = ZazoreBytes(b);
    QElapsedTimer uhr;
    uhr.start();
    ZazoreSpeichern(pfad, a);
    // Kills spread over about three saves, however fast this build saves.
    const int dauer = int(std::max<qint64>(uhr.nsecsElapsed() / 1000, 1000));

    std::mt19937 zufall(20261215);
    std::uniform_int_distribution<int> warten(0, 3 * dauer);
    int neue = 0;
    // On a busy machine the child may get too little time for a whole save
    // within the wait: rounds go on, each waiting longer, until one has.
    for (int runde = 0; runde < 40 || (neue == 0 && runde < 400); ++runde) {
        const pid_t kind = fork();
        ASSERT_GE(kind, 0);
        if (kind == 0) {
            for (int i = 0;; ++i)
                ZazoreSpeichern(pfad, i % 2 ? a : b);
        }
        usleep(useconds_t(warten(zufall)) * useconds_t(1 + runde / 40));
        kill(kind, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(kind, &status, 0), kind);
        ASSERT_TRUE(WIFSIGNALED(status));

        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "Runde " << runde;
        const QByteArray inhalt = f.readAll();
        ASSERT_TRUE(inhalt == bytesA || inhalt == bytesB)
            << "Runde " << runde << ": " << inhalt.size() << " Bytes, weder alt noch neu";
        neue += inhalt == bytesB;
        // What a killed save leaves besides the file is its temporary file.
        for (const QString& rest :
             QDir(ordner.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (rest != QStringLiteral("0010#Bad.skz")) {
                // The sketch list must know it for what it is.
                EXPECT_TRUE(SpeicherRest(rest)) << rest.toStdString();
                QFile::remove(ordner.filePath(rest));
            }
    }
    // The kills did land between saves, not all before the first one.
    EXPECT_GT(neue, 0);
}
