// The project a painter would make: a living room with a wall box and a
// ceiling box, an L-shaped kitchen with a window, its reveal and a door
// 0,885 wide, and a bathroom with one sloped corner. A client who checks the
// figures must find every one of them as the sum of the rows printed above it,
// and the same in the tree, the table, the spreadsheet file and the PDF.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "QtDrucken.h"
#include "cli/AufmassLauf.h"
#include "project/Mengenermittlung.h"
#include "project/Raeume.h"
#include "quantities/Formel.h"
#include "quantities/Zahlentext.h"
#include "report/Poppler.h"
#include "sketch/Projektdatei.h"

namespace {

// Copies a bundled painter project into temporary folders, runs the command-line tool on it and
// checks that every printed figure can be recomputed from the rows printed above it. baumPruefen
// splits the indented output of "baum" into depth and text rows. It recomputes each wall from its
// area product, reveals, boxes and openings, and each floor and ceiling from its formula rows,
// then returns the printed totals. The first test matches those totals against each room's CSV row
// and the report text. The other tests check that a rule stored in the folder survives a copy, and
// that one ceiling figure is printed alike in every output.
const QStringList Raeume = {QStringLiteral("0010#Wohnzimmer.skz"), QStringLiteral("0020#Küche.skz"),
                            QStringLiteral("0030#Bad.skz")};

// The bundled project copied into `wurzel`, hidden files included.
QString projektKopieren(const QString& von, const QString& wurzel) {
    // The trailing slash lets callers append a room's file name directly, as in `ordner +
    // Raeume[r]`.
    const QString ordner = wurzel + QStringLiteral("/Maler/");
    QDir().mkpath(ordner);
    // QDir::Hidden is needed so that dot files such as the project settings are copied too;
    // without them a copied folder would lose its billing rule. Copy results are not checked.
    for (const QFileInfo& f : QDir(von).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(f.filePath(), ordner + f.fileName());
    return ordner;
}

// Used on figures printed with a decimal comma, such as "0,885"; surrounding blanks are trimmed
// first.
double zahl(const QString& text) {
    return double(TextZuZahl(text.trimmed()));
}

// Recomputed values are rounded to two places like the printed ones, so they can be compared with
// a 1e-9 tolerance.
double zweiStellen(double wert) {
    return double(RundenDezimal(wert, 2));
}

// One output row: its indent level and its trimmed text.
struct Zeile {
    int tiefe;
    QString text;
};

std::vector<Zeile> zeilen(const QString& baum) {
    std::vector<Zeile> aus;
    for (const QString& z : baum.split(u'\n', Qt::SkipEmptyParts)) {
        // Two blanks make one level, so "    Leibung …" with four blanks gets depth 2.
        const qsizetype blanks = z.size() - z.trimmed().size();
        aus.push_back({int(blanks / 2), z.trimmed()});
    }
    return aus;
}

// "Titel (12,3 m²)" or "Titel: 12,3 m²": the figure.
double figur(const QString& text) {
    // Either "(" or ":" may open the figure, so both "Wand 1 (14,79 m²)" and "Fensterfläche: 2,43
    // m²" yield the number. If nothing matches, a failure is recorded and the empty capture is
    // parsed.
    static const QRegularExpression muster(QStringLiteral("[(:] ?(-?[0-9,]+) m²"));
    const auto treffer = muster.match(text);
    EXPECT_TRUE(treffer.hasMatch()) << text.toStdString();
    return zahl(treffer.captured(1));
}

// The value after a row's last "=", 0 for a text line or "Fehler".
double nachGleich(const QString& text) {
    // The last "=" is used, so a row that holds several "=" gives its final result.
    const qsizetype gleich = text.lastIndexOf(u'=');
    if (gleich < 0)
        return 0;
    // Text that is not a number, such as "Fehler", gives 0, so text rows add nothing to a sum.
    const auto wert = TextZuZahlOpt(text.mid(gleich + 1).trimmed());
    return wert ? double(*wert) : 0;
}

// Recomputes every figure of a measurement tree from the rows under it and
// returns the three totals as printed.
struct Summen {
    // Wall, window and door totals of one room in m².
    double wand = 0, fenster = 0, tuer = 0;
};
// Makes two passes over the rows: one for walls and their groups, one for floor and ceiling. It
// records the figures as printed and expects each of them to equal the rounded sum of the printed
// row values beneath it.
Summen baumPruefen(const QString& baum) {
    const std::vector<Zeile> z = zeilen(baum);
    Summen gezeigt, nachgerechnet;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const QString& t = z[i].text;
        // The printed room totals may be at any depth; they are read here, before the wall filter
        // skips the row.
        if (t.startsWith(QStringLiteral("Gesamtwandfläche:")))
            gezeigt.wand = figur(t);
        else if (t.startsWith(QStringLiteral("Fensterfläche:")))
            gezeigt.fenster = figur(t);
        else if (t.startsWith(QStringLiteral("Türfläche:")))
            gezeigt.tuer = figur(t);
        // Only a top-level "Wand …" or "Zwischenwand …" heading that carries a figure in
        // parentheses starts a wall check.
        if (z[i].tiefe != 0 || !t.contains(u'(') ||
            !(t.startsWith(QStringLiteral("Wand ")) ||
              t.startsWith(QStringLiteral("Zwischenwand "))))
            continue;
        // One wall or intermediate wall and its rows.
        double wand = 0;
        // The row right after the heading must be the gross area, a product of exactly two
        // factors.
        std::size_t k = i + 1;
        const QStringList faktoren =
            z[k].text.section(QStringLiteral(" = "), 0, 0).split(QStringLiteral(" × "));
        EXPECT_EQ(faktoren.size(), 2) << z[k].text.toStdString();
        EXPECT_NEAR(nachGleich(z[k].text), zweiStellen(zahl(faktoren[0]) * zahl(faktoren[1])), 1e-9)
            << z[k].text.toStdString();
        wand += nachGleich(z[k].text);
        // Walks every row deeper than the heading. Depth-1 rows are groups such as a window, a
        // door or a box; deeper rows are their measure rows.
        for (++k; k < z.size() && z[k].tiefe > 0; ++k) {
            const QString& gruppe = z[k].text;
            if (z[k].tiefe != 1)
                continue;
            // A group marked "übermessen" still has its own figure checked, but it is neither
            // taken off the wall nor counted in the window or door total.
            const bool uebermessen = gruppe.contains(QStringLiteral("übermessen"));
            const bool fenster = gruppe.startsWith(QStringLiteral("Fenster"));
            const bool tuer = gruppe.startsWith(QStringLiteral("Tür"));
            double summe = 0;
            for (std::size_t r = k + 1; r < z.size() && z[r].tiefe > 1; ++r) {
                const QString& zeile = z[r].text;
                const double wert = nachGleich(zeile);
                // A reveal is added to the wall as (width + 2 × height) × depth. For example,
                // (1,76 + 2 × 1,38) × 0,24 = 4,52 × 0,24 = 1,0848, which is printed as 1,08.
                if (zeile.startsWith(QStringLiteral("Leibung"))) {
                    static const QRegularExpression leibung(QStringLiteral(
                        "^Leibung \\(([0-9,]+) \\+ 2 × ([0-9,]+)\\) × ([0-9,]+) = "));
                    const auto m = leibung.match(zeile);
                    EXPECT_TRUE(m.hasMatch()) << zeile.toStdString();
                    EXPECT_NEAR(wert,
                                zweiStellen((zahl(m.captured(1)) + 2 * zahl(m.captured(2))) *
                                            zahl(m.captured(3))),
                                1e-9)
                        << zeile.toStdString();
                    wand += wert;
                    continue;
                }
                // An opening row is width × height. For example, 0,885 × 2,01 = 1,77885, which is
                // printed as 1,78.
                if (fenster || tuer) {
                    // "b × h = a"
                    const QStringList teile =
                        zeile.section(QStringLiteral(" = "), 0, 0).split(QStringLiteral(" × "));
                    EXPECT_NEAR(wert, zweiStellen(zahl(teile[0]) * zahl(teile[1])), 1e-9)
                        << zeile.toStdString();
                    summe += wert;
                    if (!uebermessen)
                        wand -= wert;
                } else {
                    // Rows of any other group are added to the wall with their printed value; text
                    // rows add 0.
                    wand += wert; // a box line
                }
            }
            if (fenster || tuer) {
                // The group's figure must equal the rounded sum of its rows.
                EXPECT_NEAR(figur(gruppe), zweiStellen(summe), 1e-9) << gruppe.toStdString();
                // The totals add the printed group figures rather than unrounded sums, so they can
                // match the printed totals to the cent.
                if (!uebermessen)
                    (fenster ? nachgerechnet.fenster : nachgerechnet.tuer) += figur(gruppe);
            }
        }
        // The net wall is the gross area plus reveals and boxes, less the deducted openings,
        // rounded as printed.
        EXPECT_NEAR(figur(t), zweiStellen(wand), 1e-9) << t.toStdString();
        nachgerechnet.wand += figur(t);
    }
    // Floor and ceiling: each row recomputed from its measures, the figure
    // the sum of the rows as shown, a deduction "− …" taken off.
    for (std::size_t i = 0; i < z.size(); ++i) {
        const QString& t = z[i].text;
        // Second pass: only top-level floor and ceiling headings with a figure are checked.
        if (z[i].tiefe != 0 || !(t.startsWith(QStringLiteral("Bodenfläche (")) ||
                                 t.startsWith(QStringLiteral("Decke ("))))
            continue;
        double summe = 0;
        for (std::size_t k = i + 1; k < z.size() && z[k].tiefe > 0; ++k) {
            const QString& zeile = z[k].text;
            // A row needs both a "label: " prefix and " = " to be recomputed from its formula.
            const qsizetype doppelpunkt = zeile.indexOf(QStringLiteral(": "));
            // Other rows, such as box lines or text, add their printed value, which is 0 for text.
            if (!zeile.contains(QStringLiteral(" = ")) || doppelpunkt < 0) {
                summe += nachGleich(zeile); // a box line, or text
                continue;
            }
            // Keeps the formula between the label and " = ". A leading "− " marks a deduction, as
            // in "Dreieck: − 0,70 × 0,70 / 2 = 0,24", where 0,245 is printed as 0,24 and the floor
            // becomes 4,32 − 0,24 = 4,08.
            QString rechnung = zeile.mid(doppelpunkt + 2).section(QStringLiteral(" = "), 0, 0);
            const bool abzug = rechnung.startsWith(QStringLiteral("− "));
            if (abzug)
                rechnung.remove(0, 2);
            // The printed operators are turned into the "*" and "/" that FormelAuswerten reads.
            rechnung.replace(QStringLiteral(" × "), QStringLiteral("*"))
                .replace(QStringLiteral(" / "), QStringLiteral("/"));
            EXPECT_NEAR(nachGleich(zeile), zweiStellen(double(FormelAuswerten(rechnung, 9))), 1e-9)
                << zeile.toStdString();
            summe += abzug ? -nachGleich(zeile) : nachGleich(zeile);
        }
        EXPECT_NEAR(figur(t), zweiStellen(summe), 1e-9) << t.toStdString();
    }
    // The printed room totals must equal the sums of the printed wall and opening figures.
    EXPECT_NEAR(gezeigt.wand, zweiStellen(nachgerechnet.wand), 1e-9);
    EXPECT_NEAR(gezeigt.fenster, zweiStellen(nachgerechnet.fenster), 1e-9);
    EXPECT_NEAR(gezeigt.tuer, zweiStellen(nachgerechnet.tuer), 1e-9);
    // The printed totals are returned, so the caller compares the CSV against what the tree shows.
    return gezeigt;
}

} // namespace

TEST(Nachvollziehbar, JedeFigurFolgtAusDenZeilenDarueber) {
    QTemporaryDir wurzel;
    // The bundled project is copied so the runs can write next to it without touching the test
    // data.
    const QString ordner = projektKopieren(QStringLiteral(ZR_TESTDATA "/Maler"), wurzel.path());

    // The CSV is produced once for the whole project, and each room's row is looked up in it.
    const Lauf csv = aufmass({"summe", ordner, "--csv"});
    ASSERT_EQ(csv.code, 0) << csv.fehler.toStdString();
    Summen projekt;
    for (int r = 0; r < Raeume.size(); ++r) {
        const Lauf baum = aufmass({"baum", ordner + Raeume[r]});
        ASSERT_EQ(baum.code, 0) << baum.fehler.toStdString();
        // Failures below name the room being checked.
        SCOPED_TRACE(Raeume[r].toStdString());
        const Summen s = baumPruefen(baum.aus);
        projekt.wand += s.wand;
        projekt.fenster += s.fenster;
        projekt.tuer += s.tuer;
        // The spreadsheet's row holds the tree's totals.
        const QString zeile = Raeume[r].section(u'#', 0, 0) + u';' +
                              Raeume[r].section(u'#', 1).chopped(4) + u';' + FestText(s.wand, 2) +
                              u';' + FestText(s.fenster, 2) + u';' + FestText(s.tuer, 2) + u';';
        // The row starts after a line break: number, then the file name without "#" and ".skz",
        // then three figures with two decimals. For example, "0030#Bad.skz" gives "0030;Bad;…".
        EXPECT_TRUE(csv.aus.contains(u'\n' + zeile)) << zeile.toStdString();
    }
    // The room the walk closes exactly: 2,40 × 1,80 less 0,70 × 0,70 / 2.
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n0030;Bad;19,50;0,48;0,00;4,08;4,08;7,99;")))
        << csv.aus.toStdString();
    // The project's "Summe" row must carry the sums of the per-room totals read from the trees.
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n;Summe;") + FestText(projekt.wand, 2) + u';' +
                                 FestText(projekt.fenster, 2) + u';' + FestText(projekt.tuer, 2) +
                                 u';'))
        << csv.aus.toStdString();

    const QString pdf = wurzel.filePath(QStringLiteral("Maler.pdf"));
    const Lauf bericht = aufmass({"bericht", ordner, "-o", pdf});
    ASSERT_EQ(bericht.code, 0) << bericht.fehler.toStdString();
    // simplified() collapses the layout's runs of whitespace, so "Wand 1 14,79 m²" matches
    // regardless of column spacing.
    const QString text = pdfText(pdf).simplified();
    // Each formula, reveal, deduction and total traced in the tree must also appear in the report.
    for (const QString& gedruckt :
         {QStringLiteral("Leibung (1,76 + 2 × 1,38) × 0,24 = 1,08"),
          QStringLiteral("0,885 × 2,01 = 1,78"), QStringLiteral("2*0,3*2,55=1,53"),
          QStringLiteral("Fläche 1: 2,40 × 1,80 = 4,32"),
          QStringLiteral("Dreieck: − 0,70 × 0,70 / 2 = 0,24"), QStringLiteral("0,885 × 2,01"),
          QStringLiteral("Wand 1 14,79 m²"), QStringLiteral("Decke 20,02 m²"),
          QStringLiteral("Bodenfläche 20,02 m²"), QStringLiteral("4,08 m²"),
          QStringLiteral("Schräge Wand 3: 0,99 m, errechnet 0,99 m"),
          FestText(projekt.wand, 2)})
        EXPECT_TRUE(text.contains(gedruckt)) << gedruckt.toStdString() << "\n"
                                             << text.toStdString();
    // The report must contain no "≈" anywhere.
    EXPECT_FALSE(text.contains(u'≈')) << text.toStdString();
}

// The rule travels with the folder: a copy bills as the original does.
TEST(Nachvollziehbar, KopierterProjektordnerRechnetNachSeinerRegel) {
    // Two separate temporary roots hold the original project and its copy.
    QTemporaryDir buero, baustelle;
    const QString original =
        projektKopieren(QStringLiteral(ZR_TESTDATA "/Maler"), baustelle.path());
    // An empty returned string means the rule was written.
    ASSERT_EQ(ProjektAbrechnungSchreiben(original, Abrechnung::VobC), QString());
    // The copy is taken from the folder that now holds the rule, so the rule reaches it only
    // through the hidden files.
    const QString kopie = projektKopieren(original, buero.path());
    // No rule option is passed, so any VOB/C output can only come from the copied folder.
    const Lauf lauf = aufmass({"summe", kopie});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.aus.contains(QStringLiteral("Abrechnung nach VOB/C")))
        << lauf.aus.toStdString();
    // The kitchen's window (2,43 m²) and door (1,78 m²) are each up to 2,5 m²:
    // measured over, with no reveal.
    EXPECT_TRUE(
        aufmass({"baum", kopie + Raeume[1]}).aus.startsWith(QStringLiteral("Wand 1 (10,2 m²)\n")));
}

// One ceiling figure: the box's total, else the floor, and no figure where
// the box is in error (never the floor in its place), in the tree, the text
// table, the spreadsheet, the report, the quantities per position and the X31.
TEST(Nachvollziehbar, EineDeckeInJederAusgabe) {
    // Three rooms with the same outline and different ceiling boxes are built in a fresh folder.
    QTemporaryDir wurzel;
    const QString ordner = wurzel.filePath(QStringLiteral("Decken/"));
    QDir().mkpath(ordner);
    // Each case gives the room file, its ceiling box text (null for none), the expected ceiling
    // column, the tree heading, the rows under it, and its quantity for the position.
    const struct {
        const char* datei;
        const char* box; // none: no ceiling box
        const char* spalte;
        const char* knoten;
        QStringList zeilen;
        double menge;
    } faelle[] = {
        {"0010#Box.skz", "Decke\n4*2,5=", "10,00", "Decke (10 m²)", {"4*2,5=10"}, 10},
        {"0020#Ohne.skz",
         nullptr,
         "12,00",
         "Decke (12 m²)",
         {"Decke wie Bodenfläche", "Fläche 1: 4,00 × 3,00 = 12,00"},
         12},
        {"0030#Fehler.skz",
         "Decke\n4*3=\n(2+3]=",
         "Fehler",
         "Decke (Fehler)",
         {"4*3=12", "(2+3]=Fehler", "Keine Deckenfläche: die Deckenformel hat einen Fehler"},
         0},
    };
    for (const auto& f : faelle) {
        // Every room is a 4 × 3 rectangle, so the floor is 12,00 and the perimeter 14,00.
        TZazore z = umriss({{100, 100}, {500, 100}, {500, 400}, {100, 400}}, {4, 3, 4, 3});
        // Only cases with a box text get a ceiling box; the room without one falls back to the
        // floor.
        if (f.box)
            z.Decke = TFormelFeld{TagDecke, QString::fromUtf8(f.box), 0, 0, 100, 50};
        ZazoreSpeichern(ordner + QString::fromUtf8(f.datei), z);
    }
    const Leistungsverzeichnis lv =
        LvImportieren(ordner, QStringLiteral(ZR_TESTDATA "/gaeb/malerarbeiten_33.x83"));
    Zuordnung zuordnung;
    // The ceiling quantity is assigned to position "1.20", so the report and the X31 carry a
    // position total.
    zuordnung.Projekt = {{MengenArt::Deckenflaeche, QStringLiteral("1.20")}};
    // An empty returned string means the assignment was written.
    ASSERT_EQ(ZuordnungSchreiben(ordner, zuordnung), QString());

    const Lauf summe = aufmass({"summe", ordner});
    const Lauf csv = aufmass({"summe", ordner, "--csv"});
    const QString pdf = wurzel.filePath(QStringLiteral("Decken.pdf"));
    ASSERT_EQ(aufmass({"bericht", ordner, "-o", pdf}).code, 0);
    const QString bericht = pdfText(pdf).simplified();
    const QString x31 = wurzel.filePath(QStringLiteral("Decken.x31"));
    ASSERT_EQ(aufmass({"gaeb", ordner, "-o", x31}).code, 0);
    QFile x31Datei(x31);
    ASSERT_TRUE(x31Datei.open(QIODevice::ReadOnly));
    const QString x31Text = QString::fromUtf8(x31Datei.readAll());
    // Computed with two decimals under the standard rule, so its numbers can be compared with the
    // printed outputs.
    const auto mengen = MengenErmitteln(ordner, lv, zuordnung, 2, Abrechnung::Standard);
    ASSERT_TRUE(mengen);
    // Only the ceiling quantity is assigned, so there is one position.
    ASSERT_EQ(mengen->Positionen.size(), 1u);
    const PositionsMenge& position = mengen->Positionen.front();
    // Each room contributes one entry, the room in error included, in file order.
    ASSERT_EQ(position.Beitraege.size(), std::size(faelle));

    for (std::size_t i = 0; i < std::size(faelle); ++i) {
        const auto& f = faelle[i];
        SCOPED_TRACE(f.datei);
        const QString datei = QString::fromUtf8(f.datei);
        const QString nummer = datei.left(4);
        const QString spalte = QString::fromUtf8(f.spalte);
        // Floor 12,00, ceiling, perimeter 14,00: the text table's last three
        // columns; the CSV goes on with the painter's quantities.
        const QString ende =
            QStringLiteral("12,00  ") + spalte.rightJustified(10) + QStringLiteral("       14,00");
        // "Fehler" is right-justified to ten characters, the same width as "10,00", in the text
        // table.
        EXPECT_TRUE(summe.aus.contains(ende)) << summe.aus.toStdString();
        EXPECT_TRUE(
            csv.aus.contains(QStringLiteral(";12,00;") + spalte + QStringLiteral(";14,00;")))
            << csv.aus.toStdString();
        EXPECT_TRUE(bericht.contains(QStringLiteral("12,00 ") + spalte + QStringLiteral(" 14,00")))
            << bericht.toStdString();

        const Lauf baum = aufmass({"baum", ordner + datei});
        const QString knoten = QString::fromUtf8(f.knoten);
        // The heading must stand on a line of its own, with a line break on both sides.
        const qsizetype stelle = baum.aus.indexOf(u'\n' + knoten + u'\n');
        ASSERT_GE(stelle, 0) << baum.aus.toStdString();
        QString zeilen;
        for (const QString& z : f.zeilen) {
            // The expected rows sit at depth 1, two blanks in, directly under the heading.
            zeilen += QStringLiteral("  ") + z + u'\n';
            EXPECT_TRUE(bericht.contains(z)) << z.toStdString();
        }
        // The rows must follow the heading immediately and in the listed order.
        EXPECT_EQ(baum.aus.mid(stelle + knoten.size() + 2, zeilen.size()), zeilen);

        const RaumBeitrag& beitrag = position.Beitraege[i];
        EXPECT_EQ(beitrag.Nummer, nummer);
        EXPECT_NEAR(beitrag.Menge, f.menge, 1e-9);
        // Only the case whose ceiling column reads "Fehler" may carry the error flag.
        EXPECT_EQ(beitrag.Fehler, spalte == QStringLiteral("Fehler"));
    }
    EXPECT_TRUE(summe.aus.contains(QStringLiteral("Summe")));
    // Floor 3 × 12 = 36, ceiling 10 + 12 + 0 = 22 (the room in error adds nothing) and perimeter 3
    // × 14 = 42.
    EXPECT_TRUE(csv.aus.contains(QStringLiteral(";36,00;22,00;42,00;"))) << csv.aus.toStdString();
    EXPECT_NEAR(position.Menge, 22, 1e-9);
    EXPECT_TRUE(bericht.contains(QStringLiteral("Decke 10,00 m²")));
    EXPECT_TRUE(bericht.contains(QStringLiteral("Decke Fehler")));
    // The position's quantity is printed with three decimals and its unit.
    EXPECT_TRUE(bericht.contains(QStringLiteral("22,000 ") + position.Position.Einheit))
        << bericht.toStdString();
    EXPECT_TRUE(bericht.contains(QStringLiteral("0030 Fehler (Deckenfläche Fehler)")))
        << bericht.toStdString();
    // The X31 carries the same quantity, written with a decimal point, together with the
    // explanation for the room whose ceiling formula is in error.
    EXPECT_TRUE(x31Text.contains(QStringLiteral("<Qty>22.000</Qty>"))) << x31Text.toStdString();
    EXPECT_TRUE(x31Text.contains(QStringLiteral("Keine Deckenfläche: die Deckenformel hat")))
        << x31Text.toStdString();
}
