/*
 * Tests the storage layer for sketch files and projects: turning file names of the form
 * number#designation.skz into sorted rows, choosing the next room number, checking names and name
 * lengths, building paths, and the folder operations that create, list and delete projects and
 * sketches. Small helpers turn rows into comparable triples and write or read small files. The
 * AblageOrdner fixture puts a "draussen" tree beside the data root. Its files must read the same
 * after every deletion, which shows that links inside the root are removed themselves and not
 * followed out of it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "QtDrucken.h"
#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"

namespace {

// The three row fields the tests compare; the defaulted == lets EXPECT_EQ compare whole vectors,
// order included.
struct Zeile {
    QString nummer, bezeichnung, datei;
    bool operator==(const Zeile&) const = default;
};

// gtest finds this through argument-dependent lookup and uses it to print a Zeile readably in
// failure messages.
void PrintTo(const Zeile& z, std::ostream* os) {
    *os << '{' << z.nummer.toStdString() << " / " << z.bezeichnung.toStdString() << " / "
        << z.datei.toStdString() << '}';
}

// Keeps the order of the rows, so a comparison with an expected vector checks the sorting too.
std::vector<Zeile> zeilen(const std::vector<ZazorenZeile>& z) {
    std::vector<Zeile> aus;
    for (const ZazorenZeile& r : z)
        aus.push_back({r.Nummer, r.Bezeichnung, r.Datei});
    return aus;
}

// Rows that differ only in their number, with "x" as designation and number#x.skz as file, because
// NaechsteRaumNummer is tested only on numbers.
std::vector<ZazorenZeile> ausNummern(const QStringList& nummern) {
    std::vector<ZazorenZeile> z;
    for (const QString& n : nummern)
        z.push_back({n, QStringLiteral("x"), n + QStringLiteral("#x.skz")});
    return z;
}

// ASSERT_TRUE in a void helper returns only from this helper, so the calling test goes on after a
// failed open.
void schreiben(const QString& pfad, const QByteArray& inhalt = "x") {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

QStringList utf8Liste(std::initializer_list<const char*> texte) {
    QStringList liste;
    for (const char* t : texte)
        liste << QString::fromUtf8(t);
    return liste;
}

// A missing file reads as "<fehlt>" rather than as empty, so a comparison fails with a visible
// value.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

// ZazorenZeilen works on names alone, so names without ".skz" are still parsed here; the filtering
// by name happens in ZazorenListe.
TEST(Ablage, ZazorenListeFuelltAufUndSortiertOhneGrossKlein) {
    const QStringList dateien = {
        QStringLiteral("0020#Bad.skz"),      QStringLiteral("0010#Küche.skz"),
        QStringLiteral("5#Flur.skz"),        QStringLiteral("Notizen.txt"),
        QStringLiteral("0030#bad.skz"),      QStringLiteral("0030#Flur.skz"),
        QStringLiteral("0040#Äpfel.skz"),    QStringLiteral("0040#Bad.skz"),
        QStringLiteral("#Ohne Nummer.skz"),  QStringLiteral("00123#Lang"),
        QStringLiteral("0050#Bad#oben.skz"), QStringLiteral("0060#Plan.skz.alt"),
        QStringLiteral("0070#a.skz.skz"),    QStringLiteral("Flur.skz"),
    };
    // Numbers are padded to four digits ("5" becomes "0005", an empty number before "#" becomes
    // "0000") and compared as text, so "00123" falls between "0010" and "0020"; equal numbers sort
    // by designation, ignoring case; rows without a number come after all numbered ones.
    const std::vector<Zeile> erwartet = {
        {QStringLiteral("0000"), QStringLiteral("Ohne Nummer"), QStringLiteral("#Ohne Nummer.skz")},
        {QStringLiteral("0005"), QStringLiteral("Flur"), QStringLiteral("5#Flur.skz")},
        {QStringLiteral("0010"), QStringLiteral("Küche"), QStringLiteral("0010#Küche.skz")},
        // Case does not count: "bad" before "Flur", though "F" < "b" in code order.
        {QStringLiteral("00123"), QStringLiteral("Lang"), QStringLiteral("00123#Lang")},
        {QStringLiteral("0020"), QStringLiteral("Bad"), QStringLiteral("0020#Bad.skz")},
        {QStringLiteral("0030"), QStringLiteral("bad"), QStringLiteral("0030#bad.skz")},
        {QStringLiteral("0030"), QStringLiteral("Flur"), QStringLiteral("0030#Flur.skz")},
        // Umlauts sort beside their letters.
        {QStringLiteral("0040"), QStringLiteral("Äpfel"), QStringLiteral("0040#Äpfel.skz")},
        {QStringLiteral("0040"), QStringLiteral("Bad"), QStringLiteral("0040#Bad.skz")},
        // The designation begins after the first "#"; only the first ".skz" goes.
        {QStringLiteral("0050"), QStringLiteral("Bad#oben"), QStringLiteral("0050#Bad#oben.skz")},
        {QStringLiteral("0060"), QStringLiteral("Plan.alt"), QStringLiteral("0060#Plan.skz.alt")},
        {QStringLiteral("0070"), QStringLiteral("a.skz"), QStringLiteral("0070#a.skz.skz")},
        // Without "#": no number, the plain name.
        {QString(), QStringLiteral("Flur"), QStringLiteral("Flur.skz")},
        {QString(), QStringLiteral("Notizen.txt"), QStringLiteral("Notizen.txt")},
    };
    // Datei keeps the name as given, for example "5#Flur.skz", while Nummer shows the padded
    // "0005".
    EXPECT_EQ(zeilen(ZazorenZeilen(dateien)), erwartet);
    // The order does not depend on the order the folder lists them in.
    QStringList umgekehrt = dateien;
    // Reversing the input shows that the sort order is total and does not rest on the order of the
    // input.
    std::reverse(umgekehrt.begin(), umgekehrt.end());
    EXPECT_EQ(zeilen(ZazorenZeilen(umgekehrt)), erwartet);
}

// "bad", "Bad" and "BAD" are equal when case is ignored; the expected list shows the tie broken
// with upper case first and "bäd" after all three.
TEST(Ablage, GleicheNamenBisAufGrossKleinHabenFesteReihenfolge) {
    const auto z = ZazorenZeilen({QStringLiteral("0010#bad"), QStringLiteral("0010#Bad"),
                                  QStringLiteral("0010#bäd"), QStringLiteral("0010#BAD")});
    QStringList namen;
    for (const auto& r : z)
        namen << r.Bezeichnung;
    EXPECT_EQ(namen, (QStringList{QStringLiteral("BAD"), QStringLiteral("Bad"),
                                  QStringLiteral("bad"), QStringLiteral("bäd")}));
}

// The new number is the last row's number plus 10, padded to four digits: "0010" becomes "0020",
// "9990" becomes "10000", and no rows give "0010".
TEST(Ablage, NaechsteNummerFolgtDerLetztenZeile) {
    const struct {
        QStringList nummern;
        QString neu;
    } faelle[] = {
        {{}, QStringLiteral("0010")},
        {{QStringLiteral("0010")}, QStringLiteral("0020")},
        {{QStringLiteral("0005"), QStringLiteral("0010"), QStringLiteral("0020")},
         QStringLiteral("0030")},
        {{QStringLiteral("9990")}, QStringLiteral("10000")},
        // 10000 sorts before 9990: the next new sketch gets 10000 again.
        {{QStringLiteral("10000"), QStringLiteral("9990")}, QStringLiteral("10000")},
        // The last row, not the highest number.
        {{QStringLiteral("0500"), QStringLiteral("0010")}, QStringLiteral("0020")},
        {{QStringLiteral("00ab")}, QStringLiteral("0010")},
        {{QStringLiteral("0000")}, QStringLiteral("0010")},
        {{QStringLiteral("9223372036854775800")}, QStringLiteral("0010")},
        {{QStringLiteral("99999999999999999999")}, QStringLiteral("0010")},
    };
    // Values that do not parse or would pass the 64-bit range when 10 is added ("00ab",
    // "9223372036854775800", a 20-digit number) fall back to "0010", as does "0000" (0 + 10).
    for (const auto& f : faelle)
        EXPECT_EQ(NaechsteRaumNummer(ausNummern(f.nummern)), f.neu)
            << f.nummern.join(u',').toStdString();

    // Rows without a number are passed over.
    const auto z = ZazorenZeilen({QStringLiteral("0020#Bad.skz"), QStringLiteral("Notizen.txt")});
    // Checks that the row without a number is last, so that the next line really tests skipping
    // it: the last numbered row, "0020", gives "0030".
    ASSERT_EQ(z.back().Nummer, QString());
    EXPECT_EQ(NaechsteRaumNummer(z), QStringLiteral("0030"));
    // A list with only numberless rows is treated like an empty one.
    EXPECT_EQ(NaechsteRaumNummer(ZazorenZeilen({QStringLiteral("Notizen.txt")})),
              QStringLiteral("0010"));
}

// Dots inside a name or at its start are accepted; names made only of dots and spaces, names with
// "/" or "\", and names with control characters (tab, newline, NUL, DEL 0x7f, C1 0x85) are
// refused.
TEST(Ablage, NamenDieIhrenOrdnerVerlassenWerdenAbgelehnt) {
    for (const QString& gut :
         {QStringLiteral("Haus Meier"), QStringLiteral("Küche #2"), QStringLiteral("a..b"),
          QStringLiteral(".versteckt"), QStringLiteral("Büro's @ 1.OG"), QStringLiteral("..a")})
        EXPECT_TRUE(NameZulaessig(gut)) << gut.toStdString();
    for (const QString& schlecht :
         {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."),
          QStringLiteral(" "), QStringLiteral(". ."), QStringLiteral("a/b"), QStringLiteral("/"),
          QStringLiteral("../x"), QStringLiteral("..\\x"), QStringLiteral("a\\b"),
          QStringLiteral("Tab\there"), QStringLiteral("Zeile\n"), QString(QChar(0)),
          QStringLiteral("a") + QChar(0x7f), QStringLiteral("a") + QChar(0x85)})
        EXPECT_FALSE(NameZulaessig(schlecht)) << schlecht.toStdString();
}

// Printable ASCII 32 to 126 is offered key by key; only space, apostrophe, digits, "@" and letters
// pass, so "#", ".", "/" and "\" never get through the key filter.
TEST(Ablage, TastenfilterDerBezeichnung) {
    QString ascii, durch;
    for (char16_t c = 32; c < 127; ++c) {
        ascii += QChar(c);
        if (BezeichnungZeichenErlaubt(QChar(c)))
            durch += QChar(c);
    }
    EXPECT_EQ(durch, QStringLiteral(" '0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstu"
                                    "vwxyz"));
    // Outside ASCII, the acute accent, ß, § and ° are refused, while umlauts, € and é pass.
    for (const QChar c : QStringLiteral("´ß§°"))
        EXPECT_FALSE(BezeichnungZeichenErlaubt(c)) << QString(c).toStdString();
    for (const QChar c : QStringLiteral("äöüÄÖÜ€é"))
        EXPECT_TRUE(BezeichnungZeichenErlaubt(c)) << QString(c).toStdString();
}

// NeuerZazorenPfad joins folder, number, "#" and designation, with no ".skz".
TEST(Ablage, PfadeDerZazoren) {
    const QString ordner = QStringLiteral("/daten/Quandrix/Haus/");
    EXPECT_EQ(NeuerZazorenPfad(ordner, QStringLiteral("0010"), QStringLiteral("Bad#oben")),
              QStringLiteral("/daten/Quandrix/Haus/0010#Bad#oben"));
    // A listed file keeps its own name, whatever its padding.
    EXPECT_EQ(ZazorenPfadFuerDatei(ordner, QStringLiteral("5#Flur.skz")),
              QStringLiteral("/daten/Quandrix/Haus/5#Flur"));
    // Only a final ".skz" is removed, so "0060#Plan.skz.alt" keeps its whole name, and "5#Flur"
    // keeps its unpadded number.
    EXPECT_EQ(ZazorenPfadFuerDatei(ordner, QStringLiteral("0060#Plan.skz.alt")),
              QStringLiteral("/daten/Quandrix/Haus/0060#Plan.skz.alt"));
}

// DatenWurzel depends on the process's current folder, so the test moves into a temporary folder
// and moves back at the end.
TEST(Ablage, DatenWurzelLiegtImAktuellenOrdner) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const QString sep = QDir::separator();
    // The root uses native separators and ends with one, so ProjektOrdner can append the project
    // name directly.
    EXPECT_EQ(DatenWurzel(), QDir::toNativeSeparators(QDir::currentPath()) + sep +
                                 QStringLiteral("Quandrix") + sep);
    EXPECT_EQ(ProjektOrdner(QStringLiteral("Haus")), DatenWurzel() + QStringLiteral("Haus") + sep);
    QDir::setCurrent(vorher);
}

// SetUp does not create m_wurzel; the tests show that creating the first project creates the data
// root.
class AblageOrdner : public ::testing::Test {
protected:
    // The ASSERTs on the temporary folder and mkpath stop the test; a failed schreiben here only
    // reports, because its ASSERT returns from the helper.
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        m_draussen = m_tmp.filePath(QStringLiteral("draussen"));
        m_wurzel = m_tmp.filePath(QStringLiteral("Quandrix")) + QDir::separator();
        ASSERT_TRUE(QDir().mkpath(m_draussen + QStringLiteral("/ordner")));
        schreiben(m_draussen + QStringLiteral("/wichtig.txt"), "bleibt");
        schreiben(m_draussen + QStringLiteral("/ordner/innen.txt"), "bleibt auch");
    }

    // Called after every deletion; any change outside the data root shows as a differing content
    // or as "<fehlt>".
    void draussenUnberuehrt() {
        EXPECT_EQ(lesen(m_draussen + QStringLiteral("/wichtig.txt")), "bleibt");
        EXPECT_EQ(lesen(m_draussen + QStringLiteral("/ordner/innen.txt")), "bleibt auch");
    }

    QTemporaryDir m_tmp;
    QString m_draussen, m_wurzel;
};

// Listing a root that does not exist yet gives an empty list rather than a failure.
TEST_F(AblageOrdner, ProjekteAnlegenUndAuflisten) {
    EXPECT_TRUE(ProjektListe(m_wurzel).isEmpty());
    // The data root comes with the first project.
    EXPECT_TRUE(ProjektAnlegen(m_wurzel, QStringLiteral("Haus Meier")));
    // Creating an existing project again still reports success.
    EXPECT_TRUE(ProjektAnlegen(m_wurzel, QStringLiteral("Haus Meier")));
    EXPECT_TRUE(ProjektAnlegen(m_wurzel, QStringLiteral("Büro")));
    schreiben(m_wurzel + QStringLiteral("datei.txt"));
    // A plain file, a link to an outside folder and a hidden folder in the root: the sorted list
    // at 338 shows that none of them is listed as a project.
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/ordner"), m_wurzel + "Verweis"));
    // Hidden: never listed, so never created from a typed name either.
    ASSERT_TRUE(QDir().mkpath(m_wurzel + QStringLiteral(".versteckt")));
    // A leading dot is refused for project names, although NameZulaessig accepts it; "Haus.alt"
    // shows that a dot later in the name is allowed.
    EXPECT_FALSE(ProjektAnlegen(m_wurzel, QStringLiteral(".Haus")));
    EXPECT_FALSE(ProjektNameZulaessig(QStringLiteral(".Haus")));
    EXPECT_TRUE(ProjektNameZulaessig(QStringLiteral("Haus.alt")));
    QStringList namen = ProjektListe(m_wurzel);
    namen.sort();
    EXPECT_EQ(namen, (QStringList{QStringLiteral("Büro"), QStringLiteral("Haus Meier")}));

    for (const QString& schlecht : {QStringLiteral("../boese"), QStringLiteral(".."),
                                    QStringLiteral("a/b"), QStringLiteral("")})
        EXPECT_FALSE(ProjektAnlegen(m_wurzel, schlecht)) << schlecht.toStdString();
    // "../boese" would land next to the root; the check shows that nothing was made there.
    EXPECT_FALSE(QFileInfo::exists(m_tmp.filePath(QStringLiteral("boese"))));
    // "a/b" would first make "a"; its absence shows that a refusal leaves no partial folder.
    EXPECT_FALSE(QFileInfo::exists(m_wurzel + QStringLiteral("a")));
}

// The project holds nested folders, a hidden file, a read-only file, links to an outside file and
// folder, and a link whose target does not exist; all of it must go, while the outside files stay.
TEST_F(AblageOrdner, ProjektLoeschenFolgtKeinemLink) {
    const QString projekt = m_wurzel + QStringLiteral("Haus");
    ASSERT_TRUE(QDir().mkpath(projekt + QStringLiteral("/unter/tiefer")));
    schreiben(projekt + QStringLiteral("/0010#Bad.skz"));
    schreiben(projekt + QStringLiteral("/.versteckt"));
    schreiben(projekt + QStringLiteral("/unter/tiefer/x.skz"));
    QFile::setPermissions(projekt + QStringLiteral("/0010#Bad.skz"), QFile::ReadOwner);
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/wichtig.txt"),
                            projekt + QStringLiteral("/datei-link")));
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/ordner"),
                            projekt + QStringLiteral("/unter/ordner-link")));
    // "weg" is never created, so "tot" is a dangling link.
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/weg"), projekt + QStringLiteral("/tot")));

    EXPECT_TRUE(ProjektLoeschen(m_wurzel, QStringLiteral("Haus")));
    EXPECT_FALSE(QFileInfo::exists(projekt));
    // Deleting a project removes only its folder, not the data root.
    EXPECT_TRUE(QFileInfo(m_wurzel).isDir());
    draussenUnberuehrt();

    // A link in place of a project goes alone.
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/ordner"), m_wurzel + "Verweis"));
    // A project that is itself a link is removed as a link; draussenUnberuehrt shows that the
    // folder it points to keeps its contents.
    EXPECT_TRUE(ProjektLoeschen(m_wurzel, QStringLiteral("Verweis")));
    EXPECT_FALSE(QFileInfo(m_wurzel + "Verweis").isSymLink());
    draussenUnberuehrt();
}

TEST_F(AblageOrdner, ProjektLoeschenNurUnterDerWurzel) {
    ASSERT_TRUE(ProjektAnlegen(m_wurzel, QStringLiteral("Haus")));
    // Each of these names resolves to the root itself, to its parent or to a place outside it
    // ("Haus/.." is the root); all are refused and "Haus" stays.
    for (const QString& schlecht :
         {QStringLiteral(".."), QStringLiteral("."), QStringLiteral("../draussen"),
          QStringLiteral("Haus/.."), QString()})
        EXPECT_FALSE(ProjektLoeschen(m_wurzel, schlecht)) << schlecht.toStdString();
    EXPECT_TRUE(QFileInfo(m_wurzel + QStringLiteral("Haus")).isDir());
    draussenUnberuehrt();
    // Nothing there: a failure, not a success.
    EXPECT_FALSE(ProjektLoeschen(m_wurzel, QStringLiteral("Gibt es nicht")));
    schreiben(m_wurzel + QStringLiteral("datei"));
    // A plain file in the root is not a project, so it is neither deleted nor reported as deleted.
    EXPECT_FALSE(ProjektLoeschen(m_wurzel, QStringLiteral("datei")));
    EXPECT_TRUE(QFileInfo::exists(m_wurzel + QStringLiteral("datei")));
}

// The folder path is returned with a trailing separator, even for a project not created yet; a
// link, a parent reference, a path outside and an empty name give an empty string.
TEST_F(AblageOrdner, ZazorenOrdnerNurInDerWurzel) {
    ASSERT_TRUE(ProjektAnlegen(m_wurzel, QStringLiteral("Haus")));
    ASSERT_TRUE(QFile::link(m_draussen, m_wurzel + QStringLiteral("Verweis")));
    EXPECT_EQ(ZazorenOrdner(m_wurzel, QStringLiteral("Haus")),
              m_wurzel + QStringLiteral("Haus") + QDir::separator());
    // Not there yet: still its folder, which lists nothing.
    EXPECT_EQ(ZazorenOrdner(m_wurzel, QStringLiteral("Neu")),
              m_wurzel + QStringLiteral("Neu") + QDir::separator());
    for (const QString& schlecht : {QStringLiteral("Verweis"), QStringLiteral(".."),
                                    QStringLiteral("../draussen"), QString()})
        EXPECT_EQ(ZazorenOrdner(m_wurzel, schlecht), QString()) << schlecht.toStdString();
}

// A folder that does not exist lists no rooms.
TEST_F(AblageOrdner, ZazorenAuflistenUndLoeschen) {
    const QString ordner = m_wurzel + QStringLiteral("Haus") + QDir::separator();
    EXPECT_TRUE(ZazorenListe(ordner).empty());
    ASSERT_TRUE(QDir().mkpath(ordner + QStringLiteral("Unterordner")));
    schreiben(ordner + QStringLiteral("0010#Küche.skz"));
    schreiben(ordner + QStringLiteral("5#Flur.skz"));
    schreiben(ordner + QStringLiteral("Notizen"));
    ASSERT_TRUE(QFile::link(m_draussen + QStringLiteral("/wichtig.txt"),
                            ordner + QStringLiteral("0020#Link.skz")));
    // What killed saves leave is no room, nor is any name not ending in ".skz".
    for (const char* rest : {"0010#Küche.skz.AbC123", "0030#Kind.SKZ.xyzXYZ"})
        schreiben(ordner + QString::fromUtf8(rest));
    for (const char* name : {"0030#Kind.SKZ", "0040#A.skz.AbC12", "0040#B.skz.AbC1234",
                             "0040#C.skz.AbC-12", "0040#D.skz_AbC123", "Notiz.txt.AbC123"})
        schreiben(ordner + QString::fromUtf8(name));
    // The copies and transfers of sync services.
    for (const char* name : {"0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz",
                             "0010#Küche (conflicted copy 2026-12-17 101112).skz",
                             "5#Flur_conflict-20261217-101112.skz",
                             "0020#Link (Tablet in Konflikt stehende Kopie 2026-12-17).skz",
                             "~syncthing~0030#Kind.SKZ.tmp", ".syncthing.0030#Kind.SKZ.tmp",
                             ".projekt.sync-conflict-20261218-000120-YQOB5SN.ini"})
        schreiben(ordner + QString::fromUtf8(name));
    // The project's own files and what their saving leaves.
    for (const char* name :
         {".projekt.ini", ".projekt.ini.lock", ".projekt.ini.XyZ123", ".0050#A.skz"})
        schreiben(ordner + QString::fromUtf8(name));
    // The expected list shows that ".skz" is matched in any case ("0030#Kind.SKZ"), that a link
    // with a room name is listed, and that "5#Flur.skz" comes first through its padded number
    // "0005".
    const auto z = ZazorenListe(ordner);
    QStringList dateien;
    for (const auto& r : z)
        dateien << r.Datei;
    EXPECT_EQ(dateien,
              utf8Liste({"5#Flur.skz", "0010#Küche.skz", "0020#Link.skz", "0030#Kind.SKZ"}));
    // The room copies, beside the rooms; the project file's is no room's.
    QStringList kopien;
    // Conflict copies are not listed as rooms but reported with the room file they belong to; the
    // copy of ".projekt.ini" has no room and is left out.
    for (const Konfliktkopie& k : ZazorenBestandLesen(ordner).Konflikte)
        kopien << k.Datei + QStringLiteral(" > ") + k.Original;
    // Sorted by the copy's file name as plain text, so "5#Flur…" comes after "0020#…", unlike the
    // room list.
    EXPECT_EQ(kopien,
              utf8Liste({"0010#Küche (conflicted copy 2026-12-17 101112).skz > 0010#Küche.skz",
                         "0010#Küche.sync-conflict-20261218-000120-YQOB5SN.skz > 0010#Küche.skz",
                         "0020#Link (Tablet in Konflikt stehende Kopie 2026-12-17).skz > "
                         "0020#Link.skz",
                         "5#Flur_conflict-20261217-101112.skz > 5#Flur.skz"}));

    // The real file names, whatever their padding.
    EXPECT_TRUE(ZazoreLoeschen(ordner, QStringLiteral("5#Flur.skz")));
    EXPECT_FALSE(QFileInfo::exists(ordner + QStringLiteral("5#Flur.skz")));
    // "Notizen" was never listed, yet it is deleted: deletion takes any plain file in the folder
    // by name.
    EXPECT_TRUE(ZazoreLoeschen(ordner, QStringLiteral("Notizen")));
    EXPECT_TRUE(ZazoreLoeschen(ordner, QStringLiteral("0020#Link.skz")));
    // The link itself is removed, and draussenUnberuehrt shows that its target stays.
    EXPECT_FALSE(QFileInfo(ordner + QStringLiteral("0020#Link.skz")).isSymLink());
    draussenUnberuehrt();

    // A second deletion of the same file fails, as do a folder, a path leading out of the project
    // folder and an empty folder path.
    EXPECT_FALSE(ZazoreLoeschen(ordner, QStringLiteral("5#Flur.skz")));
    EXPECT_FALSE(ZazoreLoeschen(ordner, QStringLiteral("Unterordner")));
    EXPECT_FALSE(ZazoreLoeschen(ordner, QStringLiteral("../../draussen/wichtig.txt")));
    EXPECT_FALSE(ZazoreLoeschen(QString(), QStringLiteral("0010#Küche.skz")));
    draussenUnberuehrt();
    EXPECT_TRUE(QFileInfo(ordner + QStringLiteral("Unterordner")).isDir());
    EXPECT_TRUE(QFileInfo::exists(ordner + QStringLiteral("0010#Küche.skz")));
}

// Every name the dialogs take can be saved: a room under its name, a project
// as its folder and its report files, each through its temporary file.
TEST(Ablage, JederZugelasseneNameLaesstSichSpeichern) {
    // Checks that the length limits accept exactly the names that can still be written under the
    // 255-byte file-name limit.
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    int laengsteBezeichnung = 0;
    int laengsterProjektname = 0;
    for (int n = 230; n <= 256; ++n) {
        // Two-byte characters too, so that bytes are counted, not characters.
        for (const QString& name : {QString(n, u'a'), QString(n / 2, u'ä')}) {
            if (ZazorenNameLaengeZulaessig(QStringLiteral("0010"), name)) {
                // Keeps the longest accepted name in bytes, to check at the end that the limit
                // refuses nothing that would still fit.
                laengsteBezeichnung = std::max(laengsteBezeichnung, int(name.toUtf8().size()));
                EXPECT_NO_THROW(DateiErsetzen(
                    ordner.filePath(QStringLiteral("0010#") + name + QStringLiteral(".skz")), "x"))
                    << n;
            }
            if (ProjektNameLaengeZulaessig(name)) {
                laengsterProjektname = std::max(laengsterProjektname, int(name.toUtf8().size()));
                // The project folder is made, and its report files are written next to it in the
                // same parent, named after the project.
                ASSERT_TRUE(QDir(ordner.path()).mkpath(name));
                for (const char* endung : {".pdf", ".csv"})
                    EXPECT_NO_THROW(
                        DateiErsetzen(ordner.filePath(name + QLatin1String(endung)), "x"))
                        << n;
            }
        }
    }
    // Not more than needed is refused.
    EXPECT_EQ(laengsteBezeichnung, 255 - 7 - 9);
    EXPECT_EQ(laengsterProjektname, 255 - 7 - 4);
}

#ifdef Q_OS_UNIX
// A room file copied from a Windows machine has its name in Windows-1252:
// listed, read, saved under the same bytes and deleted like any other.
TEST(Ablage, DateinameInWindows1252) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    // The name is built from raw bytes and created with fopen, so no Qt name conversion takes part
    // in making the file.
    const QByteArray bytesName = QFile::encodeName(ordner.path()) + "/0010#K\xFC"
                                                                    "che.skz";
    {
        std::FILE* f = std::fopen(bytesName.constData(), "wb");
        ASSERT_TRUE(f);
        std::fputs("2,5\r\n0\r\nFreihand\r\n", f);
        std::fclose(f);
    }
    const QString projekt = ordner.path() + u'/';
    // The only entry is the raw-byte file, and its name is decoded for display as "Küche".
    const std::vector<ZazorenZeile> zeilen = ZazorenListe(projekt);
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_EQ(zeilen[0].Bezeichnung, QStringLiteral("Küche"));
    // Datei must lead back to the same bytes, or reading, replacing and deleting would miss the
    // file.
    const QString pfad = projekt + zeilen[0].Datei;
    EXPECT_EQ(DateiLesen(pfad), QByteArray("2,5\r\n0\r\nFreihand\r\n"));
    DateiErsetzen(pfad, "neu");
    // One entry after the replacement shows that no second file was created under a differently
    // encoded name.
    EXPECT_EQ(OrdnerLesen(ordner.path()).size(), 1u); // no second file under UTF-8
    std::FILE* f = std::fopen(bytesName.constData(), "rb");
    ASSERT_TRUE(f);
    char inhalt[8] = {};
    // Reading up to 8 bytes and getting exactly 3 ("neu") shows that the new content went into the
    // raw-byte file.
    EXPECT_EQ(std::fread(inhalt, 1, sizeof inhalt, f), 3u);
    std::fclose(f);
    EXPECT_TRUE(ZazoreLoeschen(projekt, zeilen[0].Datei));
    EXPECT_TRUE(OrdnerLesen(ordner.path()).empty());
}
#endif
