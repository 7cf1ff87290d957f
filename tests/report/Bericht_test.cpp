#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <string_view>

#include "Dateigrenze.h"
#include "Poppler.h"
#include "QtDrucken.h"
#include "project/Raeume.h"
#include "report/Bericht.h"
#include "report/Berichtablage.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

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
    for (const char* wort : {"Projekt: Haus", "15.12.2026", "Flur", "Küche", "Bad", "Summe",
                             "90,93", "24,20", "37,40", "0030#Kaputt.skz", "Wandfläche",
                             "Raum 0010 – Küche", "Raumhöhe: 2,50 m", "Gesamtwandfläche",
                             "32,43 m²", "2,5*2=5", "Decke", "Fliesen bis 2,00 m", "Seite 4 von 4"})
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
        EXPECT_EQ(alle, 6); // each room laid out twice
        gemeldet = fertig;
        return fertig < 2;
    }));
    EXPECT_EQ(gemeldet, 2);
    QFile alt(pdf);
    ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
    EXPECT_EQ(alt.readAll(), QByteArray("alter Bericht"));
}

// The report reads each room again for its pages: a room changed since the
// summary would not match the overview's table, so nothing is written.
TEST_F(Bericht, RaumGeaendertWaehrendDesBerichts) {
    const QString ordner = dreiRaeume(m_ordner.path());
    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);
    const QString pdf = pfad("Haus.pdf");
    dateiSchreiben(pdf, "alter Bericht");
    try {
        BerichtSchreiben(*p, pdf, 2, Tag, [&](int fertig, int) {
            if (fertig == 1)
                ZazoreSpeichern(ordner + QStringLiteral("0020#Bad.skz"), kueche());
            return true;
        });
        ADD_FAILURE();
    } catch (const BerichtFehler& f) {
        EXPECT_TRUE(f.meldung().contains(QStringLiteral("„0020#Bad.skz“ wurde geändert")))
            << f.meldung().toStdString();
        EXPECT_TRUE(f.meldung().contains(QStringLiteral("bleibt unverändert")));
    }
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

    // The tree with its floor, perimeter and ceiling rows runs on to a second
    // page, which names the room it continues.
    EXPECT_EQ(pdfSeiten(pdf), 3);
    const QString seite = pdfText(pdf, 2) + pdfText(pdf, 3);
    for (const char* wort : {"Wand 8", "4*3=12", "Wände spachteln", "1,20 × 1,40", "(Fortsetzung)"})
        EXPECT_TRUE(seite.contains(QString::fromUtf8(wort))) << wort << '\n' << seite.toStdString();
    EXPECT_TRUE(seite.contains(QRegularExpression(QStringLiteral("Decke +18,00 m²"))))
        << seite.toStdString();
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

namespace {

QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

// A full disk or a link where the report goes: the old report and table stay
// byte for byte, nothing is written elsewhere, and the message says so.
TEST_F(Bericht, AblageSchreibtNurGanzUndNieDurchVerknuepfungen) {
    const QString projekt = dreiRaeume(m_ordner.path());
    const QString draussen = pfad("draussen");
    QDir().mkpath(draussen);
    const QString fremd = pfad("fremd.txt");
    struct Fall {
        const char* name;
        // Prepares the folder "<name>/Berichte" and returns it.
        std::function<void(const QString& berichte)> vorbereiten;
        const char* meldung;
    };
    const Fall faelle[] = {
        {"Voll", [](const QString&) {}, "unverändert"},
        {"CsvVerweis",
         [&](const QString& b) {
             QFile::remove(b + QStringLiteral("Haus.csv"));
             QFile::link(fremd, b + QStringLiteral("Haus.csv"));
         },
         "Verknüpfung"},
        {"PdfVerweis",
         [&](const QString& b) {
             QFile::remove(b + QStringLiteral("Haus.pdf"));
             QFile::link(fremd, b + QStringLiteral("Haus.pdf"));
         },
         "Verknüpfung"},
        {"OrdnerVerweis",
         [&](const QString& b) {
             QDir(b).removeRecursively();
             QFile::link(draussen, b.chopped(1));
         },
         "Verknüpfung"},
        {"OrdnerIstDatei",
         [&](const QString& b) {
             QDir(b).removeRecursively();
             dateiSchreiben(b.chopped(1), "keine Ablage");
         },
         "kein Ordner"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        const QString berichte = pfad(f.name) + QStringLiteral("/Berichte/");
        QDir().mkpath(berichte);
        dateiSchreiben(berichte + QStringLiteral("Haus.pdf"), "alter Bericht");
        dateiSchreiben(berichte + QStringLiteral("Haus.csv"), "alte Tabelle");
        dateiSchreiben(fremd, "fremd");
        f.vorbereiten(berichte);
        const QByteArray vorherPdf = inhalt(berichte + QStringLiteral("Haus.pdf"));
        const QByteArray vorherCsv = inhalt(berichte + QStringLiteral("Haus.csv"));
        const QStringList vorherDa =
            QDir(pfad(f.name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString meldung;
        try {
            // Room for the new table but not for the new report.
            std::optional<DateiGroessenGrenze> grenze;
            if (std::string_view(f.name) == "Voll")
                grenze.emplace(4096);
            ProjektBerichtAblegen(projekt, QStringLiteral("Haus"), berichte, 2, Tag,
                                  Abrechnung::Standard);
            ADD_FAILURE() << "abgelegt";
        } catch (const std::runtime_error& fehler) {
            meldung = QString::fromUtf8(fehler.what());
        }
        EXPECT_TRUE(meldung.contains(QString::fromUtf8(f.meldung))) << meldung.toStdString();
        EXPECT_FALSE(meldung.contains(QStringLiteral("abgelegt."))) << meldung.toStdString();
        EXPECT_EQ(inhalt(berichte + QStringLiteral("Haus.pdf")), vorherPdf);
        EXPECT_EQ(inhalt(berichte + QStringLiteral("Haus.csv")), vorherCsv);
        EXPECT_EQ(inhalt(fremd), QByteArray("fremd"));
        EXPECT_EQ(
            QDir(pfad(f.name)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            vorherDa);
        EXPECT_EQ(QDir(draussen).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        if (QFileInfo(berichte).isDir() && !QFileInfo(berichte.chopped(1)).isSymLink()) {
            EXPECT_EQ(QDir(berichte).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      (QStringList{QStringLiteral("Haus.csv"), QStringLiteral("Haus.pdf")}));
        }
    }
}

// A length or area out of all measure is "Fehler", as the tree shows it, and
// adds to no total; the project total that reaches 1E15 is "Fehler" too.
TEST_F(Bericht, MassloseZahlenSindFehlerUndZaehlenNicht) {
    const QString ordner = m_ordner.filePath(QStringLiteral("Gross/"));
    QDir().mkpath(ordner);
    // A wall of 1E308 m: perimeter and floor are beyond any room.
    ZazoreSpeichern(ordner + QStringLiteral("0010#Riesig.skz"),
                    umriss({{100, 100}, {900, 100}, {900, 700}, {100, 700}}, {1e308, 3, 1e308, 3}));
    // 4E14 × 1: its long walls' areas (1E15) count nowhere, its perimeter
    // does; two such rooms reach 1E15 together. The ceiling is too large.
    TZazore lang =
        umriss({{100, 100}, {900, 100}, {900, 200}, {100, 200}}, {4e14, 1, 4e14, 1}, 100);
    lang.Decke =
        TFormelFeld{TagDecke, QStringLiteral("900000000000000=\n900000000000000="), 0, 0, 100, 50};
    ZazoreSpeichern(ordner + QStringLiteral("0020#Lang.skz"), lang);
    ZazoreSpeichern(ordner + QStringLiteral("0030#Lang.skz"), lang);
    ZazoreSpeichern(ordner + QStringLiteral("0040#Küche.skz"), kueche());
    // Walls of 7,5E14 m² each: the room's wall total reaches 1E15, its floor
    // the project's.
    ZazoreSpeichern(ordner + QStringLiteral("0050#Hoch.skz"),
                    umriss({{100, 100}, {900, 100}, {900, 200}, {100, 200}}, {3e14, 1, 3e14, 1}));

    const auto p = ProjektSummeLesen(ordner, 2);
    ASSERT_TRUE(p);
    const QStringList csv =
        QString::fromUtf8(ProjektCsv(*p, 2).mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_GE(csv.size(), 7);
    EXPECT_EQ(csv[1],
              QStringLiteral("0010;Riesig;15,00;0,00;0,00;Fehler;Fehler;Fehler;Fehler;0,00;0,00;"));
    EXPECT_EQ(csv[2], QStringLiteral(
                          "0020;Lang;5,00;0,00;0,00;400000000000000,00;Fehler;800000000000000,00;"
                          "800000000000000,00;0,00;0,00;"));
    EXPECT_EQ(csv[5],
              QStringLiteral("0050;Hoch;Fehler;0,00;0,00;300000000000000,00;300000000000000,00;"
                             "600000000000000,00;600000000000000,00;0,00;0,00;"));
    EXPECT_EQ(csv[6], QStringLiteral(";Summe;57,43;1,68;1,89;Fehler;300000000000000,00;Fehler;"
                                     "Fehler;1,00;4,00;"));

    const QString pdf = pfad("Gross.pdf");
    ASSERT_TRUE(BerichtSchreiben(*p, pdf, 2, Tag));
    const QString uebersicht = pdfText(pdf, 1);
    EXPECT_FALSE(uebersicht.contains(QRegularExpression(QStringLiteral("\\d{20}"))))
        << uebersicht.toStdString();
    const QString riesig = pdfText(pdf, 2);
    // Not even in the sketch's dimension figures.
    EXPECT_FALSE(riesig.contains(QRegularExpression(QStringLiteral("\\d{20}"))))
        << riesig.toStdString();
    EXPECT_TRUE(riesig.contains(QRegularExpression(QStringLiteral("Bodenfläche +Fehler"))))
        << riesig.toStdString();
    EXPECT_TRUE(riesig.contains(QRegularExpression(QStringLiteral("Umfang +Fehler"))))
        << riesig.toStdString();
    QString rest;
    for (int seite = 3; seite <= pdfSeiten(pdf); ++seite)
        rest += pdfText(pdf, seite);
    EXPECT_TRUE(rest.contains(QRegularExpression(QStringLiteral("Decke +Fehler"))))
        << rest.toStdString();
}

#ifdef __GLIBC__
// The summary keeps a room's figures, not the room, and the report reads one
// room at a time: ten large rooms take no more memory than two.
TEST_F(Bericht, HaeltJeweilsEinenRaum) {
    const QString ordner = m_ordner.filePath(QStringLiteral("Gross/"));
    QDir().mkpath(ordner);
    TZazore z = kueche();
    QStringList notiz;
    for (int i = 0; i < 16000; ++i)
        notiz << QString(60, u'x');
    z.Notiz = TFormelFeld{TagNotiz, notiz.join(u'\n'), 0, 0, 100, 50};
    for (int i = 1; i <= 10; ++i)
        ZazoreSpeichern(ordner + QStringLiteral("%1#Raum.skz").arg(i * 10, 4, 10, QChar(u'0')), z);
    z = TZazore{};
    notiz.clear();
    const auto belegt = [] {
        const struct mallinfo2 m = mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
    };
    const qint64 vorher = belegt();
    if (vorher == 0)
        GTEST_SKIP() << "Dieser Speicherverwalter sagt nicht, was belegt ist.";
    // One such room takes about 4 MB; the report's fonts and caches about 1 MB.
    constexpr qint64 Spielraum = 3'000'000;

    qint64 nachZwei = 0, gelesen = 0;
    const auto p = ProjektSummeLesen(ordner, 2, Abrechnung::Standard, [&](int fertig, int) {
        (fertig == 2 ? nachZwei : gelesen) = belegt();
        return true;
    });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->lesbareRaeume(), 10);
    EXPECT_LT(gelesen - nachZwei, Spielraum) << nachZwei << " -> " << gelesen;

    // Laid out once, all ten rooms; stopped before the painting.
    qint64 gesetzt = 0;
    EXPECT_FALSE(BerichtSchreiben(*p, pfad("Gross.pdf"), 2, Tag, [&](int fertig, int alle) {
        gesetzt = belegt();
        return fertig < alle / 2;
    }));
    EXPECT_LT(gesetzt - vorher, Spielraum) << vorher << " -> " << gesetzt;
}
#endif
