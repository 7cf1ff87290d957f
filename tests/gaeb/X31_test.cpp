#include <gtest/gtest.h>

#include "QtDrucken.h"
#include "gaeb/X31.h"

#include <QXmlStreamReader>

namespace {

MengenZeile zeile(const char* text, const char* ausdruck, std::optional<double> ergebnis,
                  bool genau = true) {
    // A box line ends in "=".
    const QString t = QString::fromUtf8(text);
    return {t, QString::fromUtf8(ausdruck), ergebnis, genau, ergebnis && t.endsWith(u'=')};
}

} // namespace

// Each derivation row as 80-column REB rows (0-based ruler above the cases).
TEST(X31, RebZeilen) {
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
        RebAdresse adresse;
        const QStringList ist = RebZeilen(f.zeile, adresse, 2);
        ASSERT_EQ(std::size_t(ist.size()), f.soll.size()) << ist.join(u'\n').toStdString();
        for (std::size_t i = 0; i < f.soll.size(); ++i) {
            EXPECT_EQ(ist[qsizetype(i)], QString::fromUtf8(f.soll[i]));
            EXPECT_EQ(ist[qsizetype(i)].size(), 80);
        }
    }
    // Addresses run A to Z, then the next sheet.
    RebAdresse adresse;
    for (int i = 0; i < 26; ++i)
        adresse.naechste();
    EXPECT_EQ(adresse.naechste(), QStringLiteral("0002A0"));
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
    EXPECT_EQ(zeilen[0].mid(13, 36), QStringLiteral("0010 Bad & WC <EG> \"alt\", Wandfläche"));
}
