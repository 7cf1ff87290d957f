/*
 * Tests the GAEB bill reader. LvLesen reads fixture files from the test data folder, and
 * LvAusBytes parses a byte array under a given file name. Both return a Leistungsverzeichnis whose
 * header, breakdown levels and positions are checked, or throw LvFehler, whose grund() text is
 * compared in full or by its start. The helper pruefen walks the expected positions in order
 * against lv.Positionen. Other tests cover refused files, entity expansion, file-system limits and
 * comparing ordinal numbers with or without leading zeros.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

#include "QtDrucken.h"
#include "tender/FeindlicheLv.h"
#include "tender/Leistungsverzeichnis.h"

namespace {

// Appends the name to the gaeb folder below ZR_TESTDATA. The macro must expand to a string
// literal, because it is joined to the next literal at compile time.
QString daten(const char* name) {
    return QStringLiteral(ZR_TESTDATA "/gaeb/") + QString::fromUtf8(name);
}

// One expected position, in the field order pruefen checks. The four flags stand for Eventual,
// Alternativ, Entfaellt and Pauschal in that order, and menge is nullopt where the position
// carries no quantity.
struct Erwartet {
    const char* oz;
    QStringList teile;
    const char* index;
    const char* einheit;
    std::optional<double> menge;
    const char* kurztext;
    bool eventual, alternativ, entfaellt, pauschal;
};

void pruefen(const Leistungsverzeichnis& lv, const std::vector<Erwartet>& erwartet) {
    // Asserting the count first stops the test before the loop could index Positionen past its end
    // when the reader found fewer positions.
    ASSERT_EQ(lv.Positionen.size(), erwartet.size());
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const LvPosition& p = lv.Positionen[i];
        const Erwartet& e = erwartet[i];
        // Labels every failure below with the expected ordinal number, so a wrong row can be found
        // among many.
        SCOPED_TRACE(e.oz);
        EXPECT_EQ(p.Oz, QString::fromUtf8(e.oz));
        EXPECT_EQ(p.Teile, e.teile);
        EXPECT_EQ(p.Index, QString::fromUtf8(e.index));
        EXPECT_EQ(p.Einheit, QString::fromUtf8(e.einheit));
        // A present Menge is compared through wert() as an exact double, so 210.5, 85.25 or 96.4
        // must come out equal to the literals. An absent quantity becomes nullopt and matches only
        // an expected nullopt.
        EXPECT_EQ(p.Menge ? std::optional<double>(p.Menge->wert()) : std::nullopt, e.menge);
        EXPECT_EQ(p.Kurztext, QString::fromUtf8(e.kurztext));
        EXPECT_EQ(p.Eventual, e.eventual);
        EXPECT_EQ(p.Alternativ, e.alternativ);
        EXPECT_EQ(p.Entfaellt, e.entfaellt);
        EXPECT_EQ(p.Pauschal, e.pauschal);
    }
}

// The name t.x83 is what the reader receives as the file name, for example in the texts of any
// LvFehler it throws.
Leistungsverzeichnis ausText(const char* xml) {
    return LvAusBytes(QByteArray(xml), QStringLiteral("t.x83"));
}

} // namespace

// Padded parts, one group level of two declared, an index, flags, a vendor
// element, character references, a long text with undeclared HTML entities.
TEST(Leistungsverzeichnis, Version33MitKennzeichen) {
    const Leistungsverzeichnis lv = LvLesen(daten("malerarbeiten_33.x83"));
    EXPECT_EQ(lv.Phase, 83);
    EXPECT_EQ(lv.ProjektName, QStringLiteral("Schule Lindenweg"));
    EXPECT_EQ(lv.ProjektKurz, QStringLiteral("Sanierung Schule Lindenweg, Bauteil B"));
    EXPECT_EQ(lv.LvName, QStringLiteral("Malerarbeiten"));
    // Four breakdown levels: two group levels (Titel with length 2, then Untertitel), the position
    // level with length 4, and a non-numeric index level. The positions below use only the first
    // group level.
    ASSERT_EQ(lv.Gliederung.size(), 4u);
    EXPECT_EQ(lv.Gliederung[0].Typ, LvStufe::Art::Gruppe);
    EXPECT_EQ(lv.Gliederung[2].Typ, LvStufe::Art::Position);
    EXPECT_EQ(lv.Gliederung[2].Laenge, 4);
    EXPECT_EQ(lv.Gliederung[3].Typ, LvStufe::Art::Index);
    EXPECT_FALSE(lv.Gliederung[3].Numerisch);
    EXPECT_EQ(lv.Gliederung[0].Bezeichnung, QStringLiteral("Titel"));
    EXPECT_EQ(lv.Gliederung[0].Laenge, 2);
    EXPECT_EQ(lv.Gliederung[1].Bezeichnung, QStringLiteral("Untertitel"));

    // The base position of alternative group 1 (serial number 0) is none.
    pruefen(lv, {
                    {"01.0010",
                     {"01", "0010"},
                     "",
                     "m²",
                     640,
                     "Wandflächen streichen, Dispersion",
                     false,
                     false,
                     false,
                     false},
                    {"01.0020",
                     {"01", "0020"},
                     "",
                     "m2",
                     210.5,
                     "Decken streichen",
                     true,
                     false,
                     false,
                     false},
                    {"01.0030.A",
                     {"01", "0030"},
                     "A",
                     "m",
                     85.25,
                     "Sockel- & Fußleisten",
                     false,
                     false,
                     false,
                     false},
                    {"02.0010",
                     {"02", "0010"},
                     "",
                     "psch",
                     1,
                     "Baustelleneinrichtung",
                     false,
                     false,
                     false,
                     true},
                    {"02.0020",
                     {"02", "0020"},
                     "",
                     "m²",
                     640,
                     "Wandflächen Latexanstrich",
                     false,
                     true,
                     false,
                     false},
                    {"02.0030",
                     {"02", "0030"},
                     "",
                     "m²",
                     120,
                     "Tapeten entfernen",
                     false,
                     false,
                     true,
                     false},
                });
}

// Unpadded parts are shown padded but kept as written; ISO-8859-1.
TEST(Leistungsverzeichnis, Version31OhneFuehrendeNullen) {
    const Leistungsverzeichnis lv = LvLesen(daten("malerarbeiten_31.x86"));
    EXPECT_EQ(lv.Phase, 86);
    EXPECT_EQ(lv.ProjektName, QStringLiteral("Wohnanlage Am Hang"));
    // The parts written 1, 3 and 10 appear in Oz padded to the breakdown lengths as 01.03.0010,
    // while Teile keeps them as written. The second row has the same parts and differs only by its
    // index B.
    pruefen(lv, {
                    {"01.03.0010",
                     {"1", "3", "10"},
                     "",
                     "m²Wo",
                     96.4,
                     "Wände Treppenhaus streichen",
                     false,
                     false,
                     false,
                     false},
                    {"01.03.0010.B",
                     {"1", "3", "10"},
                     "B",
                     "Stck",
                     12,
                     "Heizkörper lackieren",
                     false,
                     false,
                     false,
                     false},
                });
}

// A file exactly as the official schema wants it, so that the lenient
// fixtures cannot hide a wrong element name. The schemas are not ours to
// ship: they lie beside the repository where they are at hand.
TEST(Leistungsverzeichnis, SchemagerechteDatei) {
    const QString datei = daten("schemagerecht_33.x81");
    // The schema lies three folders above the test data. If it is missing, or xmllint is not on
    // the PATH, only the validation is skipped; the file is read either way.
    const QString schema = QDir(QStringLiteral(ZR_TESTDATA "/../../../shared/gaeb/schemas"))
                               .filePath(QStringLiteral("GAEB_DA_XML_81_3.3_2021-05.xsd"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (!QFile::exists(schema) || xmllint.isEmpty()) {
        std::printf("Schemaprüfung übersprungen: %s\n", xmllint.isEmpty()
                                                            ? "xmllint fehlt (libxml2-utils)"
                                                            : "../shared/gaeb/schemas fehlt");
    } else {
        QProcess pruefung;
        pruefung.start(xmllint,
                       {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, datei});
        // Allows xmllint 30 seconds; a run that does not finish by then ends this test before the
        // read.
        ASSERT_TRUE(pruefung.waitForFinished(30000));
        // xmllint exits with 0 only when the file validates; otherwise its stderr is attached to
        // the failure.
        EXPECT_EQ(pruefung.exitCode(), 0) << pruefung.readAllStandardError().toStdString();
    }
    const Leistungsverzeichnis lv = LvLesen(datei);
    EXPECT_EQ(lv.Phase, 81);
    EXPECT_EQ(lv.ProjektKurz, QStringLiteral("Neubau Kita Sonnenweg"));
    pruefen(
        lv,
        {{"01.0010", {"01", "0010"}, "", "m2", 350, "Wände streichen", false, false, false, false},
         {"01.0020.A",
          {"01", "0020"},
          "A",
          "m",
          80,
          "Sockel lackieren",
          true,
          false,
          false,
          false}});
}

TEST(Leistungsverzeichnis, NachsichtigGegenUeblicheAbweichungen) {
    // No namespace, no breakdown, no quantity, an unknown entity, a soft
    // hyphen, a number with a comma, CDATA; then an entity the file declares
    // itself.
    const Leistungsverzeichnis ohne =
        ausText("<GAEB><Award><BoQ><BoQBody><Itemlist>"
                "<Item RNoPart='7'><QU>h</QU><Description><CompleteText><OutlineText><OutlTxt>"
                "<TextOutlTxt>Stunde&unbekannt;Ge&shy;selle</TextOutlTxt></OutlTxt></OutlineText></"
                "CompleteText>"
                "</Description></Item>"
                "<Item RNoPart='8'><Qty>2,5</Qty><QU>St</QU></Item>"
                "<Item RNoPart='9'><Description><OutlTxt><![CDATA[A&nbsp;B]]>&nbsp;<![CDATA[&]]>"
                "</OutlTxt></Description></Item>"
                "</Itemlist></BoQBody></BoQ></Award></GAEB>");
    // Item 7 keeps the unknown entity as written and drops the soft hyphen. Item 8 reads 2,5 as
    // 2.5 and has no text. Item 9 takes OutlTxt directly under Description, keeps both CDATA
    // sections literally and turns the &nbsp; between them into the space before &. With no
    // breakdown, each Oz is the bare RNoPart.
    pruefen(ohne, {{"7",
                    {"7"},
                    "",
                    "h",
                    std::nullopt,
                    "Stunde&unbekannt;Geselle",
                    false,
                    false,
                    false,
                    false},
                   {"8", {"8"}, "", "St", 2.5, "", false, false, false, false},
                   {"9", {"9"}, "", "", std::nullopt, "A&nbsp;B &", false, false, false, false}});

    // An unknown namespace prefix is still accepted, and the internal DTD entity qm expands,
    // together with its character reference, to m².
    const Leistungsverzeichnis dtd =
        ausText("<!DOCTYPE GAEB [<!ENTITY qm \"m&#178;\">]>"
                "<g:GAEB xmlns:g='urn:x'><g:Award><g:BoQ><g:BoQBody><g:Itemlist>"
                "<g:Item RNoPart='1'><g:QU>&qm;</g:QU></g:Item>"
                "</g:Itemlist></g:BoQBody></g:BoQ></g:Award></g:GAEB>");
    ASSERT_EQ(dtd.Positionen.size(), 1u);
    EXPECT_EQ(dtd.Positionen[0].Einheit, QStringLiteral("m²"));
}

TEST(Leistungsverzeichnis, AbgelehnteDateien) {
    const struct {
        const char* name;
        QByteArray inhalt;
        const char* meldung;
    } faelle[] = {
        {"skizze.skz", "2,5\r\n0\r\nRechteck\r\n",
         "„skizze.skz“ ist kein GAEB-Leistungsverzeichnis."},
        {"leer.x83", "", "„leer.x83“ ist kein GAEB-Leistungsverzeichnis."},
        {"raum.xml", "<Raumbuch><Item RNoPart='1'/></Raumbuch>",
         "„raum.xml“ ist kein GAEB-Leistungsverzeichnis."},
        // A quantity determination has no bill of its own.
        {"mengen.x31",
         "<GAEB xmlns='http://www.gaeb.de/GAEB_DA_XML/DA31/3.3'><QtyDeterm><BoQ><BoQBody>"
         "<Itemlist><Item RNoPart='1'/></Itemlist></BoQBody></BoQ></QtyDeterm></GAEB>",
         "„mengen.x31“ ist kein GAEB-Leistungsverzeichnis."},
        {"nichts.x83", "<GAEB><Award><BoQ><BoQBody/></BoQ></Award></GAEB>",
         "„nichts.x83“ enthält keine Positionen."},
        {"halb.x83", "<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart='1'/>\n<Item",
         "„halb.x83“ ist beschädigt: kein gültiges XML ab Zeile 2."},
    };
    for (const auto& f : faelle) {
        try {
            LvAusBytes(f.inhalt, QString::fromUtf8(f.name));
            ADD_FAILURE() << f.name << " gelesen";
        } catch (const LvFehler& fehler) {
            EXPECT_EQ(fehler.grund(), QString::fromUtf8(f.meldung));
        }
    }
    try {
        // The same "no positions" reason, reached through LvLesen on a fixture file instead of
        // bytes.
        LvLesen(daten("ohne_positionen.x83"));
        ADD_FAILURE() << "ohne Positionen gelesen";
    } catch (const LvFehler& fehler) {
        EXPECT_EQ(fehler.grund(),
                  QStringLiteral("„ohne_positionen.x83“ enthält keine Positionen."));
    }
}

// Refused with the file's name and where it is damaged, or read with the
// short text bounded; nothing crashes, runs out of memory or takes long.
TEST(Leistungsverzeichnis, FeindseligeAusschreibungen) {
    // Each case either reads with exactly one position 0010 whose short text equals kurz, and then
    // must have an empty meldung, or it throws, and then must have a non-empty meldung. A case
    // whose outcome disagrees with its expectation fails on either path.
    for (const feindlich::Fall& f : feindlich::faelle()) {
        SCOPED_TRACE(f.name);
        const QString name = QString::fromUtf8(f.name);
        try {
            const Leistungsverzeichnis lv = LvAusBytes(f.inhalt, name);
            EXPECT_TRUE(f.meldung.isEmpty());
            ASSERT_EQ(lv.Positionen.size(), 1u);
            EXPECT_EQ(lv.Positionen[0].Oz, QStringLiteral("0010"));
            EXPECT_EQ(lv.Positionen[0].Kurztext, f.kurz);
        } catch (const LvFehler& fehler) {
            // Only the start is compared, so the reason may go on after the quoted name and
            // meldung.
            EXPECT_TRUE(fehler.grund().startsWith(QStringLiteral("„") + name +
                                                  QStringLiteral("“ ") + f.meldung))
                << fehler.grund().toStdString();
            EXPECT_FALSE(f.meldung.isEmpty());
        }
    }
}

// Entities as XML has them: declared ones with their entities inside, once
// each; one that contains itself refused; the DOCTYPE's own markup, CDATA and
// comments left as they are.
TEST(Leistungsverzeichnis, EntitaetenAufDemText) {
    // Traced: &gruss; gives "Hallo &welt;". The first declaration of welt wins, so that becomes
    // "Welt!". The CDATA keeps &nbsp; literally, and the comment disappears together with its &x;.
    // Then &#x41;, &lt; and &auml; give A, < and ä. The unused SYSTEM entity and the "] >" inside
    // the DOCTYPE comment do not affect the result.
    const Leistungsverzeichnis lv = LvAusBytes(
        feindlich::lv(feindlich::kurztext("&gruss; <![CDATA[&nbsp;]]><!-- &x; -->&#x41;&lt;&auml;"),
                      "<!DOCTYPE GAEB [<!-- ] > --><!ENTITY gruss \"Hallo &welt;\">"
                      "<!ENTITY welt 'Welt&#33;'><!ENTITY welt 'doppelt'>"
                      "<!ENTITY fern SYSTEM \"/etc/passwd\">]>"),
        QStringLiteral("e.x83"));
    ASSERT_EQ(lv.Positionen.size(), 1u);
    EXPECT_EQ(lv.Positionen[0].Kurztext, QStringLiteral("Hallo Welt! &nbsp;A<ä"));
    try {
        // a expands to b and b back to a, so expansion would never end. The reason names a, the
        // entity used in the text.
        LvAusBytes(feindlich::lv(feindlich::kurztext("&a;"),
                                 "<!DOCTYPE GAEB [<!ENTITY a \"&b;\"><!ENTITY b \"x&a;\">]>"),
                   QStringLiteral("r.x83"));
        ADD_FAILURE() << "sich selbst enthaltende Entität gelesen";
    } catch (const LvFehler& f) {
        EXPECT_EQ(f.grund(),
                  QStringLiteral("„r.x83“ ist beschädigt: die Entität „a“ enthält sich selbst."));
    }
    // Cut off inside the DOCTYPE, anywhere.
    const QByteArray abgebrochen = "<!DOCTYPE GAEB [<!-- x --><!ENTITY a \"b\"><!ENTITY c '";
    // Every prefix must throw LvFehler, from the empty one up to the whole text, which is still
    // cut inside a literal. n is streamed so that a failing length shows in the output.
    for (qsizetype n = 0; n <= abgebrochen.size(); ++n)
        EXPECT_THROW(LvAusBytes(abgebrochen.first(n), QStringLiteral("k.x83")), LvFehler) << n;
}

TEST(Leistungsverzeichnis, NurGewoehnlicheDateienBis16MiB) {
    QTemporaryDir ordner;
    ASSERT_TRUE(ordner.isValid());
    const QString gross = ordner.filePath(QStringLiteral("gross.x83"));
    QFile f(gross);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing to LvHoechstens + 1 gives a file exactly one byte over the limit without writing
    // its content.
    ASSERT_TRUE(f.resize(LvHoechstens + 1));
    f.close();
    const QString verweis = ordner.filePath(QStringLiteral("verweis.x83"));
    // The link points at a fixture that reads fine on its own, so the refusal comes from the link
    // itself.
    ASSERT_TRUE(QFile::link(daten("malerarbeiten_33.x83"), verweis));

    const struct {
        QString pfad;
        const char* anfang;
    } faelle[] = {
        {gross, "„gross.x83“ ist größer als 16 MiB."},
        {verweis, "„verweis.x83“ kann nicht gelesen werden: Die Datei ist eine Verknüpfung"},
        {ordner.path(), "kann nicht gelesen werden: Das ist keine gewöhnliche Datei"},
        {ordner.filePath(QStringLiteral("fehlt.x83")), "„fehlt.x83“ gibt es nicht."},
    };
    for (const auto& fall : faelle) {
        try {
            LvLesen(fall.pfad);
            ADD_FAILURE() << fall.pfad.toStdString() << " gelesen";
        } catch (const LvFehler& fehler) {
            // contains instead of equality, because the folder case checks only the reason and not
            // the temporary folder's name.
            EXPECT_TRUE(fehler.grund().contains(QString::fromUtf8(fall.anfang)))
                << fehler.grund().toStdString();
        }
    }
}

TEST(Leistungsverzeichnis, OzMitUndOhneFuehrendeNullen) {
    const struct {
        const char* a;
        const char* b;
        bool gleich;
    } faelle[] = {
        {"1.3.10", "001.003.0010", true},
        {"01.0010", "1.10", true},
        {"01.0010.A", "1.10.A", true},
        {"0.10", "00.0010", true},
        {" 1.10", "01.0010 ", true},
        {"1.3.10", "1.3.1", false},
        {"1.3.10", "1.3", false},
        {"1.3.10", "1.30.10", false},
        {"01.0010.A", "01.0010.B", false},
        {"01.0010.A", "01.0010", false},
        {"10", "100", false},
    };
    // Traced: leading zeros of each part and surrounding blanks do not count, so 01.0010 equals
    // 1.10, and 0 stays 0 rather than vanishing. Trailing zeros and the number of parts do count:
    // 10 differs from 100 and from 1.3.1, and an index must be present on both sides with the same
    // letter.
    for (const auto& f : faelle)
        EXPECT_EQ(OzGleich(QString::fromUtf8(f.a), QString::fromUtf8(f.b)), f.gleich)
            << f.a << " / " << f.b;
    // The comparison form strips each part to its value, so 001.003.0010 becomes 1.3.10.
    EXPECT_EQ(OzVergleichsform(u"001.003.0010"), QStringLiteral("1.3.10"));
}

// A lot is the outermost group; every position of an alternative part
// (serial number other than 0) is an alternative, those of its base part not.
TEST(Leistungsverzeichnis, LoseUndAlternativeBereiche) {
    const Leistungsverzeichnis lv =
        ausText("<GAEB><Award><BoQ><BoQInfo>"
                "<BoQBkdn><Type>Lot</Type><Length>1</Length><Num>Yes</Num></BoQBkdn>"
                "<BoQBkdn><Type>BoQLevel</Type><Length>2</Length><Num>No</Num>"
                "<Alignment>Right</Alignment></BoQBkdn>"
                "<BoQBkdn><Type>Item</Type><Length>3</Length><Num>Yes</Num></BoQBkdn></BoQInfo>"
                "<BoQBody><BoQCtgy RNoPart='1'><BoQBody>"
                "<BoQCtgy RNoPart='A'><ALNBGroupNo>1</ALNBGroupNo><ALNBSerNo>0</ALNBSerNo><BoQBody>"
                "<Itemlist><Item RNoPart='1'><Qty>1</Qty></Item></Itemlist></BoQBody></BoQCtgy>"
                "<BoQCtgy RNoPart='B'><ALNBGroupNo>1</ALNBGroupNo><ALNBSerNo>1</ALNBSerNo><BoQBody>"
                "<BoQCtgy RNoPart='X'><BoQBody><Itemlist><Item RNoPart='2'/></Itemlist></BoQBody>"
                "</BoQCtgy></BoQBody></BoQCtgy>"
                "</BoQBody></BoQCtgy></BoQBody></BoQ></Award></GAEB>");
    ASSERT_EQ(lv.Gliederung.size(), 3u);
    EXPECT_EQ(lv.Gliederung[0].Typ, LvStufe::Art::Los);
    // The alignment Right from the file comes back lowercased.
    EXPECT_EQ(lv.Gliederung[1].Ausrichtung, QStringLiteral("right"));
    ASSERT_EQ(lv.Positionen.size(), 2u);
    // Traced: the lot part 1 and the non-numeric group part A stay as written, while the item part
    // 1 is padded to the item length 3, giving 001. Serial number 0 marks A's position as not
    // alternative.
    EXPECT_EQ(lv.Positionen[0].Oz, QStringLiteral("1.A.001"));
    EXPECT_FALSE(lv.Positionen[0].Alternativ);
    // X sits in a group level the breakdown does not declare, yet it still enters the number. Its
    // position is an alternative because the enclosing group B has serial number 1.
    EXPECT_EQ(lv.Positionen[1].Oz, QStringLiteral("1.B.X.002"));
    EXPECT_TRUE(lv.Positionen[1].Alternativ);
}
