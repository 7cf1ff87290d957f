/*
 * Drives the live update dialog TLiveUpdate, and the file walk below it, against the real local
 * FTP server from UpdateTestHilfe.h. init gives each test function and data row its own server
 * tree, working folder and settings path, and stores the hex public key of a libsodium key pair
 * that initTestCase creates once. The updater script that tests place is signed with the matching
 * secret key; cleanup ends each updater process a test recorded. ModalRegie answers the modal
 * windows the dialog opens, so the download and start methods can be called directly and return
 * once their windows are closed.
 */
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sodium.h>

#include "UpdateTestHilfe.h"
#include "app/Einstellungen.h"
#include "sketch/Meldungstext.h"
#include "update/FormLiveUpdate.h"
#include "update/FormServerEinstellungen.h"
#include "update/FtpClient.h"
#include "update/UpdateDateien.h"
#include "update/UpdateServer.h"

using namespace Qt::StringLiterals;

namespace {

// These login data match what serverStarten hands to the FTP server as its user and password.
const QString Benutzer = u"zazore"_s;
const QString Passwort = u"geheim"_s;
// The trailing "//" is passed on as it stands; sucheEndetInDenGrenzen shows that the client still
// ends up in pub/BraloZazore.
const QString Ordner = u"pub/BraloZazore//"_s;
// A valid public key whose secret half nobody holds.
const QString AndererSchluessel =
    u"389d1409e87696d67cc9a2fb455bec538bcd076982229d84b72316ce9f7115d1"_s;

// The files the walk over the standard tree finds, in its order.
const QStringList BaumDateien = {
    u"Zazore/a.exe"_s, u"Zazore/b.dll"_s,       u"Zazore/sub/c.dat"_s,      u"update.txt"_s,
    u"version.txt"_s,  u"ziroduvadoreru.exe"_s, u"ziroduvadoreru.exe.sig"_s};

// Every file and link below a folder, relative, without following links.
QStringList alleDateien(const QString& ordner) {
    QStringList liste;
    // QDir::System lists dangling links too. Without FollowSymlinks the iterator does not descend
    // into linked folders, so a link shows up as a single entry.
    QDirIterator it(ordner, QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << QDir(ordner).relativeFilePath(it.next());
    // Sorting makes the result independent of the order the file system returns entries in.
    liste.sort();
    return liste;
}

} // namespace

class TestLiveUpdate : public QObject {
    Q_OBJECT
    QTemporaryDir m_temp;
    QString m_wurzel; // the server's files
    QString m_arbeit; // the program's current folder
    // A fresh key pair made in initTestCase; only the public half is written into the settings.
    unsigned char m_oeffentlich[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_geheim[crypto_sign_SECRETKEYBYTES];
    // Process ids read back from marker files, ended with SIGTERM in cleanup.
    QList<qint64> m_updater; // updaters the tests started, to be ended

    QByteArray signieren(const QByteArray& daten) {
        // A detached Ed25519 signature has exactly crypto_sign_BYTES bytes, written straight into
        // the preallocated array.
        QByteArray sig(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(daten.constData()),
                             quint64(daten.size()), m_geheim);
        return sig;
    }

    // A stand-in for the updater: notes its process id in `marke` and stays
    // up until it is ended, or ends at once.
    QByteArray updaterSkript(const QString& marke, bool bleibt = true) {
        // $$ is the shell's own pid. exec keeps that pid for sleep, so the recorded number is the
        // process that stays up for 30 seconds.
        return "#!/bin/sh\necho $$ > '" + marke.toUtf8() + "'\n" +
               (bleibt ? "exec sleep 30\n" : "");
    }

    void updaterLegen(const QString& ordner, const QByteArray& skript, const QByteArray& sig) {
        QVERIFY(dateiSchreiben(ordner + u"/ziroduvadoreru.exe"_s, skript));
        // A null array writes no signature file at all, which updaterStart uses for its unsigned
        // cases; an empty but non-null array would still write one.
        if (!sig.isNull())
            QVERIFY(dateiSchreiben(ordner + u"/ziroduvadoreru.exe.sig"_s, sig));
    }

    // The pid the stand-in wrote, once it ran; 0 when it did not run.
    qint64 gestartet(const QString& marke) {
        // A marker that was never written reads as empty, and toLongLong gives 0 for it. Only a
        // positive pid is recorded for cleanup.
        const qint64 pid = dateiLesen(marke).trimmed().toLongLong();
        if (pid > 0)
            m_updater << pid;
        return pid;
    }

    // A download dialog on the server's tree, shown like the check shows it.
    std::unique_ptr<TLiveUpdate> dialog(const FtpTestServer& server,
                                        const QString& passwort = Passwort) {
        // The constructor takes folder, password, user and host in that order; showing the dialog
        // presents it the way the update check does.
        auto d = std::make_unique<TLiveUpdate>(nullptr, Ordner, passwort, Benutzer, server.host());
        d->show();
        return d;
    }

    void serverStarten(FtpTestServer& server, const QStringList& optionen = {}) {
        QVERIFY(server.starten(
            m_wurzel, QStringList{u"--user"_s, Benutzer, u"--password"_s, Passwort} + optionen));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        // sodium_init returns a negative value on failure and is needed before the key pair is
        // generated.
        QVERIFY(sodium_init() >= 0);
        crypto_sign_keypair(m_oeffentlich, m_geheim);
    }

    void init() {
        // The data tag separates the rows of a data-driven test, so each row gets its own folders
        // and settings.
        const QString fall = QString::fromLatin1(QTest::currentTestFunction()) + u"_"_s +
                             QString::fromUtf8(QTest::currentDataTag());
        const QString basis = m_temp.filePath(fall);
        m_wurzel = basis + u"/server"_s;
        m_arbeit = basis + u"/arbeit"_s;
        QVERIFY(QDir().mkpath(m_arbeit));
        // Changing into the working folder makes relative paths such as Update/Zazore/b.dll in the
        // tests resolve there, where the dialog downloads to.
        QVERIFY(QDir::setCurrent(m_arbeit));
        // Redirects the user-scope settings into this case's folder, so values written by one case
        // cannot reach another.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, basis + u"/einst"_s);
        // The public key goes into the settings as hex text, the form AndererSchluessel also uses.
        Einstellungen::schreiben(
            Einstellungen::UpdateSchluessel,
            QString::fromLatin1(
                QByteArray(reinterpret_cast<const char*>(m_oeffentlich), sizeof m_oeffentlich)
                    .toHex()));
        SchluesselbundSetzen({});
        updateBaumAnlegen(m_wurzel);
    }

    void cleanup() {
        // SIGTERM ends the sleep that each recorded updater process execs into.
        for (const qint64 pid : std::as_const(m_updater))
            ::kill(pid_t(pid), SIGTERM);
        m_updater.clear();
    }

    // The whole way: the walk, the download with its lists and bars, and the
    // start of the signed updater that came with it.
    void herunterladenUndStarten() {
        // The updater script reports its pid into this marker file once it runs.
        const QString marke = m_arbeit + u"/lief"_s;
        const QByteArray skript = updaterSkript(marke);
        updaterLegen(m_wurzel + u"/pub/BraloZazore"_s, skript, signieren(skript));
        FtpTestServer server;
        serverStarten(server);
        auto d = dialog(server);
        // Right after showing, the dialog has already found the update, so only the download
        // button is enabled.
        QVERIFY(d->ButtonDownLoadStarten->isEnabled());
        QVERIFY(!d->ButtonUpdateStarten->isEnabled());
        QCOMPARE(d->Label1->text(), u"Ein Update wurde gefunden!"_s);

        // Returns only after the whole download, so every state checked below is final.
        d->ButtonDownLoadStartenClick();

        QCOMPARE(d->Label1->text(),
                 u"Der Download ist beendet!\nBitte klicken Sie auf 'Update starten'!"_s);
        QVERIFY(d->ButtonUpdateStarten->isEnabled());
        QVERIFY(!d->ButtonDownLoadStarten->isEnabled());
        QStringList liste;
        for (int i = 0; i < d->ListBoxFiles->count(); ++i)
            liste << d->ListBoxFiles->item(i)->text();
        // The list shows bare file names without folders, one entry per downloaded file, seven
        // here; the last entry stays selected.
        QCOMPARE(liste,
                 (QStringList{u"a.exe"_s, u"b.dll"_s, u"c.dat"_s, u"update.txt"_s, u"version.txt"_s,
                              u"ziroduvadoreru.exe"_s, u"ziroduvadoreru.exe.sig"_s}));
        QCOMPARE(d->ListBoxFiles->currentRow(), liste.size() - 1);
        QCOMPARE(d->ProgressBar2->value(), d->ProgressBar2->maximum());

        // The start folder lands in Update/Zazore, its neighbours in Update itself;
        // the empty folder leaves no trace.
        QStringList erwartet = BaumDateien;
        for (QString& p : erwartet)
            p = u"Update/"_s + p;
        erwartet.sort();
        // Every server file lands under Update with its relative path. Zazore/leer is not in
        // BaumDateien, so the empty folder is not created.
        QCOMPARE(alleDateien(m_arbeit), erwartet);
        QCOMPARE(dateiLesen(u"Update/Zazore/b.dll"_s), QByteArray(5000, 'b'));
        QCOMPARE(dateiLesen(u"Update/Zazore/sub/c.dat"_s), QByteArray("Daten C"));

        d->ButtonUpdateStartenClick();
        // With a valid signature the dialog ends with UpdaterGestartet and the updater file is
        // made executable.
        QCOMPARE(d->result(), TLiveUpdate::UpdaterGestartet);
        QVERIFY(gestartet(marke) > 0);
        QVERIFY(QFileInfo(u"Update/ziroduvadoreru.exe"_s).isExecutable());
    }

    // Names that would lead out of the download folder are skipped, and links
    // planted in it are replaced, not followed.
    void nichtsAusserhalbDesDownloadOrdners() {
        const QString u = m_wurzel + u"/pub/BraloZazore/"_s;
        // Bait one level above the update folder, where "../" and "../../" lead.
        dateiSchreiben(m_wurzel + u"/pub/ausserhalb.txt"_s, "Köder");
        // A backslash, a control character and ".." inside a name; none of these files may appear
        // locally.
        dateiSchreiben(u + u"Zazore/rück\\wärts.txt"_s, "x");
        dateiSchreiben(u + u"Zazore/steuer\x01zeichen.txt"_s, "x");
        dateiSchreiben(u + u"Zazore/lauf..werk.txt"_s, "x");
        const QString fremd = m_temp.filePath(u"fremd_"_s + QTest::currentTestFunction());
        QVERIFY(dateiSchreiben(fremd + u"/ziel.txt"_s, "unberührt"));
        QVERIFY(QDir().mkpath(u"Update"_s));
        // Update/Zazore and Update/update.txt are planted as links into a folder outside the
        // working folder before the download starts.
        QVERIFY(QFile::link(fremd, u"Update/Zazore"_s));
        QVERIFY(QFile::link(fremd + u"/ziel.txt"_s, u"Update/update.txt"_s));

        FtpTestServer server;
        // --hostile makes the server offer names that lead upward, where the bait file lies.
        serverStarten(server, {u"--hostile"_s});
        auto d = dialog(server);
        d->ButtonDownLoadStartenClick();
        QVERIFY(d->ButtonUpdateStarten->isEnabled());

        // The target of the links keeps its one file and its content, so nothing was written
        // through the links.
        QCOMPARE(alleDateien(fremd), QStringList{u"ziel.txt"_s});
        QCOMPARE(dateiLesen(fremd + u"/ziel.txt"_s), QByteArray("unberührt"));
        QVERIFY(!QFileInfo(u"Update/Zazore"_s).isSymLink());
        QVERIFY(!QFileInfo(u"Update/update.txt"_s).isSymLink());
        QCOMPARE(dateiLesen(u"Update/update.txt"_s), QByteArray("Zazore\r\n"));
        // Only the regular tree arrives: the bad names, the bait and the links are gone, and the
        // updater files are absent because this test does not place them.
        QCOMPARE(alleDateien(m_arbeit),
                 (QStringList{u"Update/Zazore/a.exe"_s, u"Update/Zazore/b.dll"_s,
                              u"Update/Zazore/sub/c.dat"_s, u"Update/update.txt"_s,
                              u"Update/version.txt"_s}));
    }

    // Each folder once, never above the update folder, and no deeper than the
    // limit; a tree beyond a limit is no update at all.
    void sucheEndetInDenGrenzen() {
        QString tief = m_wurzel + u"/pub/BraloZazore/Zazore"_s;
        // 31 nested d folders, each with f.txt. Zazore is depth 1, so the deepest folder is depth
        // 32 and its file path holds 32 slashes.
        for (int i = 0; i < 31; ++i) {
            tief += u"/d"_s;
            dateiSchreiben(tief + u"/f.txt"_s, "f");
        }
        FtpTestServer server;
        serverStarten(server);
        // The walk is run directly on a TFtpClient, without the dialog.
        TFtpClient ftp({server.host(), Benutzer, Passwort, false, QString()});
        ftp.verbinden();
        QStringList gemeldet;
        const auto dateien =
            UpdateDateienSammeln(ftp, Ordner, [&](const QString& name) { gemeldet << name; });
        int tiefe = 0;
        for (const UpdateDatei& d : dateien)
            if (d.pfad.endsWith(u"/f.txt"_s))
                tiefe = std::max(tiefe, int(d.pfad.count(u'/')));
        // Zazore is depth 1; the deepest folder entered is depth 32.
        QCOMPARE(tiefe, 32);
        // 7 tree files minus the two updater files this test does not place, plus the 31 f.txt
        // files: 36 entries.
        QCOMPARE(dateien.size(), BaumDateien.size() - 2 + 31);
        QCOMPARE(dateien.first().pfad, u"Zazore/a.exe"_s);
        // a.exe holds "Programm A", so its size is 10 bytes.
        QCOMPARE(dateien.first().groesse, qint64(10));
        QCOMPARE(dateien.last().pfad, u"version.txt"_s);
        // After the walk the client stands in the update folder, without the trailing slashes.
        QCOMPARE(ftp.aktuellerOrdner(), u"pub/BraloZazore"_s);

        // The client reconnects before each further walk.
        ftp.verbinden();
        QVERIFY_THROWS_EXCEPTION(UpdateUnvollstaendig,
                                 UpdateDateienSammeln(ftp, Ordner, {}, {3, 32}));
        // One folder more, at depth 33, makes the default limits refuse the tree.
        dateiSchreiben(tief + u"/d/f.txt"_s, "f");
        ftp.verbinden();
        QVERIFY_THROWS_EXCEPTION(UpdateUnvollstaendig, UpdateDateienSammeln(ftp, Ordner, {}));
    }

    // A walk stopped at a limit offers nothing: the user hears why, and
    // nothing is left in the download folder.
    void unvollstaendigesUpdate() {
        QString tief = m_wurzel + u"/pub/BraloZazore/Zazore"_s;
        // 40 levels reach past the depth the walk accepts.
        for (int i = 0; i < 40; ++i)
            tief += u"/d"_s;
        dateiSchreiben(tief + u"/f.txt"_s, "f");
        FtpTestServer server;
        serverStarten(server);
        auto d = dialog(server);
        QStringList meldungen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                meldungen << box->windowTitle() + u"|"_s + box->text();
                ModalRegie::klicken(box->button(QMessageBox::Ok));
            }
        };
        d->ButtonDownLoadStartenClick();

        QCOMPARE(meldungen,
                 QStringList{u"Fehler|Das Update ist unvollständig: Der Server bietet mehr "
                             "Dateien oder tiefer geschachtelte Ordner an, als ein Update haben "
                             "kann.\nEs wird nichts installiert."_s});
        QVERIFY(!d->ButtonUpdateStarten->isEnabled());
        QCOMPARE(d->Label1->text(), u"Das Update ist unvollständig."_s);
        // The refusal leaves the working folder empty; not even Update is created.
        QCOMPARE(alleDateien(m_arbeit), QStringList());
    }

    // Sizes from the server are not trusted: ones that do not add up give a
    // bar that counts files, never a crash.
    void unglaubwuerdigeGroessen_data() {
        QTest::addColumn<QStringList>("groessen");
        // Sizes are passed as --size name=value options to the server.
        QTest::newRow("zu groß für eine Zahl")
            << QStringList{u"a.exe=99999999999999999999"_s, u"b.dll=99999999999999999998"_s};
        QTest::newRow("negativ") << QStringList{u"a.exe=-5"_s};
        QTest::newRow("keine Zahl") << QStringList{u"b.dll=viel"_s};
    }

    void unglaubwuerdigeGroessen() {
        QFETCH(QStringList, groessen);
        QStringList optionen;
        for (const QString& g : std::as_const(groessen))
            optionen << u"--size"_s << g;
        FtpTestServer server;
        serverStarten(server, optionen);
        auto d = dialog(server);
        QStringList meldungen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                meldungen << box->text();
                ModalRegie::klicken(box->button(QMessageBox::Cancel));
            }
        };
        d->ButtonDownLoadStartenClick();
        // No question or error is raised; the bar falls back to counting files and still ends
        // full.
        QCOMPARE(meldungen, QStringList());
        QVERIFY(d->ButtonUpdateStarten->isEnabled());
        // All five tree files are fetched, and b.dll arrives whole.
        QCOMPARE(d->ListBoxFiles->count(), BaumDateien.size() - 2);
        QVERIFY(d->ProgressBar2->maximum() > 0);
        QCOMPARE(d->ProgressBar2->value(), d->ProgressBar2->maximum());
        QCOMPARE(dateiLesen(u"Update/Zazore/b.dll"_s), QByteArray(5000, 'b'));
    }

    // The server's sizes are its word, and it may lie: a file announced too
    // large is refused before anything is fetched; one that comes larger than
    // announced, or than any update file may be, is stopped there. The user
    // hears why, and nothing of the update is left.
    void zuGrosseDateien_data() {
        QTest::addColumn<QStringList>("optionen");
        QTest::addColumn<qint64>("hoechstens");
        QTest::addColumn<int>("geholt"); // files fetched before the refusal
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QString>("meldung"); // DATEI: the file's local path
        // 536870913 in the first row is 512 × 1048576 + 1, one byte over the limit the message
        // shows as 512,0 MB.
        const QString angekuendigt = u"Der Server kündigt die Datei\nDATEI\nmit %1 an; eine "
                                     "Update-Datei darf höchstens 512,0 MB groß sein.\nEs wird "
                                     "nichts heruntergeladen."_s;
        const QString abgebrochen =
            u"\nDer Download wurde abgebrochen, es wird nichts installiert."_s;
        const QString mehrAlsAngekuendigt =
            u"Der Server schickt für die Datei\nDATEI\nmehr als die angekündigten 100 Bytes."_s +
            abgebrochen;
        const qint64 grenze = UpdateDateiHoechstens;
        const QString b = u"Zazore/b.dll"_s;
        QTest::newRow("angekündigt knapp über der Grenze")
            << QStringList{u"--size"_s, u"b.dll=536870913"_s} << grenze << 0 << b
            << angekuendigt.arg(u"512,0 MB"_s);
        QTest::newRow("angekündigt weit darüber")
            << QStringList{u"--size"_s, u"a.exe=9223372036854775807"_s, u"--size"_s,
                           u"b.dll=9223372033854775809"_s}
            << grenze << 0 << u"Zazore/a.exe"_s << angekuendigt.arg(u"8,0 EB"_s);
        QTest::newRow("mehr geschickt als angekündigt")
            << QStringList{u"--size-always"_s, u"b.dll=100"_s} << grenze << 1 << b
            << mehrAlsAngekuendigt;
        QTest::newRow("zur Übertragung größer angekündigt")
            << QStringList{u"--size"_s, u"b.dll=100"_s} << grenze << 1 << b << mehrAlsAngekuendigt;
        // With no size announced, the dialog's own limit, lowered to 1000 bytes, stops b.dll; the
        // number appears with a German thousands separator.
        QTest::newRow("nichts angekündigt, über der Grenze")
            << QStringList{u"--size-always"_s, u"b.dll="_s} << qint64(1000) << 1 << b
            << u"Die Datei\nDATEI\nist größer als 1.000 Bytes; so große Dateien hat kein Update."_s +
                   abgebrochen;
    }

    void zuGrosseDateien() {
        QFETCH(QStringList, optionen);
        QFETCH(qint64, hoechstens);
        QFETCH(int, geholt);
        QFETCH(QString, datei);
        QFETCH(QString, meldung);
        FtpTestServer server;
        serverStarten(server, optionen);
        auto d = dialog(server);
        // Sets the limit on this dialog only, for the last row.
        d->DateiHoechstens = hoechstens;
        QStringList meldungen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                meldungen << box->windowTitle() + u"|"_s + box->text();
                // Clicks whichever button the box shows first.
                ModalRegie::klicken(box->buttons().constFirst());
            }
        };
        d->ButtonDownLoadStartenClick();

        // The message shows the native, shortened local path, which replaces the DATEI
        // placeholder.
        const QString pfad =
            NameGekuerzt(QDir::toNativeSeparators(TLiveUpdate::DownloadOrdner() + u"/"_s + datei));
        QCOMPARE(meldungen, QStringList{u"Fehler|"_s + meldung.replace(u"DATEI"_s, pfad)});
        QCOMPARE(d->ListBoxFiles->count(), geholt);
        QVERIFY(!d->ButtonUpdateStarten->isEnabled());
        QCOMPARE(alleDateien(m_arbeit), QStringList());
        // The whole Update folder is removed, including what was fetched before the refusal.
        QVERIFY(!QFileInfo::exists(u"Update"_s));
    }

    // The download needs the announced bytes free and leaves a reserve for
    // the sketches; where the system cannot tell, writing finds out.
    void platzReicht_data() {
        QTest::addColumn<qint64>("benoetigt");
        QTest::addColumn<qint64>("frei");
        QTest::addColumn<bool>("reicht");
        const qint64 r = UpdatePlatzReserve;
        // Traced: enough space means free ≥ needed + reserve. 1000 needed with exactly 1000 + r
        // free is enough; 1001 needed is not.
        QTest::newRow("genau mit Reserve") << qint64(1000) << 1000 + r << true;
        QTest::newRow("ein Byte zu wenig") << qint64(1001) << 1000 + r << false;
        QTest::newRow("weniger frei als die Reserve") << qint64(0) << r - 1 << false;
        // -1 for free space means unknown and passes even the largest file; the write itself then
        // decides.
        QTest::newRow("unbekannt") << UpdateDateiHoechstens << qint64(-1) << true;
        QTest::newRow("Summe zu groß für eine Zahl")
            << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max() << false;
    }

    void platzReicht() {
        QFETCH(qint64, benoetigt);
        QFETCH(qint64, frei);
        QFETCH(bool, reicht);
        QCOMPARE(UpdatePlatzReicht(benoetigt, frei), reicht);
    }

    // A name no file system takes is skipped like any other bad name.
    void ueberlangerName() {
        dateiSchreiben(m_wurzel + u"/pub/BraloZazore/Zazore/lang.dat"_s, "lang");
        FtpTestServer server;
        // --long-name makes the server offer a name longer than any file system takes; it is
        // skipped silently, so five files arrive.
        serverStarten(server, {u"--long-name"_s});
        auto d = dialog(server);
        QStringList meldungen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) { meldungBestaetigen(w, meldungen); };
        d->ButtonDownLoadStartenClick();
        QCOMPARE(meldungen, QStringList());
        QVERIFY(d->ButtonUpdateStarten->isEnabled());
        QCOMPARE(d->ListBoxFiles->count(), BaumDateien.size() - 2);
    }

    // A connection lost during a transfer, or a file that ends before its
    // announced size: the question, and with OK a fresh connection that
    // fetches the same file again; with Cancel the end.
    void verbindungVerloren_data() {
        QTest::addColumn<QStringList>("optionen");
        QTest::addColumn<QMessageBox::StandardButton>("antwort");
        // The server drops the b.dll transfer once; the third row announces 6000 bytes for a file
        // of 5000.
        const QStringList abbruch{u"--drop-once"_s, u"b.dll"_s};
        QTest::newRow("OK") << abbruch << QMessageBox::Ok;
        QTest::newRow("Abbrechen") << abbruch << QMessageBox::Cancel;
        QTest::newRow("kürzer als angekündigt")
            << QStringList{u"--size-always"_s, u"b.dll=6000"_s} << QMessageBox::Cancel;
    }

    void verbindungVerloren() {
        QFETCH(QStringList, optionen);
        QFETCH(QMessageBox::StandardButton, antwort);
        FtpTestServer server;
        serverStarten(server, optionen);
        auto d = dialog(server);
        QStringList fragen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box)
                return;
            fragen << box->windowTitle() + u"|"_s + box->text();
            // Every question comes with the warning icon.
            QCOMPARE(box->icon(), QMessageBox::Warning);
            ModalRegie::klicken(box->button(antwort));
        };
        d->ButtonDownLoadStartenClick();

        QCOMPARE(fragen,
                 QStringList{u"Verbindungs Probleme|Verbindung zum Server unterbrochen.\n"
                             "Bitte stellen Sie sicher, dass ihr PC mit\ndem Internet verbunden "
                             "ist.\nIst der PC mit dem Internet verbunden\nklicken Sie auf OK um "
                             "fortzufahren"_s});
        // The download button stays off whichever way the question is answered.
        QVERIFY(!d->ButtonDownLoadStarten->isEnabled());
        if (antwort == QMessageBox::Ok) {
            QVERIFY(d->ButtonUpdateStarten->isEnabled());
            QCOMPARE(d->ListBoxFiles->count(), BaumDateien.size() - 2);
            // With OK, a fresh connection fetches b.dll again in full, and the download completes.
            QCOMPARE(dateiLesen(u"Update/Zazore/b.dll"_s), QByteArray(5000, 'b'));
        } else {
            // Left as it is: what came stays, and only "&Abbrechen" is left.
            QVERIFY(!d->ButtonUpdateStarten->isEnabled());
            // Only a.exe was listed before b.dll failed, and it stays on disk.
            QCOMPARE(d->ListBoxFiles->count(), 1);
            QVERIFY(QFile::exists(u"Update/Zazore/a.exe"_s));
        }
    }

    // Cancelling in the middle of a transfer ends it at once, asks nothing and
    // takes away what was fetched.
    void abbrechenWaehrendDesDownloads() {
        dateiSchreiben(m_wurzel + u"/pub/BraloZazore/Zazore/gross.dat"_s,
                       QByteArray(3 * 1024 * 1024, 'g'));
        QVERIFY(QDir().mkpath(u"Update/alt"_s));
        // An older user file inside Update must survive the cancel; only what this download
        // fetched is removed.
        QVERIFY(dateiSchreiben(u"Update/alt/behalten.txt"_s, "vom Benutzer"));
        FtpTestServer server;
        serverStarten(server, {u"--throttle"_s, u"200000"_s});
        auto d = dialog(server);
        bool geklickt = false;
        connect(d.get(), &TLiveUpdate::dateiFortschritt, d.get(), [&](qint64 bytes) {
            // Cancels once, after the first bytes of gross.dat have arrived, queued so the
            // progress handler returns first.
            if (!geklickt && bytes > 0 && d->Label2->text().endsWith(u"gross.dat"_s)) {
                geklickt = true;
                ModalRegie::klicken(d->ButtonAbbrechen);
            }
        });
        QStringList fragen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) { fragen << w->windowTitle(); };

        d->ButtonDownLoadStartenClick();

        QVERIFY(geklickt);
        QCOMPARE(fragen, QStringList());
        QVERIFY(!d->isVisible());
        // The dialog closes with Rejected and without a question.
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QCOMPARE(alleDateien(m_arbeit), QStringList{u"Update/alt/behalten.txt"_s});
        QVERIFY(!QFileInfo::exists(u"Update/Zazore"_s));
    }

    // Cancelling after the download removes what it fetched, too.
    void abbrechenNachDemDownload() {
        FtpTestServer server;
        serverStarten(server);
        auto d = dialog(server);
        d->ButtonDownLoadStartenClick();
        QVERIFY(d->ButtonUpdateStarten->isEnabled());
        // A cancel after a finished download removes the Update folder entirely, since it held
        // only fetched files.
        d->ButtonAbbrechenClick();
        QCOMPARE(alleDateien(m_arbeit), QStringList());
        QVERIFY(!QFileInfo::exists(u"Update"_s));
    }

    // The updater runs only with a valid signature; one that does not stay up
    // is reported, and the program goes on.
    void updaterStart_data() {
        QTest::addColumn<int>("fall");
        QTest::addColumn<QString>("meldung"); // empty: started
        const QString abgelehnt =
            u"Das Update konnte nicht verifiziert werden.\nDas Update-Programm wird nicht "
            "gestartet."_s;
        QTest::newRow("signiert") << 0 << QString();
        QTest::newRow("verändert") << 1 << abgelehnt;
        QTest::newRow("ohne Signatur") << 2 << abgelehnt;
        QTest::newRow("anderer Schlüssel") << 3 << abgelehnt;
        QTest::newRow("Signatur als Verknüpfung") << 4 << abgelehnt;
        QTest::newRow("läuft nicht an")
            << 5 << u"Das Update-Programm ist nicht gestartet.\nDas Programm läuft weiter."_s;
    }

    void updaterStart() {
        QFETCH(int, fall);
        QFETCH(QString, meldung);
        const QString marke = m_arbeit + u"/lief"_s;
        const QByteArray skript = updaterSkript(marke, fall != 5);
        QByteArray sig = signieren(skript);
        QByteArray inhalt = skript;
        // Changes the content after signing, so the signature no longer matches.
        if (fall == 1)
            inhalt.replace("sleep 30", "sleep 31");
        if (fall == 2 || fall == 4)
            sig = QByteArray();
        // A valid key that did not make the signature.
        if (fall == 3)
            Einstellungen::schreiben(Einstellungen::UpdateSchluessel, AndererSchluessel);
        QVERIFY(QDir().mkpath(u"Update"_s));
        updaterLegen(u"Update"_s, inhalt, sig);
        if (fall == 4) {
            dateiSchreiben(m_arbeit + u"/echt.sig"_s, signieren(skript));
            // A genuine signature reached only through a link is refused, like a missing one.
            QVERIFY(QFile::link(m_arbeit + u"/echt.sig"_s, u"Update/ziroduvadoreru.exe.sig"_s));
        }

        // No server listens on port 1; this test only starts an updater already placed in Update,
        // so the button is enabled by hand.
        TLiveUpdate d(nullptr, Ordner, Passwort, Benutzer, u"127.0.0.1:1"_s);
        d.show();
        d.ButtonUpdateStarten->setEnabled(true);
        QStringList meldungen;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) { meldungBestaetigen(w, meldungen); };
        d.ButtonUpdateStartenClick();

        if (meldung.isEmpty()) {
            QCOMPARE(meldungen, QStringList());
            QCOMPARE(d.result(), TLiveUpdate::UpdaterGestartet);
            QVERIFY(gestartet(marke) > 0);
            return;
        }
        QCOMPARE(meldungen, QStringList{meldung});
        QVERIFY(d.isVisible());
        QVERIFY(d.ButtonAbbrechen->isEnabled());
        if (fall == 5) {
            // Case 5 ran and wrote its marker, but ended at once; the button stays on for another
            // try.
            QVERIFY(QFile::exists(marke)); // it ran, and ended at once
            QVERIFY(d.ButtonUpdateStarten->isEnabled());
        } else {
            QCOMPARE(gestartet(marke), 0);
            QVERIFY(!d.ButtonUpdateStarten->isEnabled());
            // A refused updater is neither started nor made executable.
            QVERIFY(!QFileInfo(u"Update/ziroduvadoreru.exe"_s).isExecutable());
        }
    }

    // "Einstellungen" shows the dialog's copy of the connection data; the next
    // connection uses what comes back, and it is kept for the next run.
    void einstellungenWerdenBenutzt() {
        Einstellungen::schreiben(Einstellungen::UpdateVerzeichnis, u"pub/"_s);
        std::optional<QString> bund;
        // A keychain replacement: reading returns bund, and writing stores the password there and
        // reports success.
        SchluesselbundSetzen({[&] { return bund; },
                              [&](const QString& p) {
                                  bund = p;
                                  return true;
                              }});
        FtpTestServer server;
        serverStarten(server);
        // The dialog starts with a wrong password, so the download below works only with what the
        // settings window returns.
        auto d = dialog(server, u"falsch"_s);

        QStringList gezeigt;
        QString neuesPasswort; // empty: close unchanged
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            auto* e = qobject_cast<TServerEinstellungen*>(w);
            if (!e)
                return;
            gezeigt = {e->EditHost->text(), e->EditUsername->text(), e->EditPassword->text(),
                       e->EditServerParent->text()};
            if (neuesPasswort.isEmpty()) {
                // Closes the window without saving, queued so that its own loop handles the close.
                QTimer::singleShot(0, e, &QWidget::close);
                return;
            }
            e->EditPassword->setText(neuesPasswort);
            ModalRegie::klicken(e->ButtonServerSave);
        };
        d->Button1Click();
        // The settings window shows the dialog's copy of host, user and password, and the folder
        // from the settings.
        QCOMPARE(gezeigt, (QStringList{server.host(), Benutzer, u"falsch"_s, u"pub/"_s}));
        // Closing without saving leaves the dialog's data unchanged.
        QCOMPARE(d->Passwort, u"falsch"_s);
        QCOMPARE(d->Host, server.host());

        neuesPasswort = Passwort;
        d->Button1Click();
        QCOMPARE(d->Passwort, Passwort);
        // Saving hands the password to the keychain and stores the host in the settings.
        QCOMPARE(bund, std::optional<QString>(Passwort));
        QCOMPARE(Einstellungen::lesen(Einstellungen::UpdateHost), server.host());

        d->ButtonDownLoadStartenClick();
        // The download now logs in with the corrected password.
        QVERIFY(d->ButtonUpdateStarten->isEnabled());
    }
};

// QTEST_MAIN creates the QApplication the dialogs and message boxes need, then runs every private
// slot in order.
QTEST_MAIN(TestLiveUpdate)
#include "tst_LiveUpdate.moc"
