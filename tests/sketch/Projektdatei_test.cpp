/*
 * Tests storing the billing rule in a project folder's project file. A read falls back to Standard
 * and reports in Gespeichert whether the file held the rule, with problems returned as text in
 * Fehler. A write returns an empty string on success or a message, and keeps the file's other
 * sections. Neither function follows a symbolic link, accepts a folder in the file's place, or
 * creates a missing project folder. A write waits a bounded time on a lock file beside the project
 * file. Each test gets a fresh "Haus" folder from the fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

#include "QtDrucken.h"
#include "sketch/Projektdatei.h"

namespace {

class Projektdatei : public ::testing::Test {
protected:
    // m_ordner ends with a separator, so ProjektDateiName can be appended directly.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        m_ordner = m_tmp.filePath(QStringLiteral("Haus")) + QDir::separator();
        ASSERT_TRUE(QDir().mkpath(m_ordner));
        m_datei = m_ordner + ProjektDateiName;
    }

    static void schreiben(const QString& pfad, const QByteArray& inhalt) {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    }

    // The marker stands for a missing file and cannot be mistaken for any content the tests write.
    static QByteArray lesen(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
    }

    QTemporaryDir m_tmp;
    QString m_ordner, m_datei;
};

} // namespace

TEST_F(Projektdatei, RegelHinUndZurueck) {
    // With no file at all, the rule is Standard, not stored, and that is not an error.
    ProjektAbrechnung a = ProjektAbrechnungLesen(m_ordner);
    EXPECT_EQ(a.Regel, Abrechnung::Standard);
    EXPECT_FALSE(a.Gespeichert);
    EXPECT_TRUE(a.Fehler.isEmpty());

    // Whatever else the file holds stays.
    schreiben(m_datei, "[Gaeb]\nZuordnung=LV 7\n");
    // The [Gaeb] section written by hand has to survive the write, as the next check confirms.
    EXPECT_EQ(ProjektAbrechnungSchreiben(m_ordner, Abrechnung::VobC), QString());
    EXPECT_TRUE(lesen(m_datei).contains("Abrechnung=VOB/C")) << lesen(m_datei).toStdString();
    EXPECT_EQ(QSettings(m_datei, QSettings::IniFormat).value("Gaeb/Zuordnung").toString(),
              QStringLiteral("LV 7"));
    a = ProjektAbrechnungLesen(m_ordner);
    EXPECT_EQ(a.Regel, Abrechnung::VobC);
    EXPECT_TRUE(a.Gespeichert);

    EXPECT_EQ(ProjektAbrechnungSchreiben(m_ordner, Abrechnung::Standard), QString());
    a = ProjektAbrechnungLesen(m_ordner);
    EXPECT_EQ(a.Regel, Abrechnung::Standard);
    EXPECT_TRUE(a.Gespeichert);

    // A folder without its file bills by the standard rule again, in the
    // same process as well.
    ASSERT_EQ(ProjektAbrechnungSchreiben(m_ordner, Abrechnung::VobC), QString());
    // The file is deleted right after VobC was stored; the read must look at the disk again and
    // fall back to Standard.
    ASSERT_TRUE(QFile::remove(m_datei));
    a = ProjektAbrechnungLesen(m_ordner);
    EXPECT_EQ(a.Regel, Abrechnung::Standard);
    EXPECT_FALSE(a.Gespeichert);
    // The saving leaves nothing that is not hidden.
    EXPECT_EQ(QDir(m_ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The key counts with or without a [General] header, and regardless of case, surrounding blanks or
// CRLF. An unknown value such as "VOB" counts as stored but yields Standard with an error, and the
// key under another section is ignored.
TEST_F(Projektdatei, VonHandGeschrieben) {
    struct Fall {
        const char* inhalt;
        Abrechnung regel;
        bool gespeichert;
        bool fehler;
    };
    for (const Fall& f : {
             Fall{"", Abrechnung::Standard, false, false},
             Fall{"[General]\nAnderes=1\n", Abrechnung::Standard, false, false},
             Fall{"Abrechnung=VOB/C\n", Abrechnung::VobC, true, false},
             Fall{"[General]\r\nAbrechnung = vob/c \r\n", Abrechnung::VobC, true, false},
             Fall{"[General]\nAbrechnung=Standard\n", Abrechnung::Standard, true, false},
             // A line the reader cannot parse does not hide the others.
             Fall{"kaputt\nAbrechnung=VOB/C\n", Abrechnung::VobC, true, false},
             Fall{"[General]\nAbrechnung=VOB\n", Abrechnung::Standard, true, true},
             Fall{"[Anderes]\nAbrechnung=VOB/C\n", Abrechnung::Standard, false, false},
         }) {
        schreiben(m_datei, f.inhalt);
        const ProjektAbrechnung a = ProjektAbrechnungLesen(m_ordner);
        EXPECT_EQ(a.Regel, f.regel) << f.inhalt;
        EXPECT_EQ(a.Gespeichert, f.gespeichert) << f.inhalt;
        // Fehler is printed so a failing case shows the reader's message.
        EXPECT_EQ(a.Fehler.isEmpty(), !f.fehler) << f.inhalt << a.Fehler.toStdString();
    }

    // Over a broken line the write goes through, and says so.
    schreiben(m_datei, "kaputt\n[General]\nAbrechnung=Standard\n");
    EXPECT_EQ(ProjektAbrechnungSchreiben(m_ordner, Abrechnung::VobC), QString());
    EXPECT_EQ(ProjektAbrechnungLesen(m_ordner).Regel, Abrechnung::VobC);
}

// Both a link to an existing file and a dangling link are refused for reading and writing. The
// link stays, its target is left unchanged, and the missing target is not created.
TEST_F(Projektdatei, KeinemVerweisGefolgt) {
    const QString draussen = m_tmp.filePath(QStringLiteral("draussen.ini"));
    schreiben(draussen, "[General]\nAbrechnung=VOB/C\n");
    const QString weg = m_tmp.filePath(QStringLiteral("weg.ini"));
    for (const QString& ziel : {draussen, weg}) {
        QFile::remove(m_datei);
        ASSERT_TRUE(QFile::link(ziel, m_datei));
        const ProjektAbrechnung a = ProjektAbrechnungLesen(m_ordner);
        EXPECT_EQ(a.Regel, Abrechnung::Standard);
        EXPECT_TRUE(a.Fehler.contains(QStringLiteral("Verweis"))) << a.Fehler.toStdString();
        const QString fehler = ProjektAbrechnungSchreiben(m_ordner, Abrechnung::Standard);
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Abrechnung des Projekts lässt sich "
                                                     "nicht speichern: ")));
        EXPECT_TRUE(fehler.contains(QStringLiteral("Verweis"))) << fehler.toStdString();
        EXPECT_TRUE(QFileInfo(m_datei).isSymLink());
    }
    EXPECT_EQ(lesen(draussen), "[General]\nAbrechnung=VOB/C\n");
    EXPECT_FALSE(QFileInfo::exists(weg));
}

TEST_F(Projektdatei, NurInEineDateiImVorhandenenOrdner) {
    // A folder at the file's path must make both reading and writing fail with "keine Datei", and
    // the folder must stay in place.
    ASSERT_TRUE(QDir().mkpath(m_datei));
    EXPECT_TRUE(ProjektAbrechnungLesen(m_ordner).Fehler.contains(QStringLiteral("keine Datei")));
    EXPECT_TRUE(ProjektAbrechnungSchreiben(m_ordner, Abrechnung::VobC)
                    .contains(QStringLiteral("keine Datei")));
    EXPECT_TRUE(QFileInfo(m_datei).isDir());

    // A missing project is not created by storing its rule.
    const QString fehlt = m_tmp.filePath(QStringLiteral("Fehlt"));
    // The error names the project folder, and the folder is still absent afterwards.
    EXPECT_TRUE(ProjektAbrechnungSchreiben(fehlt, Abrechnung::VobC)
                    .contains(QStringLiteral("Den Projektordner")));
    EXPECT_FALSE(QFileInfo::exists(fehlt));
}

// A lock that is no file, or one held by another, makes no write wait for
// ever: after two seconds at most the write says the file is locked and
// leaves it as it was. A dead process's lock is taken over.
TEST_F(Projektdatei, GesperrtWirdNichtGewartet) {
    // The lock path that the write is expected to use; gehalten locks it from this same process.
    const QString sperrPfad = m_datei + QStringLiteral(".lock");
    QLockFile gehalten(sperrPfad);
    const struct {
        const char* name;
        std::function<void()> machen;
        // The expected part of the refusal message, after the common "gesperrt" prefix.
        const char* meldung; // empty: written
    } faelle[] = {
        {"Ordner", [&] { QDir().mkpath(sperrPfad); }, "das keine gewöhnliche Datei ist"},
        {"Pipe", [&] { mkfifo(QFile::encodeName(sperrPfad).constData(), 0600); },
         "das keine gewöhnliche Datei ist"},
        {"fremder Rechner, frisch",
         [&] { schreiben(sperrPfad, "4711\nzimmerriss\nanderer-rechner\nabc\ndef\n"); },
         "wird gerade anderswo geändert (zimmerriss auf „anderer-rechner“, Prozess 4711)"},
        {"von diesem Prozess gehalten", [&] { ASSERT_TRUE(gehalten.tryLock(0)); },
         "wird gerade anderswo geändert"},
        {"beendeter Prozess", [&] { schreiben(sperrPfad, "999999999\nzimmerriss\n\n"); }, ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // The content is reset before each case, so an unchanged file proves that a refused write
        // touched nothing.
        schreiben(m_datei, "[General]\nAbrechnung=Standard\n");
        fall.machen();
        const QString fehler = ProjektAbrechnungSchreiben(m_ordner, Abrechnung::VobC);
        // Tests for a non-empty expected message, which means this case must be refused.
        if (*fall.meldung) {
            EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Projektdatei ist gesperrt: ")))
                << fehler.toStdString();
            EXPECT_TRUE(fehler.contains(QString::fromUtf8(fall.meldung))) << fehler.toStdString();
            EXPECT_EQ(lesen(m_datei), "[General]\nAbrechnung=Standard\n");
        } else {
            EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
            EXPECT_EQ(ProjektAbrechnungLesen(m_ordner).Regel, Abrechnung::VobC);
        }
        // Cleanup covers every form a case leaves behind: the held lock, a file or pipe, or a
        // folder; calls that do not apply have no effect.
        gehalten.unlock();
        QFile::remove(sperrPfad);
        QDir().rmdir(sperrPfad);
    }
}
