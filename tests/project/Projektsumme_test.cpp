/*
 * Checks how a project folder is read into a room summary and what is built from that summary.
 * Each test fills a temporary folder, mostly through dreiRaeume, and calls ProjektSummeLesen
 * first. The result then goes to NichtGeleseneRaeume, ProjektCsv or ProjektTabelle, so every later
 * check depends on that one read. The cases cover list order and totals, rooms that fail to read,
 * the exact CSV bytes, table alignment, folders that cannot be read, labels that look like
 * formulas, and sync copies that must not count.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string_view>

#include "QtDrucken.h"
#include "Raeume.h"
#include "project/Projektsumme.h"

// The folder holds Flur as 5#Flur.skz, yet it is listed as 0005 ahead of 0010, so room numbers are
// padded to four digits for sorting and display.
TEST(Projektsumme, RaeumeInListenfolgeMitSummenUndFehlern) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    dateiSchreiben(ordner + QStringLiteral("0040#Leer.skz"), "");
    // This entry list is compared again at the end, so reading must not create any file, lock or
    // copy in the folder.
    const QStringList vorher = QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Name, QStringLiteral("Haus"));
    QStringList reihe;
    for (const ProjektRaum& r : p->Raeume)
        reihe << r.Zeile.Nummer + (r.Summe ? QStringLiteral("+") : QStringLiteral("-"));
    // Summe is present only for rooms that were read; the broken 0030 and the empty 0040 stay in
    // the list, marked with a minus.
    EXPECT_EQ(reihe, (QStringList{"0005+", "0010+", "0020+", "0030-", "0040-"}));
    EXPECT_EQ(p->lesbareRaeume(), 3);
    // Wall area is perimeter × 2,50 less openings: Flur 14,4 × 2,5 = 36, Küche 35 - 1,68 - 1,89 +
    // 1,00 reveal = 32,43, Bad 9 × 2,5 = 22,5.
    EXPECT_NEAR(p->Wand, 36 + 32.43 + 22.5, 1e-9);
    EXPECT_NEAR(p->Boden, 7.2 + 12 + 5, 1e-9);
    EXPECT_NEAR(p->Umfang, 14.4 + 14 + 9, 1e-9);
    const QStringList fehler = NichtGeleseneRaeume(*p);
    ASSERT_EQ(fehler.size(), 2);
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("0030#Kaputt.skz"))) << fehler[0].toStdString();
    // The second text line of the broken file holds no number, and the message names that line.
    EXPECT_TRUE(fehler[0].contains(QStringLiteral("Zeile 2"))) << fehler[0].toStdString();
    EXPECT_TRUE(fehler[1].contains(QStringLiteral("0040#Leer.skz"))) << fehler[1].toStdString();
    // Reading leaves the folder as it was.
    EXPECT_EQ(QDir(ordner).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
}

// The added trapezoid has no room height, so its wall, opening and reveal cells stay empty, while
// its floor and perimeter still come from the outline.
TEST(Projektsumme, CsvUndTabelle) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    TZazore trapez;
    trapez.RaumHoehe.clear(); // no areas, but a floor taken from the drawing
    VorlageAnlegen(trapez, Vorlage::Trapez, 1022, 625);
    for (int i = 0; i < 4; ++i)
        trapez.Waende[std::size_t(i)].Laenge = 4;
    // 622 × 425 = 264350 pixel², divided by 50² = 2500, gives 105,74.
    trapez.Massstab = 50; // (422 + 822) / 2 × 425 pixels: 105,74 m²
    ZazoreSpeichern(ordner + QStringLiteral("0025#Erker; Süd.skz"), trapez);
    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);

    // In the sum row: walls 36 + 32,43 + 22,50 = 90,93; floors 7,20 + 12 + 5 + 105,74 = 129,94,
    // which carries the trapezoid's ≈; skirting 52,50, where Küche's 13,10 is 14 less its 0,90
    // door. Bad's ceiling 5,00 comes from its ceiling box.
    const QByteArray csv = ProjektCsv(*p, 2);
    // The bytes start with the UTF-8 byte order mark, which is why the text comparison below skips
    // three bytes.
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));
    // Every room in the order listed: one that could not be read has its
    // reason and no figures; the ceiling column holds the ceiling box's sum,
    // else the floor.
    EXPECT_EQ(QString::fromUtf8(csv.mid(3)),
              QStringLiteral("Raum-Nr.;Bezeichnung;Wandfläche (m²);Fensterfläche (m²);"
                             "Türfläche (m²);Bodenfläche (m²);Decke (m²);Umfang (m);Sockel (m);"
                             "Leibungsfläche (m²);Leibungslänge (m);Fehler\r\n"
                             "0005;Flur;36,00;0,00;0,00;7,20;7,20;14,40;14,40;0,00;0,00;\r\n"
                             "0010;Küche;32,43;1,68;1,89;12,00;12,00;14,00;13,10;1,00;4,00;\r\n"
                             "0020;Bad;22,50;0,00;0,00;5,00;5,00;9,00;9,00;0,00;0,00;\r\n"
                             "0025;\"Erker; Süd\";;;;≈ 105,74;≈ 105,74;16,00;16,00;;;\r\n"
                             "0030;Kaputt;;;;;;;;;;Die Zazore „0030#Kaputt.skz“ ist fehlerhaft: "
                             "Zeile 2: „keine Zahl“ ist keine Zahl.\r\n"
                             ";Summe;90,93;1,68;1,89;≈ 129,94;≈ 129,94;53,40;52,50;1,00;4,00;\r\n"
                             ";Abrechnung: Standard, alle Öffnungen abgezogen;;;;;;;;;;\r\n"));

    // Figures end where their heading ends; unknown ones stay blank.
    const QStringList zeilen = ProjektTabelle(*p, 1).split(u'\n');
    // With 1 the table shows one decimal. Row 0 is the heading, 2 is Küche, 4 the trapezoid, 5 the
    // totals and 7 the billing note.
    ASSERT_GE(zeilen.size(), 8);
    const QString& kopf = zeilen[0];
    const auto ende = [](const QString& zeile, const QString& text) {
        return zeile.indexOf(text) + text.size();
    };
    EXPECT_TRUE(kopf.startsWith(QStringLiteral("Raum-Nr.  Bezeichnung  Wandfläche (m²)")));
    EXPECT_TRUE(zeilen[2].startsWith(QStringLiteral("0010      Küche"))) << zeilen[2].toStdString();
    // The first (m²) in the heading belongs to Wandfläche, so Küche's wall figure must be
    // right-aligned under it.
    EXPECT_EQ(ende(zeilen[2], QStringLiteral("32,4")), ende(kopf, QStringLiteral("(m²)")));
    EXPECT_EQ(ende(zeilen[4], QStringLiteral("≈ 105,7")),
              ende(kopf, QStringLiteral("Bodenfläche (m²)")));
    EXPECT_EQ(zeilen[4].size(), kopf.size());
    // The number column is ten wide, Raum-Nr. plus two blanks, and it is blank in the sum row; the
    // Küche row fills it as 0010 and six blanks.
    EXPECT_TRUE(zeilen[5].startsWith(QStringLiteral("          Summe"))) << zeilen[5].toStdString();
    EXPECT_EQ(zeilen[7], QStringLiteral("Abrechnung: Standard, alle Öffnungen abgezogen"));
}

TEST(Projektsumme, OrdnerDerSichNichtLesenLaesst) {
    QTemporaryDir wurzel;
    dateiSchreiben(wurzel.filePath(QStringLiteral("datei")), "x");
    for (const QString& pfad :
         {wurzel.filePath(QStringLiteral("fehlt")), wurzel.filePath(QStringLiteral("datei"))}) {
        try {
            ProjektSummeLesen(pfad, 2);
            ADD_FAILURE() << pfad.toStdString();
        } catch (const ProjektFehler& f) {
            EXPECT_TRUE(f.meldung().contains(pfad)) << f.meldung().toStdString();
        }
    }
}

// A spreadsheet runs a text cell that starts like a formula: such cells start
// with an apostrophe instead. Figures stay numbers, a negative one too.
TEST(Projektsumme, CsvTextZellenWerdenKeineFormeln) {
    QTemporaryDir wurzel;
    const QString ordner = wurzel.filePath(QStringLiteral("Formeln/"));
    QDir().mkpath(ordner);
    TZazore minus = kueche();
    // The ceiling box of 0080 yields -6, which must stay a plain negative number in the ceiling
    // column, with no apostrophe.
    minus.Decke = TFormelFeld{TagDecke, QStringLiteral("-2*3="), 0, 0, 100, 50};
    // The expected rows show the rules. A label starting with =, +, -, @, tab or carriage return
    // gets a leading apostrophe. A label holding a quote or carriage return is also quoted, with
    // inner quotes doubled. A label starting with a letter is left as it is.
    const struct {
        const char* datei;
        const char* zeile; // its line in the file
    } faelle[] = {
        {"0010#=HYPERLINK(\"x\").skz", "0010;\"'=HYPERLINK(\"\"x\"\")\";32,43;"},
        {"0020#+SUM(1+1).skz", "0020;'+SUM(1+1);32,43;"},
        {"0030#-2+3.skz", "0030;'-2+3;32,43;"},
        {"0040#@Küche.skz", "0040;'@Küche;32,43;"},
        {"0050#\tTab.skz", "0050;'\tTab;32,43;"},
        {"0060#\rWagen.skz", "0060;\"'\rWagen\";32,43;"},
        {"0070#Küche -Süd=.skz", "0070;Küche -Süd=;32,43;"},
        {"0080#Minus.skz", "0080;Minus;32,43;1,68;1,89;12,00;-6,00;14,00;13,10;1,00;4,00;\r\n"},
    };
    for (const auto& f : faelle)
        ZazoreSpeichern(ordner + QString::fromUtf8(f.datei),
                        std::string_view(f.datei).starts_with("0080") ? minus : kueche());
    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);
    const QString csv = QString::fromUtf8(ProjektCsv(*p, 2));
    for (const auto& f : faelle)
        EXPECT_TRUE(csv.contains(QStringLiteral("\r\n") + QString::fromUtf8(f.zeile)))
            << f.zeile << '\n'
            << csv.toStdString();
}

TEST(Projektsumme, KonfliktkopienUndTransfersZaehlenNie) {
    QTemporaryDir wurzel;
    const QString ordner = dreiRaeume(wurzel.path());
    const auto ohne = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(ohne);
    // Each a whole, readable room: counted, it would show in every total.
    QFile kueche(ordner + QStringLiteral("0010#Küche.skz"));
    for (const char* name :
         {"0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz",
          "0010#Küche (conflicted copy 2026-12-17 101112).skz",
          "0010#Küche_conflict-20261217-101112.skz",
          "0010#Küche (Tablet in Konflikt stehende Kopie 2026-12-17).skz",
          "0010#Küche (Tom's conflicted copy 2026-12-17).skz", "~syncthing~0010#Küche.skz.tmp",
          ".syncthing.0010#Küche.skz.tmp", "0040#Notiz.txt"})
        ASSERT_TRUE(kueche.copy(ordner + QString::fromUtf8(name))) << name;

    const auto mit = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(mit);
    EXPECT_EQ(mit->Raeume.size(), ohne->Raeume.size());
    EXPECT_EQ(mit->Wand, ohne->Wand);
    EXPECT_EQ(mit->Boden, ohne->Boden);
    EXPECT_EQ(mit->Umfang, ohne->Umfang);
    EXPECT_EQ(ProjektCsv(*mit, 2), ProjektCsv(*ohne, 2));
    // Five entries are recorded as conflicts, each pointing back to 0010#Küche.skz. Of the eight
    // files copied, the other three are neither counted nor listed.
    ASSERT_EQ(mit->Konflikte.size(), 5u);
    for (const Konfliktkopie& k : mit->Konflikte)
        EXPECT_EQ(k.Original, QStringLiteral("0010#Küche.skz")) << k.Datei.toStdString();
}
