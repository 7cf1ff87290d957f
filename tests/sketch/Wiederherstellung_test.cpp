/*
 * Tests the recovery files kept for unsaved sketch changes under a data folder, one per sketch
 * path. A stored change is offered again unless it equals what is on disk, and it is removed on
 * request. Unreadable files are moved into an "unlesbar" subfolder and reported by room name. The
 * question shown to the user names the room and the minute of the change.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "sketch/Wiederherstellung.h"
#include "sketch/ZazoreDatei.h"

namespace {

// Builds a one-wall rectangle sketch. Only the wall length varies between calls, which tells
// versions apart.
TZazore rechteck(double laenge) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,50");
    z.VorlageRechteck = true;
    z.Massstab = 200;
    z.MassstabOffen = false;
    z.AnzahlWaende = 1;
    z.Waende[0] = TWand{100, 100, 900, 100, laenge, 0, 0};
    z.FormelFelder.resize(1);
    z.Notiz = TFormelFeld{TagNotiz, QStringLiteral("Notiz\nKüche"), 1, 2, 3, 4};
    return z;
}

// The path members use tmp, so they depend on being declared after it. None of these folders
// exists until the code under test creates one.
struct Ordner {
    QTemporaryDir tmp;
    QString daten = tmp.filePath(QStringLiteral("daten/wiederherstellen"));
    QString projekt = tmp.filePath(QStringLiteral("Quandrix/Haus"));
    QString zazore = projekt + QStringLiteral("/0010#Küche.skz");

    // Hidden files are listed too, so a leftover temporary file would also be seen.
    QStringList dateien(const QString& ordner) const {
        return QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

} // namespace

TEST(Wiederherstellung, AngebotMitDerGeaendertenZazore) {
    Ordner o;
    const TZazore platte = rechteck(4), geaendert = rechteck(4.5);
    WiederherstellungSchreiben(o.daten, o.zazore, geaendert);
    const QString datei = WiederherstellungsDatei(o.daten, o.zazore);
    ASSERT_TRUE(QFileInfo::exists(datei));
    // The recovery file is a sketch file like any other.
    TZazore gelesen;
    ASSERT_TRUE(ZazoreLaden(datei, gelesen));
    EXPECT_EQ(gelesen, geaendert);

    // The offer comes both when a differing version is on disk and when none is given at all.
    for (const std::optional<TZazore>& aufPlatte :
         {std::optional(platte), std::optional<TZazore>()}) {
        const WiederherstellungsFund fund = WiederherstellungSuchen(o.daten, o.zazore, aufPlatte);
        EXPECT_EQ(fund.art, WiederherstellungsFund::Art::Angebot);
        EXPECT_EQ(fund.Zazore, geaendert);
        // The offer's time is the recovery file's modification time.
        EXPECT_EQ(fund.Zeit, QFileInfo(datei).lastModified());
    }

    WiederherstellungEntfernen(o.daten, o.zazore);
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_EQ(WiederherstellungSuchen(o.daten, o.zazore, platte).art,
              WiederherstellungsFund::Art::Keine);
}

// A recovery equal to the file on disk is not offered, and the search deletes it, leaving the data
// folder empty.
TEST(Wiederherstellung, GleichDerDateiIstNichtsZuRetten) {
    Ordner o;
    WiederherstellungSchreiben(o.daten, o.zazore, rechteck(4));
    EXPECT_EQ(WiederherstellungSuchen(o.daten, o.zazore, rechteck(4)).art,
              WiederherstellungsFund::Art::Keine);
    EXPECT_TRUE(o.dateien(o.daten).isEmpty());
}

// Same-named sketches in two projects get distinct recovery files. These sit directly in the data
// folder and start with the sketch's name.
TEST(Wiederherstellung, EineDateiJeZazorenpfadNieImProjekt) {
    Ordner o;
    const QString andere = o.tmp.filePath(QStringLiteral("Quandrix/Wohnung/0010#Küche.skz"));
    WiederherstellungSchreiben(o.daten, o.zazore, rechteck(1));
    WiederherstellungSchreiben(o.daten, andere, rechteck(2));
    const QString a = WiederherstellungsDatei(o.daten, o.zazore);
    const QString b = WiederherstellungsDatei(o.daten, andere);
    EXPECT_NE(a, b);
    EXPECT_EQ(QFileInfo(a).absolutePath(), QFileInfo(o.daten).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(QStringLiteral("0010#Küche")));
    // A path running through ".." must map to the same file as its plain form.
    EXPECT_EQ(
        WiederherstellungsDatei(o.daten, o.projekt + QStringLiteral("/../Haus/0010#Küche.skz")), a);
    EXPECT_EQ(WiederherstellungSuchen(o.daten, andere, {}).Zazore, rechteck(2));
    // Writing recovery data never creates anything in the project folder.
    EXPECT_FALSE(QFileInfo::exists(o.projekt));
}

TEST(Wiederherstellung, UnlesbarWirdBeiseiteGelegtUndNieGeladen) {
    const struct {
        const char* name;
        QByteArray inhalt;
    } faelle[] = {
        {"kaputte Zahl", "2,50\r\n200\r\nRechteck\r\nWand|100|x|900|100|4|0|0\r\n"},
        {"leer", ""},
        {"zu kurz", "2,50\r\n"},
    };
    // Each case gets its own temporary folders. The bad contents are a non-numeric wall field, an
    // empty file and a file with only the height line.
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Ordner o;
        const QString datei = WiederherstellungsDatei(o.daten, o.zazore);
        ASSERT_TRUE(QDir().mkpath(o.daten));
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fall.inhalt);
        f.close();

        const WiederherstellungsFund fund = WiederherstellungSuchen(o.daten, o.zazore, rechteck(4));
        EXPECT_EQ(fund.art, WiederherstellungsFund::Art::Unlesbar);
        EXPECT_EQ(fund.Zazore, TZazore{});
        EXPECT_FALSE(QFileInfo::exists(datei));
        // The unreadable file is moved aside unchanged, not deleted. The message names the room
        // and the set-aside file, and the returned sketch stays default.
        const QStringList beiseite = o.dateien(o.daten + QStringLiteral("/unlesbar"));
        ASSERT_EQ(beiseite.size(), 1);
        EXPECT_TRUE(fund.Meldung.contains(QStringLiteral("„0010 Küche“")));
        EXPECT_TRUE(fund.Meldung.contains(beiseite.front()));
        QFile aufgehoben(o.daten + QStringLiteral("/unlesbar/") + beiseite.front());
        ASSERT_TRUE(aufgehoben.open(QIODevice::ReadOnly));
        EXPECT_EQ(aufgehoben.readAll(), fall.inhalt);
        // Put aside, it is not met again.
        EXPECT_EQ(WiederherstellungSuchen(o.daten, o.zazore, rechteck(4)).art,
                  WiederherstellungsFund::Art::Keine);
    }
}

// The room label comes from the file name. The number before "#" is padded to four digits, so "20"
// becomes "0020", and that first "#" becomes a space while a later one stays. The time is shown to
// the minute.
TEST(Wiederherstellung, FrageNenntRaumUndZeit) {
    EXPECT_EQ(WiederherstellungsFrage(QStringLiteral("/q/Haus/0010#Küche.skz"),
                                      QDateTime(QDate(2026, 12, 15), QTime(14, 32, 59))),
              QStringLiteral("Für „0010 Küche“ gibt es ungespeicherte Änderungen vom "
                             "15.12.2026, 14:32. Wiederherstellen?"));
    EXPECT_EQ(WiederherstellungsFrage(QStringLiteral("/q/Haus/20#Bad #2.skz"),
                                      QDateTime(QDate(2027, 1, 2), QTime(8, 5))),
              QStringLiteral("Für „0020 Bad #2“ gibt es ungespeicherte Änderungen vom "
                             "02.01.2027, 08:05. Wiederherstellen?"));
}
