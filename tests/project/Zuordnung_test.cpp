// Importing a tender is all or nothing: a hostile file, a failure at any
// step or a locked project file leaves the project's copy and its project
// file as they were.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "QtDrucken.h"
#include "project/Zuordnung.h"
#include "sketch/Projektdatei.h"
#include "tender/FeindlicheLv.h"

namespace {

// Every entry of the folder, hidden ones too, with its content.
std::map<QString, QByteArray> inhalt(const QString& ordner) {
    std::map<QString, QByteArray> alles;
    for (const QFileInfo& e : QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot)) {
        QFile f(e.filePath());
        alles[e.fileName()] =
            e.isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<keine Datei>");
    }
    return alles;
}

bool schreiben(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString tender(const char* name) {
    return QStringLiteral(ZR_TESTDATA "/gaeb/") + QString::fromUtf8(name);
}

// A project with a tender imported and a kind assigned to one of its positions.
struct Projekt {
    QTemporaryDir tmp;
    QString ordner = tmp.filePath(QStringLiteral("Haus"));
    Projekt() {
        QDir().mkpath(ordner);
        LvImportieren(ordner, tender("malerarbeiten_33.x83"));
        Zuordnung z;
        z.Projekt[MengenArt::Wandflaeche] = QStringLiteral("01.0010");
        EXPECT_TRUE(ZuordnungSchreiben(ordner, z).isEmpty());
    }
};

} // namespace

TEST(LvImportieren, FeindseligeAusschreibungenAendernNichts) {
    Projekt p;
    for (const feindlich::Fall& f : feindlich::faelle()) {
        SCOPED_TRACE(f.name);
        const QString datei = p.tmp.filePath(QString::fromUtf8(f.name));
        ASSERT_TRUE(schreiben(datei, f.inhalt));
        if (f.meldung.isEmpty()) {
            EXPECT_EQ(LvImportieren(p.ordner, datei).Positionen.at(0).Kurztext, f.kurz);
            EXPECT_EQ(ProjektLvDateiName(p.ordner), QString::fromUtf8(f.name));
            continue;
        }
        const auto vorher = inhalt(p.ordner);
        EXPECT_THROW(LvImportieren(p.ordner, datei), LvFehler);
        EXPECT_EQ(inhalt(p.ordner), vorher);
        QFile::remove(datei);
    }
    // One copy only, the last imported.
    int kopien = 0;
    for (const auto& [name, bytes] : inhalt(p.ordner))
        kopien += name.startsWith(LvKopieName);
    EXPECT_EQ(kopien, 1);
    EXPECT_EQ(ProjektLvLesen(p.ordner)->Positionen.at(0).Kurztext, feindlich::faelle().back().kurz);
}

TEST(LvImportieren, FehlerInJedemSchrittAendertNichts) {
    for (const LvImportSchritt fehlschlag :
         {LvImportSchritt::Kopie, LvImportSchritt::Projektdatei, LvImportSchritt::AlteKopie}) {
        SCOPED_TRACE(int(fehlschlag));
        Projekt p;
        const auto vorher = inhalt(p.ordner);
        std::vector<LvImportSchritt> gefragt;
        EXPECT_THROW(LvImportieren(p.ordner, tender("malerarbeiten_31.x86"),
                                   [&](LvImportSchritt s) {
                                       gefragt.push_back(s);
                                       return s != fehlschlag;
                                   }),
                     LvFehler);
        EXPECT_EQ(gefragt.back(), fehlschlag);
        EXPECT_EQ(inhalt(p.ordner), vorher);
        EXPECT_EQ(ProjektLvDateiName(p.ordner), QStringLiteral("malerarbeiten_33.x83"));
        EXPECT_EQ(ZuordnungLesen(p.ordner).Projekt.at(MengenArt::Wandflaeche),
                  QStringLiteral("01.0010"));
    }
    // Where nothing was before, nothing is after.
    QTemporaryDir leer;
    ASSERT_TRUE(leer.isValid());
    EXPECT_THROW(
        LvImportieren(leer.path(), tender("malerarbeiten_31.x86"),
                      [](LvImportSchritt s) { return s != LvImportSchritt::Projektdatei; }),
        LvFehler);
    EXPECT_TRUE(inhalt(leer.path()).empty());
}

// The project file's lock a folder: the import says so, and nothing changes.
TEST(LvImportieren, GesperrteProjektdatei) {
    Projekt p;
    ASSERT_TRUE(QDir(p.ordner).mkdir(ProjektDateiName + QStringLiteral(".lock")));
    const auto vorher = inhalt(p.ordner);
    try {
        LvImportieren(p.ordner, tender("malerarbeiten_31.x86"));
        ADD_FAILURE() << "importiert";
    } catch (const LvFehler& f) {
        EXPECT_TRUE(f.grund().startsWith(QStringLiteral("Die Projektdatei ist gesperrt: ")))
            << f.grund().toStdString();
        EXPECT_TRUE(f.grund().contains(QStringLiteral(".projekt.ini.lock")));
    }
    EXPECT_EQ(inhalt(p.ordner), vorher);
}

// Positions entered by hand beside a tender: placed in their group, padded as
// the tender pads; a number the tender has, or of another depth, refused.
TEST(HandPositionen, nebenDerAusschreibung) {
    Projekt p;
    const auto hand = [](const char* oz) {
        LvPosition h;
        h.Oz = QString::fromUtf8(oz);
        h.Einheit = QStringLiteral("m²");
        return h;
    };
    ASSERT_EQ(HandPositionenSchreiben(p.ordner, {hand("1.40"), hand("3.10"), hand("1.10")}),
              QString());
    QStringList doppelt;
    const auto lv = ProjektLvLesen(p.ordner, &doppelt);
    ASSERT_TRUE(lv);
    QStringList ozs;
    for (const LvPosition& q : lv->Positionen)
        ozs << q.Oz + (q.VonHand ? QStringLiteral("*") : QString());
    EXPECT_EQ(ozs, QStringList({"01.0010", "01.0020", "01.0030.A", "01.0040*", "02.0010", "02.0020",
                                "02.0030", "03.0010*"}));
    EXPECT_EQ(doppelt, QStringList{"1.10"});
    EXPECT_EQ(PositionSuchen(*lv, QStringLiteral("1.40"))->Teile, QStringList({"01", "0040"}));

    const struct {
        const char* oz;
        const char* grund; // a part of the reason; "" when taken
    } faelle[] = {
        {"01.0050", ""},
        {"2.0040", ""},
        {"1.10", "Die Position 01.0010 gibt es schon im Leistungsverzeichnis"},
        {"01.0040", "Die Position 01.0040 gibt es schon."},
        {"01.01.0010", "Seine Positionen haben 2 Stufen (01.0010)"},
        {"1.2.3.4.5.6.7.8", "hat 8 Stufen, GAEB erlaubt höchstens 7"},
        {"01.00-1", "Jede Stufe hat 1 bis 14"},
        {"01..10", "Jede Stufe hat 1 bis 14"},
        {"  ", "Bitte eine Positionsnummer"},
    };
    for (const auto& f : faelle) {
        const QString grund = HandPositionPruefen(&*lv, QString::fromUtf8(f.oz));
        if (*f.grund == 0) {
            EXPECT_EQ(grund, QString()) << f.oz;
        } else {
            EXPECT_TRUE(grund.contains(QString::fromUtf8(f.grund))) << f.oz << grund.toStdString();
        }
    }
    // Without a tender any depth up to seven levels goes.
    EXPECT_EQ(HandPositionPruefen(nullptr, QStringLiteral("1.2.3.4.5.6.7")), QString());
}
