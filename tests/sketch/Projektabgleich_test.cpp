/*
 * Tests reconciling a project file with conflict copies that file syncing leaves beside it.
 * ProjektdateienVergleichen merges two key/value maps key by key and turns each key whose values
 * differ into a question. ProjektdateiKonflikte finds the copies in a folder and compares each
 * with the local file; ProjektdateiAbgleichen then takes the answers, writes the merged result and
 * deletes the copy. The tender file goes through the same find-then-resolve order with LvKonflikte
 * and LvKonfliktLoesen.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "sketch/Projektabgleich.h"
#include "sketch/Projektdatei.h"

namespace {

using Werte = std::map<QString, QString>;

// An ASSERT failure here returns from this helper only; the calling test goes on.
void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    // A marker in place of a missing file, so a comparison fails with readable output.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

TEST(Projektabgleich, SchluesselweiseZusammen) {
    const QString a = QStringLiteral("Abrechnung"), z = QStringLiteral("Zuordnung/Wandflaeche"),
                  u = QStringLiteral("Zuordnung/Umfang");
    struct Fall {
        const char* name;
        Werte hier, kopie, zusammen;
        QStringList fragen;
    };
    const QString std_ = QStringLiteral("Standard"), vob = QStringLiteral("VOB/C"),
                  p1 = QStringLiteral("01.0010"), p2 = QStringLiteral("01.0020");
    const Fall faelle[] = {
        {"gleich", {{a, vob}}, {{a, vob}}, {{a, vob}}, {}},
        // A key only one side holds is taken, whichever side.
        {"nur in der Kopie", {{a, vob}}, {{a, vob}, {u, p2}}, {{a, vob}, {u, p2}}, {}},
        {"nur hier", {{a, vob}, {z, p1}}, {{a, vob}}, {{a, vob}, {z, p1}}, {}},
        // One tablet changed the rule, the other an assignment: both differ.
        {"verschieden",
         {{a, std_}, {z, p1}},
         {{a, vob}, {z, p2}, {u, p2}},
         {{a, std_}, {z, p1}, {u, p2}},
         {a, z}},
        {"keine Datei hier", {}, {{a, vob}}, {{a, vob}}, {}},
    };
    for (const Fall& f : faelle) {
        // For differing keys, Zusammen keeps the local value until the question is answered, as
        // "verschieden" shows with Abrechnung and Wandflaeche.
        const ProjektdateiAbgleich g = ProjektdateienVergleichen(f.hier, f.kopie);
        EXPECT_EQ(g.Zusammen, f.zusammen) << f.name;
        QStringList fragen;
        for (const Schluesselwahl& w : g.Fragen)
            fragen << w.Schluessel;
        EXPECT_EQ(fragen, f.fragen) << f.name;
    }
}

TEST(Projektabgleich, KopieDerProjektdateiUndDesLeistungsverzeichnisses) {
    QTemporaryDir tmp;
    const QString ordner = tmp.path() + u'/';
    // An empty string means the write succeeded.
    ASSERT_EQ(ProjektAbrechnungSchreiben(ordner, Abrechnung::Standard), QString());
    ASSERT_EQ(ProjektGruppeSchreiben(ordner, QStringLiteral("Zuordnung"),
                                     {{QStringLiteral("Wandflaeche"), QStringLiteral("01.0010")}},
                                     QStringLiteral("Die Zuordnung")),
              QString());
    // The part after the time stamps in the name is expected back as the device (Geraet).
    const QString kopie = QStringLiteral(".projekt.sync-conflict-20261218-000120-ABCDEFG.ini");
    schreiben(ordner + kopie, "[General]\nAbrechnung=VOB/C\n[Zuordnung]\nWandflaeche=01.0010\n"
                              "Umfang=01.0030\n");

    // Only Abrechnung differs. Wandflaeche is equal and Umfang exists only in the copy, so neither
    // is asked about.
    const std::vector<ProjektdateiAbgleich> liste = ProjektdateiKonflikte(ordner);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Kopie.Datei, kopie);
    EXPECT_EQ(liste[0].Kopie.Geraet, QStringLiteral("ABCDEFG"));
    ASSERT_EQ(liste[0].Fragen.size(), 1u);
    EXPECT_EQ(liste[0].Fragen[0].Schluessel, QStringLiteral("Abrechnung"));
    EXPECT_EQ(liste[0].Fragen[0].Hier, QStringLiteral("Standard"));
    EXPECT_EQ(liste[0].Fragen[0].Kopie, QStringLiteral("VOB/C"));

    // The answers map each asked key to the chosen value; unasked keys from the copy are merged in
    // as well, and the copy is removed.
    ProjektdateiAbgleichen(ordner, liste[0],
                           {{QStringLiteral("Abrechnung"), QStringLiteral("VOB/C")}});
    EXPECT_EQ(ProjektAbrechnungLesen(ordner).Regel, Abrechnung::VobC);
    const Werte zuordnung = ProjektGruppeLesen(ordner, QStringLiteral("Zuordnung")).Werte;
    EXPECT_EQ(zuordnung, (Werte{{QStringLiteral("Umfang"), QStringLiteral("01.0030")},
                                {QStringLiteral("Wandflaeche"), QStringLiteral("01.0010")}}));
    EXPECT_FALSE(QFile::exists(ordner + kopie));
    EXPECT_TRUE(ProjektdateiKonflikte(ordner).empty());

    // The tender: an equal copy goes unasked, a different one is a choice.
    schreiben(ordner + QStringLiteral(".leistungsverzeichnis"), "eins");
    const QString gleich =
        QStringLiteral(".sync-conflict-20261218-000120-ABCDEFG.leistungsverzeichnis");
    const QString anders =
        QStringLiteral(".sync-conflict-20261218-000130-HIJKLMN.leistungsverzeichnis");
    schreiben(ordner + gleich, "eins");
    schreiben(ordner + anders, "zwei");
    // A copy with the same bytes is deleted while scanning, so only the differing one is returned.
    const std::vector<Konfliktkopie> lv = LvKonflikte(ordner);
    ASSERT_EQ(lv.size(), 1u);
    EXPECT_EQ(lv[0].Datei, anders);
    EXPECT_FALSE(QFile::exists(ordner + gleich));
    // true takes the copy's content over the local file and removes the copy.
    LvKonfliktLoesen(ordner, lv[0], true);
    EXPECT_EQ(lesen(ordner + QStringLiteral(".leistungsverzeichnis")), "zwei");
    EXPECT_FALSE(QFile::exists(ordner + anders));
}
