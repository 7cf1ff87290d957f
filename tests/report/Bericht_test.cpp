#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Poppler.h"
#include "QtDrucken.h"
#include "Raeume.h"
#include "report/Bericht.h"

namespace {

const QDate Tag(2026, 12, 15);

class Bericht : public ::testing::Test {
protected:
    static void SetUpTestSuite() { guiAnwendung(); }
    QTemporaryDir m_ordner;
    QString pfad(const char* name) const { return m_ordner.filePath(QString::fromUtf8(name)); }
};

} // namespace

TEST_F(Bericht, UebersichtUndEineSeiteJeRaum) {
    const auto p = ProjektSummeLesen(dreiRaeume(m_ordner.path()), 2);
    ASSERT_TRUE(p);
    const QString pdf = pfad("Haus.pdf");
    ASSERT_TRUE(BerichtSchreiben(*p, pdf, 2, Tag));

    EXPECT_EQ(pdfSeiten(pdf), 4);
    const QString text = pdfText(pdf);
    for (const char* wort :
         {"Projekt: Haus", "15.12.2026", "Flur", "Küche", "Bad", "Summe", "90,93", "24,20", "37,40",
          "0030#Kaputt.skz", "Wandfläche", "Raum 0010 – Küche", "Raumhöhe: 2,50 m",
          "Gesamtwandfläche", "32,43 m²", "2,5*2=5", "Summe Decke", "Fliesen bis 2,00 m",
          "Seite 4 von 4"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(wort))) << wort;
    // The overview names the rooms; each room page only its own.
    const QString seite2 = pdfText(pdf, 2);
    EXPECT_TRUE(seite2.contains(QStringLiteral("Flur")));
    EXPECT_FALSE(seite2.contains(QStringLiteral("Küche")));

    const QString schriften = popplerAusgabe(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(schriften.contains(QStringLiteral("DejaVu"))) << schriften.toStdString();
    for (const QString& zeile : schriften.split(u'\n').mid(2, -1))
        if (!zeile.isEmpty()) {
            EXPECT_TRUE(zeile.contains(QStringLiteral(" yes "))) << zeile.toStdString(); // embedded
        }

    // The sketch: the red outline on the room's page, none on the overview.
    EXPECT_GT(rotePixel(pdfSeitenBild(pdf, 3)), 500);
    EXPECT_EQ(rotePixel(pdfSeitenBild(pdf, 1)), 0);
}

TEST_F(Bericht, LangerRaumLaeuftAufFolgeseitenWeiter) {
    TZazore z = kueche();
    QStringList zeilen;
    for (int i = 1; i <= 150; ++i)
        zeilen << QStringLiteral("Notizzeile %1").arg(i);
    z.Notiz = TFormelFeld{TagNotiz, zeilen.join(u'\n'), 0, 0, 10, 10};
    const QString ordner = m_ordner.filePath(QStringLiteral("Lang/"));
    QDir().mkpath(ordner);
    ZazoreSpeichern(ordner + QStringLiteral("0010#Küche.skz"), z);
    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);
    const QString pdf = pfad("Lang.pdf");
    ASSERT_TRUE(BerichtSchreiben(*p, pdf, 2, Tag));
    const int seiten = pdfSeiten(pdf);
    EXPECT_GE(seiten, 4);
    const QString letzte = pdfText(pdf, seiten);
    EXPECT_TRUE(letzte.contains(QStringLiteral("Raum 0010 – Küche (Fortsetzung)")))
        << letzte.toStdString();
    EXPECT_TRUE(letzte.contains(QStringLiteral("Notizzeile 150")));
    EXPECT_TRUE(letzte.contains(QStringLiteral("Seite %1 von %1").arg(seiten)))
        << letzte.toStdString();
}

TEST_F(Bericht, FehlschlagUndAbbruchLassenDenAltenBericht) {
    const auto p = ProjektSummeLesen(dreiRaeume(m_ordner.path()), 2);
    ASSERT_TRUE(p);
    try {
        BerichtSchreiben(*p, pfad("fehlt/Haus.pdf"), 2, Tag);
        ADD_FAILURE();
    } catch (const BerichtFehler& f) {
        EXPECT_TRUE(f.meldung().contains(QStringLiteral("fehlt/Haus.pdf")))
            << f.meldung().toStdString();
    }

    const QString pdf = pfad("Haus.pdf");
    dateiSchreiben(pdf, "alter Bericht");
    int gemeldet = 0;
    EXPECT_FALSE(BerichtSchreiben(*p, pdf, 2, Tag, [&](int fertig, int alle) {
        EXPECT_EQ(alle, 3);
        gemeldet = fertig;
        return fertig < 2;
    }));
    EXPECT_EQ(gemeldet, 2);
    QFile alt(pdf);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), QByteArray("alter Bericht"));
}
