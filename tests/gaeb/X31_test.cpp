/*
 * Checks the GAEB X31 quantity-takeoff export: how RebZeilen lays out 80-column REB rows, how
 * RebAdresse counts row addresses and where it stops, and what X31Bytes writes or refuses with an
 * LvFehler. Bills come from fixture tenders via LvAusBytes or from hand positions via
 * LvAusHandPositionen. Quantities are built with the zeile and jedePosition helpers. When the
 * schema file exists, schemaFehler runs xmllint on the written bytes, and only then are the schema
 * checks made.
 */
#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "gaeb/X31.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>
#include <set>

#include "project/Zuordnung.h"

namespace {

MengenZeile zeile(const char* text, const char* ausdruck, std::optional<double> ergebnis,
                  bool genau = true) {
    // A box line ends in "=".
    const QString t = QString::fromUtf8(text);
    // The last field marks a box line, which is set only when there is a result and the text ends
    // in "=". So "Wand 1" gives false, and "-1*0,5+2=" with 1.5 gives true.
    return {t, QString::fromUtf8(ausdruck), ergebnis, genau, ergebnis && t.endsWith(u'=')};
}

} // namespace

// Each derivation row as 80-column REB rows (0-based ruler above the cases).
TEST(X31, RebZeilen) {
    // Each case pairs one takeoff row with the exact REB rows it must become. A ruler comment
    // above the cases gives the column positions.
    const struct {
        MengenZeile zeile;
        std::vector<const char*> soll;
    } faelle[] = {
        //                0         1         2         3         4         5         6         7
        //                01234567890123456789012345678901234567890123456789012345678901234567890123456789
        {zeile("Wand 1", "4,00*2,50", 10),
         {"             Wand 1          914,00*2,50=                            0001A0     "}},
        {zeile("Fenster", "-1,20*1,40", -1.68),
         {"             Fenster  -      911,20*1,40=                            0001A0     "}},
        // Rounded: the result counts, the expression stands above it.
        {zeile("Wand 2", "3,85*2,55", 9.82, false),
         {"            *Wand 2: 3,85 × 2,55 = 9,82                              0001A0     ",
          "             Wand 2          919,82=                                 0001B0     "}},
        // A box line is its own formula; a sum with a leading minus keeps it.
        {zeile("-1*0,5+2=", "-1*0,5+2", 1.5),
         {"            *-1*0,5+2=1,5                                            0001A0     ",
          "                             911,5=                                  0001B0     "}},
        {zeile("2*0,3*2,55=", "2*0,3*2,55", 1.53),
         {"                             912*0,3*2,55=                           0001A0     "}},
        {zeile("Zwischenwand 1", "2,00*2,50", 5),
         {"            *Zwischenwand 1                                          0001A0     ",
          "                             912,00*2,50=                            0001B0     "}},
        {zeile("Fenster 1,20 × 1,40 = 1,68 übermessen – Ω", "", std::nullopt),
         {"            *Fenster 1,20 × 1,40 = 1,68 übermessen – ?               0001A0     "}},
        // A deduction's minus and a drawn floor's "≈" in the row's characters.
        {zeile("Dreieck", "-0,70*0,70/2", -0.24, false),
         {"            *Dreieck: - 0,70 × 0,70 / 2 = 0,24                       0001A0     ",
          "             Dreieck  -      910,24=                                 0001B0     "}},
        {zeile("≈ Boden aus der Zeichnung", "26,44", 26.44),
         {"            *~ Boden aus der Zeichnung                               0001A0     ",
          "                             9126,44=                                0001B0     "}},
        {zeile("Nische", "1,111+2,222+3,333+4,444+5,555+6,666+7,777+8,888", 39.996),
         {"             Nische          911,111+2,222+3,333+4,444+5,555+6,666+  0001A0     ",
          "                             917,777+8,888=                          0001B0     "}},
    };
    for (const auto& f : faelle) {
        // A fresh address for every case, so each starts at 0001A0 and a second row gets 0001B0.
        RebAdresse adresse;
        const QStringList ist = RebZeilen(f.zeile, adresse, 2);
        // A wrong row count stops the case and prints all rows it produced.
        ASSERT_EQ(std::size_t(ist.size()), f.soll.size()) << ist.join(u'\n').toStdString();
        for (std::size_t i = 0; i < f.soll.size(); ++i) {
            EXPECT_EQ(ist[qsizetype(i)], QString::fromUtf8(f.soll[i]));
            // Every row must be exactly 80 characters wide, whatever its content.
            EXPECT_EQ(ist[qsizetype(i)].size(), 80);
        }
    }
}

// Addresses run A to Z, then the next sheet; after sheet 9999 the sheets
// begin again with the next index digit; after index 9 there are none.
TEST(X31, RebAdressenEinmalig) {
    RebAdresse adresse;
    std::set<QString> gesehen;
    QString letzte;
    // A sheet holds 26 letters, so row 27 opens sheet 0002, and row 9999 × 26 = 259,974 is the
    // last of index digit 0. Ten index digits give 2,599,740 rows, the number the refusal names.
    for (int i = 1; i <= RebAdressenHoechstens; ++i) {
        letzte = adresse.naechste();
        switch (i) {
        case 27:
            EXPECT_EQ(letzte, QStringLiteral("0002A0"));
            break;
        case 9999 * 26:
            EXPECT_EQ(letzte, QStringLiteral("9999Z0"));
            break;
        case 9999 * 26 + 1:
            EXPECT_EQ(letzte, QStringLiteral("0001A1"));
            break;
        default:
            break;
        }
        // Unique past the end of the first index digit, where a sheet taken
        // modulo 10,000 began again after 259,974 rows.
        if (i <= 9999 * 26 + 2 * 26) {
            // Only the first 259,974 + 52 addresses go into the set, enough to pass the first
            // index roll-over.
            EXPECT_TRUE(gesehen.insert(letzte).second) << i;
        }
    }
    EXPECT_EQ(letzte, QStringLiteral("9999Z9"));
    try {
        // One more address past 9999Z9 must throw an LvFehler rather than repeat an address.
        adresse.naechste();
        ADD_FAILURE() << "keine Adresse mehr frei, doch keine Ablehnung";
    } catch (const LvFehler& f) {
        EXPECT_TRUE(f.grund().contains(QStringLiteral("2.599.740 Zeilen")))
            << f.grund().toStdString();
    }
}

// Names from rooms and tenders come back as they were written, markup and all.
TEST(X31, NamenMitZeichenDerAuszeichnung) {
    LvPosition p;
    p.Oz = QStringLiteral("01.0010");
    p.Einheit = QStringLiteral("m²");
    Leistungsverzeichnis lv = LvAusHandPositionen({p});
    lv.ProjektName = QStringLiteral("Haus \"A\" & <B>");
    Mengenermittlung m;
    PositionsMenge pm{lv.Positionen.front(), {}, 1.5};
    RaumBeitrag b;
    b.Nummer = QStringLiteral("0010");
    b.Bezeichnung = QStringLiteral("Bad & WC <EG> \"alt\"");
    b.Zeilen = {zeile("Wand 1", "1,50", 1.5)};
    b.Menge = 1.5;
    pm.Beitraege = {b};
    m.Positionen = {pm};

    // QXmlStreamReader unescapes what it reads, so names read back equal to what was put in show
    // that quotes, "&" and "<" were written so that they read back as they were.
    QXmlStreamReader r(X31Bytes(lv, m, QDateTime::currentDateTime()));
    QStringList zeilen;
    QString projekt;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("RefPrjName"))
            projekt = r.readElementText();
        else if (r.isStartElement() && r.name() == QLatin1String("QTakeoff"))
            zeilen << r.attributes().value(QLatin1String("Row")).toString();
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(projekt, lv.ProjektName);
    ASSERT_EQ(zeilen.size(), 2);
    // From column 13 the first takeoff row carries the room number and name, followed by ",
    // Wandfläche".
    EXPECT_EQ(zeilen[0].mid(13, 36), QStringLiteral("0010 Bad & WC <EG> \"alt\", Wandfläche"));
}

namespace {

// Why the official schema refuses `x31`: empty when it takes it; nothing
// when the schema or xmllint is not at hand (said once).
std::optional<QString> schemaFehler(const QByteArray& x31) {
    const QString schema =
        QStringLiteral(ZR_TESTDATA "/../../../shared/gaeb/schemas/GAEB_DA_XML_31_3.3_2023-01.xsd");
    if (!QFile::exists(schema)) {
        // The static flag with std::exchange prints the skip note on the first call only.
        // Returning nullopt makes every caller skip its schema compare.
        static bool gesagt = false;
        if (!std::exchange(gesagt, true))
            std::printf("Schemaprüfung übersprungen: ../shared/gaeb/schemas fehlt\n");
        return std::nullopt;
    }
    QTemporaryDir ordner;
    QFile datei(ordner.filePath(QStringLiteral("t.x31")));
    // A file that cannot be written whole counts as a refusal with its own reason.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(x31) != x31.size())
        return QStringLiteral("nicht geschrieben");
    datei.close();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                              schema, datei.fileName()});
    // If xmllint cannot start, waitForFinished returns false at once, so that case also returns
    // "xmllint läuft nicht" rather than nullopt. A run gets at most 60 s.
    if (!xmllint.waitForFinished(60000))
        return QStringLiteral("xmllint läuft nicht");
    // Exit code 0 gives the empty string. Otherwise xmllint's error output, cut to 2000
    // characters, is the reason.
    return xmllint.exitCode() == 0 ? QString()
                                   : QString::fromUtf8(xmllint.readAllStandardError()).left(2000);
}

// Every position of the bill with `menge`, from one room row each.
Mengenermittlung jedePosition(const Leistungsverzeichnis& lv, double menge = 12.5) {
    // Each position gets one room contribution of 12.5 from the row 2,50*5. Only the position
    // total takes `menge`; the contribution keeps 12.5.
    Mengenermittlung m;
    for (const LvPosition& p : lv.Positionen) {
        RaumBeitrag b;
        b.Nummer = QStringLiteral("0010");
        b.Bezeichnung = QStringLiteral("Küche");
        b.Zeilen = {zeile("Wand 1", "2,50*5", 12.5)};
        b.Menge = 12.5;
        m.Positionen.push_back({p, {b}, menge});
    }
    return m;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    // A file that cannot be opened yields empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The X31 of every fixture tender, and of one whose breakdown carries a
// vendor's element in the wrong order, is what the schema takes; the
// breakdown written is the one declared, nothing of the vendor's.
TEST(X31, SchemagerechtZuJederAusschreibung) {
    const QString gaeb = QStringLiteral(ZR_TESTDATA "/gaeb/");
    QByteArray fremd = lesen(gaeb + QStringLiteral("malerarbeiten_33.x83"));
    // A breakdown level is rewritten so that its elements come in a different order with Type
    // last, and a foreign "mal:" element is put before them.
    fremd.replace("<Type>BoQLevel</Type>\n          <LblBoQBkdn>Titel</LblBoQBkdn>",
                  "<mal:Stufe>T</mal:Stufe><LblBoQBkdn>Titel</LblBoQBkdn><Num>Yes</Num>"
                  "<Alignment>left</Alignment><Type>Lot</Type>");
    // The replace must have matched, or the vendor case would test nothing.
    ASSERT_TRUE(fremd.contains("<mal:Stufe>"));
    const std::pair<QString, QByteArray> faelle[] = {
        {QStringLiteral("malerarbeiten_31.x86"),
         lesen(gaeb + QStringLiteral("malerarbeiten_31.x86"))},
        {QStringLiteral("malerarbeiten_33.x83"),
         lesen(gaeb + QStringLiteral("malerarbeiten_33.x83"))},
        {QStringLiteral("schemagerecht_33.x81"),
         lesen(gaeb + QStringLiteral("schemagerecht_33.x81"))},
        {QStringLiteral("fremd.x83"), fremd},
    };
    for (const auto& [name, bytes] : faelle) {
        SCOPED_TRACE(name.toStdString());
        const Leistungsverzeichnis lv = LvAusBytes(bytes, name);
        const QByteArray x31 =
            X31Bytes(lv, jedePosition(lv, 12345678.012), QDateTime::currentDateTime());
        EXPECT_FALSE(x31.contains("mal:")) << x31.toStdString();
        EXPECT_TRUE(x31.contains("<Qty>12345678.012</Qty>"));
        if (const auto fehler = schemaFehler(x31)) {
            EXPECT_EQ(*fehler, QString()) << x31.left(3000).toStdString();
        }
    }
    const Leistungsverzeichnis lv = LvAusBytes(fremd, QStringLiteral("fremd.x83"));
    const QByteArray x31 = X31Bytes(lv, jedePosition(lv), QDateTime::currentDateTime());
    // Read from the rewritten file, the breakdown comes out with Type first, then the label,
    // Length, Num and Alignment, whatever order the input had.
    EXPECT_TRUE(x31.contains("<BoQBkdn>\n    <Type>Lot</Type>\n    <LblBoQBkdn>Titel</LblBoQBkdn>\n"
                             "    <Length>2</Length>\n    <Num>Yes</Num>\n"
                             "    <Alignment>left</Alignment>\n   </BoQBkdn>"))
        << x31.left(1500).toStdString();
}

// No file the schema would refuse: each reason names the position.
TEST(X31, UngueltigesWirdAbgelehnt) {
    // A hand position with only an OZ and the unit m².
    const auto hand = [](const char* oz) {
        LvPosition p;
        p.Oz = QString::fromUtf8(oz);
        p.Einheit = QStringLiteral("m²");
        return p;
    };
    const struct {
        std::vector<LvPosition> positionen;
        double menge;
        const char* grund;
    } faelle[] = {
        {{hand("1.2.3.4.5.6.7.8")}, 1, "Die Positionsnummer „1.2.3.4.5.6.7.8“ hat 8 Stufen"},
        {{hand("01.0010"), hand("1.2.3.4.5.6.7.8")}, 1, "„1.2.3.4.5.6.7.8“ hat 8 Stufen"},
        {{hand("01.0010")},
         1e11,
         "Die Menge 100000000000,000 der Position 01.0010 hat mehr als 11"},
        {{hand("01.0010")}, -123456789.123, "der Position 01.0010 hat mehr als 11"},
        {{hand("01.00-1")}, 1, "„01.00-1“ lässt sich in GAEB nicht schreiben"},
    };
    // Each case must be refused, and the reason must contain the given text, which names the
    // position.
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.grund);
        const Leistungsverzeichnis lv = LvAusHandPositionen(f.positionen);
        Mengenermittlung m = jedePosition(lv, f.menge);
        // Only the first position keeps a quantity. In the second case the faulty OZ belongs to
        // the second position, which has none, yet it is still refused.
        m.Positionen.resize(1);
        try {
            X31Bytes(lv, m, QDateTime::currentDateTime());
            ADD_FAILURE() << "geschrieben";
        } catch (const LvFehler& fehler) {
            EXPECT_TRUE(fehler.grund().contains(QString::fromUtf8(f.grund)))
                << fehler.grund().toStdString();
        }
    }
    // Seven levels and 99 999 999 999 go.
    const Leistungsverzeichnis lv = LvAusHandPositionen({hand("1.2.3.4.5.6.7")});
    const QByteArray x31 =
        X31Bytes(lv, jedePosition(lv, 99999999999.0), QDateTime::currentDateTime());
    if (const auto fehler = schemaFehler(x31)) {
        EXPECT_EQ(*fehler, QString());
    }
}

// A project of more rows than one index digit of addresses holds: each row
// its own address, and the schema takes the file.
TEST(X31, MehrZeilenAlsEinIndexFasst) {
    LvPosition p;
    p.Oz = QStringLiteral("01.0010");
    const Leistungsverzeichnis lv = LvAusHandPositionen({p});
    RaumBeitrag b;
    b.Nummer = QStringLiteral("0010");
    // 9999 × 26 + 100 = 260,074 rows is 100 more than index digit 0 holds, so addresses must go on
    // with 0001A1.
    b.Zeilen.assign(9999 * 26 + 100, zeile("Wand", "1", 1));
    // The contribution's quantity equals its row count, since each row gives 1.
    b.Menge = double(b.Zeilen.size());
    Mengenermittlung m;
    m.Positionen.push_back({lv.Positionen.front(), {b}, b.Menge});
    const QByteArray x31 = X31Bytes(lv, m, QDateTime::currentDateTime());
    EXPECT_TRUE(x31.contains("0001A1"));
    if (const auto fehler = schemaFehler(x31)) {
        EXPECT_EQ(*fehler, QString());
    }
}
