/*
 * Tests the reading and writing of sketch files through ZazoreLaden, ZazoreSpeichern, ZazoreBytes,
 * ZazoreZeilen, ZazoreTextZeilen and ZazoreAusZeilen, and the Windows-1252 codec they use. A full
 * model built here matches a stored test file byte for byte, so reading and writing are checked
 * against each other in both directions. Errors arrive as ZazoreDateiFehler, whose message names
 * the file and, for bad content, the line. lesefehler and speicherfehler turn these exceptions
 * into strings so that tables of broken inputs can be compared. The save tests check that a failed
 * save leaves the old file and no other file behind, using DateiGroessenGrenze to cut a write
 * short.
 */
#include <gtest/gtest.h>

#include "Dateigrenze.h"
#include "QtDrucken.h"
#include "sketch/Windows1252.h"
#include "sketch/ZazoreDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

// Messages quote only this name, never the folder: the load test below writes the file into a
// temporary folder and still expects just this name in the text.
const QString Datei = QStringLiteral("0010#Küche.skz");

// ZR_TESTDATA is a directory string pasted in at build time; the name is appended after a slash.
QString testdaten(const char* name) {
    return QStringLiteral(ZR_TESTDATA "/") + QString::fromUtf8(name);
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning void;
// a file that fails to open yields empty bytes, and the caller's comparison then fails.
QByteArray dateiLesen(const QString& pfad) {
    QFile datei(pfad);
    EXPECT_TRUE(datei.open(QIODevice::ReadOnly)) << pfad.toStdString();
    return datei.readAll();
}

// An ASSERT failure here returns only from this helper, so the calling test keeps running with a
// file that may be missing or short.
void dateiSchreiben(const QString& pfad, const QByteArray& bytes) {
    QFile datei(pfad);
    ASSERT_TRUE(datei.open(QIODevice::WriteOnly)) << pfad.toStdString();
    ASSERT_EQ(datei.write(bytes), bytes.size());
}

QStringList utf8Zeilen(std::initializer_list<const char*> texte) {
    QStringList zeilen;
    for (const char* t : texte)
        zeilen << QString::fromUtf8(t);
    return zeilen;
}

// The lines are joined with '\n' into one text, so an empty list gives an empty text and {"a", ""}
// gives "a\n".
TFormelFeld feld(int tag, const QStringList& zeilen, int links, int oben, int breite, int hoehe) {
    return TFormelFeld{tag, zeilen.join(u'\n'), links, oben, breite, hoehe};
}

// The sketch of tests/data/alle_datensaetze.skz: every record kind, a null
// slot, text outside ASCII, an exponent and a fraction in the coordinates.
TZazore vollesModell() {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    z.Massstab = 187.5;
    z.MassstabOffen = false;
    z.VorlageLForm = true;
    z.Waende[0] = {100, 100, 700, 100, 3.2, 0, 0};
    z.Waende[1] = {700, 100, 700.5, 400, 0, 1, 0};
    z.Waende[2] = {700.5, 400, 100, 400, 0, -1, 0};
    z.Waende[3] = {100, 400, 100, 100, 1.5E-6, 0, 7};
    z.AnzahlWaende = 4;
    z.Zwischenlinien[0] = {300, 100, 300, 400, 1.6, -1, 2.5};
    z.AnzahlZwischenlinien = 1;
    z.Oeffnungen[0] = {150, 100, 250, 100, 0, 0.885, 1.385, 0.2, ArtFenster};
    z.Oeffnungen[1] = {700, 200, 700, 300, 1, 1, 2.01, 0, ArtTuer};
    z.AnzahlOeffnungen = 2;
    // The index of each slot equals its tag, and the tags name walls 0 and 3; the reader refuses a
    // box whose number names no wall read before it. The two nullopt slots keep positions 1 and 2
    // free.
    z.FormelFelder = {
        feld(0, utf8Zeilen({"Länge Küche", "2*0,5€=1", "", "Ende"}), 650, 180, 250, 100),
        std::nullopt,
        std::nullopt,
        feld(3, {}, -5, 0, 250, 100),
    };
    z.Decke = feld(TagDecke, utf8Zeilen({"Decke", "4*3"}), 10, 20, 250, 100);
    z.Notiz = feld(TagNotiz, utf8Zeilen({"Notiz", "Größe ‰ „gut“"}), 30, 40, 250, 100);
    return z;
}

// The message of the read error, or "" when the lines read.
QString lesefehler(const QStringList& zeilen, int* zeile = nullptr) {
    // The model is thrown away; only whether ZazoreAusZeilen throws matters, and the line is
    // stored only when the caller passes a pointer.
    try {
        ZazoreAusZeilen(zeilen, Datei);
    } catch (const ZazoreDateiFehler& e) {
        if (zeile)
            *zeile = e.zeile();
        return e.meldung();
    }
    return {};
}

} // namespace

// All 256 bytes must decode and encode back to the same bytes, so even the bytes the code page
// leaves without a character must map to some character and return.
TEST(Windows1252, AlleBytesUeberlebenUndZeichenAusserhalbWerdenFragezeichen) {
    QByteArray alle;
    for (int b = 0; b < 256; ++b)
        alle += char(b);
    EXPECT_EQ(windows1252Kodieren(windows1252Dekodieren(alle)), alle);

    const struct {
        unsigned char byte;
        char16_t zeichen;
    } tabelle[] = {{0x80, u'€'},   {0x81, 0x0081}, {0x84, u'„'}, {0x8A, u'Š'},   {0x8D, 0x008D},
                   {0x8F, 0x008F}, {0x90, 0x0090}, {0x93, u'“'}, {0x9D, 0x009D}, {0x9F, u'Ÿ'},
                   {0xA0, 0x00A0}, {0xDF, u'ß'},   {0xE4, u'ä'}, {0xFF, u'ÿ'}};
    // The byte is streamed on failure so that the failing entry is named.
    for (const auto& t : tabelle) {
        EXPECT_EQ(windows1252Dekodieren(QByteArray(1, char(t.byte))), QString(QChar(t.zeichen)))
            << int(t.byte);
    }
    // U+0080 is no character of the code page although its number is.
    EXPECT_EQ(windows1252Kodieren(QString::fromUtf8("a\u0080b中😀c\u2028")), QByteArray("a?b??c?"));
}

// The sample file is read field by field, then written again; the bytes must equal the file, so
// formatting such as "2,50" and the CRLF endings survive.
TEST(ZazoreDatei, BeispielDateiLiestSichUndSchreibtSichGleich) {
    TZazore z;
    ASSERT_TRUE(ZazoreLaden(testdaten("beispiel.skz"), z));
    EXPECT_EQ(z.RaumHoehe, QStringLiteral("2,50"));
    EXPECT_EQ(z.Massstab, 200);
    EXPECT_FALSE(z.MassstabOffen);
    EXPECT_TRUE(z.VorlageRechteck);
    ASSERT_EQ(z.AnzahlWaende, 4);
    EXPECT_EQ(z.Waende[1], (TWand{900, 100, 900, 700, 3, 0, 0}));
    EXPECT_EQ(z.Waende[3], (TWand{100, 700, 100, 100, 3, 0, 0}));
    ASSERT_EQ(z.AnzahlOeffnungen, 1);
    EXPECT_EQ(z.Oeffnungen[0], (TFenster{300, 100, 540, 100, 0, 1.2, 1.4, 0.25, ArtFenster}));
    EXPECT_EQ(z.AnzahlZwischenlinien, 0);
    ASSERT_EQ(z.FormelFelder.size(), 4u);
    // Only slot 1 holds a box; the other three of the four slots stay empty.
    EXPECT_FALSE(z.FormelFelder[0] || z.FormelFelder[2] || z.FormelFelder[3]);
    EXPECT_EQ(z.FormelFelder[1], feld(1, {QStringLiteral("0,5*2,5=")}, 650, 180, 185, 89));
    EXPECT_FALSE(z.Decke || z.Notiz);

    EXPECT_EQ(ZazoreBytes(z), dateiLesen(testdaten("beispiel.skz")));
}

// The file must read as vollesModell, and vollesModell must write as the file, so neither
// direction can hide a change that the other undoes.
TEST(ZazoreDatei, AlleDatensaetzeLesenUndByteGleichSchreiben) {
    const QByteArray datei = dateiLesen(testdaten("alle_datensaetze.skz"));
    TZazore gelesen;
    ASSERT_TRUE(ZazoreLaden(testdaten("alle_datensaetze.skz"), gelesen));
    EXPECT_EQ(gelesen, vollesModell());
    EXPECT_EQ(ZazoreBytes(vollesModell()), datei);
}

// The third line names the template; an entry with a null flag sets no flag and must be written as
// "Freihand".
TEST(ZazoreDatei, SchreibenUndLesenGibtDasselbeModellFuerJedeForm) {
    const struct {
        bool TZazore::*flag;
        const char* wort;
    } formen[] = {
        {&TZazore::VorlageRechteck, "Rechteck"}, {&TZazore::VorlageLForm, "LForm"},
        {&TZazore::VorlageUForm, "UForm"},       {&TZazore::VorlageTrapez, "Trapez"},
        {&TZazore::VorlageTrapez2, "Trapez2"},   {nullptr, "Freihand"},
    };
    for (const auto& f : formen) {
        TZazore z = vollesModell();
        // vollesModell sets the L form, so it is cleared first to leave at most one template flag
        // set.
        z.VorlageLForm = false;
        if (f.flag)
            z.*f.flag = true;
        const QStringList zeilen = ZazoreZeilen(z);
        ASSERT_GE(zeilen.size(), 3);
        EXPECT_EQ(zeilen[2], QString::fromUtf8(f.wort));
        EXPECT_EQ(ZazoreAusZeilen(zeilen, Datei), z) << f.wort;
    }

    // Computed coordinates keep 15 digits; what was written once is stable.
    TZazore z;
    // Quotients such as 200/3 have no short decimal form. The first write rounds them, and writing
    // the read-back model again must give the same bytes.
    z.Massstab = 200.0 / 3;
    z.Waende[0] = {100.0 / 3, 1E20 / 7, -2.0 / 3, 1E-7 / 3, 4.0 / 3, 0, 0};
    z.AnzahlWaende = 1;
    // One empty slot, so the written file has no box record.
    z.FormelFelder.resize(1);
    const QByteArray einmal = ZazoreBytes(z);
    EXPECT_EQ(ZazoreBytes(ZazoreAusZeilen(ZazoreTextZeilen(einmal), Datei)), einmal);
}

// Saving the full model must give the stored test file's bytes exactly.
TEST(ZazoreDatei, SpeichernErsetztDieDateiUndLadenLiestSieZurueck) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(Datei);
    ZazoreSpeichern(pfad, vollesModell());
    EXPECT_EQ(dateiLesen(pfad), dateiLesen(testdaten("alle_datensaetze.skz")));

    // A shorter sketch replaces the longer file whole.
    TZazore kurz;
    kurz.RaumHoehe = QStringLiteral("2,75");
    ZazoreSpeichern(pfad, kurz);
    // A sketch with no walls writes only the three head lines, height, scale 0 and "Freihand",
    // each ended by CRLF.
    EXPECT_EQ(dateiLesen(pfad), QByteArray("2,75\r\n0\r\nFreihand\r\n"));
    // Loading into a full model shows any field the loader leaves untouched as a difference from
    // kurz.
    TZazore gelesen = vollesModell();
    ASSERT_TRUE(ZazoreLaden(pfad, gelesen));
    EXPECT_EQ(gelesen, kurz);
    // Only the target remains in the folder, so saving leaves no other file beside it.
    EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{Datei});
}

TEST(ZazoreDatei, TexteWerdenWindows1252MitFragezeichen) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,50");
    // Characters outside the code page become '?', one per character: 中文 gives two and the emoji
    // one. The three text lines are joined with '|' before the "Position" field.
    z.Notiz = feld(TagNotiz, utf8Zeilen({"Küche 5€", "中文", "😀"}), 1, 2, 3, 4);
    EXPECT_EQ(ZazoreBytes(z), QByteArray("2,50\r\n0\r\nFreihand\r\n"
                                         "RichEdit|1001|K\xFC"
                                         "che 5\x80|??|?|Position|1|2|3|4\r\n"));
}

// CR, LF and CRLF each end a line. A lone UTF-8 BOM gives no lines. A final ending adds no empty
// line, so "a\r\rb\n\n" gives a, "", b, "": the second CR and the second LF each end an empty
// line.
TEST(ZazoreDatei, ZeilenAusBytesTrennen) {
    const struct {
        QByteArray bytes;
        QStringList zeilen;
    } faelle[] = {
        {"", {}},
        {"\xEF\xBB\xBF", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\r\rb\n\n", {"a", "", "b", ""}},
        {"\r\n", {""}},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ZazoreTextZeilen(f.bytes), f.zeilen) << f.bytes.toStdString();
}

// Four encodings, three line endings, and with or without a final ending: 24 byte forms of the
// same lines, all of which must read as one model.
TEST(ZazoreDatei, LiestJedeKodierungMitJedemZeilenende) {
    const QStringList zeilen = utf8Zeilen({"2,50", "200", "Rechteck", "Wand|0|0|1|0|1,5|0|0",
                                           "RichEdit|0|Küche €|"
                                           "Position|1|2|3|4"});
    // The expected model comes straight from the lines, without bytes, so every encoding is
    // measured against one reference.
    const TZazore erwartet = ZazoreAusZeilen(zeilen, Datei);
    ASSERT_EQ(erwartet.FormelFelder.at(0)->Text, QString::fromUtf8("Küche €"));

    // Each Unicode form carries its byte order mark in front; the Windows-1252 form has none.
    const auto unicode = [](QStringConverter::Encoding kodierung, const QByteArray& bom) {
        return [=](const QString& text) {
            QStringEncoder kodierer(kodierung);
            return bom + QByteArray(kodierer.encode(text));
        };
    };
    const struct {
        const char* name;
        std::function<QByteArray(const QString&)> kodieren;
    } kodierungen[] = {
        {"Windows-1252", windows1252Kodieren},
        {"UTF-8", unicode(QStringConverter::Utf8, "\xEF\xBB\xBF")},
        {"UTF-16LE", unicode(QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16BE", unicode(QStringConverter::Utf16BE, "\xFE\xFF")},
    };
    for (const auto& k : kodierungen) {
        for (const char* ende : {"\r\n", "\n", "\r"}) {
            for (const bool letztesEnde : {true, false}) {
                QString text = zeilen.join(QString::fromLatin1(ende));
                if (letztesEnde)
                    text += QString::fromLatin1(ende);
                const QByteArray bytes = k.kodieren(text);
                EXPECT_EQ(ZazoreAusZeilen(ZazoreTextZeilen(bytes), Datei), erwartet)
                    << k.name << " " << QByteArray(ende).toHex().toStdString() << " "
                    << letztesEnde;
            }
        }
    }
}

// Neither a missing file, an empty file nor a failing one may change a model that was already
// loaded.
TEST(ZazoreDatei, LadenOhneInhaltOderMitFehlerLaesstDasModell) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const TZazore vorher = vollesModell();
    TZazore z = vorher;

    // A missing file gives false, not an exception.
    EXPECT_FALSE(ZazoreLaden(ordner.filePath(QStringLiteral("fehlt.skz")), z));
    // No bytes, a UTF-8 BOM alone and a UTF-16LE BOM alone all count as no content.
    for (const QByteArray& leer :
         {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("\xFF\xFE")}) {
        dateiSchreiben(ordner.filePath(QStringLiteral("leer.skz")), leer);
        EXPECT_FALSE(ZazoreLaden(ordner.filePath(QStringLiteral("leer.skz")), z));
    }
    EXPECT_EQ(z, vorher);

    // Broken in its last line: nothing of the lines before reaches the model.
    const QString kaputt = ordner.filePath(Datei);
    dateiSchreiben(kaputt, "2,50\r\n200\r\nRechteck\r\nWand|1|2|3|4|5|6|7\r\nWand|1\r\n");
    try {
        ZazoreLaden(kaputt, z);
        FAIL() << "keine Ausnahme";
    } catch (const ZazoreDateiFehler& e) {
        EXPECT_EQ(e.meldung(), QString::fromUtf8("Die Zazore „0010#Küche.skz“ ist fehlerhaft: "
                                                 "Zeile 5: Der Datensatz „Wand“ hat 2 Felder "
                                                 "statt 8."));
    }
    EXPECT_EQ(z, vorher);

    // A folder with a sketch's name cannot be read; the message then says "kann nicht gelesen
    // werden" and names no line.
    ASSERT_TRUE(QDir(ordner.path()).mkdir(QStringLiteral("ordner.skz")));
    try {
        ZazoreLaden(ordner.filePath(QStringLiteral("ordner.skz")), z);
        FAIL() << "keine Ausnahme";
    } catch (const ZazoreDateiFehler& e) {
        EXPECT_TRUE(e.meldung().startsWith(
            QString::fromUtf8("Die Zazore „ordner.skz“ kann nicht gelesen werden: ")))
            << e.what();
    }
    EXPECT_EQ(z, vorher);
}

TEST(ZazoreDatei, KaputteDateienNennenDieZeile) {
    const QStringList kopf = utf8Zeilen({"2,50", "200", "Rechteck"});
    const QString wand = QStringLiteral("Wand|0|0|1|0|1|0|0");
    struct Fall {
        QStringList zeilen;
        int zeile;
        QString grund;
    };
    const auto mit = [&](std::initializer_list<const char*> saetze) {
        return kopf + utf8Zeilen(saetze);
    };
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    std::vector<Fall> faelle = {
        {utf8Zeilen({"2,50"}), 2, u("Die Zeile fehlt; eine Zazore beginnt mit drei Kopfzeilen.")},
        {utf8Zeilen({"2,50", "200"}), 3,
         u("Die Zeile fehlt; eine Zazore beginnt mit drei Kopfzeilen.")},
        {utf8Zeilen({"2,50", "abc", "Rechteck"}), 2, u("„abc“ ist keine Zahl.")},
        {utf8Zeilen({"2,50", "", "Freihand"}), 2, u("„“ ist keine Zahl.")},
        {mit({"Wand|1||3|4|5|6|7"}), 4, u("„“ ist keine Zahl.")},
        {mit({"Wand|1|2|3|4|5|6|1.5"}), 4, u("„1.5“ ist keine Zahl.")},
        {mit({"Wand|1|2|3|4|5|6|1E999"}), 4, u("„1E999“ ist keine Zahl.")},
        {mit({"Wand|1|2|3|4|5|6"}), 4, u("Der Datensatz „Wand“ hat 7 Felder statt 8.")},
        {mit({"Wand|1|2|3|4|5|6|7|8"}), 4, u("„7|8“ ist keine Zahl.")},
        {mit({"Zwischenlinie|1|2|3|4|5|6"}), 4,
         u("Der Datensatz „Zwischenlinie“ hat 7 Felder statt 8.")},
        {mit({"Fenster|1|2|3|4|0|1|1|0"}), 4, u("Der Datensatz „Fenster“ hat 9 Felder statt 10.")},
        {mit({"Fenster|1|2|3|4|0|1|1|0|x"}), 4, u("„x“ ist keine Zahl.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|0|a|b"}), 5,
         u("Dem Formelfeld fehlt das Feld „Position“.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|0|a|Position|1|2|3"}), 5,
         u("Nach „Position“ stehen 3 Felder statt 4.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|0|a|Position|1|2|3|4,5"}), 5,
         u("„4,5“ ist keine ganze Zahl.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|0|a|Position|1|2|3|4|5"}), 5,
         u("Nach „Position“ stehen 5 Felder statt 4.")},
        // Whole numbers beyond 32 bits do not wrap: 4294967297 would be wall 1.
        {mit({"Wand|0|0|1|0|1|0|0", "Wand|1|0|1|1|1|0|0", "RichEdit|4294967297|Position|1|2|3|4"}),
         6, u("„4294967297“ liegt außerhalb von -2147483648 bis 2147483647.")},
        {mit({"RichEdit|1001|Position|1|2|3|-2147483649"}), 4,
         u("„-2147483649“ liegt außerhalb von -2147483648 bis 2147483647.")},
        {mit({"RichEdit|1001|Position|2147483648|2|3|4"}), 4,
         u("„2147483648“ liegt außerhalb von -2147483648 bis 2147483647.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|x|a|Position|1|2|3|4"}), 5,
         u("„x“ ist keine ganze Zahl.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|"}), 5, u("„“ ist keine ganze Zahl.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|-1|Position|1|2|3|4"}), 5,
         u("Das Formelfeld mit der Nummer -1 gehört zu keiner davor gelesenen Wand.")},
        {mit({"Wand|0|0|1|0|1|0|0", "RichEdit|1|Position|1|2|3|4"}), 5,
         u("Das Formelfeld mit der Nummer 1 gehört zu keiner davor gelesenen Wand.")},
        {mit({"RichEdit|0|Position|1|2|3|4", "Wand|0|0|1|0|1|0|0"}), 4,
         u("Das Formelfeld mit der Nummer 0 gehört zu keiner davor gelesenen Wand.")},
        // A box of no known kind is dropped, but only once it reads.
        {mit({"RichEdit|999|a|Position|1|2|3"}), 4, u("Nach „Position“ stehen 3 Felder statt 4.")},
        // Lines that are skipped still count.
        {mit({"", "Tuer|1", "Wand", "Wand|a|0|1|0|1|0|0"}), 7, u("„a“ ist keine Zahl.")},
        {kopf + QStringList{QStringLiteral("Notiz|") + QString(1024 * 1024, u'x')}, 4,
         u("Die Zeile ist länger als 1048576 Zeichen.")},
    };
    const auto viele = [&](const QString& satz, int anzahl) {
        QStringList zeilen = kopf;
        for (int i = 0; i < anzahl; ++i)
            zeilen << satz;
        return zeilen;
    };
    faelle.push_back({viele(wand, 101), 104, u("Eine Zazore fasst höchstens 100 Wände.")});
    faelle.push_back({viele(QStringLiteral("Zwischenlinie|0|0|1|0|1|-1|2,5"), 41), 44,
                      u("Eine Zazore fasst höchstens 40 Zwischenlinien.")});
    faelle.push_back({viele(QStringLiteral("Fenster|0|0|1|0|0|1|1|0|1"), 101), 104,
                      u("Eine Zazore fasst höchstens 100 Fenster und Türen.")});

    // The whole message is compared, and the line number carried by the exception must match the
    // one inside it.
    for (const Fall& f : faelle) {
        int zeile = 0;
        EXPECT_EQ(lesefehler(f.zeilen, &zeile),
                  u("Die Zazore „0010#Küche.skz“ ist fehlerhaft: Zeile %1: %2")
                      .arg(QString::number(f.zeile), f.grund));
        EXPECT_EQ(zeile, f.zeile) << f.grund.toStdString();
    }
    // At the capacities themselves the sketch still reads.
    EXPECT_EQ(ZazoreAusZeilen(viele(wand, 100), Datei).AnzahlWaende, 100);
    EXPECT_EQ(ZazoreAusZeilen(viele(QStringLiteral("Zwischenlinie|0|0|1|0|1|-1|2,5"), 40), Datei)
                  .AnzahlZwischenlinien,
              40);
}

TEST(ZazoreDatei, FormelFeldTexteMitTrennerLeerzeileUndPosition) {
    TZazore z;
    z.Waende[0] = {0, 0, 100, 0, 1, 0, 0};
    z.AnzahlWaende = 1;
    // One box on wall 0 with the given lines is written and read back, and its text is split into
    // lines again.
    const auto zurueck = [&](const QStringList& texte) {
        z.FormelFelder = {feld(0, texte, 1, 2, 3, 4)};
        return ZazoreAusZeilen(ZazoreZeilen(z), Datei).FormelFelder.at(0)->Text.split(u'\n');
    };
    // The lines are joined with '|' in the record, so a '|' inside a line reads back as a line
    // break: "a|b", "c" comes back as a, b, c.
    EXPECT_EQ(zurueck(utf8Zeilen({"a|b", "c"})), utf8Zeilen({"a", "b", "c"}));
    EXPECT_EQ(zurueck(utf8Zeilen({"a", "", "b"})), utf8Zeilen({"a", "", "b"}));
    // z still holds the box from the last call, a, "", b; the empty line is an empty field between
    // two separators.
    EXPECT_EQ(ZazoreZeilen(z).last(), QStringLiteral("RichEdit|0|a||b|Position|1|2|3|4"));
    // An empty box has no text field; read back it is empty again.
    EXPECT_EQ(zurueck({}), QStringList{QString()});
    EXPECT_EQ(ZazoreZeilen(z).last(), QStringLiteral("RichEdit|0|Position|1|2|3|4"));
    // The marker is found from the end, so any text line reads back.
    for (const QStringList& texte :
         {utf8Zeilen({"Position", "links"}), utf8Zeilen({"a", "Position"}),
          utf8Zeilen({"Position"}), utf8Zeilen({"Position", "1", "2", "3", "4"})})
        EXPECT_EQ(zurueck(texte), texte) << texte.join(u'/').toStdString();
    // Box 1001 is read into Notiz. The first "Position" here is text, because the marker is the
    // one followed by the last four fields.
    EXPECT_EQ(ZazoreAusZeilen(utf8Zeilen({"2,5", "0", "Freihand",
                                          "RichEdit|1001|Position|links|Position|30|40|250|100"}),
                              Datei)
                  .Notiz,
              feld(TagNotiz, utf8Zeilen({"Position", "links"}), 30, 40, 250, 100));
}

// A box whose text ends in a line break holds no further line, and its
// record has no empty field before "Position".
TEST(ZazoreDatei, FormelFeldOhneLeereSchlusszeile) {
    TZazore z;
    z.RaumHoehe = QStringLiteral("2,5");
    // Written text is split at '\n' and one trailing empty piece is dropped: "Notiz\n" gives Notiz
    // alone, and "Decke\n\n" gives Decke and one empty field.
    z.Notiz = feld(TagNotiz, utf8Zeilen({"Notiz", ""}), 30, 40, 250, 100);
    z.Decke = feld(TagDecke, utf8Zeilen({"Decke", "", ""}), 10, 20, 250, 100);
    const QStringList zeilen = ZazoreZeilen(z);
    EXPECT_EQ(zeilen.last(), QStringLiteral("RichEdit|1001|Notiz|Position|30|40|250|100"));
    EXPECT_EQ(zeilen.at(zeilen.size() - 2),
              QStringLiteral("RichEdit|1000|Decke||Position|10|20|250|100"));
    // An empty text leaves no field at all between the box number and "Position".
    z.Notiz->Text.clear();
    EXPECT_EQ(ZazoreZeilen(z).last(), QStringLiteral("RichEdit|1001|Position|30|40|250|100"));
}

// Reading a box record and writing it again gives the record back, so
// saving an unchanged sketch never changes its boxes.
TEST(ZazoreDatei, FormelFeldSatzUeberstehtLesenUndSchreiben) {
    const struct {
        const char* satz;
        const char* text;
    } faelle[] = {
        {"RichEdit|1001|Position|1|0|0|0", ""},
        {"RichEdit|1001||Position|1|0|0|0", "\n"},
        {"RichEdit|1001|||Position|1|0|0|0", "\n\n"},
        {"RichEdit|1001|Notiz|Position|300|150|250|100", "Notiz"},
        {"RichEdit|1001|Notiz|Hallo|||Position|300|150|250|100", "Notiz\nHallo\n\n\n"},
        {"RichEdit|1001|a||b|Position|1|2|3|4", "a\n\nb"},
        {"RichEdit|1001||a|Position|1|2|3|4", "\na"},
        {"RichEdit|1001|Position||Position|1|2|3|4", "Position\n\n"},
        {"RichEdit|1001|a|Position|Position|1|2|3|4", "a\nPosition"},
    };
    // When the last field is empty, reading adds a final line break: "Notiz|Hallo|||" gives
    // "Notiz\nHallo\n\n\n". On writing, that break is split off as the trailing empty piece and
    // dropped again, so these records come back byte for byte.
    for (const auto& fall : faelle) {
        const QByteArray datei = QByteArray("2,5\r\n0\r\nFreihand\r\n") + fall.satz + "\r\n";
        // ZazoreAusBytes gives an optional model; this test needs it present and holding a note.
        const auto z = ZazoreAusBytes(datei, Datei);
        ASSERT_TRUE(z && z->Notiz) << fall.satz;
        EXPECT_EQ(z->Notiz->Text, QString::fromUtf8(fall.text)) << fall.satz;
        EXPECT_EQ(ZazoreBytes(*z), datei) << fall.satz;
        // Reading the bytes directly and reading them through the split lines must give the same
        // model.
        EXPECT_EQ(ZazoreAusZeilen(ZazoreTextZeilen(datei), Datei), *z) << fall.satz;
    }
    // The box holds "|" nowhere: a text with one writes two lines.
    TZazore z;
    z.Notiz = feld(TagNotiz, utf8Zeilen({"a|b"}), 1, 2, 3, 4);
    EXPECT_EQ(ZazoreZeilen(z).last(), QStringLiteral("RichEdit|1001|a|b|Position|1|2|3|4"));
}

TEST(ZazoreDatei, DatensaetzeInBeliebigerReihenfolge) {
    const TZazore z = vollesModell();
    const QStringList zeilen = ZazoreZeilen(z);
    // Head, then: note, ceiling, openings, line, and each wall followed by
    // its box, with lines of no known type in between.
    const QStringList satz = zeilen.mid(3);
    // The first record starting with the prefix is returned. A missing one is marked as failed,
    // but the test goes on with an empty line.
    const auto finde = [&](const char* anfang) {
        for (const QString& s : satz) {
            if (s.startsWith(QString::fromUtf8(anfang)))
                return s;
        }
        ADD_FAILURE() << anfang;
        return QString();
    };
    // Added lines that must change nothing: an empty line, a bare "Wand", a lowercase "wand"
    // record, a "Decke" record, and boxes numbered 1002 and 999. Each box of a wall is placed
    // after that wall, because a box may only name a wall read before it.
    QStringList gemischt = zeilen.mid(0, 3);
    gemischt << finde("RichEdit|1001|") << finde("RichEdit|1000|") << finde("Fenster|150|")
             << QString() << finde("Fenster|700|") << finde("Zwischenlinie|")
             << finde("Wand|100|100|") << finde("RichEdit|0|") << QStringLiteral("Wand")
             << QStringLiteral("wand|1|2|3|4|5|6|7") << finde("Wand|700|100|")
             << finde("Wand|700,5|") << QStringLiteral("Decke|1|2") << finde("Wand|100|400|")
             << finde("RichEdit|3|") << QStringLiteral("RichEdit|1002|x|Position|1|2|3|4")
             << QStringLiteral("RichEdit|999|Position|1|2|3|4");
    EXPECT_EQ(ZazoreAusZeilen(gemischt, Datei), z);
}

TEST(ZazoreDatei, FreihandOhneWaendeHatDreiZeilen) {
    TZazore leer;
    // An empty height is written as an empty first line.
    leer.RaumHoehe = QString();
    EXPECT_EQ(ZazoreZeilen(leer), utf8Zeilen({"", "0", "Freihand"}));

    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString pfad = ordner.filePath(Datei);
    ZazoreSpeichern(pfad, leer);
    // Loading into a full model must replace every part of it, and the loaded model must also have
    // MassstabOffen set.
    TZazore z = vollesModell();
    ASSERT_TRUE(ZazoreLaden(pfad, z));
    EXPECT_EQ(z, leer);
    EXPECT_TRUE(z.MassstabOffen);

    // Only the five keywords, exactly, set a template flag.
    for (const char* wort : {"Freihand", "rechteck", "Rechteck ", "Trapez3", "", "Frei Hand"}) {
        const TZazore gelesen = ZazoreAusZeilen(utf8Zeilen({"2,50", "0", wort}), Datei);
        EXPECT_FALSE(gelesen.hatVorlage()) << wort;
    }
    // Trapez2 begins with "Trapez" but sets only its own flag, so the keyword is not matched as a
    // prefix.
    const TZazore trapez2 = ZazoreAusZeilen(utf8Zeilen({"2,50", "0", "Trapez2"}), Datei);
    EXPECT_TRUE(trapez2.VorlageTrapez2);
    EXPECT_FALSE(trapez2.VorlageTrapez);
}

namespace {

// Counterpart of lesefehler for saving: an empty string means the save went through.
QString speicherfehler(const QString& pfad, const TZazore& z) {
    try {
        ZazoreSpeichern(pfad, z);
    } catch (const ZazoreDateiFehler& e) {
        return e.meldung();
    }
    return {};
}

} // namespace

TEST(ZazoreDatei, MisslungenesSpeichernLaesstDieAlteDatei) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QDir dir(ordner.path());
    const auto anfang = [](const QString& pfad) {
        return QStringLiteral("Die Zazore „%1“ kann nicht gespeichert werden: ").arg(pfad);
    };

    // The "Projekt" folder does not exist; the save must fail and must not create it.
    const QString ohneOrdner = ordner.filePath(QStringLiteral("Projekt/") + Datei);
    EXPECT_TRUE(speicherfehler(ohneOrdner, vollesModell())
                    .startsWith(anfang(ohneOrdner) + QStringLiteral("Die Datei lässt sich nicht")));
    EXPECT_FALSE(dir.exists(QStringLiteral("Projekt")));

    // An empty path is refused with its own message, and the empty name still appears quoted in
    // the message.
    EXPECT_EQ(speicherfehler(QString(), vollesModell()),
              anfang(QString()) + QStringLiteral("Es ist kein Dateiname angegeben."));

    // A folder already standing at the target path makes the save fail, and the folder must remain
    // a folder.
    const QString ordnerPfad = ordner.filePath(QStringLiteral("ordner.skz"));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("ordner.skz")));
    EXPECT_TRUE(speicherfehler(ordnerPfad, vollesModell()).startsWith(anfang(ordnerPfad)));
    EXPECT_TRUE(QFileInfo(ordnerPfad).isDir());

    // The write itself fails half way: the old file stays, no temporary one.
    const QString pfad = ordner.filePath(Datei);
    const QByteArray alt = "2,50\r\n0\r\nFreihand\r\n";
    dateiSchreiben(pfad, alt);
    QString meldung;
    {
        // The limit exists only inside this block, so the later file checks run without it. The
        // full model's file is larger than 64 bytes, so the write stops part way.
        DateiGroessenGrenze grenze(64);
        meldung = speicherfehler(pfad, vollesModell());
    }
    EXPECT_TRUE(
        meldung.startsWith(anfang(pfad) + QStringLiteral("Die Datei lässt sich nicht schreiben (")))
        << meldung.toStdString();
    EXPECT_EQ(dateiLesen(pfad), alt);
    // Hidden files are listed too, so a leftover dot file from the save would also make this check
    // fail.
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{Datei});
}
