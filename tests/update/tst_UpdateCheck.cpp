/*
 * Tests the update check against a local FTP test server started once in initTestCase: the numeric
 * version comparison, the offer of the download dialog, failures that end without any message,
 * servers that stall, where server settings are kept, and TLS. Before each function and data row,
 * init gives QSettings a path of its own, installs a fresh test keyring and changes into the
 * working folder "arbeit", so no row sees an earlier row's settings or password. pruefen runs
 * TUpdateCheck modally through ModalRegie, notes what the download dialog was handed and cancels
 * it, so the check's result can be compared with whether an offer was made.
 */
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "UpdateTestHilfe.h"
#include "app/Einstellungen.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Modalhelfer.h"
#include "update/FormLiveUpdate.h"
#include "update/FormServerEinstellungen.h"
#include "update/FormUpdateCheck.h"
#include "update/FtpClient.h"
#include "update/UpdateServer.h"
#include "update/UpdateVersion.h"

using namespace Qt::StringLiterals;

namespace {

// The credentials the FTP test server is started with; serverEinstellen puts the password into the
// test keyring rather than into the settings.
const QString Benutzer = QStringLiteral("zazore");
const QString Passwort = QStringLiteral("geheim");

// A keyring of the test's own, with a record of what it was asked.
struct TestSchluesselbund {
    std::optional<QString> inhalt;
    bool antwortet = true;
    int gelesen = 0;
    // Both lambdas capture this, so the object must outlive the keyring handed to
    // SchluesselbundSetzen; init assigns a fresh value to m_bund in place, which keeps the address
    // the lambdas hold.
    Schluesselbund bund() {
        return {[this]() -> std::optional<QString> {
                    ++gelesen;
                    return antwortet ? inhalt : std::nullopt;
                },
                [this](const QString& p) {
                    if (antwortet)
                        inhalt = p;
                    return antwortet;
                }};
    }
};

// What the download dialog got when the check opened it.
struct Angebot {
    bool gezeigt = false;
    QString ordner, host, benutzer, passwort;
};

} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT
    QTemporaryDir m_ordner;
    QString m_wurzel; // the server's files
    FtpTestServer m_server;
    TestSchluesselbund m_bund;

    // Only host, user and directory go into the settings; the password is placed in the test
    // keyring, from which the check has to read it.
    void serverEinstellen(const QString& host,
                          const QString& verzeichnis = QStringLiteral("pub/")) {
        Einstellungen::schreiben({{Einstellungen::UpdateHost, host},
                                  {Einstellungen::UpdateBenutzer, Benutzer},
                                  {Einstellungen::UpdateVerzeichnis, verzeichnis}});
        m_bund.inhalt = Passwort;
    }

    // Runs the check; the download dialog, when it comes, is noted and cancelled.
    Angebot pruefen(const QString& programmVersion, QStringList* fenster = nullptr) {
        Angebot angebot;
        ModalRegie regie;
        // Every modal window's title is recorded when fenster is given; a TLiveUpdate dialog has
        // its data copied and is cancelled at once, so exec returns.
        regie.handeln = [&](QWidget* w) {
            if (fenster)
                *fenster << w->windowTitle();
            if (auto* d = qobject_cast<TLiveUpdate*>(w)) {
                angebot = {true, d->UpdateOrdner, d->Host, d->Benutzer, d->Passwort};
                ModalRegie::klicken(d->ButtonAbbrechen);
            }
        };
        TUpdateCheck check(nullptr);
        check.ProgrammVersion = programmVersion;
        check.exec();
        // QCOMPARE returns from the function it sits in, so wrapping it in a void lambda lets
        // pruefen still return the offer after a failed comparison; the rule checked is that
        // Ergebnis is true exactly when the dialog was shown.
        [&] { QCOMPARE(check.Ergebnis, angebot.gezeigt); }();
        return angebot;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_ordner.isValid());
        m_wurzel = m_ordner.filePath(QStringLiteral("server"));
        updateBaumAnlegen(m_wurzel);
        QVERIFY(m_server.starten(m_wurzel, {QStringLiteral("--user"), Benutzer,
                                            QStringLiteral("--password"), Passwort}));
    }

    // The settings path combines the function name and data tag, e.g.
    // "einstellungen/pruefungGegenServerneuer", so each row begins with empty settings.
    void init() {
        const QString pfad = m_ordner.filePath(QStringLiteral("einstellungen/")) +
                             QTest::currentTestFunction() + QTest::currentDataTag();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pfad);
        m_bund = TestSchluesselbund();
        SchluesselbundSetzen(m_bund.bund());
        // The check runs in this folder; pruefungGegenServer asserts that no version.txt is left
        // here.
        QDir().mkpath(m_ordner.filePath(QStringLiteral("arbeit")));
        QDir::setCurrent(m_ordner.filePath(QStringLiteral("arbeit")));
    }

    void versionenAlsZahlen_data() {
        QTest::addColumn<QString>("angeboten");
        QTest::addColumn<QString>("eigene");
        QTest::addColumn<bool>("neuer");
        QTest::newRow("letzte Stelle") << u"2.1.0.17"_s << u"2.1.0.16"_s << true;
        QTest::newRow("gleich") << u"2.1.0.16"_s << u"2.1.0.16"_s << false;
        QTest::newRow("älter") << u"2.1.0.15"_s << u"2.1.0.16"_s << false;
        QTest::newRow("zweistellig") << u"2.1.0.10"_s << u"2.1.0.9"_s << true;
        QTest::newRow("zweistellig vorn") << u"10.0.0.0"_s << u"9.0.0.0"_s << true;
        QTest::newRow("einstellig älter") << u"2.1.0.9"_s << u"2.1.0.10"_s << false;
        QTest::newRow("fehlende Stelle gilt 0") << u"1.0.0"_s << u"1.0.0.0"_s << false;
        QTest::newRow("mehr Stellen") << u"1.0.0.1"_s << u"1.0.0"_s << true;
        QTest::newRow("führende Nullen") << u"2.01"_s << u"2.1"_s << false;
        QTest::newRow("riesige Zahl") << u"1.99999999999999999999999"_s << u"1.2"_s << true;
        QTest::newRow("Leerzeichen hinten") << u"2.1.0.17 "_s << u"2.1.0.16"_s << false;
        QTest::newRow("leer") << u""_s << u"2.1.0.16"_s << false;
        QTest::newRow("Buchstaben") << u"2.1.0.17b"_s << u"2.1.0.16"_s << false;
        QTest::newRow("doppelter Punkt") << u"2..1"_s << u"1"_s << false;
        QTest::newRow("Punkt am Ende") << u"3."_s << u"2"_s << false;
        QTest::newRow("Vorzeichen") << u"+3"_s << u"2"_s << false;
        QTest::newRow("eigene kaputt") << u"3"_s << u""_s << false;
    }

    void versionenAlsZahlen() {
        QFETCH(QString, angeboten);
        QFETCH(QString, eigene);
        QFETCH(bool, neuer);
        QCOMPARE(VersionNeuer(angeboten, eigene), neuer);
    }

    // Only the first line of version.txt counts and its line ending is dropped; a trailing space
    // or an empty first line makes it no version, and "-" means the file is deleted and not
    // rewritten.
    void pruefungGegenServer_data() {
        QTest::addColumn<QByteArray>("versionsDatei"); // "-": none on the server
        QTest::addColumn<QString>("programm");
        QTest::addColumn<bool>("angeboten");
        QTest::newRow("neuer") << QByteArray("2.1.0.17\r\n") << u"2.1.0.16"_s << true;
        QTest::newRow("gleich") << QByteArray("2.1.0.16\r\n") << u"2.1.0.16"_s << false;
        QTest::newRow("älter") << QByteArray("2.1.0.15") << u"2.1.0.16"_s << false;
        QTest::newRow("zweistellig") << QByteArray("2.1.0.10\n") << u"2.1.0.9"_s << true;
        QTest::newRow("nur erste Zeile")
            << QByteArray("2.1.0.1\r\n9.9.9.9\r\n") << u"2.1.0.9"_s << false;
        QTest::newRow("Leerzeichen hinten")
            << QByteArray("2.1.0.17 \r\n") << u"2.1.0.16"_s << false;
        QTest::newRow("erste Zeile leer")
            << QByteArray("\r\n2.1.0.17\r\n") << u"2.1.0.16"_s << false;
        QTest::newRow("leere Datei") << QByteArray() << u"2.1.0.16"_s << false;
        QTest::newRow("keine Datei") << QByteArray("-") << u"2.1.0.16"_s << false;
    }

    void pruefungGegenServer() {
        QFETCH(QByteArray, versionsDatei);
        QFETCH(QString, programm);
        QFETCH(bool, angeboten);
        const QString datei = m_wurzel + QStringLiteral("/pub/BraloZazore/version.txt");
        // Removed first so an earlier row's file cannot answer for the "keine Datei" row.
        QFile::remove(datei);
        if (versionsDatei != "-")
            QVERIFY(dateiSchreiben(datei, versionsDatei));
        serverEinstellen(m_server.host());

        const Angebot a = pruefen(programm);
        QCOMPARE(a.gezeigt, angeboten);
        if (angeboten) {
            // The dialog gets the exact folder string the check built from the directory setting
            // "pub/", double slash included.
            QCOMPARE(a.ordner, QStringLiteral("pub/BraloZazore//"));
            QCOMPARE(a.host, m_server.host());
            QCOMPARE(a.benutzer, Benutzer);
            QCOMPARE(a.passwort, Passwort);
        }
        // The version file is read without being stored in the working folder.
        QVERIFY(!QFile::exists(QStringLiteral("version.txt")));
    }

    // No message, no download dialog: the check closes and the program goes on.
    void ohneServerKeinUpdate_data() {
        // Each row must end silently: no host, a closed port, a wrong password, a missing
        // directory, or a host containing URL characters.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("verzeichnis");
        QTest::addColumn<QString>("passwort");
        QTest::newRow("kein Host") << QString() << u"pub/"_s << Passwort;
        QTest::newRow("niemand am Port")
            << QStringLiteral("127.0.0.1:%1").arg(geschlossenerPort()) << u"pub/"_s << Passwort;
        QTest::newRow("falsches Passwort") << m_server.host() << u"pub/"_s << u"falsch"_s;
        QTest::newRow("kein Update-Ordner") << m_server.host() << u"gibtsnicht/"_s << Passwort;
        QTest::newRow("Host mit URL-Zeichen")
            << QStringLiteral("127.0.0.1/pub?x") << u""_s << Passwort;
    }

    void ohneServerKeinUpdate() {
        QFETCH(QString, host);
        QFETCH(QString, verzeichnis);
        QFETCH(QString, passwort);
        // Version 99.0 against 1.0 would be offered by any server that answered, so the absence of
        // an offer proves the failure path was taken.
        dateiSchreiben(m_wurzel + QStringLiteral("/pub/BraloZazore/version.txt"), "99.0\r\n");
        serverEinstellen(host, verzeichnis);
        m_bund.inhalt = passwort;
        QStringList fenster;
        QVERIFY(!pruefen(QStringLiteral("1.0"), &fenster).gezeigt);
        // The only window opened is the check itself, so no message box appeared.
        QCOMPARE(fenster, QStringList{QStringLiteral("UpdateCheck")});
        // With no host the keyring is not even asked.
        if (host.isEmpty())
            QCOMPARE(m_bund.gelesen, 0);
    }

    // A server that stalls or answers a line a second: Escape or closing the
    // window ends the check at once; otherwise its time limit ends it. Either
    // way it ends as a failed connection does.
    void haengenderServer_data() {
        // The extra server arguments choose stalling or dripping one line a second, starting at
        // the FTP command named, RETR or PASS.
        QTest::addColumn<QStringList>("fehler");
        QTest::addColumn<int>("aktion"); // 0: none, 1: Escape, 2: close the window
        QTest::newRow("stockt, Escape") << QStringList{u"--stall"_s, u"RETR"_s} << 1;
        QTest::newRow("tröpfelt, Schließen") << QStringList{u"--drip"_s, u"RETR"_s} << 2;
        QTest::newRow("stockt, Frist") << QStringList{u"--stall"_s, u"RETR"_s} << 0;
        QTest::newRow("tröpfelt beim Anmelden, Frist") << QStringList{u"--drip"_s, u"PASS"_s} << 0;
    }

    void haengenderServer() {
        QFETCH(QStringList, fehler);
        QFETCH(int, aktion);
        // A server of its own per row, so the faulty behaviour never reaches m_server.
        FtpTestServer server;
        QVERIFY(server.starten(
            m_wurzel, QStringList{u"--user"_s, Benutzer, u"--password"_s, Passwort} + fehler));
        dateiSchreiben(m_wurzel + u"/pub/BraloZazore/version.txt"_s, "99.0\r\n");
        serverEinstellen(server.host());

        TUpdateCheck check(nullptr);
        check.ProgrammVersion = u"1.0"_s;
        // The short limit is used only where nothing is clicked; with an action, 100 s is far
        // beyond the 10 s bound checked below, so only Escape or closing can end the check in
        // time.
        check.FristMs = aktion == 0 ? 1500 : 100000;
        QStringList fenster;
        ModalRegie regie;
        regie.handeln = [&](QWidget* w) {
            fenster << w->windowTitle();
            // Only the check window itself is acted on, after 500 ms so that it is already waiting
            // on the server.
            if (w != &check || aktion == 0)
                return;
            QTimer::singleShot(500, w, [w, aktion] {
                if (aktion == 1)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    w->close();
            });
        };
        QElapsedTimer uhr;
        uhr.start();
        check.exec();
        // The server's own time-outs would take 30 s and more.
        QVERIFY2(uhr.elapsed() < 10000, qPrintable(QString::number(uhr.elapsed())));
        // Ending by Escape, closing, or the time limit must all look like a failed connection: no
        // result, window hidden, no further window.
        QVERIFY(!check.Ergebnis);
        QVERIFY(!check.isVisible());
        QCOMPARE(fenster, QStringList{u"UpdateCheck"_s});
    }

    void startFunktionMeldetErgebnis() {
        // An empty host ends the check at once with KeinUpdate.
        serverEinstellen(QString());
        QCOMPARE(UpdateCheckZeigen(nullptr), UpdateErgebnis::KeinUpdate);
        // The build's own version is what the check compares with.
        QCOMPARE(TUpdateCheck(nullptr).ProgrammVersion, QStringLiteral(ZR_VERSION));
        QCOMPARE(TUpdateCheck(nullptr).FristMs, 20000);
        // The build's version must itself parse, or no offered version could ever count as newer.
        QVERIFY(IstVersion(QStringLiteral(ZR_VERSION)));
    }

    // "Update" on a new machine asks for the server first and keeps it.
    void updateKnopfFragtNachServer() {
        // 9999.0 is newer than any build's version, so once the server is entered an offer must
        // follow.
        dateiSchreiben(m_wurzel + QStringLiteral("/pub/BraloZazore/version.txt"), "9999.0\r\n");
        bool einstellungenGesehen = false, angebotGesehen = false;
        ModalRegie regie;
        // The settings dialog is filled and saved before the check runs; the download dialog that
        // then opens is cancelled.
        regie.handeln = [&](QWidget* w) {
            if (auto* d = qobject_cast<TServerEinstellungen*>(w)) {
                einstellungenGesehen = true;
                d->EditHost->setText(m_server.host());
                d->EditUsername->setText(Benutzer);
                d->EditPassword->setText(Passwort);
                // An absolute directory, from the server's root.
                d->EditServerParent->setText(QStringLiteral("/pub/"));
                ModalRegie::klicken(d->ButtonServerSave);
            } else if (auto* d = qobject_cast<TLiveUpdate*>(w)) {
                angebotGesehen = true;
                ModalRegie::klicken(d->ButtonAbbrechen);
            }
        };
        // Angeboten even though the download was cancelled.
        QCOMPARE(UpdateAufAnfrage(nullptr), UpdateErgebnis::Angeboten);
        QVERIFY(einstellungenGesehen);
        QVERIFY(angebotGesehen);
        // The entered host stays in the settings, the password in the keyring.
        QCOMPARE(Einstellungen::lesen(Einstellungen::UpdateHost), m_server.host());
        QCOMPARE(m_bund.inhalt, std::optional<QString>(Passwort));
    }

    void serverEinstellungenBleiben_data() {
        QTest::addColumn<bool>("schluesselbund");
        QTest::newRow("mit Schlüsselbund") << true;
        QTest::newRow("ohne Schlüsselbund") << false;
    }

    void serverEinstellungenBleiben() {
        QFETCH(bool, schluesselbund);
        // Without a keyring the store is refused, yet UpdateServerLesen must still return the
        // password for this run.
        m_bund.antwortet = schluesselbund;
        UpdateServerSpeichern({QStringLiteral("ftp.example:2121"), QStringLiteral("kunde"),
                               QStringLiteral("Pass wört"), QStringLiteral("/basis/")});
        const UpdateServer s = UpdateServerLesen();
        QCOMPARE(s.host, QStringLiteral("ftp.example:2121"));
        QCOMPARE(s.benutzer, QStringLiteral("kunde"));
        QCOMPARE(s.verzeichnis, QStringLiteral("/basis/"));
        // Kept for this run either way; for the next only by the keyring.
        QCOMPARE(s.passwort, QStringLiteral("Pass wört"));
        QCOMPARE(m_bund.inhalt.has_value(), schluesselbund);

        // Never in the settings.
        QSettings direkt(QSettings::NativeFormat, QSettings::UserScope,
                         QStringLiteral("Bralo-Soft"), QStringLiteral("BraloZazore"));
        direkt.sync();
        for (const QString& name : direkt.allKeys())
            QVERIFY(!direkt.value(name).toString().contains(QStringLiteral("wört")));
        QVERIFY(!dateiLesen(direkt.fileName()).contains("Pass"));
    }

    void serverEinstellungenDialog() {
        TServerEinstellungen d(nullptr);
        QCOMPARE(d.windowTitle(), QStringLiteral("ServerEinstellungen"));
        QCOMPARE(d.ButtonServerSave->text(), QStringLiteral("&Übernehmen"));
        QCOMPARE(d.EditPassword->echoMode(), QLineEdit::Password);
        // Exactly one push button: the save button.
        QVERIFY(d.findChildren<QPushButton*>().size() == 1);

        // Filled by touch: the on-screen keyboard, the password hidden on it too.
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // For the host field and the password field, a tap opens the on-screen keyboard, which
        // BeiModal fills and confirms; the keyboard's echo mode is kept in a shared_ptr because
        // the callback runs after this loop body has moved on, and it must match the field's, so
        // the password stays hidden there too.
        for (QLineEdit* feld : {d.EditHost, d.EditPassword}) {
            auto echo = std::make_shared<QLineEdit::EchoMode>(QLineEdit::Normal);
            const auto getippt = BeiModal<TTastatur>([echo](TTastatur* t) {
                *echo = t->edText->echoMode();
                t->edText->setText(QStringLiteral("ftp.example.de"));
                t->btOK->click();
            });
            QTest::mouseClick(feld, Qt::LeftButton);
            // Waits until the keyboard dialog has actually been handled.
            QTRY_VERIFY(*getippt);
            QCOMPARE(feld->text(), QStringLiteral("ftp.example.de"));
            QCOMPARE(*echo, feld->echoMode());
        }
    }

    // TLS when the server offers it, with its certificate checked; a setting
    // can require it.
    void verschluesselung() {
        // The TLS server writes its certificate into tlsOrdner; server.pem is then given to the
        // client as the certificate to check against.
        QTemporaryDir tlsOrdner;
        FtpTestServer tls;
        QVERIFY(
            tls.starten(m_wurzel, {QStringLiteral("--user"), Benutzer, QStringLiteral("--password"),
                                   Passwort, QStringLiteral("--tls-dir"), tlsOrdner.path()}));
        dateiSchreiben(m_wurzel + QStringLiteral("/pub/BraloZazore/version.txt"), "7.0\r\n");
        const auto holen = [&](const QString& host, bool pflicht, const QString& zertifikate) {
            TFtpClient ftp({host, Benutzer, Passwort, pflicht, zertifikate});
            ftp.verbinden();
            ftp.ordnerWechseln(QStringLiteral("pub/BraloZazore//"));
            return ftp.holenInSpeicher(QStringLiteral("version.txt"), 100);
        };
        const QString zertifikat = tlsOrdner.filePath(QStringLiteral("server.pem"));
        // The server refuses anything but TLS, so an answer proves it was used.
        QCOMPARE(holen(tls.host(), false, zertifikat), QByteArray("7.0\r\n"));
        // Without the certificate the server's identity cannot be verified, so the fetch throws
        // FtpFehler.
        QVERIFY_THROWS_EXCEPTION(FtpFehler, holen(tls.host(), false, QString()));
        // TLS required against the plain server throws; not required, the plain fetch succeeds.
        QVERIFY_THROWS_EXCEPTION(FtpFehler, holen(m_server.host(), true, QString()));
        QCOMPARE(holen(m_server.host(), false, QString()), QByteArray("7.0\r\n"));

        // With the setting "1", the access built from empty arguments still demands TLS.
        Einstellungen::schreiben(Einstellungen::UpdateTlsPflicht, QStringLiteral("1"));
        QVERIFY(UpdateZugang(QString(), QString(), QString()).tlsPflicht);
    }

    // Ends the shared server started in initTestCase.
    void cleanupTestCase() { m_server.stoppen(); }
};

QTEST_MAIN(TestUpdateCheck)
#include "tst_UpdateCheck.moc"
