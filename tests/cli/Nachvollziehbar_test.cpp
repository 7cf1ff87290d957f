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
#include "quantities/Zahlentext.h"
#include "report/Poppler.h"
#include "sketch/Projektdatei.h"

namespace {

const QStringList Raeume = {QStringLiteral("0010#Wohnzimmer.skz"), QStringLiteral("0020#Küche.skz"),
                            QStringLiteral("0030#Bad.skz")};

// The bundled project copied into `wurzel`, hidden files included.
QString projektKopieren(const QString& von, const QString& wurzel) {
    const QString ordner = wurzel + QStringLiteral("/Maler/");
    QDir().mkpath(ordner);
    for (const QFileInfo& f : QDir(von).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::copy(f.filePath(), ordner + f.fileName());
    return ordner;
}

double zahl(const QString& text) {
    return double(TextZuZahl(text.trimmed()));
}

double zweiStellen(double wert) {
    return double(RundenDezimal(wert, 2));
}

struct Zeile {
    int tiefe;
    QString text;
};

std::vector<Zeile> zeilen(const QString& baum) {
    std::vector<Zeile> aus;
    for (const QString& z : baum.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype blanks = z.size() - z.trimmed().size();
        aus.push_back({int(blanks / 2), z.trimmed()});
    }
    return aus;
}

// "Titel (12,3 m²)" or "Titel: 12,3 m²": the figure.
double figur(const QString& text) {
    static const QRegularExpression muster(QStringLiteral("[(:] ?(-?[0-9,]+) m²"));
    const auto treffer = muster.match(text);
    EXPECT_TRUE(treffer.hasMatch()) << text.toStdString();
    return zahl(treffer.captured(1));
}

// The value after a row's last "=", 0 for a text line or "Fehler".
double nachGleich(const QString& text) {
    const qsizetype gleich = text.lastIndexOf(u'=');
    if (gleich < 0)
        return 0;
    const auto wert = TextZuZahlOpt(text.mid(gleich + 1).trimmed());
    return wert ? double(*wert) : 0;
}

// Recomputes every figure of a measurement tree from the rows under it and
// returns the three totals as printed.
struct Summen {
    double wand = 0, fenster = 0, tuer = 0;
};
Summen baumPruefen(const QString& baum) {
    const std::vector<Zeile> z = zeilen(baum);
    Summen gezeigt, nachgerechnet;
    for (std::size_t i = 0; i < z.size(); ++i) {
        const QString& t = z[i].text;
        if (t.startsWith(QStringLiteral("Gesamtwandfläche:")))
            gezeigt.wand = figur(t);
        else if (t.startsWith(QStringLiteral("Fensterfläche:")))
            gezeigt.fenster = figur(t);
        else if (t.startsWith(QStringLiteral("Türfläche:")))
            gezeigt.tuer = figur(t);
        if (z[i].tiefe != 0 || !t.contains(u'(') ||
            !(t.startsWith(QStringLiteral("Wand ")) ||
              t.startsWith(QStringLiteral("Zwischenwand "))))
            continue;
        // One wall or intermediate wall and its rows.
        double wand = 0;
        std::size_t k = i + 1;
        const QStringList faktoren = z[k].text.split(QStringLiteral(" * "));
        EXPECT_EQ(faktoren.size(), 2) << z[k].text.toStdString();
        wand += zahl(faktoren[0]) * zahl(faktoren[1]);
        for (++k; k < z.size() && z[k].tiefe > 0; ++k) {
            const QString& gruppe = z[k].text;
            if (z[k].tiefe != 1)
                continue;
            const bool uebermessen = gruppe.contains(QStringLiteral("übermessen"));
            const bool fenster = gruppe.startsWith(QStringLiteral("Fenster"));
            const bool tuer = gruppe.startsWith(QStringLiteral("Tür"));
            double summe = 0;
            for (std::size_t r = k + 1; r < z.size() && z[r].tiefe > 1; ++r) {
                const QString& zeile = z[r].text;
                const double wert = nachGleich(zeile);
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
                if (fenster || tuer) {
                    // "b*h = a" or "b * h = a"
                    const QStringList teile =
                        zeile.section(QStringLiteral(" = "), 0, 0).split(u'*');
                    EXPECT_NEAR(wert, zweiStellen(zahl(teile[0]) * zahl(teile[1])), 1e-9)
                        << zeile.toStdString();
                    summe += wert;
                    if (!uebermessen)
                        wand -= wert;
                } else {
                    wand += wert; // a box line
                }
            }
            if (fenster || tuer) {
                EXPECT_NEAR(figur(gruppe), zweiStellen(summe), 1e-9) << gruppe.toStdString();
                if (!uebermessen)
                    (fenster ? nachgerechnet.fenster : nachgerechnet.tuer) += figur(gruppe);
            }
        }
        EXPECT_NEAR(figur(t), zweiStellen(wand), 1e-9) << t.toStdString();
        nachgerechnet.wand += figur(t);
    }
    EXPECT_NEAR(gezeigt.wand, zweiStellen(nachgerechnet.wand), 1e-9);
    EXPECT_NEAR(gezeigt.fenster, zweiStellen(nachgerechnet.fenster), 1e-9);
    EXPECT_NEAR(gezeigt.tuer, zweiStellen(nachgerechnet.tuer), 1e-9);
    return gezeigt;
}

} // namespace

TEST(Nachvollziehbar, JedeFigurFolgtAusDenZeilenDarueber) {
    QTemporaryDir wurzel;
    const QString ordner = projektKopieren(QStringLiteral(ZR_TESTDATA "/Maler"), wurzel.path());

    const Lauf csv = aufmass({"summe", ordner, "--csv"});
    ASSERT_EQ(csv.code, 0) << csv.fehler.toStdString();
    Summen projekt;
    for (int r = 0; r < Raeume.size(); ++r) {
        const Lauf baum = aufmass({"baum", ordner + Raeume[r]});
        ASSERT_EQ(baum.code, 0) << baum.fehler.toStdString();
        SCOPED_TRACE(Raeume[r].toStdString());
        const Summen s = baumPruefen(baum.aus);
        projekt.wand += s.wand;
        projekt.fenster += s.fenster;
        projekt.tuer += s.tuer;
        // The spreadsheet's row holds the tree's totals.
        const QString zeile = Raeume[r].section(u'#', 0, 0) + u';' +
                              Raeume[r].section(u'#', 1).chopped(4) + u';' + FestText(s.wand, 2) +
                              u';' + FestText(s.fenster, 2) + u';' + FestText(s.tuer, 2) + u';';
        EXPECT_TRUE(csv.aus.contains(u'\n' + zeile)) << zeile.toStdString();
    }
    // The room the walk closes exactly: 2,40 × 1,80 less 0,70 × 0,70 / 2.
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n0030;Bad;19,50;0,48;0,00;4,08;;7,99;")))
        << csv.aus.toStdString();
    EXPECT_TRUE(csv.aus.contains(QStringLiteral("\r\n;Summe;") + FestText(projekt.wand, 2) + u';' +
                                 FestText(projekt.fenster, 2) + u';' + FestText(projekt.tuer, 2) +
                                 u';'))
        << csv.aus.toStdString();

    const QString pdf = wurzel.filePath(QStringLiteral("Maler.pdf"));
    const Lauf bericht = aufmass({"bericht", ordner, "-o", pdf});
    ASSERT_EQ(bericht.code, 0) << bericht.fehler.toStdString();
    const QString text = pdfText(pdf).simplified();
    for (const QString& gedruckt :
         {QStringLiteral("Leibung (1,76 + 2 × 1,38) × 0,24 = 1,08"),
          QStringLiteral("0,885 * 2,01 = 1,78"), QStringLiteral("2*0,3*2,55=1,53"),
          QStringLiteral("0,885 × 2,01"), QStringLiteral("Wand 1 14,79 m²"),
          QStringLiteral("Decke 20,02 m²"), QStringLiteral("Bodenfläche 20,02 m²"),
          QStringLiteral("4,08 m²"),
          QStringLiteral("Schräge Wand 3: gemessen 0,99 m, aus den anderen Wänden 0,99 m"),
          FestText(projekt.wand, 2)})
        EXPECT_TRUE(text.contains(gedruckt)) << gedruckt.toStdString() << "\n"
                                             << text.toStdString();
    EXPECT_FALSE(text.contains(u'≈')) << text.toStdString();
}

// The rule travels with the folder: a copy bills as the original does.
TEST(Nachvollziehbar, KopierterProjektordnerRechnetNachSeinerRegel) {
    QTemporaryDir buero, baustelle;
    const QString original =
        projektKopieren(QStringLiteral(ZR_TESTDATA "/Maler"), baustelle.path());
    ASSERT_EQ(ProjektAbrechnungSchreiben(original, Abrechnung::VobC), QString());
    const QString kopie = projektKopieren(original, buero.path());
    const Lauf lauf = aufmass({"summe", kopie});
    ASSERT_EQ(lauf.code, 0) << lauf.fehler.toStdString();
    EXPECT_TRUE(lauf.aus.contains(QStringLiteral("Abrechnung nach VOB/C")))
        << lauf.aus.toStdString();
    // The kitchen's window (2,43 m²) and door (1,78 m²) are each up to 2,5 m²:
    // measured over, with no reveal.
    EXPECT_TRUE(
        aufmass({"baum", kopie + Raeume[1]}).aus.startsWith(QStringLiteral("Wand 1 (10,2 m²)\n")));
}
