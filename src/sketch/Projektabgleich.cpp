// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Projektabgleich.h"

#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "sketch/Dateizugriff.h"
#include "sketch/Projektdatei.h"

namespace {

// Name of the tender copy in the project folder; its conflict copies are found by this name.
const QString LvDatei = QStringLiteral(".leistungsverzeichnis");

// The keys of an INI file as QSettings reads them; nothing when the file
// cannot be read (a link or anything but a regular file is not opened).
std::optional<std::map<QString, QString>> iniLesen(const QString& pfad) {
    // A read error makes the file unusable (nothing), while a missing file gives an empty map, so
    // a copy beside an absent project file compares as all new keys.
    std::optional<QByteArray> bytes;
    try {
        bytes = DateiLesen(pfad);
    } catch (const DateiZugriffsFehler&) {
        return std::nullopt;
    }
    std::map<QString, QString> werte;
    if (!bytes)
        return werte;
    // Parsed from a private copy, so that nothing reads through a link.
    QTemporaryDir tmp;
    QFile f(tmp.filePath(QStringLiteral("p.ini")));
    if (!tmp.isValid() || !f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size())
        return std::nullopt;
    f.close();
    // A format error anywhere rejects the whole file, so a broken project file lists no conflicts
    // and a broken copy is left out.
    QSettings ini(f.fileName(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return std::nullopt;
    // Keys come with their group path, "Zuordnung/Wandflaeche", and values as strings.
    for (const QString& schluessel : ini.allKeys())
        werte[schluessel] = ini.value(schluessel).toString();
    return werte;
}

// Serializes the map through QSettings into a temporary file and returns its bytes; the inner
// scope closes the settings before the file is read back.
QByteArray iniBytes(const std::map<QString, QString>& werte) {
    QTemporaryDir tmp;
    const QString pfad = tmp.filePath(QStringLiteral("p.ini"));
    {
        QSettings ini(pfad, QSettings::IniFormat);
        for (const auto& [schluessel, wert] : werte)
            ini.setValue(schluessel, wert);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw DateiZugriffsFehler(
                QStringLiteral("Die Projektdatei lässt sich nicht zusammenstellen."));
    }
    return DateiLesen(pfad).value_or(QByteArray());
}

std::vector<Konfliktkopie> kopienVon(const QString& projektOrdner, const QString& original) {
    std::vector<Konfliktkopie> kopien;
    for (const OrdnerEintrag& e : OrdnerLesen(projektOrdner)) {
        // Folders and links are never taken for conflict copies.
        if (e.Ordner || e.Verweis)
            continue;
        SyncName n = SyncNameDeuten(e.Name);
        if (n.Art == SyncArt::Konfliktkopie && n.Original == original)
            kopien.push_back({e.Name, original, n.Geraet});
    }
    return kopien;
}

} // namespace

ProjektdateiAbgleich ProjektdateienVergleichen(const std::map<QString, QString>& hier,
                                               const std::map<QString, QString>& kopie) {
    ProjektdateiAbgleich a;
    a.Zusammen = hier;
    // Keys only in the copy join the merge; keys only here stay; a differing value keeps this
    // side's and is asked about. hier {A=1, B=2} and kopie {B=3, C=4} give Zusammen {A=1, B=2,
    // C=4} and one question for B (2 or 3).
    for (const auto& [schluessel, wert] : kopie) {
        const auto h = hier.find(schluessel);
        if (h == hier.end())
            a.Zusammen[schluessel] = wert;
        else if (h->second != wert)
            a.Fragen.push_back({schluessel, h->second, wert});
    }
    return a;
}

std::vector<ProjektdateiAbgleich> ProjektdateiKonflikte(const QString& projektOrdner) {
    std::vector<ProjektdateiAbgleich> liste;
    const auto hier = iniLesen(projektOrdner + ProjektDateiName);
    if (!hier)
        return liste;
    // Each copy is compared with the same reading of the project file, not with the merge of an
    // earlier copy.
    for (const Konfliktkopie& k : kopienVon(projektOrdner, ProjektDateiName)) {
        const auto kopie = iniLesen(projektOrdner + k.Datei);
        if (!kopie)
            continue;
        ProjektdateiAbgleich a = ProjektdateienVergleichen(*hier, *kopie);
        a.Kopie = k;
        liste.push_back(std::move(a));
    }
    return liste;
}

void ProjektdateiAbgleichen(const QString& projektOrdner, const ProjektdateiAbgleich& abgleich,
                            const std::map<QString, QString>& gewaehlt) {
    std::map<QString, QString> werte = abgleich.Zusammen;
    // A choice overrides the merged value; choices for keys outside Fragen are written too.
    for (const auto& [schluessel, wert] : gewaehlt)
        werte[schluessel] = wert;
    // Held while the merged file replaces it, as every other writer does.
    QLockFile sperre(ProjektdateiSperrName(projektOrdner));
    if (const QString grund = ProjektdateiSperreNehmen(sperre); !grund.isEmpty())
        throw DateiZugriffsFehler(grund);
    // The merged file is written before the copy goes, so when the write throws the copy is still
    // there to merge again.
    DateiErsetzen(projektOrdner + ProjektDateiName, iniBytes(werte));
    if (!DateiEntfernen(projektOrdner + abgleich.Kopie.Datei))
        throw DateiZugriffsFehler(
            QStringLiteral("Die Konfliktkopie „%1“ lässt sich nicht entfernen.")
                .arg(abgleich.Kopie.Datei));
}

std::vector<Konfliktkopie> LvKonflikte(const QString& projektOrdner) {
    std::vector<Konfliktkopie> liste;
    for (const Konfliktkopie& k : kopienVon(projektOrdner, LvDatei)) {
        try {
            // A copy equal byte for byte to the tender is removed without asking; one that cannot
            // be read stays in the list for the user.
            if (DateiLesen(projektOrdner + k.Datei) == DateiLesen(projektOrdner + LvDatei)) {
                DateiEntfernen(projektOrdner + k.Datei);
                continue;
            }
        } catch (const DateiZugriffsFehler&) {
        }
        liste.push_back(k);
    }
    return liste;
}

void LvKonfliktLoesen(const QString& projektOrdner, const Konfliktkopie& kopie,
                      bool kopieBehalten) {
    // Keeping the copy writes its bytes over the tender, and a copy no longer there throws first;
    // either way the copy is then removed.
    if (kopieBehalten) {
        const auto bytes = DateiLesen(projektOrdner + kopie.Datei);
        if (!bytes)
            throw DateiZugriffsFehler(
                QStringLiteral("Die Konfliktkopie „%1“ gibt es nicht mehr.").arg(kopie.Datei));
        DateiErsetzen(projektOrdner + LvDatei, *bytes);
    }
    if (!DateiEntfernen(projektOrdner + kopie.Datei))
        throw DateiZugriffsFehler(
            QStringLiteral("Die Konfliktkopie „%1“ lässt sich nicht entfernen.").arg(kopie.Datei));
}
