// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Wiederherstellung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"
#include "sketch/ZazoreDatei.h"

namespace {

const QString Endung = QStringLiteral(".skz");
const QString StandEndung = QStringLiteral(".stand");

// The name must end in ".skz": "Küche~abcd.skz" becomes "Küche~abcd.stand".
QString standDatei(const QString& datei) {
    return datei.chopped(Endung.size()) + StandEndung;
}

// What a ".stand" file records: the room's key, and the file state the changes began from, when
// one was given.
struct Begleitdaten {
    QString Zazore;
    std::optional<Dateistand> Basis;
};

// The ".stand" file: "Zazore=" and the percent-encoded path, "Datei=" and the
// state of the sketch file the changes began from.
std::optional<Begleitdaten> begleitdatenLesen(const QString& datei) {
    std::optional<QByteArray> bytes;
    try {
        bytes = DateiLesen(standDatei(datei), 64 * 1024);
    } catch (const DateiZugriffsFehler&) {
        // A read error counts the same as no companion file.
        return std::nullopt;
    }
    if (!bytes)
        return std::nullopt;
    Begleitdaten daten;
    // Lines with other keys are ignored, and a later line with the same key wins. mid(7) and
    // mid(6) skip "Zazore=" and "Datei=".
    for (const QByteArray& zeile : bytes->split('\n')) {
        if (zeile.startsWith("Zazore="))
            daten.Zazore = QUrl::fromPercentEncoding(zeile.mid(7));
        else if (zeile.startsWith("Datei="))
            daten.Basis = DateistandAusText(QString::fromLatin1(zeile.mid(6)));
    }
    return daten;
}

// Moves an unreadable recovery file out of the way of the next open; the
// place it lies afterwards.
QString beiseiteLegen(const QString& ordner, const QString& datei) {
    const QString ziel = ordner + QStringLiteral("/unlesbar");
    // When the folder or the rename fails, the file stays where it was and its own path is
    // returned.
    if (!QDir().mkpath(ziel))
        return datei;
    const QString stempel =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString basis = ziel + u'/' + QFileInfo(datei).completeBaseName() + u'-' + stempel;
    QString neu = basis + Endung;
    // A name already taken gets "-2", "-3" and so on before the extension.
    for (int n = 2; QFileInfo::exists(neu); ++n)
        neu = basis + u'-' + QString::number(n) + Endung;
    return QFile::rename(datei, neu) ? neu : datei;
}

} // namespace

QString WiederherstellungsOrdner() {
    const QString basis = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Empty when the platform offers no writable place. Callers treat an empty folder as having no
    // recovery.
    return basis.isEmpty() ? QString() : basis + QStringLiteral("/wiederherstellen");
}

// Only the folder is made canonical, since a missing file has no canonical path. Two paths to one
// folder through links thus give the same key. When the folder is gone too, the cleaned absolute
// path is used.
QString ZazorenSchluessel(const QString& zazorenPfad) {
    const QFileInfo info(zazorenPfad);
    const QString ordner = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (ordner.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return ordner + u'/' + info.fileName();
}

QString ZazorenSchluesselHash(const QString& zazorenPfad) {
    // The first 16 hex digits of the SHA-256 hash are used, that is 64 of its bits.
    return QString::fromLatin1(QCryptographicHash::hash(ZazorenSchluessel(zazorenPfad).toUtf8(),
                                                        QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(16));
}

QString ZazorenAnzeigeName(const QString& zazorenPfad) {
    const std::vector<ZazorenZeile> zeilen = ZazorenZeilen({QFileInfo(zazorenPfad).fileName()});
    // A file name that gives no row falls back to its base name.
    if (zeilen.empty())
        return QFileInfo(zazorenPfad).completeBaseName();
    const ZazorenZeile& z = zeilen.front();
    return z.Nummer.isEmpty() ? z.Bezeichnung : z.Nummer + u' ' + z.Bezeichnung;
}

QString WiederherstellungsDatei(const QString& ordner, const QString& zazorenPfad) {
    // Short enough for any file system, whatever the room is called.
    return ordner + u'/' + QFileInfo(zazorenPfad).completeBaseName().left(80) + u'~' +
           ZazorenSchluesselHash(zazorenPfad) + Endung;
}

void WiederherstellungSchreiben(const QString& ordner, const QString& zazorenPfad,
                                const TZazore& zazore, const std::optional<Dateistand>& basis) {
    if (!QDir().mkpath(ordner)) {
        throw ZazoreDateiFehler(
            QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(ordner));
    }
    const QString datei = WiederherstellungsDatei(ordner, zazorenPfad);
    // Percent encoding keeps any line break in the path out of the line.
    QByteArray daten = "Zazore=" + QUrl::toPercentEncoding(ZazorenSchluessel(zazorenPfad)) + '\n';
    if (basis)
        daten += "Datei=" + DateistandText(*basis).toLatin1() + '\n';
    try {
        // First, so that a recovery file never stands beside another sketch's state.
        DateiErsetzen(standDatei(datei), daten);
    } catch (const DateiZugriffsFehler& f) {
        throw ZazoreDateiFehler(
            QStringLiteral("Die Wiederherstellungsdatei „%1“ kann nicht gespeichert werden: %2")
                .arg(QFileInfo(datei).fileName(), f.grund()));
    }
    // A failure here leaves the new ".stand" file beside the previous recovery file.
    ZazoreSpeichern(datei, zazore);
}

// Each removal may fail, for example when the file is absent; the result is not checked.
void WiederherstellungEntfernen(const QString& ordner, const QString& zazorenPfad) {
    const QString datei = WiederherstellungsDatei(ordner, zazorenPfad);
    QFile::remove(datei);
    QFile::remove(standDatei(datei));
}

// The ".stand" files drive the list. An entry also needs its ".skz" beside it as a regular file,
// and a non-empty Zazore line. Its time is that of the ".skz".
std::vector<Wiederherstellbar> WiederherstellungenListe(const QString& ordner) {
    std::vector<Wiederherstellbar> liste;
    if (ordner.isEmpty())
        return liste;
    const QDir dir(ordner);
    for (const QString& name : dir.entryList({u'*' + StandEndung}, QDir::Files)) {
        const QString datei = dir.filePath(name.chopped(StandEndung.size()) + Endung);
        const QFileInfo info(datei);
        if (!info.isFile())
            continue;
        const std::optional<Begleitdaten> daten = begleitdatenLesen(datei);
        if (daten && !daten->Zazore.isEmpty())
            liste.push_back({daten->Zazore, info.lastModified()});
    }
    return liste;
}

std::vector<Wiederherstellbar> WiederherstellungenIn(const QString& ordner,
                                                     const QString& projektOrdner) {
    std::vector<Wiederherstellbar> liste;
    const QString projekt = QFileInfo(projektOrdner).canonicalFilePath();
    if (projekt.isEmpty())
        return liste;
    for (Wiederherstellbar& w : WiederherstellungenListe(ordner)) {
        // This works because the key holds the canonical folder.
        if (QFileInfo(w.Zazore).path() == projekt)
            liste.push_back(std::move(w));
    }
    return liste;
}

std::vector<UngespeicherteZazore> UngespeicherteZazoren(const QString& ordner,
                                                        const QString& wurzel) {
    std::vector<UngespeicherteZazore> liste;
    const QString wurzelEcht = QFileInfo(wurzel).canonicalFilePath();
    if (wurzelEcht.isEmpty())
        return liste;
    for (const Wiederherstellbar& w : WiederherstellungenListe(ordner)) {
        const QFileInfo zazore(w.Zazore);
        const QFileInfo projektEcht(zazore.path());
        // Only keys whose project folder lies directly in the root are kept.
        if (projektEcht.path() != wurzelEcht)
            continue;
        const QString projekt = projektEcht.fileName();
        const QString projektOrdner = ZazorenOrdner(wurzel, projekt);
        if (projektOrdner.isEmpty())
            continue;
        const QFileInfo ordnerInfo(projektOrdner);
        const bool fehlt = !ordnerInfo.exists() && !ordnerInfo.isSymLink();
        // A project folder that exists must resolve to the recorded one. A missing one is listed
        // and marked as fehlt.
        if (!fehlt && ordnerInfo.canonicalFilePath() != projektEcht.filePath())
            continue;
        const QString pfad = projektOrdner + zazore.fileName();
        liste.push_back({projekt, pfad,
                         ZazorenAnzeigeName(pfad) + QStringLiteral(" (") + projekt + u')', fehlt});
    }
    // Sorted by project first, then by display text.
    std::sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        if (a.Projekt != b.Projekt)
            return TextVorText(a.Projekt, b.Projekt);
        return TextVorText(a.Anzeige, b.Anzeige);
    });
    return liste;
}

void WiederherstellungVerlegen(const QString& ordner, const QString& vonPfad,
                               const QString& nachPfad) {
    TZazore zazore;
    const QString datei = WiederherstellungsDatei(ordner, vonPfad);
    // A file that loads as empty is refused, so no empty recovery is written under the new key.
    if (!ZazoreLaden(datei, zazore))
        throw ZazoreDateiFehler(
            QStringLiteral("Die Wiederherstellungsdatei „%1“ ist leer.").arg(datei));
    // No basis is passed, so the new ".stand" file has no Datei line, and WiederherstellungSuchen
    // never sets DateiNeuer for it. The old files are removed only after this write succeeds.
    WiederherstellungSchreiben(ordner, nachPfad, zazore);
    WiederherstellungEntfernen(ordner, vonPfad);
}

WiederherstellungsFund WiederherstellungSuchen(const QString& ordner, const QString& zazorenPfad,
                                               const std::optional<TZazore>& aufPlatte,
                                               const std::optional<Dateistand>& jetzt) {
    WiederherstellungsFund fund;
    const QString datei = WiederherstellungsDatei(ordner, zazorenPfad);
    const QFileInfo info(datei);
    // No folder, or no recovery file for this key: nothing is found.
    if (ordner.isEmpty() || !info.isFile())
        return fund;
    QString grund;
    try {
        // A complete write never leaves an empty file: empty is broken too.
        if (!ZazoreLaden(datei, fund.Zazore))
            grund = QStringLiteral("Die Datei ist leer.");
    } catch (const ZazoreDateiFehler& fehler) {
        grund = fehler.meldung();
    }
    if (!grund.isEmpty()) {
        // An unreadable file is moved aside and its ".stand" file deleted, so the next opening
        // finds neither again.
        const QString ort = beiseiteLegen(ordner, datei);
        QFile::remove(standDatei(datei));
        fund = {};
        fund.art = WiederherstellungsFund::Art::Unlesbar;
        fund.Meldung =
            QStringLiteral("Die Wiederherstellungsdatei für „%1“ ist nicht lesbar und "
                           "wurde nicht geladen. Sie liegt unter „%2“.\n\n%3")
                .arg(ZazorenAnzeigeName(zazorenPfad), QDir::toNativeSeparators(ort), grund);
        return fund;
    }
    // Changes that match the file on disk bring nothing back, so they are discarded.
    if (aufPlatte && *aufPlatte == fund.Zazore) {
        WiederherstellungEntfernen(ordner, zazorenPfad);
        return {};
    }
    fund.art = WiederherstellungsFund::Art::Angebot;
    fund.Zeit = info.lastModified();
    // A file that is gone loses nothing when the changes come back.
    if (jetzt && jetzt->Vorhanden) {
        const std::optional<Begleitdaten> daten = begleitdatenLesen(datei);
        // DateiNeuer is set only when the recorded basis and the file's present state differ.
        if (daten && daten->Basis && DateiVeraendert(*daten->Basis, *jetzt)) {
            fund.DateiNeuer = true;
            fund.DateiZeit = jetzt->Zeit.toLocalTime();
        }
    }
    return fund;
}

QString WiederherstellungsFrage(const QString& zazorenPfad, const QDateTime& zeit,
                                const std::optional<QDateTime>& dateiZeit) {
    const QString name = ZazorenAnzeigeName(zazorenPfad);
    QString text = QStringLiteral("Für „%1“ gibt es ungespeicherte Änderungen vom %2.")
                       .arg(name, zeit.toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
    if (dateiZeit) {
        const QString format = QStringLiteral("dd.MM.yyyy, HH:mm:ss");
        text += QStringLiteral(" Die Zazore „%1“ wurde nach der Sicherung noch gespeichert "
                               "(Sicherung: %2, Datei: %3); Wiederherstellen ersetzt diese "
                               "neuere Fassung.")
                    .arg(name, zeit.toString(format), dateiZeit->toLocalTime().toString(format));
    }
    return text + QStringLiteral(" Wiederherstellen?");
}
