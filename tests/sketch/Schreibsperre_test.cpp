// One writer per sketch, and what tells a sketch file saved by someone else:
// the file's state, the recovery file keyed by the real path with the state
// its changes began from, and the lock beside it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "QtDrucken.h"
#include "sketch/Dateistand.h"
#include "sketch/Schreibsperre.h"
#include "sketch/Wiederherstellung.h"

namespace {

bool schreiben(const QString& pfad, const QByteArray& inhalt, const QDateTime& zeit = {}) {
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size() || !f.flush())
        return false;
    return !zeit.isValid() || f.setFileTime(zeit, QFileDevice::FileModificationTime);
}

TZazore wand(double laenge) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,50");
    z.AnzahlWaende = 1;
    z.Waende[0] = TWand{100, 100, 900, 100, laenge, 0, 0};
    z.FormelFelder.resize(1);
    return z;
}

struct Ordner {
    QTemporaryDir tmp;
    QString daten = tmp.filePath(QStringLiteral("daten/wiederherstellen"));
    QString projekt = tmp.filePath(QStringLiteral("Quandrix/Haus"));
    QString zazore = projekt + QStringLiteral("/0010#Küche.skz");
    // The same project through a link, as a data root on another disk is reached.
    QString verweis = tmp.filePath(QStringLiteral("Verweis"));
    QString zazoreUeberVerweis = verweis + QStringLiteral("/0010#Küche.skz");

    Ordner() {
        QDir().mkpath(projekt);
        QFile::link(projekt, verweis);
    }
};

const QDateTime Mittag(QDate(2026, 12, 15), QTime(12, 0, 0));

} // namespace

TEST(Dateistand, NurDerInhaltZaehlt) {
    QTemporaryDir tmp;
    const QString pfad = tmp.filePath(QStringLiteral("a.skz"));
    const Dateistand keine = DateistandLesen(pfad);
    EXPECT_FALSE(keine.Vorhanden);
    ASSERT_TRUE(schreiben(pfad, "2,50\r\n", Mittag));
    const Dateistand a = DateistandLesen(pfad);
    EXPECT_TRUE(a.Vorhanden);
    EXPECT_EQ(a.Groesse, 6);
    EXPECT_EQ(a.Zeit, Mittag);
    EXPECT_EQ(a.Hash.size(), 64);

    const struct {
        const char* name;
        QByteArray inhalt; // empty: the file is removed
        QDateTime zeit;
        bool veraendert;
    } faelle[] = {
        {"dasselbe später gespeichert", "2,50\r\n", Mittag.addSecs(60), false},
        {"gleich lang, anderer Inhalt", "2,75\r\n", Mittag, true},
        {"länger", "2,50\r\n1\r\n", Mittag, true},
        {"gelöscht", {}, {}, true},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        QFile::remove(pfad);
        if (!fall.inhalt.isEmpty()) {
            ASSERT_TRUE(schreiben(pfad, fall.inhalt, fall.zeit));
        }
        EXPECT_EQ(DateiVeraendert(a, DateistandLesen(pfad)), fall.veraendert);
    }
    // A file that appears where there was none is a change too.
    EXPECT_TRUE(DateiVeraendert(keine, a));
    EXPECT_FALSE(DateiVeraendert(keine, keine));

    for (const Dateistand& s : {a, keine})
        EXPECT_EQ(DateistandAusText(DateistandText(s)), s);
    for (const char* kaputt : {"", "1 2", "x 2 abc", "6 1 kurz"})
        EXPECT_FALSE(DateistandAusText(QString::fromLatin1(kaputt))) << kaputt;
}

TEST(Wiederherstellung, UeberEinenVerweisDieselbeDatei) {
    Ordner o;
    // Before the first save too: the sketch file need not exist.
    EXPECT_EQ(WiederherstellungsDatei(o.daten, o.zazoreUeberVerweis),
              WiederherstellungsDatei(o.daten, o.zazore));
    WiederherstellungSchreiben(o.daten, o.zazore, wand(4));
    ASSERT_TRUE(schreiben(o.zazore, "2,50\r\n"));
    EXPECT_EQ(ZazorenSchluessel(o.zazoreUeberVerweis), ZazorenSchluessel(o.zazore));
    const WiederherstellungsFund fund =
        WiederherstellungSuchen(o.daten, o.zazoreUeberVerweis, std::nullopt);
    EXPECT_EQ(fund.art, WiederherstellungsFund::Art::Angebot);
    EXPECT_EQ(fund.Zazore, wand(4));
}

TEST(Wiederherstellung, NachDerSicherungGespeichertWirdGesagt) {
    Ordner o;
    ASSERT_TRUE(schreiben(o.zazore, "alt\r\n", Mittag));
    const Dateistand basis = DateistandLesen(o.zazore);
    WiederherstellungSchreiben(o.daten, o.zazore, wand(4), basis);

    // Saved unchanged by another instance: only the time differs.
    ASSERT_TRUE(schreiben(o.zazore, "alt\r\n", Mittag.addSecs(600)));
    WiederherstellungsFund fund =
        WiederherstellungSuchen(o.daten, o.zazore, std::nullopt, DateistandLesen(o.zazore));
    EXPECT_EQ(fund.art, WiederherstellungsFund::Art::Angebot);
    EXPECT_FALSE(fund.DateiNeuer);

    ASSERT_TRUE(schreiben(o.zazore, "neu\r\n", Mittag.addSecs(900)));
    fund = WiederherstellungSuchen(o.daten, o.zazore, std::nullopt, DateistandLesen(o.zazore));
    EXPECT_TRUE(fund.DateiNeuer);
    EXPECT_EQ(fund.DateiZeit, Mittag.addSecs(900));

    // Written without a state (by an older version), nothing can be said.
    WiederherstellungSchreiben(o.daten, o.zazore, wand(4));
    EXPECT_FALSE(WiederherstellungSuchen(o.daten, o.zazore, std::nullopt, DateistandLesen(o.zazore))
                     .DateiNeuer);

    EXPECT_EQ(WiederherstellungsFrage(o.zazore, QDateTime(QDate(2026, 12, 15), QTime(14, 32, 10)),
                                      QDateTime(QDate(2026, 12, 15), QTime(15, 10, 5))),
              QStringLiteral("Für „0010 Küche“ gibt es ungespeicherte Änderungen vom 15.12.2026, "
                             "14:32. Die Zazore „0010 Küche“ wurde nach der Sicherung noch "
                             "gespeichert (Sicherung: 15.12.2026, 14:32:10, Datei: 15.12.2026, "
                             "15:10:05); Wiederherstellen ersetzt diese neuere Fassung. "
                             "Wiederherstellen?"));
}

TEST(Wiederherstellung, ListeJeProjektUndEntfernenRaeumtAuf) {
    Ordner o;
    const QString andere = o.tmp.filePath(QStringLiteral("Quandrix/Wohnung/0020#Bad.skz"));
    QDir().mkpath(QFileInfo(andere).path());
    WiederherstellungSchreiben(o.daten, o.zazore, wand(1));
    WiederherstellungSchreiben(o.daten, andere, wand(2));

    const std::vector<Wiederherstellbar> haus = WiederherstellungenIn(o.daten, o.verweis);
    ASSERT_EQ(haus.size(), 1u);
    EXPECT_EQ(haus[0].Zazore, ZazorenSchluessel(o.zazore));
    EXPECT_EQ(haus[0].Zeit, QFileInfo(WiederherstellungsDatei(o.daten, o.zazore)).lastModified());
    EXPECT_EQ(WiederherstellungenListe(o.daten).size(), 2u);

    WiederherstellungEntfernen(o.daten, o.zazore);
    EXPECT_TRUE(WiederherstellungenIn(o.daten, o.projekt).empty());
    const QStringList rest = QDir(o.daten).entryList(QDir::Files);
    ASSERT_EQ(rest.size(), 2) << rest.join(u' ').toStdString();
    for (const QString& r : rest)
        EXPECT_TRUE(r.startsWith(QStringLiteral("0020#Bad~"))) << r.toStdString();
}

TEST(Schreibsperre, EinSchreiberJeZazore) {
    Ordner o;
    ZazorenSperre erste = ZazoreSperren(o.daten, o.zazore);
    ASSERT_TRUE(erste.Sperre);
    EXPECT_FALSE(erste.Belegt);

    // The same sketch through a link is the same sketch.
    ZazorenSperre zweite = ZazoreSperren(o.daten, o.zazoreUeberVerweis);
    EXPECT_FALSE(zweite.Sperre);
    EXPECT_TRUE(zweite.Belegt);
    EXPECT_TRUE(zweite.Wer.contains(QString::number(QCoreApplication::applicationPid())))
        << zweite.Wer.toStdString();
    EXPECT_EQ(ZazoreGeoeffnetText(o.zazore, QStringLiteral("wer")),
              QStringLiteral("Die Zazore „0010 Küche“ ist bereits geöffnet (wer)."));

    // Another sketch is free.
    EXPECT_TRUE(ZazoreSperren(o.daten, o.projekt + QStringLiteral("/0020#Bad.skz")).Sperre);

    erste.Sperre.reset();
    EXPECT_TRUE(ZazoreSperren(o.daten, o.zazore).Sperre);
}

TEST(Schreibsperre, SperreEinesBeendetenProzessesWirdUebernommen) {
    Ordner o;
    // The lock as this process writes it, then handed to a process that has ended.
    QByteArray inhalt;
    {
        ZazorenSperre s = ZazoreSperren(o.daten, o.zazore);
        ASSERT_TRUE(s.Sperre);
        QFile f(ZazorenSperrDatei(o.daten, o.zazore));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        inhalt = f.readAll();
    }
    QProcess kurz;
    kurz.start(QStringLiteral("true"), {});
    ASSERT_TRUE(kurz.waitForStarted());
    const qint64 tot = kurz.processId();
    ASSERT_TRUE(kurz.waitForFinished());
    QList<QByteArray> zeilen = inhalt.split('\n');
    ASSERT_GE(zeilen.size(), 3);
    zeilen[0] = QByteArray::number(tot);
    ASSERT_TRUE(schreiben(ZazorenSperrDatei(o.daten, o.zazore), zeilen.join('\n')));

    const ZazorenSperre s = ZazoreSperren(o.daten, o.zazore);
    EXPECT_TRUE(s.Sperre);
    EXPECT_FALSE(s.Belegt);
}

TEST(Wiederherstellung, UngespeichertNurInProjektenDerWurzel) {
    QTemporaryDir tmp;
    const QString wurzel = tmp.filePath(QStringLiteral("Quandrix/"));
    const QString daten = tmp.filePath(QStringLiteral("daten"));
    for (const char* p : {"Quandrix/Müller", "Quandrix/Weg", "Draussen"})
        ASSERT_TRUE(QDir().mkpath(tmp.filePath(QString::fromUtf8(p))));
    // A project folder that is a link may lead anywhere: its rooms are not listed.
    ASSERT_TRUE(
        QFile::link(tmp.filePath(QStringLiteral("Draussen")), wurzel + QStringLiteral("Verweis")));
    for (const char* z : {"Quandrix/Müller/0020#Bad.skz", "Quandrix/Müller/0010#Küche.skz",
                          "Quandrix/Weg/0010#Flur.skz", "Quandrix/Verweis/0010#Keller.skz"})
        WiederherstellungSchreiben(daten, tmp.filePath(QString::fromUtf8(z)), wand(1));
    ASSERT_TRUE(QDir(wurzel + QStringLiteral("Weg")).removeRecursively());

    const std::vector<UngespeicherteZazore> liste = UngespeicherteZazoren(daten, wurzel);
    ASSERT_EQ(liste.size(), 3u);
    EXPECT_EQ(liste[0].Anzeige, QStringLiteral("0010 Küche (Müller)"));
    EXPECT_EQ(liste[0].Pfad, wurzel + QStringLiteral("Müller/0010#Küche.skz"));
    EXPECT_EQ(liste[0].Projekt, QStringLiteral("Müller"));
    EXPECT_FALSE(liste[0].ProjektFehlt);
    EXPECT_EQ(liste[1].Anzeige, QStringLiteral("0020 Bad (Müller)"));
    // A project removed on another tablet: its changes are still offered.
    EXPECT_EQ(liste[2].Anzeige, QStringLiteral("0010 Flur (Weg)"));
    EXPECT_TRUE(liste[2].ProjektFehlt);
}

namespace {

// What a lock in the sketch lock's place is, made by `machen` on its path.
struct Sperrfall {
    const char* name;
    std::function<void(const QString& pfad)> machen;
    SperrVersuch::Art art;
};

// The content this process's QLockFile writes, with another process number
// or computer where asked.
QByteArray sperrInhalt(const QString& ordner, qint64 pid = 0, const QByteArray& rechner = {}) {
    QLockFile probe(ordner + QStringLiteral("/probe.lock"));
    if (!probe.tryLock(0))
        return {};
    QFile f(probe.fileName());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> zeilen = f.readAll().split('\n');
    if (pid > 0)
        zeilen[0] = QByteArray::number(pid);
    if (!rechner.isEmpty() && zeilen.size() >= 4) {
        zeilen[2] = rechner;
        zeilen[3] = "0123456789abcdef0123456789abcdef";
    }
    return zeilen.join('\n');
}

} // namespace

// Every lock that cannot be had is told apart: a folder, a pipe or a link in
// its place is never opened, another computer's fresh lock is held, and a
// living process that began after its lock was written (its number reused,
// here by this very test) did not write it.
TEST(Schreibsperre, SperrfaelleOhneWarten) {
    const Sperrfall faelle[] = {
        {"Ordner", [](const QString& p) { QDir().mkpath(p); }, SperrVersuch::Art::KeineDatei},
        {"Pipe", [](const QString& p) { mkfifo(QFile::encodeName(p).constData(), 0600); },
         SperrVersuch::Art::KeineDatei},
        {"Verweis", [](const QString& p) { QFile::link(QStringLiteral("/dev/zero"), p); },
         SperrVersuch::Art::KeineDatei},
        {"fremder Rechner, frisch",
         [](const QString& p) {
             schreiben(p, sperrInhalt(QFileInfo(p).path(), 4711, "anderer-rechner"));
         },
         SperrVersuch::Art::Belegt},
        {"wiederverwendete Nummer",
         [](const QString& p) {
             schreiben(p, sperrInhalt(QFileInfo(p).path()),
                       QDateTime::currentDateTime().addSecs(-3600));
         },
         SperrVersuch::Art::Genommen},
    };
    for (const Sperrfall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Ordner o;
        ASSERT_TRUE(QDir().mkpath(o.daten));
        const QString pfad = ZazorenSperrDatei(o.daten, o.zazore);
        fall.machen(pfad);
        QLockFile sperre(pfad);
        sperre.setStaleLockTime(0);
        const SperrVersuch v = SperreNehmen(sperre, 0);
        EXPECT_EQ(v.Ergebnis, fall.art);
        if (fall.art == SperrVersuch::Art::Belegt) {
            EXPECT_TRUE(v.Wer.contains(QStringLiteral("„anderer-rechner“, Prozess 4711")))
                << v.Wer.toStdString();
        }
        sperre.unlock();

        const ZazorenSperre s = ZazoreSperren(o.daten, o.zazore);
        EXPECT_EQ(bool(s.Sperre), fall.art == SperrVersuch::Art::Genommen);
        EXPECT_EQ(s.Belegt, fall.art == SperrVersuch::Art::Belegt);
        EXPECT_EQ(s.Ungeschuetzt, fall.art == SperrVersuch::Art::KeineDatei);
    }
}

// No lock can be made: the sketch is edited unprotected, and that is said.
TEST(Schreibsperre, OhneSperrordnerUngeschuetzt) {
    Ordner o;
    // A file where the folder would be, since root writes into read-only folders.
    ASSERT_TRUE(schreiben(o.tmp.filePath(QStringLiteral("daten")), "x"));
    ZazorenSperre s = ZazoreSperren(o.daten, o.zazore);
    EXPECT_FALSE(s.Sperre);
    EXPECT_FALSE(s.Belegt);
    EXPECT_TRUE(s.Ungeschuetzt);
    if (geteuid() != 0) {
        const QString nurLesen = o.tmp.filePath(QStringLiteral("nurlesen"));
        ASSERT_TRUE(QDir().mkpath(nurLesen));
        ASSERT_TRUE(QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::ExeOwner));
        s = ZazoreSperren(nurLesen, o.zazore);
        EXPECT_TRUE(s.Ungeschuetzt);
        EXPECT_FALSE(s.Sperre);
        QFile::setPermissions(nurLesen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ZazoreUngeschuetztText(o.zazore, QStringLiteral("/x/wiederherstellen")),
              QStringLiteral("Schutz vor gleichzeitiger Bearbeitung nicht möglich: Im Ordner "
                             "„/x/wiederherstellen“ lässt sich keine Sperre für die Zazore „0010 "
                             "Küche“ anlegen. Wird sie zugleich anderswo bearbeitet, fragt "
                             "„Speichern/Ende“ vor dem Überschreiben."));
}
