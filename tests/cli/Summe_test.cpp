/*
 * Exercises the "summe", "bericht" and "gaeb" commands of the aufmass tool on the three-room
 * project from dreiRaeume, one of whose rooms cannot be read. The tests check the CSV and text
 * table layouts, and the billing rule taken from the folder or from the command line. They also
 * check that control characters in file names reach the terminal only as "?", and where the PDF
 * goes and how many pages it has. The rest covers the report's note when the bill of quantities is
 * unreadable, exit codes 1 for failures and 2 for misuse, a signal during layout that leaves the
 * old report untouched, and conflict copies that block the report and the GAEB file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"
#include "project/Raeume.h"
#include "report/Poppler.h"
#include "sketch/Projektdatei.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif

TEST(AufmassSumme, CsvTextUndNichtGeleseneRaeume) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());

    // With --csv the output uses ";" separators, decimal commas and CRLF line ends.
    const Lauf csv = aufmass({"summe", ordner, "--csv"});
    EXPECT_EQ(csv.code, 0);
    EXPECT_TRUE(csv.aus.startsWith(QStringLiteral("Raum-Nr.;Bezeichnung;"))); // after the BOM
    // The kitchen's row carries its number, name and ten figures, ending with ";".
    EXPECT_TRUE(csv.aus.contains(
        QStringLiteral("\r\n0010;Küche;32,43;1,68;1,89;12,00;12,00;14,00;13,10;1,00;4,00;\r\n")))
        << csv.aus.toStdString();
    // The output ends with the "Summe" row, then a line naming the billing rule used.
    EXPECT_TRUE(csv.aus.endsWith(
        QStringLiteral("\r\n;Summe;90,93;1,68;1,89;24,20;24,20;37,40;36,50;1,00;4,00;\r\n"
                       ";Abrechnung: Standard, alle Öffnungen abgezogen;;;;;;;;;;"
                       "\r\n")))
        << csv.aus.toStdString();
    // A room that cannot be read keeps its number and name with empty figure columns, followed by
    // the message; its file is also named on standard error.
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n0030;Kaputt;;;;;;;;;;Die Zazore")));
    EXPECT_TRUE(csv.fehler.contains(QStringLiteral("0030#Kaputt.skz"))) << csv.fehler.toStdString();

    // VOB/C measures the small window and door over.
    const Lauf vob = aufmass({"summe", ordner, "--vob", "--csv"});
    // Under VOB/C the kitchen's window and door columns drop to 0,00, and so do its last two
    // columns.
    EXPECT_TRUE(vob.aus.contains(
        QStringLiteral("\r\n0010;Küche;35,00;0,00;0,00;12,00;12,00;14,00;13,10;0,00;0,00;\r\n")))
        << vob.aus.toStdString();

    // Options may come before the folder. With one decimal, 32,43 prints as 32,4, 1,68 as 1,7 and
    // 1,89 as 1,9.
    const Lauf text = aufmass({"summe", "--nachkomma", "1", ordner});
    EXPECT_EQ(text.code, 0);
    EXPECT_TRUE(text.aus.startsWith(QStringLiteral("Raum-Nr.  Bezeichnung  Wandfläche (m²)")));
    EXPECT_TRUE(text.aus.contains(
        QRegularExpression(QStringLiteral("\n0010 +Küche +32,4 +1,7 +1,9 +12,0 +12,0 +14,0\n"))))
        << text.aus.toStdString();
}

TEST(AufmassSumme, AbrechnungAusDemProjektordner) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const QString kueche = ordner + QStringLiteral("0010#Küche.skz");
    // An empty returned string means the VOB/C rule was written to the folder.
    ASSERT_EQ(ProjektAbrechnungSchreiben(ordner, Abrechnung::VobC), QString());
    const QString vob = QStringLiteral("Abrechnung nach VOB/C: Öffnungen bis 2,5 m² übermessen");
    const QString standard = QStringLiteral("Abrechnung: Standard, alle Öffnungen abgezogen");

    // One run: its arguments, text that must appear and text that must not; an empty "nicht" skips
    // the second check.
    struct Fall {
        QStringList argumente;
        QString erwartet; // in the output
        QString nicht;    // not in it
    };
    for (const Fall& f : {
             // The small window and door are measured over, and the output says why.
             Fall{{"summe", ordner, "--csv"},
                  QStringLiteral(
                      "\r\n0010;Küche;35,00;0,00;0,00;12,00;12,00;14,00;13,10;0,00;0,00;\r\n"),
                  QStringLiteral(";Summe;90,93;")},
             Fall{{"summe", ordner, "--csv"},
                  u';' + vob + QStringLiteral(";;;;;;;;;;\r\n"),
                  standard},
             Fall{{"summe", ordner}, u'\n' + vob + u'\n', standard},
             Fall{{"baum", kueche}, QStringLiteral("Fenster (1,68 m², übermessen)"), QString()},
             // Chosen on the command line, the rule goes before the file's.
             Fall{{"summe", "--standard", ordner, "--csv"},
                  QStringLiteral(
                      "\r\n;Summe;90,93;1,68;1,89;24,20;24,20;37,40;36,50;1,00;4,00;\r\n;") +
                      standard,
                  vob},
             Fall{{"summe", ordner, "--standard"}, u'\n' + standard + u'\n', vob},
             Fall{{"baum", "--standard", kueche},
                  QStringLiteral("Fenster (1,68 m²)\n"),
                  QStringLiteral("übermessen")},
         }) {
        const Lauf lauf = aufmass(f.argumente);
        EXPECT_EQ(lauf.code, 0) << f.argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.aus.contains(f.erwartet)) << lauf.aus.toStdString();
        if (!f.nicht.isEmpty()) {
            EXPECT_FALSE(lauf.aus.contains(f.nicht)) << lauf.aus.toStdString();
        }
    }
    const QString pdf = wurzel.filePath(QStringLiteral("b.pdf"));
    ASSERT_EQ(aufmass({"bericht", "-o", pdf, ordner}).code, 0);
    // The rule's line is checked on the first page of the report.
    EXPECT_TRUE(pdfText(pdf, 1).contains(QStringLiteral("Abrechnung nach VOB/C")));

    // Both rule options at once are refused with exit code 2 by each command; "baum" takes the
    // kitchen file, the others the folder.
    for (const char* befehl : {"baum", "summe", "bericht"}) {
        const Lauf beide = aufmass(
            {befehl, befehl == QLatin1String("baum") ? kueche : ordner, "--vob", "--standard"});
        EXPECT_EQ(beide.code, 2) << befehl;
        EXPECT_TRUE(
            beide.fehler.contains(QStringLiteral("--vob und --standard schließen einander aus.\n")))
            << beide.fehler.toStdString();
    }

    // A rule the program does not know is named, and the standard rule used.
    dateiSchreiben(ordner + ProjektDateiName, "[General]\nAbrechnung=VOB\n");
    // The stored value "VOB" is not a known rule, so the run still succeeds with exit code 0.
    const Lauf unbekannt = aufmass({"summe", ordner});
    EXPECT_EQ(unbekannt.code, 0);
    EXPECT_TRUE(unbekannt.aus.contains(standard)) << unbekannt.aus.toStdString();
    // The unknown value is quoted on standard error.
    EXPECT_TRUE(unbekannt.fehler.contains(QStringLiteral("„VOB“")))
        << unbekannt.fehler.toStdString();
}

TEST(AufmassSumme, DateinamenSteuernDasTerminalNicht) {
    // Control characters in file names reach the output as "?", in the table
    // and in the lines of rooms not read; the CSV file keeps its bytes.
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    // A readable room with control characters in its name.
    ZazoreSpeichern(ordner + QStringLiteral("0040#Rot\x1b[31m.skz"), kueche());
    // A room whose content cannot be read and whose name holds control characters, so it shows up
    // among the rooms not read.
    dateiSchreiben(ordner + QStringLiteral("0050#Weg\x1b]0;x\x07.skz"), "2,5\r\nkeine Zahl\r\n");
    // Matches every C0 control character except line feed, plus DEL.
    const QRegularExpression steuerzeichen(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x7f]"));
    const Lauf summe = aufmass({"summe", ordner});
    const Lauf bericht = aufmass({"bericht", "-o", wurzel.filePath("b.pdf"), ordner});
    for (const Lauf& lauf : {summe, bericht}) {
        EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
        EXPECT_FALSE(lauf.aus.contains(steuerzeichen)) << lauf.aus.toStdString();
        EXPECT_FALSE(lauf.fehler.contains(steuerzeichen)) << lauf.fehler.toStdString();
        // Each control character in the name is printed as "?".
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("0050#Weg?]0;x?.skz")))
            << lauf.fehler.toStdString();
    }
    EXPECT_TRUE(summe.aus.contains(QStringLiteral("Rot?[31m")));
    // The CSV writes the name's bytes unchanged.
    EXPECT_TRUE(aufmass({"summe", ordner, "--csv"}).aus.contains(QStringLiteral("Rot\x1b[31m")));
}

TEST(AufmassBericht, SchreibtDasPdf) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const QString hier = wurzel.filePath(QStringLiteral("hier"));
    QDir().mkpath(hier);

    // Without -o: <Projekt>.pdf in the current folder.
    const Lauf lauf = aufmass({"bericht", ordner}, hier);
    // The second argument is the working directory, so the PDF lands in "hier".
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("0030#Kaputt.skz")));
    // The file takes the project folder's name.
    const QString pdf = hier + QStringLiteral("/Haus.pdf");
    EXPECT_EQ(lauf.aus, QStringLiteral("Bericht geschrieben: ") + pdf + u'\n');
    // The whole report comes to four pages.
    EXPECT_EQ(pdfSeiten(pdf), 4);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("90,9")));

    // The rule's line is on every page, not just the first.
    for (int seite = 1; seite <= 4; ++seite)
        EXPECT_TRUE(
            pdfText(pdf, seite)
                .contains(QStringLiteral("Abrechnung: Standard, alle Öffnungen abgezogen")));

    const QString ziel = wurzel.filePath(QStringLiteral("b.pdf"));
    // Options may follow the folder.
    EXPECT_EQ(aufmass({"bericht", "-o", ziel, ordner, "--nachkomma", "1", "--vob"}).code, 0);
    for (int seite = 1; seite <= 4; ++seite)
        EXPECT_TRUE(pdfText(ziel, seite).contains(QStringLiteral("Abrechnung nach VOB/C")));
    const QString text = pdfText(ziel, 1);
    // One decimal, and VOB/C keeps the small openings in the walls: 36 + 35 + 22,4
    // (22,45 to even), the total of the rooms as printed.
    EXPECT_TRUE(text.contains(QStringLiteral("93,4")) && !text.contains(QStringLiteral("93,40")))
        << text.toStdString();
}

// A broken bill of quantities leaves the report without its summary of
// positions, and says so instead of leaving it out without a word.
TEST(AufmassBericht, UnlesbaresLeistungsverzeichnisWirdGenannt) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    // The XML declares UTF-8 but holds a byte that is not valid UTF-8, so the file cannot be read.
    QFile lv(ordner + QStringLiteral("/.leistungsverzeichnis"));
    ASSERT_TRUE(lv.open(QIODevice::WriteOnly));
    lv.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><GAEB><Award>\xff</Award></GAEB>");
    lv.close();
    // Assigning the wall quantity to a position makes the report need the bill of quantities.
    QFile ini(ordner + QStringLiteral("/.projekt.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Zuordnung]\nWandflaeche=0010\n");
    ini.close();
    const QString ziel = wurzel.filePath(QStringLiteral("b.pdf"));
    const Lauf lauf = aufmass({"bericht", "-o", ziel, ordner});
    // The report is still written, and the run ends with code 0.
    EXPECT_EQ(lauf.code, 0);
    EXPECT_TRUE(QFileInfo::exists(ziel));
    EXPECT_TRUE(lauf.fehler.contains(
        QStringLiteral("Ohne Mengenzusammenstellung: Das Leistungsverzeichnis des Projekts lässt "
                       "sich nicht lesen. „.leistungsverzeichnis“ ist beschädigt")))
        << lauf.fehler.toStdString();
}

TEST(AufmassSumme, FehlerUndFalscheAufrufe) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const QString fehlt = wurzel.filePath(QStringLiteral("fehlt"));
    // A missing project folder or an output folder that does not exist fails with code 1, and the
    // message names the path.
    for (const QStringList& argumente :
         {QStringList{"summe", fehlt}, QStringList{"bericht", fehlt},
          QStringList{"bericht", ordner, "-o", wurzel.filePath(QStringLiteral("nein/b.pdf"))}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 1) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("fehlt")) ||
                    lauf.fehler.contains(QStringLiteral("nein/b.pdf")))
            << lauf.fehler.toStdString();
    }
    // Missing or extra arguments, unknown options, an option without its value, and --csv on
    // "bericht" are all misuse.
    for (const QStringList& argumente :
         {QStringList{"summe"}, QStringList{"summe", ordner, ordner},
          QStringList{"summe", ordner, "--tsv"}, QStringList{"summe", ordner, "--nachkomma"},
          QStringList{"bericht", ordner, "-o"}, QStringList{"bericht", "-o", "a.pdf"},
          QStringList{"bericht", ordner, "--csv"}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 2) << argumente.join(' ').toStdString();
        // Even a misused "bericht" prints the usage text, which includes "aufmass summe".
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("aufmass summe")));
    }
}

#ifdef Q_OS_UNIX
// Stopped by a signal while it lays out the pages, the report leaves the old
// one as it was and nothing beside it.
TEST(AufmassBericht, SignalLaesstDenAltenBericht) {
    QTemporaryDir wurzel;
    const QString ordner = wurzel.filePath(QStringLiteral("Viele/"));
    QDir().mkpath(ordner);
    // Rooms of a few pages each: all of them take seconds.
    TZazore z = kueche();
    QStringList notiz;
    for (int i = 1; i <= 150; ++i)
        notiz << QStringLiteral("Notizzeile %1").arg(i);
    z.Notiz = TFormelFeld{TagNotiz, notiz.join(u'\n'), 0, 0, 10, 10};
    const QByteArray raum = ZazoreBytes(z);
    // Room numbers are padded to four digits, as in "0001".
    for (int i = 1; i <= 300; ++i)
        dateiSchreiben(ordner + QStringLiteral("%1#Küche.skz").arg(i, 4, 10, QChar(u'0')), raum);
    // Named on standard error once the rooms are read.
    dateiSchreiben(ordner + QStringLiteral("9999#Kaputt.skz"), "2,5\r\nkeine Zahl\r\n");
    const QString ablage = wurzel.filePath(QStringLiteral("ablage"));
    QDir().mkpath(ablage);
    const QString pdf = ablage + QStringLiteral("/Viele.pdf");

    // Both signals are tried, each against a fresh old report.
    for (const int signal : {SIGTERM, SIGINT}) {
        dateiSchreiben(pdf, "alter Bericht");
        QProcess p;
        // Standard error is the read channel, so waitForReadyRead waits for the message about
        // rooms not read.
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(ZR_AUFMASS_EXE), {QStringLiteral("bericht"), ordner, "-o", pdf});
        QByteArray fehler;
        // Each wait allows up to 30 seconds, until "Nicht gelesen" has arrived.
        while (!fehler.contains("Nicht gelesen") && p.waitForReadyRead(30000))
            fehler += p.readAllStandardError();
        ASSERT_TRUE(fehler.contains("Nicht gelesen")) << fehler.toStdString();
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(30000));
        fehler += p.readAllStandardError();
        // A normal exit with a nonzero code means the program handled the signal itself instead of
        // being ended by it.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signal;
        EXPECT_NE(p.exitCode(), 0);
        EXPECT_TRUE(fehler.contains("abgebrochen")) << fehler.toStdString();
        // Nothing goes to standard output, so no success line was printed.
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << fehler.toStdString();
        QFile alt(pdf);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        EXPECT_EQ(alt.readAll(), QByteArray("alter Bericht"));
        // Only the old report is left in the folder, with no temporary file beside it.
        EXPECT_EQ(QDir(ablage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("Viele.pdf")});
    }
}
#endif

TEST(AufmassSumme, OffeneKonflikteGebenEinsUndBerichtUndGaebSchreibenNichts) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    // A copy named the way a file sync leaves a conflict copy, next to the kitchen room.
    const QString kopie = QStringLiteral("0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz");
    ASSERT_TRUE(QFile::copy(ordner + QStringLiteral("0010#Küche.skz"), ordner + kopie));

    const Lauf summe = aufmass({"summe", ordner, "--csv"});
    // An open conflict makes "summe" end with code 1, though it still prints its table.
    EXPECT_EQ(summe.code, 1);
    // The table as without the copy.
    EXPECT_TRUE(summe.aus.contains(QStringLiteral("\r\n;Summe;90,93;"))) << summe.aus.toStdString();
    // The message names the copy, the file it conflicts with, and the device tag taken from the
    // copy's name.
    EXPECT_TRUE(summe.fehler.contains(QStringLiteral("Offener Konflikt: ") + kopie +
                                      QStringLiteral(": Konfliktkopie von 0010#Küche.skz "
                                                     "(Gerät YQOB5SN)")))
        << summe.fehler.toStdString();

    const QString pdf = wurzel.filePath(QStringLiteral("b.pdf"));
    const QString x31 = wurzel.filePath(QStringLiteral("g.x31"));
    // The report and the GAEB export are both refused while the conflict is open.
    for (const QStringList& argumente :
         {QStringList{"bericht", ordner, "-o", pdf},
          QStringList{"gaeb", ordner, "-o", x31, "--lv",
                      QStringLiteral(ZR_TESTDATA "/gaeb/malerarbeiten_33.x83"), "--zuordnung",
                      QStringLiteral("Wandfläche=01.0010")}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 1) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(kopie)) << lauf.fehler.toStdString();
    }
    // Neither output file may exist after a refused run.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(x31));

    // Once chosen, all is as before.
    ASSERT_TRUE(QFile::remove(ordner + kopie));
    // With the copy gone, the report is written again with code 0.
    EXPECT_EQ(aufmass({"bericht", ordner, "-o", pdf}).code, 0);
}
