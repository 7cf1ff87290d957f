// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Ablage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <optional>

#include "quantities/Zahlentext.h"
#include "sketch/Dateizugriff.h"

namespace {

// The extension that ZazorenZeilen strips from designations and that the name-length check counts.
const QString Endung = QStringLiteral(".skz");

// Junctions are treated like symbolic links, so nothing below ever walks through either.
bool istLink(const QFileInfo& info) {
    return info.isSymLink() || info.isJunction();
}

// Deletes a real folder and everything in it without following any link.
bool baumEntfernen(const QString& ordner) {
    // Deletion continues past a failure and reports false if any entry failed. The folder is
    // removed last, once it can be empty.
    bool ok = true;
    const QString basis = ordner + u'/';
    for (const OrdnerEintrag& e : OrdnerLesen(ordner)) {
        if (e.Ordner)
            ok = baumEntfernen(basis + e.Name) && ok;
        else
            ok = DateiEntfernen(basis + e.Name) && ok;
    }
    return QDir().rmdir(ordner) && ok;
}

// The comparison key: letters without accents, case folded.
QString grundform(const QString& text) {
    // NFKD splits "ü" into "u" plus a combining mark, and the loop drops such marks. "Küche" thus
    // becomes "kuche" after folding.
    const QString zerlegt = text.normalized(QString::NormalizationForm_KD);
    QString aus;
    aus.reserve(zerlegt.size());
    for (const QChar c : zerlegt) {
        if (c.category() != QChar::Mark_NonSpacing)
            aus += c;
    }
    return aus.toCaseFolded();
}

// ASCII letters have no accents to drop and fold to their lower case, so
// such a name needs neither normalising nor the general folding.
std::optional<QString> asciiGefaltet(const QString& text) {
    // Gives up at the first code unit of 0x80 or above. "Bad2" becomes "bad2" without any Unicode
    // tables.
    QString aus(text.size(), Qt::Uninitialized);
    QChar* ziel = aus.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80)
            return std::nullopt;
        *ziel++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    return aus;
}

// Three levels make the order total: accent-free folded text, then folded text, then exact code
// units. "Kuche" comes before "Küche" because 'u' < 'ü', and "Bad" before "bad" because 'B' < 'b'.
struct Sortierschluessel {
    QString grund, gefaltet, text;

    explicit Sortierschluessel(const QString& t) : text(t) {
        // For an ASCII name the first two keys are the same string.
        if (auto ascii = asciiGefaltet(t)) {
            grund = *ascii;
            gefaltet = std::move(*ascii);
        } else {
            grund = grundform(t);
            gefaltet = t.toCaseFolded();
        }
    }

    bool operator<(const Sortierschluessel& b) const {
        if (const int c = QString::compare(grund, b.grund))
            return c < 0;
        if (const int c = QString::compare(gefaltet, b.gefaltet))
            return c < 0;
        return QString::compare(text, b.text) < 0;
    }
};

} // namespace

// Depends on the working directory at the time of the call.
QString DatenWurzel() {
    return QDir::toNativeSeparators(QDir::currentPath() + QStringLiteral("/Quandrix/"));
}

// The name is not checked here. The result ends with the native separator.
QString ProjektOrdner(const QString& projektName) {
    return DatenWurzel() + projektName + QDir::separator();
}

// Rejects, for example, "..", " . ", "a/b" and names with control characters. Characters such as
// '*' pass here.
bool NameZulaessig(const QString& name) {
    if (name.isEmpty())
        return false;
    // Only dots and blanks: "." and "..", and what Windows trims down to them.
    if (std::all_of(name.begin(), name.end(), [](QChar c) { return c == u'.' || c == u' '; }))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
#ifdef Q_OS_WIN
        if (c == u':')
            return false;
#endif
    }
    return true;
}

namespace {

// Kept in step with NameZulaessig per platform, including the extra ':' on Windows.
QString nameRegeln() {
#ifdef Q_OS_WIN
    return QStringLiteral("Sie darf kein „/“, „\\“ oder „:“ und keine Steuerzeichen enthalten "
                          "und nicht nur aus Punkten und Leerzeichen bestehen.");
#else
    return QStringLiteral("Sie darf kein „/“ oder „\\“ und keine Steuerzeichen enthalten und "
                          "nicht nur aus Punkten und Leerzeichen bestehen.");
#endif
}

} // namespace

namespace {

// A file name's bytes on the common file systems. Every name is saved
// through a temporary file whose name is longer, and a project's name is
// also that of its report files ("<Projekt>.pdf"), so these count.
constexpr qsizetype NameHoechstensBytes = 255 - ErsatzNameZusatz;
// The four bytes of ".pdf".
constexpr qsizetype BerichtEndungBytes = 4;

} // namespace

// Counted in UTF-8 bytes, so "Küche" is 6, not 5.
bool ProjektNameLaengeZulaessig(const QString& name) {
    return name.toUtf8().size() + BerichtEndungBytes <= NameHoechstensBytes;
}

bool ZazorenNameLaengeZulaessig(const QString& nummer, const QString& bezeichnung) {
    // Measured as the file name it will get. "0010#Bad" plus ".skz" is 12 bytes.
    return (nummer + u'#' + bezeichnung + Endung).toUtf8().size() <= NameHoechstensBytes;
}

QString ProjektNameZuLang() {
    return QStringLiteral("Die Projektbezeichnung ist zu lang für einen Ordnernamen.\n"
                          "Bitte kürzen Sie sie.");
}

QString RaumBezeichnungZuLang() {
    return QStringLiteral("Die Raumbezeichnung ist zu lang für einen Dateinamen.\n"
                          "Bitte kürzen Sie sie.");
}

QString ProjektNameAbgelehnt() {
    return QStringLiteral("Diese Projektbezeichnung kann kein Ordnername werden.\n") +
           nameRegeln() + QStringLiteral(" Mit einem Punkt darf sie nicht beginnen.");
}

QString RaumBezeichnungAbgelehnt() {
    return QStringLiteral("Diese Raumbezeichnung kann kein Dateiname werden.\n") + nameRegeln();
}

QString ProjektVerweisAbgelehnt() {
    return QStringLiteral("Dieser Projektordner ist ein Verweis auf einen anderen Ort. Seine "
                          "Zazoren werden hier nicht bearbeitet.");
}

// Hidden and system entries are fetched so that nothing is missed. Links and dot names are then
// filtered out. The order is unsorted.
QStringList ProjektListe(const QString& wurzel) {
    QStringList namen;
    const QFileInfoList eintraege = QDir(wurzel).entryInfoList(
        QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : eintraege) {
        if (!istLink(info) && !info.fileName().startsWith(u'.'))
            namen << info.fileName();
    }
    return namen;
}

bool ProjektNameZulaessig(const QString& name) {
    // A leading dot is refused because ProjektListe hides such folders, so the new project would
    // never appear.
    return NameZulaessig(name) && !name.startsWith(u'.');
}

bool ProjektAnlegen(const QString& wurzel, const QString& name) {
    // mkpath also creates a missing root, and it succeeds when the folder already exists.
    return ProjektNameZulaessig(name) && QDir().mkpath(wurzel + name);
}

bool ProjektLoeschen(const QString& wurzel, const QString& name) {
    // An empty root would resolve the name against the working directory. The name check keeps
    // "..", slashes and the like from reaching outside the root.
    if (wurzel.isEmpty() || !NameZulaessig(name))
        return false;
    const QFileInfo info(wurzel + name);
    // A link in place of the project goes alone.
    if (istLink(info))
        return DateiEntfernen(info.filePath());
    if (!info.isDir())
        return false;
    return baumEntfernen(info.filePath());
}

// "7#Bad.skz" gives Nummer "0007" and Bezeichnung "Bad", with sort key "0007#Bad.skz". Padding
// makes "0007" sort before "0010", where plain text would put "10" before "7". A name without '#'
// keeps an empty Nummer.
std::vector<ZazorenZeile> ZazorenZeilen(const QStringList& dateinamen) {
    std::vector<std::pair<Sortierschluessel, ZazorenZeile>> eintraege;
    eintraege.reserve(std::size_t(dateinamen.size()));
    for (const QString& datei : dateinamen) {
        ZazorenZeile zeile;
        zeile.Datei = datei;
        QString schluessel = datei;
        const qsizetype raute = datei.indexOf(u'#');
        if (raute >= 0) {
            if (raute < 4)
                schluessel.prepend(QString(4 - raute, u'0'));
            // After padding, the '#' sits at max(raute, 4), so a five-digit number such as "12345"
            // stays whole.
            zeile.Nummer = schluessel.left(std::max<qsizetype>(raute, 4));
            zeile.Bezeichnung = datei.mid(raute + 1);
        } else {
            // No number part: listed under the plain name.
            zeile.Bezeichnung = datei;
        }
        // The first ".skz" in the designation is removed, matching case. ".SKZ" stays.
        const qsizetype endung = zeile.Bezeichnung.indexOf(Endung);
        if (endung >= 0)
            zeile.Bezeichnung.remove(endung, Endung.size());
        eintraege.emplace_back(Sortierschluessel(schluessel), std::move(zeile));
    }
    // Stable, so "7#a" and "0007#a", which share a key, keep their listing order.
    std::stable_sort(eintraege.begin(), eintraege.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ZazorenZeile> zeilen;
    zeilen.reserve(eintraege.size());
    for (auto& e : eintraege)
        zeilen.push_back(std::move(e.second));
    return zeilen;
}

QString ZazorenOrdner(const QString& wurzel, const QString& projektName) {
    // An empty result means no usable folder: no root, an invalid name, or a link in place of the
    // project.
    if (wurzel.isEmpty() || !NameZulaessig(projektName) || istLink(QFileInfo(wurzel + projektName)))
        return {};
    return wurzel + projektName + QDir::separator();
}

// Subfolders are skipped. Conflict copies are kept only for an original with the Zazoren extension
// that does not start with a dot, and they are sorted by plain file name, not by
// Sortierschluessel.
ZazorenBestand ZazorenBestandLesen(const QString& projektOrdner) {
    ZazorenBestand bestand;
    QStringList namen;
    for (OrdnerEintrag& e : OrdnerLesen(projektOrdner)) {
        if (e.Ordner)
            continue;
        SyncName art = SyncNameDeuten(e.Name);
        if (art.Art == SyncArt::Zazore)
            namen << std::move(e.Name);
        else if (art.Art == SyncArt::Konfliktkopie && ZazorenEndung(art.Original) &&
                 !art.Original.startsWith(u'.'))
            bestand.Konflikte.push_back(
                {std::move(e.Name), std::move(art.Original), std::move(art.Geraet)});
    }
    bestand.Raeume = ZazorenZeilen(namen);
    std::sort(bestand.Konflikte.begin(), bestand.Konflikte.end(),
              [](const Konfliktkopie& a, const Konfliktkopie& b) { return a.Datei < b.Datei; });
    return bestand;
}

std::vector<ZazorenZeile> ZazorenListe(const QString& projektOrdner) {
    return ZazorenBestandLesen(projektOrdner).Raeume;
}

// Matches "<name>.skz.XXXXXX" with six ASCII letters or digits, extension in any case. In
// "0010#Bad.skz.a1B2c3", punkt is 19 − 6 − 1 = 12, the dot before "a1B2c3". punkt must exceed 4,
// so ".skz.abcdef" is rejected and the index never goes negative.
bool SpeicherRest(const QString& datei) {
    constexpr qsizetype Zufall = 6;
    const qsizetype punkt = datei.size() - Zufall - 1;
    if (punkt <= Endung.size() || datei[punkt] != u'.' ||
        !QStringView(datei).first(punkt).endsWith(Endung, Qt::CaseInsensitive))
        return false;
    return std::all_of(datei.begin() + punkt + 1, datei.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}

// Takes the last line that has a number and adds 10: "0030" gives "0040". With no number, or one
// TextZuGanzzahl cannot convert, the result is "0010".
QString NaechsteRaumNummer(const std::vector<ZazorenZeile>& zeilen) {
    long long nummer = 0;
    const auto letzte = std::find_if(zeilen.rbegin(), zeilen.rend(),
                                     [](const ZazorenZeile& z) { return !z.Nummer.isEmpty(); });
    if (letzte != zeilen.rend()) {
        const auto wert = TextZuGanzzahl(letzte->Nummer);
        // A number too large to count on counts as none.
        if (wert && *wert <= std::numeric_limits<long long>::max() - 10)
            nummer = *wert;
    }
    QString text = GanzzahlZuText(nummer + 10);
    if (text.size() < 4)
        text.prepend(QString(4 - text.size(), u'0'));
    return text;
}

// Checks single UTF-16 units. Codes below 33, 39, 64, 48–57, 65–90, 97–122 and everything from 127
// up pass, except the four values below. Control codes pass here and are refused by NameZulaessig.
bool BezeichnungZeichenErlaubt(QChar zeichen) {
    const char16_t c = zeichen.unicode();
    if ((c >= 33 && c <= 38) || (c >= 40 && c <= 47) || (c >= 58 && c <= 63) ||
        (c >= 91 && c <= 96) || (c >= 123 && c <= 126))
        return false;
    return c != 180 && c != 223 && c != 167 && c != 176;
}

// No padding and no extension are added, which is the same form ZazorenPfadFuerDatei gives for an
// existing file.
QString NeuerZazorenPfad(const QString& projektOrdner, const QString& nummer,
                         const QString& bezeichnung) {
    return projektOrdner + nummer + u'#' + bezeichnung;
}

QString ZazorenPfadFuerDatei(const QString& projektOrdner, const QString& datei) {
    // The extension is stripped in any case, so "0010#Bad.SKZ" becomes "<ordner>0010#Bad".
    if (datei.endsWith(Endung, Qt::CaseInsensitive))
        return projektOrdner + datei.chopped(Endung.size());
    return projektOrdner + datei;
}

// The name check keeps paths like "../x" inside the project. A real folder is refused, while a
// link is removed itself, even one that points to a folder.
bool ZazoreLoeschen(const QString& projektOrdner, const QString& datei) {
    if (projektOrdner.isEmpty() || !NameZulaessig(datei))
        return false;
    const QFileInfo info(projektOrdner + datei);
    if (!istLink(info) && info.isDir())
        return false;
    return DateiEntfernen(projektOrdner + datei);
}

// The same three-level order that ZazorenZeilen uses for rooms.
bool TextVorText(const QString& a, const QString& b) {
    return Sortierschluessel(a) < Sortierschluessel(b);
}
