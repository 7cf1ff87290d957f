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

    // The report of a project "name" of the one room `datei`, written to name.pdf.
    QString einRaum(const char* name, const QString& datei, const TZazore& z) {
        const QString ordner = pfad(name) + u'/';
        QDir().mkpath(ordner);
        ZazoreSpeichern(ordner + datei, z);
        const auto p = ProjektSummeLesen(ordner, 2);
        EXPECT_TRUE(p);
        const QString pdf = pfad(name) + QStringLiteral(".pdf");
        EXPECT_TRUE(p && BerichtSchreiben(*p, pdf, 2, Tag));
        return pdf;
    }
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
    // The kitchen's legend names what its sketch shows, the hall's no opening.
    const QString kueche = pdfText(pdf, 3);
    for (const char* wort : {"Fenster", "Tür", "Maßlinie", "Wandnummer wie im Aufmaß"})
        EXPECT_TRUE(kueche.contains(QString::fromUtf8(wort))) << wort;
    EXPECT_FALSE(pdfText(pdf, 2).contains(QStringLiteral("Tür ")));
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
    const QString pdf = einRaum("Lang", QStringLiteral("0010#Küche.skz"), z);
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

namespace {

// Lines of `text` that are exactly `wort`, as a heading stands alone.
int alleinstehend(const QString& text, const QString& wort) {
    int anzahl = 0;
    for (const QString& zeile : text.split(u'\n'))
        anzahl += zeile.trimmed() == wort;
    return anzahl;
}

} // namespace

TEST_F(Bericht, RaumMitNotizUndDeckeBleibtAufSeinerSeite) {
    // Eight walls, a window and a door: with the sketch at its full height the
    // ceiling and the note no longer fit below the tree. The boxes start with
    // their caption line, as the editor makes them.
    TZazore z = umriss({{100, 100},
                        {500, 100},
                        {500, 200},
                        {700, 200},
                        {700, 500},
                        {300, 500},
                        {300, 400},
                        {100, 400}},
                       {4, 1, 2, 3, 4, 1, 2, 3});
    z.Oeffnungen[0] = {200, 100, 320, 100, 0, 1.2, 1.4, 0.25, ArtFenster};
    z.Oeffnungen[1] = {700, 300, 700, 390, 4, 0.9, 2.1, 0, ArtTuer};
    z.AnzahlOeffnungen = 2;
    z.Decke = TFormelFeld{TagDecke, QStringLiteral("Decke\n4*3=\n2*3="), 0, 0, 100, 50};
    z.Notiz = TFormelFeld{TagNotiz, QStringLiteral("Notiz\nWände spachteln\n"), 0, 0, 100, 50};
    const QString pdf = einRaum("Acht", QStringLiteral("0010#Flur.skz"), z);

    EXPECT_EQ(pdfSeiten(pdf), 2);
    const QString seite = pdfText(pdf, 2);
    for (const char* wort : {"Wand 8", "Summe Decke", "Wände spachteln", "1,20 × 1,40"})
        EXPECT_TRUE(seite.contains(QString::fromUtf8(wort))) << wort << '\n' << seite.toStdString();
    EXPECT_EQ(alleinstehend(seite, QStringLiteral("Decke")), 1) << seite.toStdString();
    EXPECT_EQ(alleinstehend(seite, QStringLiteral("Notiz")), 1) << seite.toStdString();
}

TEST_F(Bericht, FusszeileBleibtEineZeile) {
    const struct {
        const char* name;
        const char* regel; // how the footer names the rule
    } faelle[] = {
        {"Haus", "Abrechnung nach VOB/C: Öffnungen bis 2,5 m² übermessen"},
        {"Mehrfamilienhaus Gartenstraße 12 Erdgeschoss links", "Abrechnung nach VOB/C"},
        {"Wohnanlage Am Alten Güterbahnhof Haus C Treppenhaus Nord Dachgeschoss Wohnung 14 "
         "Gästezimmer",
         "Abrechnung nach VOB/C"},
    };
    for (const auto& f : faelle) {
        const QString name = QString::fromUtf8(f.name);
        const auto p = ProjektSummeLesen(dreiRaeume(m_ordner.path(), name), 2, Abrechnung::VobC);
        ASSERT_TRUE(p);
        const QString pdf = pfad("fuss.pdf");
        ASSERT_TRUE(BerichtSchreiben(*p, pdf, 2, Tag));
        for (int seite = 1; seite <= 4; ++seite) {
            QStringList zeilen = pdfText(pdf, seite).split(u'\n');
            while (!zeilen.isEmpty() && zeilen.back().trimmed().isEmpty())
                zeilen.removeLast();
            ASSERT_FALSE(zeilen.isEmpty());
            // The page's last line holds all of the footer.
            const QString& fuss = zeilen.back();
            EXPECT_TRUE(fuss.contains(QString::fromUtf8(f.regel))) << fuss.toStdString();
            EXPECT_TRUE(fuss.contains(QStringLiteral("Seite %1 von 4").arg(seite)))
                << fuss.toStdString();
            EXPECT_TRUE(fuss.contains(QStringLiteral("15.12.2026"))) << fuss.toStdString();
        }
    }
}
