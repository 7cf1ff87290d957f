// The release key's way: zimmerriss-signieren makes the key pair and signs the
// updater, and the update check against the FTP server starts that updater
// only under the matching public key.

#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>

#include "UpdateTestHilfe.h"
#include "app/Einstellungen.h"
#include "update/FormLiveUpdate.h"
#include "update/FormUpdateCheck.h"
#include "update/UpdateServer.h"
#include "update/UpdateSignatur.h"

using namespace Qt::StringLiterals;

namespace {

// The user and password the FTP test server is started with and that the keyring in the update
// test returns.
const QString Benutzer = u"zazore"_s;
const QString Passwort = u"geheim"_s;

// code -1 marks a run that timed out or did not exit normally; aus and fehler hold its standard
// output and standard error.
struct Lauf {
    int code = -1;
    QByteArray aus;
    QByteArray fehler;
};

// A run that does not end within frist ms is killed and gives code -1.
Lauf starten(const QString& programm, const QStringList& argumente,
             const QProcessEnvironment& umgebung = QProcessEnvironment::systemEnvironment(),
             int frist = 30000) {
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.start(programm, argumente);
    Lauf lauf;
    // A crash or signal counts like a time-out: code -1 and no output kept.
    if (!p.waitForFinished(frist) || p.exitStatus() != QProcess::NormalExit)
        return lauf;
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

// Runs the signing tool whose path the build sets as ZR_SIGNIEREN_EXE, with the same environment
// and time limit as starten.
Lauf signieren(const QStringList& argumente, int frist = 30000) {
    return starten(QStringLiteral(ZR_SIGNIEREN_EXE), argumente,
                   QProcessEnvironment::systemEnvironment(), frist);
}

// Accepts exactly 64 lowercase hexadecimal digits, the form in which the tool prints a public key;
// uppercase digits do not match.
bool istSchluessel(const QByteArray& text) {
    static const QRegularExpression hex(u"^[0-9a-f]{64}$"_s);
    return hex.match(QString::fromLatin1(text)).hasMatch();
}

} // namespace

// The slots run in declaration order and share state: schluesselpaar creates eigen.schluessel and
// fills m_eigener and m_anderer, and both abgelehnteDateien and the update check need them.
class TestSignieren : public QObject {
    Q_OBJECT
    QTemporaryDir m_temp;
    QString m_wurzel;
    // The updater is rewritten and re-signed in every row of the update check.
    QString m_updater; // on the server
    // Public keys as printed by the tool: m_eigener belongs to eigen.schluessel, m_anderer to a
    // second pair that is never used for signing.
    QByteArray m_eigener, m_anderer;
    FtpTestServer m_server;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        m_wurzel = m_temp.filePath(u"server"_s);
        updateBaumAnlegen(m_wurzel);
        m_updater = m_wurzel + u"/pub/BraloZazore/ziroduvadoreru.exe"_s;
        // The FTP server only accepts these credentials.
        QVERIFY(m_server.starten(m_wurzel, {u"--user"_s, Benutzer, u"--password"_s, Passwort}));
    }

    // A new key pair: the secret half only in a file of its own, readable by
    // its owner alone, never on the screen; an existing key is never replaced.
    void schluesselpaar() {
        const QString geheim = m_temp.filePath(u"eigen.schluessel"_s);
        // The public key is printed on standard output; the secret goes only into the file.
        const Lauf lauf = signieren({u"schluessel"_s, geheim});
        QCOMPARE(lauf.code, 0);
        m_eigener = lauf.aus.trimmed();
        QVERIFY2(istSchluessel(m_eigener), lauf.aus.constData());

        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(geheim).constData(), &st), 0);
        // Masking with 07777 keeps the setuid, setgid and sticky bits, so any extra bit fails as
        // well as any group or other access.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        const QByteArray inhalt = dateiLesen(geheim);
        // The second line of the key file is the 64-character secret seed, which must appear in
        // neither output stream.
        const QByteArray saat = inhalt.split('\n').value(1);
        QCOMPARE(saat.size(), 64);
        QVERIFY(!lauf.aus.contains(saat) && !lauf.fehler.contains(saat));

        // A second run on the same file fails with code 1 and leaves its content byte for byte
        // unchanged.
        const Lauf nochmal = signieren({u"schluessel"_s, geheim});
        QCOMPARE(nochmal.code, 1);
        QVERIFY(nochmal.fehler.startsWith("Fehler: "));
        QCOMPARE(dateiLesen(geheim), inhalt);

        // "oeffentlich" derives the public key again from the file; it must equal what key
        // creation printed.
        const Lauf oeffentlich = signieren({u"oeffentlich"_s, geheim});
        QCOMPARE(oeffentlich.code, 0);
        QCOMPARE(oeffentlich.aus.trimmed(), m_eigener);

        const Lauf anderer = signieren({u"schluessel"_s, m_temp.filePath(u"anders"_s)});
        QCOMPARE(anderer.code, 0);
        m_anderer = anderer.aus.trimmed();
        QVERIFY(istSchluessel(m_anderer) && m_anderer != m_eigener);
    }

    // Code 1 is a failure while working, code 2 a usage error.
    void falscheEingaben_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("code");
        const QString fremd = m_temp.filePath(u"fremd"_s);
        // 64 times 'a' is no valid key file, so "oeffentlich" must refuse it by its content.
        dateiSchreiben(fremd, QByteArray(64, 'a'));
        // Private, so that it is its content that is refused.
        QFile::setPermissions(fremd, QFile::ReadOwner | QFile::WriteOwner);
        QTest::newRow("keine Schlüsseldatei") << QStringList{u"oeffentlich"_s, fremd} << 1;
        QTest::newRow("Schlüssel fehlt")
            << QStringList{u"signieren"_s, m_temp.filePath(u"fehlt"_s), fremd} << 1;
        // A valid key but a missing program: nothing may be signed, which falscheEingaben checks
        // through fehlt.sig.
        QTest::newRow("Programm fehlt")
            << QStringList{u"signieren"_s, m_temp.filePath(u"eigen.schluessel"_s),
                           m_temp.filePath(u"fehlt"_s)}
            << 1;
        QTest::newRow("unbekannter Befehl") << QStringList{u"zeigen"_s, fremd} << 2;
        QTest::newRow("nichts") << QStringList() << 2;
    }

    void falscheEingaben() {
        QFETCH(QStringList, argumente);
        QFETCH(int, code);
        const Lauf lauf = signieren(argumente);
        QCOMPARE(lauf.code, code);
        QVERIFY(lauf.aus.isEmpty());
        // Usage errors begin with "Aufruf:", all others with "Fehler: ", and nothing goes to
        // standard output.
        QVERIFY(code == 2 ? lauf.fehler.startsWith("Aufruf:") : lauf.fehler.startsWith("Fehler: "));
        QVERIFY(!QFile::exists(m_temp.filePath(u"fehlt.sig"_s)));
    }

    // Neither a FIFO (which would block the tool for good) nor a secret key
    // others may read is used; nothing is signed then.
    void abgelehnteDateien_data() {
        // Any value other than 0 is the mode the copied key file is given with chmod.
        QTest::addColumn<int>("schluesselModus"); // 0: a FIFO
        QTest::addColumn<bool>("programmFifo");
        QTest::addColumn<QString>("meldung"); // with the placeholders SCHLUESSEL and PROGRAMM
        const QString zugaenglich = u"Die Schlüsseldatei „SCHLUESSEL“ ist für andere zugänglich "
                                    "(Modus %1). Bitte mit „chmod 600 SCHLUESSEL“ schützen."_s;
        QTest::newRow("Schlüssel als FIFO")
            << 0 << false << u"„SCHLUESSEL“ ist keine gewöhnliche Datei."_s;
        // The key is valid and private here, so only the program being a FIFO can be refused.
        QTest::newRow("Programm als FIFO")
            << 0600 << true << u"„PROGRAMM“ ist keine gewöhnliche Datei."_s;
        // The message names the mode in octal, e.g. 0644 for a key anyone can read.
        QTest::newRow("Schlüssel für alle lesbar") << 0644 << false << zugaenglich.arg(u"0644"_s);
        QTest::newRow("Schlüssel für die Gruppe lesbar")
            << 0640 << false << zugaenglich.arg(u"0640"_s);
    }

    void abgelehnteDateien() {
        QFETCH(int, schluesselModus);
        QFETCH(bool, programmFifo);
        QFETCH(QString, meldung);
        const QString eigen = m_temp.filePath(u"eigen.schluessel"_s);
        // Needs the key file made by schluesselpaar.
        QVERIFY(QFile::exists(eigen));
        // A new folder per row, so FIFOs and files of earlier rows cannot get in the way.
        QTemporaryDir ordner;
        const QString schluessel = ordner.filePath(u"k.schluessel"_s);
        const QString programm = ordner.filePath(u"p.exe"_s);
        if (schluesselModus == 0) {
            QCOMPARE(::mkfifo(QFile::encodeName(schluessel).constData(), 0600), 0);
        } else {
            // A real key whose mode alone is wrong, so the refusal can only come from its
            // permissions.
            QVERIFY(dateiSchreiben(schluessel, dateiLesen(eigen)));
            QCOMPARE(::chmod(QFile::encodeName(schluessel).constData(), mode_t(schluesselModus)),
                     0);
        }
        if (programmFifo)
            QCOMPARE(::mkfifo(QFile::encodeName(programm).constData(), 0644), 0);
        else
            QVERIFY(dateiSchreiben(programm, "Programm"));

        // The 5000 ms limit matters: a tool that opened a FIFO would block, be killed, and give
        // code -1 instead of 1.
        const Lauf lauf = signieren({u"signieren"_s, schluessel, programm}, 5000);
        QCOMPARE(lauf.code, 1);
        // Standard error must be exactly one line: "Fehler: ", the message with the placeholders
        // replaced by the real paths, and a newline.
        QCOMPARE(QString::fromUtf8(lauf.fehler),
                 u"Fehler: "_s +
                     meldung.replace(u"SCHLUESSEL"_s, schluessel).replace(u"PROGRAMM"_s, programm) +
                     u"\n"_s);
        QVERIFY(lauf.aus.isEmpty());
        QVERIFY(!QFile::exists(programm + u".sig"_s));
    }

    // The signed updater comes down with the update; the check starts it only
    // under the key it was signed with. Without a key set, the built-in one
    // counts, and a build without one starts nothing.
    void updateCheckStartetNurMitPassendemSchluessel_data() {
        // An empty value means no key is set, so the built-in key applies.
        QTest::addColumn<QString>("schluessel"); // "eigen", "anders" or "" (none set)
        QTest::addColumn<bool>("startet");
        QTest::newRow("eigener Schlüssel") << u"eigen"_s << true;
        QTest::newRow("anderer Schlüssel") << u"anders"_s << false;
        QTest::newRow("keiner gesetzt") << QString() << false;
    }

    void updateCheckStartetNurMitPassendemSchluessel() {
        QFETCH(QString, schluessel);
        QFETCH(bool, startet);
        QVERIFY(!m_eigener.isEmpty());
        // A folder per row, named after the data tag, keeps settings and marker file apart between
        // rows.
        const QString basis = m_temp.filePath(u"lauf_"_s + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(basis + u"/arbeit"_s));
        QVERIFY(QDir::setCurrent(basis + u"/arbeit"_s));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, basis + u"/einst"_s);
        // The password is not put in the settings; the keyring set below supplies it.
        Einstellungen::schreiben({{Einstellungen::UpdateHost, m_server.host()},
                                  {Einstellungen::UpdateBenutzer, Benutzer},
                                  {Einstellungen::UpdateVerzeichnis, u"pub/"_s}});
        if (!schluessel.isEmpty())
            Einstellungen::schreiben(
                Einstellungen::UpdateSchluessel,
                QString::fromLatin1(schluessel == u"eigen"_s ? m_eigener : m_anderer));
        else
            QCOMPARE(UpdateSchluesselHex(), EingebauterUpdateSchluessel());
        // The keyring returns the server password and accepts every write.
        SchluesselbundSetzen(
            {[] { return std::optional<QString>(Passwort); }, [](const QString&) { return true; }});

        // A stand-in updater that notes its process id and stays up a while.
        const QString marke = basis + u"/lief"_s;
        // $$ writes the shell's process id; exec makes sleep continue under that same id, so
        // killing that id ends it.
        QVERIFY(dateiSchreiben(m_updater,
                               "#!/bin/sh\necho $$ > '" + marke.toUtf8() + "'\nexec sleep 30\n"));
        // The updater is always signed with the own key; the rows differ only in the key the check
        // trusts.
        const Lauf signiert =
            signieren({u"signieren"_s, m_temp.filePath(u"eigen.schluessel"_s), m_updater});
        QCOMPARE(signiert.code, 0);
        // The tool leaves a 64-byte signature beside the updater.
        QCOMPARE(dateiLesen(m_updater + u".sig"_s).size(), 64);

        QStringList meldungen;
        ModalRegie regie;
        // Message boxes are confirmed and their text recorded; for the download dialog, the steps
        // are queued so they run once its exec has started: download, start the updater, then
        // cancel if the dialog is still open.
        regie.handeln = [&](QWidget* w) {
            if (meldungBestaetigen(w, meldungen))
                return;
            if (auto* d = qobject_cast<TLiveUpdate*>(w)) {
                QTimer::singleShot(0, d, [d] {
                    d->ButtonDownLoadStartenClick();
                    QVERIFY(d->ButtonUpdateStarten->isEnabled());
                    d->ButtonUpdateStartenClick();
                    if (d->isVisible())
                        d->ButtonAbbrechen->click();
                });
            }
        };
        TUpdateCheck check(nullptr);
        check.exec();

        // Without a marker file the read is empty and gives pid 0, so nothing is killed; the kill
        // comes before the checks so a failed check does not leave the sleep running.
        const qint64 pid = dateiLesen(marke).trimmed().toLongLong();
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
        QVERIFY(check.Ergebnis);
        QCOMPARE(check.UpdaterGestartet, startet);
        // A marker written proves the updater really ran, which must agree with UpdaterGestartet.
        QCOMPARE(pid > 0, startet);
        // Only a refused updater produces this one message.
        QCOMPARE(meldungen, startet ? QStringList()
                                    : QStringList{u"Das Update konnte nicht verifiziert werden.\n"
                                                  "Das Update-Programm wird nicht gestartet."_s});
    }

    // Answers without a display and says which key checks updaters.
    void programmVersion() {
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        // Without any display variables the program must still answer, so "--version" must not
        // need a window system.
        umgebung.remove(u"DISPLAY"_s);
        umgebung.remove(u"WAYLAND_DISPLAY"_s);
        umgebung.remove(u"QT_QPA_PLATFORM"_s);
        // An empty configuration folder means no key from the user's settings can show up, only
        // the built-in one.
        umgebung.insert(u"XDG_CONFIG_HOME"_s, m_temp.filePath(u"leer"_s));
        const Lauf lauf = starten(QStringLiteral(ZR_ZIMMERRISS_EXE), {u"--version"_s}, umgebung);
        QCOMPARE(lauf.code, 0);
        const QStringList zeilen = QString::fromUtf8(lauf.aus).split(u'\n', Qt::SkipEmptyParts);
        // ZR_VERSION is a string literal joined to the text, so the first line is "Zimmerriss "
        // followed by the build's version.
        QCOMPARE(zeilen.value(0), u"Zimmerriss " ZR_VERSION ""_s);
        const QString eingebaut = EingebauterUpdateSchluessel();
        QCOMPARE(
            zeilen.value(1),
            eingebaut.isEmpty()
                ? u"Kein Update-Schlüssel eingebaut: Update-Programme werden nicht gestartet."_s
                : u"Update-Schlüssel: "_s + eingebaut);
        // Exactly two lines, nothing more.
        QCOMPARE(zeilen.size(), 2);
    }
};

QTEST_MAIN(TestSignieren)
#include "tst_Signieren.moc"
