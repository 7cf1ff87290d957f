#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"
#include "report/Poppler.h"
#include "report/Raeume.h"

TEST(AufmassSumme, CsvTextUndNichtGeleseneRaeume) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());

    const Lauf csv = aufmass({"summe", ordner, "--csv"});
    EXPECT_EQ(csv.code, 0);
    EXPECT_TRUE(csv.aus.startsWith(QStringLiteral("Raum-Nr.;Bezeichnung;"))); // after the BOM
    EXPECT_TRUE(
        csv.aus.contains(QStringLiteral("\r\n0010;Küche;32,43;1,68;1,89;12,00;;14,00;\r\n")))
        << csv.aus.toStdString();
    EXPECT_TRUE(
        csv.aus.endsWith(QStringLiteral("\r\n;Summe;90,93;1,68;1,89;24,20;5,00;37,40;\r\n")));
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n0030;Kaputt;;;;;;;Die Zazore")));
    EXPECT_TRUE(csv.fehler.contains(QStringLiteral("0030#Kaputt.skz"))) << csv.fehler.toStdString();

    // VOB/C measures the small window and door over.
    const Lauf vob = aufmass({"summe", ordner, "--vob", "--csv"});
    EXPECT_TRUE(
        vob.aus.contains(QStringLiteral("\r\n0010;Küche;35,00;0,00;0,00;12,00;;14,00;\r\n")))
        << vob.aus.toStdString();

    const Lauf text = aufmass({"summe", "--nachkomma", "1", ordner});
    EXPECT_EQ(text.code, 0);
    EXPECT_TRUE(text.aus.startsWith(QStringLiteral("Raum-Nr.  Bezeichnung  Wandfläche (m²)")));
    EXPECT_TRUE(text.aus.contains(
        QRegularExpression(QStringLiteral("\n0010 +Küche +32,4 +1,7 +1,9 +12,0 +14,0\n"))))
        << text.aus.toStdString();
}

TEST(AufmassSumme, DateinamenSteuernDasTerminalNicht) {
    // Control characters in file names reach the output as "?", in the table
    // and in the lines of rooms not read; the CSV file keeps its bytes.
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    ZazoreSpeichern(ordner + QStringLiteral("0040#Rot\x1b[31m.skz"), kueche());
    dateiSchreiben(ordner + QStringLiteral("0050#Weg\x1b]0;x\x07.skz"), "2,5\r\nkeine Zahl\r\n");
    const QRegularExpression steuerzeichen(QStringLiteral("[\\x00-\\x09\\x0b-\\x1f\\x7f]"));
    const Lauf summe = aufmass({"summe", ordner});
    const Lauf bericht = aufmass({"bericht", "-o", wurzel.filePath("b.pdf"), ordner});
    for (const Lauf& lauf : {summe, bericht}) {
        EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
        EXPECT_FALSE(lauf.aus.contains(steuerzeichen)) << lauf.aus.toStdString();
        EXPECT_FALSE(lauf.fehler.contains(steuerzeichen)) << lauf.fehler.toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("0050#Weg?]0;x?.skz")))
            << lauf.fehler.toStdString();
    }
    EXPECT_TRUE(summe.aus.contains(QStringLiteral("Rot?[31m")));
    EXPECT_TRUE(aufmass({"summe", ordner, "--csv"}).aus.contains(QStringLiteral("Rot\x1b[31m")));
}

TEST(AufmassBericht, SchreibtDasPdf) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const QString hier = wurzel.filePath(QStringLiteral("hier"));
    QDir().mkpath(hier);

    // Without -o: <Projekt>.pdf in the current folder.
    const Lauf lauf = aufmass({"bericht", ordner}, hier);
    EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("0030#Kaputt.skz")));
    const QString pdf = hier + QStringLiteral("/Haus.pdf");
    EXPECT_EQ(lauf.aus, QStringLiteral("Bericht geschrieben: ") + pdf + u'\n');
    EXPECT_EQ(pdfSeiten(pdf), 4);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("90,9")));

    for (int seite = 1; seite <= 4; ++seite)
        EXPECT_TRUE(pdfText(pdf, seite).contains(QStringLiteral("alle Öffnungen abgezogen")));

    const QString ziel = wurzel.filePath(QStringLiteral("b.pdf"));
    EXPECT_EQ(aufmass({"bericht", "-o", ziel, ordner, "--nachkomma", "1", "--vob"}).code, 0);
    for (int seite = 1; seite <= 4; ++seite)
        EXPECT_TRUE(pdfText(ziel, seite).contains(QStringLiteral("Abrechnung nach VOB/C")));
    const QString text = pdfText(ziel, 1);
    // One decimal, and VOB/C keeps the small openings in the walls: 36 + 35 + 22,5.
    EXPECT_TRUE(text.contains(QStringLiteral("93,5")) && !text.contains(QStringLiteral("93,50")))
        << text.toStdString();
}

TEST(AufmassSumme, FehlerUndFalscheAufrufe) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const QString fehlt = wurzel.filePath(QStringLiteral("fehlt"));
    for (const QStringList& argumente :
         {QStringList{"summe", fehlt}, QStringList{"bericht", fehlt},
          QStringList{"bericht", ordner, "-o", wurzel.filePath(QStringLiteral("nein/b.pdf"))}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 1) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("fehlt")) ||
                    lauf.fehler.contains(QStringLiteral("nein/b.pdf")))
            << lauf.fehler.toStdString();
    }
    for (const QStringList& argumente :
         {QStringList{"summe"}, QStringList{"summe", ordner, ordner},
          QStringList{"summe", ordner, "--tsv"}, QStringList{"summe", ordner, "--nachkomma"},
          QStringList{"bericht", ordner, "-o"}, QStringList{"bericht", "-o", "a.pdf"},
          QStringList{"bericht", ordner, "--csv"}}) {
        const Lauf lauf = aufmass(argumente);
        EXPECT_EQ(lauf.code, 2) << argumente.join(' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("aufmass summe")));
    }
}
