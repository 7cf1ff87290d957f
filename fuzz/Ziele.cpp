/*
 * Each entry point turns raw bytes into the input of one part of the program, runs that part and
 * checks its rules with pruefe, which prints the broken rule and aborts so that both libFuzzer and
 * the corpus replay see a crash. Sketch bytes always pass through lesen, which runs the line
 * reader and the byte reader on the same input and demands that they agree. ZazoreDateiPruefen and
 * AufmassPruefen build on that. The formula and measurement targets spend the first byte on the
 * number of decimals. Only the named error types are caught, so any other exception ends the
 * process and is reported as well.
 */
#include "Ziele.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "project/Mengen.h"
#include "quantities/Aufmass.h"
#include "quantities/Formel.h"
#include "quantities/Zahlentext.h"
#include "sketch/Ablage.h"
#include "sketch/ZazoreDatei.h"
#include "tender/Leistungsverzeichnis.h"

namespace {

// Aborting, rather than returning or throwing, is what makes the fuzzer record the input that
// broke the rule.
[[noreturn]] void verletzt(const char* was) {
    std::fprintf(stderr, "Invariante verletzt: %s\n", was);
    std::abort();
}

void pruefe(bool bedingung, const char* was) {
    if (!bedingung)
        verletzt(was);
}

// The bytes are copied into a QByteArray, so later steps do not depend on the fuzzer's buffer.
QByteArray bytes(const std::uint8_t* daten, std::size_t groesse) {
    return QByteArray(reinterpret_cast<const char*>(daten), qsizetype(groesse));
}

// The sketch in the bytes, or false when the reader refuses it. The reader
// of a file's bytes and the one of its lines must come to the same.
bool lesen(const QByteArray& inhalt, TZazore& zazore) {
    // The same fixed name goes to both readers, so any difference between their messages can only
    // come from the content.
    const QString name = QStringLiteral("fuzz.skz");
    const QStringList zeilen = ZazoreTextZeilen(inhalt);
    QString meldung;
    try {
        // If this throws, zazore keeps its earlier value, and the caller must not rely on it
        // because lesen then returns false.
        zazore = ZazoreAusZeilen(zeilen, name);
    } catch (const ZazoreDateiFehler& fehler) {
        meldung = fehler.meldung();
        // An empty message would count as success here, so a refusal must always carry text.
        pruefe(!meldung.isEmpty(), "Lesefehler ohne Meldung");
    }
    try {
        const auto ausBytes = ZazoreAusBytes(inhalt, name);
        // If the byte reader returns a sketch, the line reader must also have succeeded and
        // produced an equal sketch. If it returns none, there must have been no lines at all.
        pruefe(ausBytes ? meldung.isEmpty() && *ausBytes == zazore : zeilen.isEmpty(),
               "Bytes und Zeilen ergeben verschiedene Zazoren");
    } catch (const ZazoreDateiFehler& fehler) {
        // The byte reader may refuse only with exactly the line reader's message; a refusal after
        // a successful line read fails, because that message is empty.
        pruefe(fehler.meldung() == meldung, "Bytes und Zeilen melden verschieden");
    }
    // The result follows the line reader; with no lines and no error it is true, whatever the
    // empty read produced.
    return meldung.isEmpty();
}

} // namespace

void ZazoreDateiPruefen(const std::uint8_t* daten, std::size_t groesse) {
    TZazore zazore;
    if (!lesen(bytes(daten, groesse), zazore))
        return;
    // Saving what was read must give a file that opens again and then
    // writes out the same, or a sketch could be lost by merely saving it.
    const QByteArray geschrieben = ZazoreBytes(zazore);
    TZazore wieder;
    pruefe(lesen(geschrieben, wieder), "geschriebene Zazore laesst sich nicht lesen");
    // The second write must repeat the first byte for byte, so a second save can never drift from
    // the first.
    pruefe(ZazoreBytes(wieder) == geschrieben, "geschriebene Zazore aendert sich beim Lesen");
}

void FormelPruefen(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse == 0)
        return;
    // Taking the byte modulo 21 gives 0 to 20, for example 45 gives 3.
    const int stellen = daten[0] % 21;
    const QString formel = QString::fromUtf8(bytes(daten + 1, groesse - 1));
    try {
        const Extended wert = FormelAuswerten(formel, stellen);
        // Text longer than the limit must give the error value rather than a result.
        if (formel.size() > FormelHoechstZeichen)
            pruefe(wert == FormelFehlerWert, "zu lange Formel ohne Fehlerwert");
    } catch (const KonvertierungsFehler&) {
        // A text left over that is no number: the documented refusal.
    }
}

void AufmassPruefen(const std::uint8_t* daten, std::size_t groesse) {
    if (groesse == 0)
        return;
    const int nachKomma = daten[0] % 21;
    TZazore zazore;
    if (!lesen(bytes(daten + 1, groesse - 1), zazore))
        return;
    (void)AufmassText(AufmassBerechnen(zazore, nachKomma));
    const auto feldPruefen = [nachKomma](const std::optional<TFormelFeld>& feld) {
        if (feld)
            pruefe(!FormelFeldAuswerten(*feld, nachKomma).isEmpty(), "Formelfeld ohne Summe");
    };
    for (const auto& feld : zazore.FormelFelder)
        feldPruefen(feld);
    feldPruefen(zazore.Decke);
    // Every kind's derivation rows add up to the figure printed for it.
    for (const Abrechnung regel : {Abrechnung::Standard, Abrechnung::VobC}) {
        const RaumSumme summe = RaumSummeBerechnen(zazore, nachKomma, regel);
        for (const MengenArt art : AlleMengenArten) {
            const auto menge = MengeDerArt(summe, art);
            const auto zeilen = MengenZeilen(summe, art, nachKomma);
            for (const MengenZeile& z : zeilen)
                pruefe(!ZeilenText(z, nachKomma).isEmpty() || z.Text.isEmpty(), "Zeile ohne Text");
            if (menge && ZahlGueltig(*menge)) {
                const double zeilenSumme = ZeilenSumme(zeilen, nachKomma);
                // The tolerance scales with the figure but never drops below 1e-9. A figure of
                // 1000 allows a difference of up to 1e-6.
                pruefe(std::fabs(zeilenSumme - *menge) <= 1E-9 * std::max(1.0, std::fabs(*menge)),
                       "Zeilen ergeben die Menge nicht");
            }
            // A ceiling in error bills nothing, not the floor in its place.
            if (art == MengenArt::Deckenflaeche && menge && !ZahlGueltig(*menge))
                pruefe(ZeilenSumme(zeilen, nachKomma) == 0, "Decke mit Fehler zaehlt");
        }
    }
}

void NamenPruefen(const std::uint8_t* daten, std::size_t groesse) {
    // Splitting never gives an empty list: empty input gives one empty name, and repeated and
    // empty lines stay as they are.
    const QStringList namen = QString::fromUtf8(bytes(daten, groesse)).split(u'\n');
    const QString ordner = QStringLiteral("/wurzel/Projekt") + QDir::separator();
    for (const QString& name : namen) {
        if (NameZulaessig(name)) {
            // An allowed name stays one entry directly below its folder.
            pruefe(!name.contains(u'/') && !name.contains(u'\\'), "Trenner im Namen");
            pruefe(name != QStringLiteral(".") && name != QStringLiteral(".."), "Punktname");
            pruefe(QDir::cleanPath(ordner + name) == ordner + name, "Name verlaesst den Ordner");
        }
        for (const QChar c : name)
            (void)BezeichnungZeichenErlaubt(c);
        (void)NeuerZazorenPfad(ordner, QStringLiteral("0010"), name);
        (void)ZazorenPfadFuerDatei(ordner, name);
        // The ordering must be strict, with no name before itself.
        pruefe(!TextVorText(name, name), "Text vor sich selbst");
    }
    const auto zeilen = ZazorenZeilen(namen);
    // Exactly one row per input name, counting empty and repeated names.
    pruefe(zeilen.size() == std::size_t(namen.size()), "Zeilen fehlen");
    for (std::size_t i = 1; i < zeilen.size(); ++i) {
        const QString& a = zeilen[i - 1].Datei;
        const QString& b = zeilen[i].Datei;
        // Neighbours must never each come before the other.
        pruefe(!(TextVorText(a, b) && TextVorText(b, a)), "Ordnung nicht eindeutig");
    }
    const QString nummer = NaechsteRaumNummer(zeilen);
    // The number must have at least four characters, as in "0010".
    pruefe(nummer.size() >= 4, "Raumnummer kuerzer als vier Zeichen");
}

void LvPruefen(const std::uint8_t* daten, std::size_t groesse) {
    const QByteArray inhalt = bytes(daten, groesse);
    try {
        const Leistungsverzeichnis lv = LvAusBytes(inhalt, QStringLiteral("fuzz.x83"));
        // Any list the reader accepts must have at least one position.
        pruefe(!lv.Positionen.empty(), "Leistungsverzeichnis ohne Positionen angenommen");
        for (const LvPosition& p : lv.Positionen) {
            pruefe(!p.Oz.isEmpty() && OzGleich(p.Oz, p.Oz), "Position ohne Nummer");
            pruefe(p.Kurztext.size() <= LvTextHoechstens, "Kurztext nicht begrenzt");
            // A quantity written with zero decimals must read back as the same value.
            pruefe(!p.Menge || DezimalLesen(DezimalText(*p.Menge, 0)) == p.Menge,
                   "Menge nicht ziffergenau");
        }
        const Leistungsverzeichnis wieder = LvAusBytes(inhalt, QStringLiteral("fuzz.x83"));
        // Reading the same bytes a second time must give the same number of positions.
        pruefe(wieder.Positionen.size() == lv.Positionen.size(), "zweimal gelesen verschieden");
    } catch (const LvFehler& fehler) {
        // A refusal must name its reason.
        pruefe(!fehler.grund().isEmpty(), "Ablehnung ohne Grund");
    }
}
