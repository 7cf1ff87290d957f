/*
 * Tests the text module file. It covers the file's path under the current directory, reading that
 * sorts the entries and detects the encoding, and writing back in that encoding with CRLF after
 * every entry. It also covers deleting the file once the list is empty, inserting an entry at its
 * sorted place, and reporting a write that cannot happen.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtDrucken.h"
#include "sketch/Textbausteine.h"

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file never
// equals an expected empty content.
QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// The ASSERT aborts only this helper, not the calling test; the test goes on and fails at its next
// check.
void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << pfad.toStdString();
    f.write(inhalt);
}

} // namespace

// Changes the process's current directory, so the old one is restored at the end; only the
// directory part is converted to native separators before the fixed tail is appended.
TEST(Textbausteine, PfadLiegtImOrdnerTempDesAktuellenOrdners) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    const QString sep = QDir::separator();
    EXPECT_EQ(TextbausteinPfad(), QDir::toNativeSeparators(QDir::currentPath()) + sep +
                                      QStringLiteral("Temp") + sep +
                                      QStringLiteral("Aufmaß-AutoformelRaum.txt"));
    QDir::setCurrent(vorher);
}

// The Temp folder does not exist yet: reading a missing file gives an empty list with Windows1252
// as the encoding, and the write must create the folder.
TEST(Textbausteine, ErsterGebrauchLegtOrdnerUndDateiAnLetzterLoeschtSie) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString pfad = tmp.filePath(QStringLiteral("Temp/Aufmaß-AutoformelRaum.txt"));
    Textbausteine b = TextbausteineLesen(pfad);
    EXPECT_TRUE(b.Texte.isEmpty());
    EXPECT_EQ(b.Kodierung, TextKodierung::Windows1252);

    b.Texte = {QStringLiteral("Bad"), QStringLiteral("Küche")};
    ASSERT_TRUE(TextbausteineSchreiben(pfad, b));
    // The literal is split after \xfc because a following "c" is a hex digit and would otherwise
    // join the escape. The last entry also ends in CRLF.
    EXPECT_EQ(lesen(pfad), QByteArray("Bad\r\nK\xfc"
                                      "che\r\n"));
    EXPECT_EQ(TextbausteineLesen(pfad).Texte, b.Texte);

    // An empty list removes the file rather than leaving an empty one.
    b.Texte.clear();
    EXPECT_TRUE(TextbausteineSchreiben(pfad, b));
    EXPECT_FALSE(QFileInfo::exists(pfad));
    // Nothing to delete is no failure.
    EXPECT_TRUE(TextbausteineSchreiben(pfad, b));
}

// Each case is read and written back. LF, CR and CRLF all end lines, blank lines vanish, and
// output is sorted with "Bad" before "bad". A leading byte-order mark is kept. The UTF-16 bytes
// carry NULs, so they are built with an explicit length. A last entry without a line end gains
// CRLF.
TEST(Textbausteine, LesenSortiertUndBehaeltDieKodierung) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString pfad = tmp.filePath(QStringLiteral("t.txt"));
    const struct {
        QByteArray bytes;
        TextKodierung kodierung;
        QByteArray zurueck;
    } faelle[] = {
        {"Wohnen\nbad\r\n\r\nBad\rK\xfc"
         "che",
         TextKodierung::Windows1252,
         "Bad\r\nbad\r\nK\xfc"
         "che\r\nWohnen\r\n"},
        {"\xEF\xBB\xBFK\xC3\xBC"
         "che\nBad\n",
         TextKodierung::Utf8,
         "\xEF\xBB\xBF"
         "Bad\r\nK\xC3\xBC"
         "che\r\n"},
        {QByteArray("\xFF\xFE"
                    "B\0a\0d\0\n\0",
                    10),
         TextKodierung::Utf16LE,
         QByteArray("\xFF\xFE"
                    "B\0a\0d\0\r\0\n\0",
                    12)},
        {QByteArray("\xFE\xFF\0B\0a\0d", 8), TextKodierung::Utf16BE,
         QByteArray("\xFE\xFF\0B\0a\0d\0\r\0\n", 12)},
    };
    for (const auto& f : faelle) {
        schreiben(pfad, f.bytes);
        const Textbausteine b = TextbausteineLesen(pfad);
        EXPECT_EQ(b.Kodierung, f.kodierung);
        ASSERT_TRUE(TextbausteineSchreiben(pfad, b));
        EXPECT_EQ(lesen(pfad), f.zurueck);
    }
}

// Each call returns the index where the entry landed. Wohnen goes to 0 in the empty list. "bad"
// goes to 0 before Wohnen, and Flur to 1 between them. "Bad" goes to 0, ahead of "bad". "Öl" goes
// to 3: it sorts with O, after Flur and before Wohnen, not after the Z.
TEST(Textbausteine, EinfuegenAnSeinenPlatz) {
    QStringList texte;
    EXPECT_EQ(TextbausteinEinfuegen(texte, QStringLiteral("Wohnen")), 0);
    EXPECT_EQ(TextbausteinEinfuegen(texte, QStringLiteral("bad")), 0);
    EXPECT_EQ(TextbausteinEinfuegen(texte, QStringLiteral("Flur")), 1);
    EXPECT_EQ(TextbausteinEinfuegen(texte, QStringLiteral("Bad")), 0);
    EXPECT_EQ(TextbausteinEinfuegen(texte, QStringLiteral("Öl")), 3);
    EXPECT_EQ(texte,
              (QStringList{QStringLiteral("Bad"), QStringLiteral("bad"), QStringLiteral("Flur"),
                           QStringLiteral("Öl"), QStringLiteral("Wohnen")}));
}

// The write must return false rather than overwrite or fail silently when the folder it needs
// cannot be made.
TEST(Textbausteine, SchreibfehlerWirdGemeldet) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A file where the folder belongs.
    schreiben(tmp.filePath(QStringLiteral("Temp")), "x");
    Textbausteine b;
    b.Texte = {QStringLiteral("Bad")};
    EXPECT_FALSE(TextbausteineSchreiben(tmp.filePath(QStringLiteral("Temp/t.txt")), b));
}
