// Outside files cannot hold, flood or misuse the program: sketches and text
// modules are read only from regular files of sane size and never written
// through a link, and failures say why in German.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "Dateigrenze.h"
#include "QtDrucken.h"
#include "Unveraenderlich.h"
#include "cli/AufmassLauf.h"
#include "sketch/Ablage.h"
#include "sketch/Meldungstext.h"
#include "sketch/Textbausteine.h"
#include "sketch/ZazoreDatei.h"

namespace {

// A small sketch with CRLF lines; it loads with one wall, as the check on AnzahlWaende at 655
// shows, and serves wherever a readable sketch is needed.
const QByteArray Skizze = "2,5\r\n0\r\nRechteck\r\nWand|0|0|1|0|4|0|0\r\n";

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Unlike the helper in Ablage_test, this one returns its result, so callers can ASSERT on it; a
// short write counts as failure.
bool schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

// Things that may lie where the program expects one of its files, each with
// the reason the refusal gives. The path is made inside `ordner`.
struct Fremdes {
    // Used in failure messages to tell the cases apart.
    const char* name;
    // Makes the object inside the given folder and returns its path.
    std::function<QString(const QString& ordner)> machen;
    // A part of the German message that the refusal must contain.
    const char* grund;
};

// Each entry uses its own number and name, because two tests make all of them in one shared
// folder.
const Fremdes FremdeDateien[] = {
    {"Fifo",
     [](const QString& o) {
         const QString p = o + QStringLiteral("/0010#Rohr.skz");
         // A FIFO opened for reading waits until a writer opens it, and nobody does here.
         mkfifo(QFile::encodeName(p).constData(), 0644);
         return p;
     },
     "keine gewöhnliche Datei"},
    {"Gerät", [](const QString&) { return QStringLiteral("/dev/zero"); },
     "keine gewöhnliche Datei"},
    {"Ordner",
     [](const QString& o) {
         QDir(o).mkdir(QStringLiteral("0020#Ordner.skz"));
         return o + QStringLiteral("/0020#Ordner.skz");
     },
     "keine gewöhnliche Datei"},
    {"Verknüpfung",
     [](const QString& o) {
         schreiben(o + QStringLiteral("/echt.skz"), Skizze);
         QFile::link(o + QStringLiteral("/echt.skz"), o + QStringLiteral("/0030#Link.skz"));
         return o + QStringLiteral("/0030#Link.skz");
     },
     "Verknüpfung"},
    {"Verknüpfungsschleife",
     [](const QString& o) {
         // The link points at itself, so following it can never reach a file.
         QFile::link(o + QStringLiteral("/0040#Kreis.skz"), o + QStringLiteral("/0040#Kreis.skz"));
         return o + QStringLiteral("/0040#Kreis.skz");
     },
     "Verknüpfung"},
    {"1 GB, dünn",
     [](const QString& o) {
         const QString p = o + QStringLiteral("/0050#Gross.skz");
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         // Resizing an empty file to 1 GiB makes a sparse file that uses hardly any disk space, so
         // only the reported size can lead to the refusal.
         f.resize(qint64(1) << 30);
         return p;
     },
     "größer als 16 MiB"},
    {"ein Byte zu viel",
     [](const QString& o) {
         const QString p = o + QStringLiteral("/0060#Knapp.skz");
         QFile f(p);
         f.open(QIODevice::WriteOnly);
         // 16 MiB is 16 × 1024 × 1024 = 16777216 bytes; this file is one byte larger.
         f.resize(16 * 1024 * 1024 + 1);
         return p;
     },
     "größer als 16 MiB"},
};

} // namespace

TEST(Dateizugriff, NurGewoehnlicheDateienWerdenGelesen) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const Fremdes& f : FremdeDateien) {
        const QString pfad = f.machen(ordner.path());
        const QString name = QFileInfo(pfad).fileName();
        TZazore z;
        // A marker value: if it is still set after the failed load, nothing from the refused file
        // reached the sketch.
        z.RaumHoehe = QStringLiteral("vorher");
        try {
            ZazoreLaden(pfad, z);
            ADD_FAILURE() << f.name << ": gelesen";
        } catch (const ZazoreDateiFehler& fehler) {
            // The message must begin by naming the file, then give the reason.
            EXPECT_TRUE(fehler.meldung().startsWith(
                QStringLiteral("Die Zazore „%1“ kann nicht gelesen werden: ").arg(name)))
                << f.name << ": " << fehler.meldung().toStdString();
            EXPECT_TRUE(fehler.meldung().contains(QString::fromUtf8(f.grund)))
                << f.name << ": " << fehler.meldung().toStdString();
        }
        EXPECT_EQ(z.RaumHoehe, QStringLiteral("vorher")) << f.name;

        // The text-module file alike: read as empty, with the reason, and locked.
        const Textbausteine b = TextbausteineLesen(pfad);
        EXPECT_TRUE(b.Texte.isEmpty()) << f.name;
        EXPECT_TRUE(b.Lesefehler.contains(QString::fromUtf8(f.grund)))
            << f.name << ": " << b.Lesefehler.toStdString();
    }
    // Exactly at the limit is still a file; a missing one is a new sketch.
    const QString knapp = ordner.filePath(QStringLiteral("0070#Grenze.skz"));
    QByteArray gross = Skizze;
    // Lines of no record fill it up.
    while (gross.size() < 16 * 1024 * 1024)
        gross += QByteArray(1022, 'x') + "\r\n";
    gross.resize(16 * 1024 * 1024);
    ASSERT_TRUE(schreiben(knapp, gross));
    TZazore z;
    EXPECT_TRUE(ZazoreLaden(knapp, z));
    EXPECT_EQ(z.AnzahlWaende, 1);
    // A missing file gives false instead of an exception, so the caller can start a new sketch.
    EXPECT_FALSE(ZazoreLaden(ordner.filePath(QStringLiteral("fehlt.skz")), z));
}

// A link or anything but a regular file where the sketch goes: nothing is
// written, neither there nor where a link points.
TEST(Dateizugriff, SpeichernNichtDurchVerknuepfungen) {
    // Three kinds of target: a link to an existing outside file, a link to an outside file that
    // does not exist yet, and a FIFO.
    QTemporaryDir ordner, anderswo;
    ASSERT_TRUE(ordner.isValid() && anderswo.isValid());
    const QString ziel = anderswo.filePath(QStringLiteral("wichtig.txt"));
    ASSERT_TRUE(schreiben(ziel, "fremd"));
    const QString link = ordner.filePath(QStringLiteral("0010#Link.skz"));
    ASSERT_TRUE(QFile::link(ziel, link));
    const QString insLeere = ordner.filePath(QStringLiteral("0020#Leer.skz"));
    const QString neu = anderswo.filePath(QStringLiteral("neu.txt"));
    ASSERT_TRUE(QFile::link(neu, insLeere));
    const QString rohr = ordner.filePath(QStringLiteral("0030#Rohr.skz"));
    ASSERT_EQ(mkfifo(QFile::encodeName(rohr).constData(), 0644), 0);

    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    for (const auto& [pfad, grund] :
         {std::pair{link, "Verknüpfung"}, std::pair{insLeere, "Verknüpfung"},
          std::pair{rohr, "keine gewöhnliche Datei"}}) {
        try {
            ZazoreSpeichern(pfad, z);
            ADD_FAILURE() << pfad.toStdString() << ": gespeichert";
        } catch (const ZazoreDateiFehler& fehler) {
            EXPECT_TRUE(fehler.meldung().contains(QString::fromUtf8(grund)))
                << fehler.meldung().toStdString();
        }
    }
    EXPECT_EQ(lesen(ziel), QByteArray("fremd"));
    EXPECT_FALSE(QFileInfo::exists(neu));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // QDir::System is needed to list the FIFO and the dangling link; exactly three entries show
    // that no temporary file was left behind.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::Files | QDir::System | QDir::Hidden).size(), 3);

    Textbausteine b;
    b.Texte = {QStringLiteral("Bad")};
    QString grund;
    // TextbausteineSchreiben reports failure by its return value and the reason through the
    // pointer, not by throwing.
    EXPECT_FALSE(TextbausteineSchreiben(link, b, &grund));
    EXPECT_TRUE(grund.contains(QStringLiteral("Verknüpfung"))) << grund.toStdString();
    EXPECT_EQ(lesen(ziel), QByteArray("fremd"));
}

// A full disk while writing the text modules: the old file stays whole and
// the failure is reported with its reason.
TEST(Dateizugriff, TextbausteineBeiVollerPlatte) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // The "Temp" folder does not exist yet; the first write succeeds, and the folder is listed
    // later.
    const QString pfad = ordner.filePath(QStringLiteral("Temp/Aufmaß-AutoformelRaum.txt"));
    Textbausteine b;
    b.Texte = {QStringLiteral("Bad")};
    ASSERT_TRUE(TextbausteineSchreiben(pfad, b));
    b.Texte << QStringLiteral("Küche") << QStringLiteral("Wohnzimmer");
    QString grund;
    bool ok = true;
    {
        // The limit is scoped so that it ends before the checks below.
        DateiGroessenGrenze grenze(8);
        ok = TextbausteineSchreiben(pfad, b, &grund);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(grund,
              QStringLiteral("Die Datei lässt sich nicht schreiben (die Datei wird zu groß)."));
    // The old content is still there in full, and the listing of Temp shows that no temporary file
    // was left behind.
    EXPECT_EQ(lesen(pfad), QByteArray("Bad\r\n"));
    EXPECT_EQ(QDir(ordner.filePath(QStringLiteral("Temp"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Aufmaß-AutoformelRaum.txt")});
}

// System reasons in German, not in the system's English.
TEST(Dateizugriff, GruendeAufDeutsch) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    // 300 characters plus ".skz" is longer than the usual 255-byte file-name limit, so creating
    // the file fails with the system's name-too-long error.
    const QString lang = ordner.filePath(QString(300, u'x') + QStringLiteral(".skz"));
    try {
        ZazoreSpeichern(lang, z);
        ADD_FAILURE() << "gespeichert";
    } catch (const ZazoreDateiFehler& fehler) {
        EXPECT_TRUE(fehler.meldung().endsWith(
            QStringLiteral("Die Datei lässt sich nicht anlegen (der Name ist zu lang).")))
            << fehler.meldung().toStdString();
    }
    const struct {
        int nummer;
        const char* text;
    } faelle[] = {
        {EACCES, "keine Berechtigung"},
        {ENOSPC, "kein Platz mehr auf dem Datenträger"},
        {ENAMETOOLONG, "der Name ist zu lang"},
        {ELOOP, "die Verknüpfungen führen im Kreis"},
        {EROFS, "der Datenträger ist schreibgeschützt"},
        {12345, "Systemfehler 12345"},
    };
    // An errno with no German text is shown as "Systemfehler" with its number.
    for (const auto& f : faelle)
        EXPECT_EQ(SystemFehlerText(f.nummer), QString::fromUtf8(f.text));
}

TEST(Meldungstext, KuerzenUndDruckbar) {
    EXPECT_EQ(NameGekuerzt(QStringLiteral("kurz")), QStringLiteral("kurz"));
    const QString lang = QString(100, u'a') + QStringLiteral("ende.txt");
    // The shortened name keeps the start and the end around an ellipsis and is exactly 30
    // characters long.
    const QString kurz = NameGekuerzt(lang, 30);
    EXPECT_EQ(kurz.size(), 30);
    EXPECT_TRUE(kurz.startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(kurz.endsWith(QStringLiteral("ende.txt")));
    EXPECT_TRUE(kurz.contains(QStringLiteral("…")));
    // ESC, CR, BEL, the C1 character 0x9b and DEL each become "?", while "\n" stays.
    EXPECT_EQ(Druckbar(QStringLiteral("a\x1b[2Jb\r\nc\x07\u009bd\x7f")),
              QStringLiteral("a?[2Jb?\nc??d?"));
}

// A failed removal changes nothing of the file it could not remove, not even
// its permissions (a hard link outside the project shares them).
TEST(Dateizugriff, LoeschenAendertKeineRechte) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString projekt = ordner.filePath(QStringLiteral("Haus/"));
    ASSERT_TRUE(QDir().mkpath(projekt));
    const QString draussen = ordner.filePath(QStringLiteral("draussen.txt"));
    ASSERT_TRUE(schreiben(draussen, "x"));
    // A hard link shares the mode of the outside file, so any permission change made while
    // deleting inside the project would show on "draussen.txt".
    ASSERT_EQ(::chmod(QFile::encodeName(draussen).constData(), 0444), 0);
    ASSERT_EQ(::link(QFile::encodeName(draussen).constData(),
                     QFile::encodeName(projekt + QStringLiteral("0010#Bad.skz")).constData()),
              0);
    // The skip message shows that Unveraenderlich uses chattr on the project folder; when it
    // cannot be set, the test is skipped instead of passing for the wrong reason.
    Unveraenderlich sperre(projekt);
    if (!sperre.gesetzt())
        GTEST_SKIP() << "chattr geht auf diesem Dateisystem nicht";
    EXPECT_FALSE(ZazoreLoeschen(projekt, QStringLiteral("0010#Bad.skz")));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(draussen).constData(), &info), 0);
    // The mask keeps the permission and special bits and drops the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0444u);
}

// The command line tool: refusals end at once with a German message, and
// nothing from a file reaches the terminal as a control character.
TEST(AufmassBaum, FremdeDateienUndSteuerzeichen) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    for (const Fremdes& f : FremdeDateien) {
        const QString pfad = f.machen(ordner.path());
        // aufmass runs the command-line tool with the given arguments; Lauf holds its exit code,
        // its standard output and its error output.
        const Lauf lauf = aufmass({QStringLiteral("baum"), pfad});
        EXPECT_EQ(lauf.code, 1) << f.name;
        // Exit code 1 with nothing on standard output: the refusal ends the run before any output.
        EXPECT_TRUE(lauf.aus.isEmpty()) << f.name;
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("kann nicht gelesen werden")) &&
                    lauf.fehler.contains(QString::fromUtf8(f.grund)))
            << f.name << ": " << lauf.fehler.toStdString();
    }

    // The file name and the RichEdit record carry terminal escape sequences, which must not reach
    // the terminal as they are.
    const QString boese = ordner.filePath(QStringLiteral("0090#Bo\x1b[2Jse.skz"));
    ASSERT_TRUE(schreiben(boese, Skizze + "RichEdit|0|\x1b]0;Titel\x07"
                                          "2*3=|Position|1|2|3|4\r\n"));
    const Lauf lauf = aufmass({QStringLiteral("baum"), boese});
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_FALSE(lauf.aus.contains(u'\x1b')) << lauf.aus.toStdString();
    // ESC and BEL each come out as "?", and the rest of the record's text stays readable.
    EXPECT_TRUE(lauf.aus.contains(QStringLiteral("?]0;Titel?2*3="))) << lauf.aus.toStdString();
    // Appending "x" gives a path that does not exist, so the error message names the file, and the
    // name must also be shown with "?".
    const Lauf kaputt = aufmass({QStringLiteral("baum"), boese + QStringLiteral("x")});
    EXPECT_FALSE(kaputt.fehler.contains(u'\x1b')) << kaputt.fehler.toStdString();
    EXPECT_TRUE(kaputt.fehler.contains(QStringLiteral("Bo?[2Jse"))) << kaputt.fehler.toStdString();
}
