// A painter's project with the client's tender and assignments exported as
// GAEB X31: the official schema accepts it, every position number is the
// tender's, every row is an 80-column REB row whose values add up to the
// position's quantity, and those quantities are the project table's.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"
#include "project/Projektsumme.h"
#include "project/Zuordnung.h"
#include "quantities/Formel.h"
#include "report/Poppler.h"

namespace {

// Takes a QString so that names built at run time can be joined to the test data path.
QString daten(const QString& name) {
    return QStringLiteral(ZR_TESTDATA "/") + name;
}

// The tender used by every test here, relative to the test data directory.
const QString Tender = QStringLiteral("gaeb/malerarbeiten_33.x83");

// Copies the sample project's files into a fresh directory, so that importing the tender, writing
// assignments and adding a broken room file leave the shared test data alone. Only plain files are
// copied. The returned path ends in "/" so a file name can be appended directly.
QString malerKopieren(const QString& wurzel) {
    const QString ordner = wurzel + QStringLiteral("/Maler/");
    QDir().mkpath(ordner);
    for (const QFileInfo& f : QDir(daten(QStringLiteral("Maler"))).entryInfoList(QDir::Files))
        QFile::copy(f.filePath(), ordner + f.fileName());
    return ordner;
}

// One X31 item as read back: its position number, its Qty, and the raw text of each QTakeoff row
// in document order.
struct Position {
    QString oz;
    double qty = 0;
    QStringList zeilen;
};

// The items of an X31 with their number (the RNoPart chain), Qty and rows.
std::vector<Position> positionenLesen(const QByteArray& x31) {
    std::vector<Position> aus;
    QXmlStreamReader r(x31);
    // Holds the RNoPart of each BoQCtgy currently open, pushed on its start and popped on its end.
    // An item's number is this chain plus its own part: categories 01 with item 0030 and RNoIndex
    // A give 01.0030.A.
    QStringList kette;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("BoQCtgy")) {
            kette << r.attributes().value(QLatin1String("RNoPart")).toString();
        } else if (r.isEndElement() && r.name() == QLatin1String("BoQCtgy")) {
            kette.removeLast();
        } else if (r.isStartElement() && r.name() == QLatin1String("Item")) {
            Position p;
            p.oz = (kette + QStringList{r.attributes().value(QLatin1String("RNoPart")).toString()})
                       .join(u'.');
            if (r.attributes().hasAttribute(QLatin1String("RNoIndex")))
                p.oz += u'.' + r.attributes().value(QLatin1String("RNoIndex")).toString();
            aus.push_back(p);
        } else if (r.isStartElement() && r.name() == QLatin1String("Qty")) {
            aus.back().qty = r.readElementText().toDouble();
        } else if (r.isStartElement() && r.name() == QLatin1String("QTakeoff")) {
            aus.back().zeilen << r.attributes().value(QLatin1String("Row")).toString();
        }
    }
    // Malformed XML fails the test here, but what was read so far is still returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return aus;
}

// The rows' values as the receiving side works them out: formula 91, the
// expression from column 31 up to "=", continued over rows, the sign in
// column 22; each result to three decimals.
double zeilenWert(const QStringList& zeilen, std::set<QString>& adressen) {
    double summe = 0;
    QString ausdruck;
    bool minus = false;
    for (const QString& z : zeilen) {
        // Each row must be exactly 80 characters long, with its first 12 blank.
        EXPECT_EQ(z.size(), 80) << z.toStdString();
        EXPECT_TRUE(z.left(12).trimmed().isEmpty()) << z.toStdString();
        // Columns 70 to 75 hold the row address. The caller shares the set across positions, so
        // addresses must be unique in the whole file, not only within one position.
        EXPECT_TRUE(adressen.insert(z.mid(69, 6)).second) << z.toStdString();
        // A "*" in column 13 marks a text row, such as the triangle note, which adds nothing to
        // the sum.
        if (z[12] == u'*')
            continue;
        EXPECT_EQ(z.mid(29, 2), QStringLiteral("91")) << z.toStdString();
        if (ausdruck.isEmpty())
            minus = z[22] == u'-';
        // Columns 32 to 69 carry a piece of the expression, joined without spaces until it ends in
        // "="; "2,40*1,80=" yields 4,32.
        ausdruck += z.mid(31, 38).trimmed();
        if (ausdruck.endsWith(u'=')) {
            ausdruck.chop(1);
            const double wert = double(FormelAuswerten(ausdruck, 3));
            summe += minus ? -wert : wert;
            ausdruck.clear();
        }
    }
    // Fails if the last row leaves an expression without its closing "=".
    EXPECT_TRUE(ausdruck.isEmpty());
    // The sum is rounded to three decimals, like each term, so it can be compared with Qty at
    // 1e-9.
    return double(RundenDezimal(summe, 3));
}

} // namespace

TEST(AufmassGaeb, X31DesProjektsStimmtMitTabelleUndSchema) {
    QTemporaryDir wurzel;
    const QString ordner = malerKopieren(wurzel.path());
    // The later `gaeb` call passes no --lv, so it relies on the tender imported here and the
    // assignment written below.
    const Leistungsverzeichnis lv = LvImportieren(ordner, daten(Tender));
    Zuordnung z;
    // Position numbers come in mixed forms: 01.0010, 1.20 and 01.0030.A. OzVergleichsform brings
    // them to one form, so 01.0030.A is looked up below as 1.30.A.
    z.Projekt = {{MengenArt::Wandflaeche, QStringLiteral("01.0010")},
                 {MengenArt::Deckenflaeche, QStringLiteral("1.20")},
                 {MengenArt::Umfang, QStringLiteral("01.0030.A")},
                 {MengenArt::Bodenflaeche, QStringLiteral("02.0030")}};
    // Room 0030's walls go to 02.0020 instead of the project's 01.0010, so the wall total is split
    // between 1.10 and 2.20.
    z.Raeume[QStringLiteral("0030")] = {{MengenArt::Wandflaeche, QStringLiteral("02.0020")}};
    // An empty string means the assignment was written.
    ASSERT_EQ(ZuordnungSchreiben(ordner, z), QString());

    const QString x31 = wurzel.filePath(QStringLiteral("Maler.x31"));
    const Lauf lauf = aufmass({"gaeb", ordner, "-o", x31});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    // Fensterfläche has no position; the run names it on stdout and still exits 0.
    EXPECT_TRUE(lauf.aus.contains(QStringLiteral("Keiner Position zugeordnet: Fensterfläche")))
        << lauf.aus.toStdString();

    const QString schemas = QStringLiteral(ZR_TESTDATA "/../../../shared/gaeb/schemas");
    // The schema check runs only when the schema directory exists. Otherwise a note goes to stderr
    // and the test goes on without it.
    if (QFileInfo::exists(schemas)) {
        QProcess xmllint;
        // xmllint is started by bare name, so it must be found on PATH or the ASSERT below fails.
        // Exit code 0 means the X31 validated against the GAEB DA XML 3.3 schema.
        xmllint.start(QStringLiteral("xmllint"),
                      {"--noout", "--schema", schemas + "/GAEB_DA_XML_31_3.3_2023-01.xsd", x31});
        ASSERT_TRUE(xmllint.waitForFinished(30000));
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
    } else {
        std::fprintf(stderr, "GAEB-Schemas fehlen (%s): Schemaprüfung übersprungen\n",
                     qPrintable(schemas));
    }

    QFile datei(x31);
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    const std::vector<Position> positionen = positionenLesen(datei.readAll());
    std::set<QString> adressen;
    std::map<QString, double> mengen;
    // Each written position must exist in the tender, and its rows must recompute to its Qty.
    // mengen keeps each Qty by comparison form.
    for (const Position& p : positionen) {
        SCOPED_TRACE(p.oz.toStdString());
        EXPECT_TRUE(PositionSuchen(lv, p.oz));
        EXPECT_NEAR(zeilenWert(p.zeilen, adressen), p.qty, 1e-9);
        mengen[OzVergleichsform(p.oz)] = p.qty;
    }

    // The quantities are the project table's figures, kind by kind.
    const auto projekt = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(projekt);
    std::map<QString, double> erwartet;
    // The expected quantity per position is rebuilt from the room table. For each room and kind,
    // the position PositionFuer returns gets that room's amount, with a missing amount counted as
    // 0, so positions fed by several rooms add up.
    for (const ProjektRaum& raum : projekt->Raeume) {
        for (const MengenArt art : AlleMengenArten) {
            const QString oz = z.PositionFuer(raum.Zeile.Nummer, art);
            if (!oz.isEmpty())
                erwartet[OzVergleichsform(oz)] += MengeDerArt(*raum.Summe, art).value_or(0);
        }
    }
    // Equal sizes mean that no position is written without an assigned quantity feeding it, and
    // none is left out.
    ASSERT_EQ(mengen.size(), erwartet.size());
    for (const auto& [oz, menge] : erwartet)
        EXPECT_NEAR(mengen[oz], menge, 1e-9) << oz.toStdString();
    // Bodenfläche went to 02.0030, compared here as 2.30.
    EXPECT_NEAR(mengen[QStringLiteral("2.30")], projekt->Boden, 1e-9);
    // The bathroom's sloped floor as rows a client recomputes: its rectangle
    // a formula row, the triangle taken off, no bare floor figure.
    for (const Position& p : positionen) {
        if (OzVergleichsform(p.oz) != QStringLiteral("2.30"))
            continue;
        const QString zeilen = p.zeilen.join(u'\n');
        // "912,40*1,80=" is code 91 followed by the rectangle 2,40*1,80. "914,08=" would be the
        // net floor 4,32 − 0,70 × 0,70 / 2 = 4,32 − 0,245 = 4,075, written as one bare figure.
        EXPECT_TRUE(zeilen.contains(QStringLiteral("912,40*1,80="))) << zeilen.toStdString();
        EXPECT_TRUE(zeilen.contains(QStringLiteral("*Dreieck: - 0,70 × 0,70 / 2 = 0,24")))
            << zeilen.toStdString();
        EXPECT_FALSE(zeilen.contains(QStringLiteral("914,08="))) << zeilen.toStdString();
    }
    EXPECT_NEAR(mengen[QStringLiteral("1.30.A")], projekt->Umfang, 1e-9);
    // The project's wall total is the sum of its two wall positions.
    EXPECT_NEAR(mengen[QStringLiteral("1.10")] + mengen[QStringLiteral("2.20")], projekt->Wand,
                1e-9);

    // The report's last page lists the same quantities.
    const QString pdf = wurzel.filePath(QStringLiteral("Maler.pdf"));
    ASSERT_EQ(aufmass({"bericht", ordner, "-o", pdf}).code, 0);
    // The page count passed to pdfText selects the last page. simplified() folds line breaks, so
    // phrases that wrap in the PDF still match.
    const QString seite = pdfText(pdf, pdfSeiten(pdf)).simplified();
    EXPECT_TRUE(seite.contains(QStringLiteral("Mengenzusammenstellung"))) << seite.toStdString();
    // The ceiling went to an Eventual position, which says so.
    EXPECT_TRUE(seite.contains(QStringLiteral("01.0020 [Eventual] Decken streichen")))
        << seite.toStdString();
    for (const Position& p : positionen) {
        const LvPosition* lvPosition = PositionSuchen(lv, p.oz);
        ASSERT_TRUE(lvPosition);
        // Each quantity appears at three decimals with a comma, followed by the tender's unit.
        EXPECT_TRUE(seite.contains(QString::number(p.qty, 'f', 3).replace(u'.', u',') + u' ' +
                                   lvPosition->Einheit))
            << p.oz.toStdString() << seite.toStdString();
    }
}

TEST(AufmassGaeb, Rueckgaben) {
    QTemporaryDir wurzel;
    const QString ordner = malerKopieren(wurzel.path());
    const QString lv = daten(Tender);
    const QString ziel = wurzel.filePath(QStringLiteral("aus.x31"));
    // Each bad call must exit 2 with its message and write no X31. The cases: no project; an
    // assignment with no tender; a tender with no assignment; an unknown position; one kind twice,
    // once spelled with an umlaut and once without; a room's kind twice; the unknown kind Tapete;
    // and a file that is no tender.
    const struct {
        QStringList argumente;
        int code;
        const char* meldung;
    } faelle[] = {
        {{"gaeb"}, 2, "Aufruf:"},
        {{"gaeb", ordner, "--zuordnung", "Wandfläche=01.0010"}, 2, "kein Leistungsverzeichnis"},
        {{"gaeb", ordner, "--lv", lv}, 2, "Keiner Position ist eine Menge zugeordnet"},
        {{"gaeb", ordner, "--lv", lv, "--zuordnung", "Wandfläche=9.9999", "--zuordnung",
          "Umfang=01.0030.A"},
         2,
         "keine Position 9.9999"},
        {{"gaeb", ordner, "--lv", lv, "--zuordnung", "Wandfläche=1.10", "--zuordnung",
          "Wandflaeche=1.20"},
         2,
         "Die Wandfläche ist dem Projekt zweimal zugeordnet."},
        {{"gaeb", ordner, "--lv", lv, "--zuordnung", "0020:Sockel=01.0030.A", "--zuordnung",
          "0020:Sockel=01.0030.A"},
         2,
         "Der Sockel ist in Raum 0020 zweimal zugeordnet."},
        {{"gaeb", ordner, "--lv", lv, "--zuordnung", "Türen=1.10", "--zuordnung", "Tueren=1.20"},
         2,
         "Die Türen sind dem Projekt zweimal zugeordnet."},
        {{"gaeb", ordner, "--lv", lv, "--zuordnung", "Tapete=1.10"}, 2, "keine Zuordnung"},
        {{"gaeb", ordner, "--lv", daten(QStringLiteral("gaeb/kein_lv.xml")), "--zuordnung",
          "Umfang=1"},
         2,
         "kein GAEB-Leistungsverzeichnis"},
    };
    for (const auto& f : faelle) {
        // Every case gets the same output path. Since none may write it, its absence after each
        // run shows that each run stopped before writing.
        const Lauf lauf = aufmass(f.argumente + QStringList{"-o", ziel});
        EXPECT_EQ(lauf.code, f.code) << f.argumente.join(u' ').toStdString();
        EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung)))
            << lauf.fehler.toStdString();
        EXPECT_FALSE(QFileInfo::exists(ziel));
    }

    // A room in another room's place: written, named, exit 1.
    QFile kaputt(ordner + QStringLiteral("0040#Flur.skz"));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("2,5\r\nkeine Zahl\r\n");
    kaputt.close();
    const Lauf lauf =
        aufmass({"gaeb", ordner, "--lv", lv, "--zuordnung", "0030:Wandfläche=2.20", "-o", ziel});
    EXPECT_EQ(lauf.code, 1);
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Nicht gelesen: ")))
        << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("Flur")));
    // Room 0030's walls, assigned to 2.20, come out as 19,500 m².
    EXPECT_TRUE(lauf.aus.contains(QStringLiteral("02.0020  19,500 m²"))) << lauf.aus.toStdString();
    EXPECT_TRUE(QFileInfo::exists(ziel));
}

// The painter's kinds by name, with or without umlauts: the skirting less the
// kitchen's door (18,10 + 15,00 − 0,88 + 7,99) and the kitchen's one reveal;
// the X31 rows of each add up to its quantity.
TEST(AufmassGaeb, SockelUndLeibungenZuordnen) {
    QTemporaryDir wurzel;
    const QString ordner = malerKopieren(wurzel.path());
    const QString ziel = wurzel.filePath(QStringLiteral("aus.x31"));
    const struct {
        QStringList zuordnung;
        QStringList zeilen; // of the report on standard output
    } faelle[] = {
        {{"Sockel=01.0030.A", "Leibungsfläche=02.0030"},
         {"01.0030.A  40,210 m", "02.0030  1,080 m²"}},
        {{"Leibungslaenge=01.0030.A", "Leibungsflaeche=02.0030"},
         {"01.0030.A  4,520 m", "02.0030  1,080 m²"}},
        {{"0020:Leibungsfläche=02.0030", "Sockel=01.0030.A"},
         {"01.0030.A  40,210 m", "02.0030  1,080 m²"}},
    };
    // The cases: skirting and reveal area for the whole project; the same by umlaut-free names,
    // with reveal length instead of skirting; and reveal area for room 0020 alone, which gives the
    // same 1,080 m².
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.zuordnung.join(u' ').toStdString());
        // ziel is overwritten by each case and read back below.
        QStringList argumente{"gaeb", ordner, "--lv", daten(Tender), "-o", ziel};
        for (const QString& z : f.zuordnung)
            argumente << QStringLiteral("--zuordnung") << z;
        const Lauf lauf = aufmass(argumente);
        ASSERT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
        for (const QString& zeile : f.zeilen)
            EXPECT_TRUE(lauf.aus.contains(zeile)) << lauf.aus.toStdString();
        QFile datei(ziel);
        ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
        // Each run writes a new file, so each gets a fresh address set.
        std::set<QString> adressen;
        for (const Position& p : positionenLesen(datei.readAll()))
            EXPECT_NEAR(zeilenWert(p.zeilen, adressen), p.qty, 1e-9) << p.oz.toStdString();
    }

    // No room page shows these kinds' rows, so the report's summary of
    // positions does: the kitchen's skirting less its door.
    Zuordnung z;
    // The assignment and the imported tender are stored in the project, so `bericht` needs no
    // options to find them.
    z.Projekt = {{MengenArt::Sockel, QStringLiteral("01.0030.A")}};
    LvImportieren(ordner, daten(Tender));
    ASSERT_EQ(ZuordnungSchreiben(ordner, z), QString());
    const QString pdf = wurzel.filePath(QStringLiteral("Maler.pdf"));
    ASSERT_EQ(aufmass({"bericht", ordner, "-o", pdf}).code, 0);
    const QString seite = pdfText(pdf, pdfSeiten(pdf)).simplified();
    // The kitchen's skirting 15,00, less its door 0,885 (rounded to 0,88 in the door row), gives
    // 14,12.
    for (const char* text : {"0020 Küche (Sockel 14,120)", "0020 Küche, Sockel:", "Wand 6: 3,50",
                             "Wand 5 Tür: − 0,885 = 0,88"})
        EXPECT_TRUE(seite.contains(QString::fromUtf8(text))) << text << seite.toStdString();
}

// A kind whose unit the position does not bill in is refused, naming both,
// unless --einheit-egal is given; stored assignments were asked about in the
// dialog and go as they are.
TEST(AufmassGaeb, EinheitMussPassen) {
    QTemporaryDir wurzel;
    const QString ordner = malerKopieren(wurzel.path());
    const QString lv = daten(Tender);
    const QString ziel = wurzel.filePath(QStringLiteral("aus.x31"));
    // Each case runs without and with --einheit-egal. Without it, a unit mismatch is exit 2 with
    // one line per mismatch, a hint at the option and no file. With it, or when units fit, the
    // result is exit 0 and a file. The last case fits because m2 is accepted for Wandfläche like
    // m².
    const struct {
        QStringList zuordnung;
        const char* meldung; // nullptr: written
    } faelle[] = {
        {{"Umfang=01.0010"},
         "Der Umfang wird in m gemessen, die Position 01.0010 rechnet in „m²“ ab."},
        {{"Wandfläche=01.0030.A", "0030:Türen=1.20"},
         "Die Wandfläche wird in m² gemessen, die Position 01.0030.A rechnet in „m“ ab.\n"
         "Die Türen werden in Stk gezählt, die Position 01.0020 rechnet in „m2“ ab.\n"},
        {{"Deckenfläche=02.0010"}, "die Position 02.0010 rechnet in „psch“ ab"},
        {{"Wandfläche=1.20", "Umfang=01.0030.A"}, nullptr},
    };
    for (const auto& f : faelle) {
        for (const bool egal : {false, true}) {
            QStringList argumente{"gaeb", ordner, "--lv", lv, "-o", ziel};
            for (const QString& z : f.zuordnung)
                argumente << "--zuordnung" << z;
            if (egal)
                argumente << "--einheit-egal";
            SCOPED_TRACE(argumente.join(u' ').toStdString());
            // The old file is removed first, so its existence reflects this run only.
            QFile::remove(ziel);
            const Lauf lauf = aufmass(argumente);
            if (f.meldung && !egal) {
                EXPECT_EQ(lauf.code, 2);
                EXPECT_TRUE(lauf.fehler.contains(QString::fromUtf8(f.meldung)))
                    << lauf.fehler.toStdString();
                EXPECT_TRUE(lauf.fehler.contains(QStringLiteral("--einheit-egal")));
                EXPECT_FALSE(QFileInfo::exists(ziel));
            } else {
                EXPECT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
                EXPECT_TRUE(QFileInfo::exists(ziel));
            }
        }
    }
    // A stored assignment with the first case's mismatch. Exported with the stored tender it goes
    // through; naming the tender with --lv is refused with exit 2.
    Zuordnung z;
    z.Projekt = {{MengenArt::Umfang, QStringLiteral("01.0010")}};
    ASSERT_EQ(ZuordnungSchreiben(ordner, z), QString());
    LvImportieren(ordner, lv);
    EXPECT_EQ(aufmass({"gaeb", ordner, "-o", ziel}).code, 0);
    EXPECT_EQ(aufmass({"gaeb", ordner, "--lv", lv, "-o", ziel}).code, 2);
}
