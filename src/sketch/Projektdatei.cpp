// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Projektdatei.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <functional>
#include <map>

#include "sketch/Meldungstext.h"
#include "sketch/Schreibsperre.h"

namespace {

const QString Schluessel = QStringLiteral("Abrechnung");
const QString WortStandard = QStringLiteral("Standard");
const QString WortVobC = QStringLiteral("VOB/C");

// A few keys take some bytes; a larger file is none of ours.
constexpr qint64 Hoechstens = 64 * 1024;

QString dateiPfad(const QString& projektOrdner) {
    return QDir(projektOrdner).filePath(ProjektDateiName);
}

QString anzeigeName(const QFileInfo& info) {
    return NameGekuerzt(Druckbar(QDir::toNativeSeparators(info.filePath())));
}

// Why the file's place may not be opened; empty for a regular file or nothing.
QString ortFehler(const QFileInfo& info) {
    if (info.isSymLink() || info.isJunction())
        return QStringLiteral("„%1“ ist ein Verweis auf einen anderen Ort; ihm wird nicht gefolgt.")
            .arg(anzeigeName(info));
    if (info.exists() && !info.isFile())
        return QStringLiteral("„%1“ ist keine Datei.").arg(anzeigeName(info));
    if (info.exists() && info.size() > Hoechstens)
        return QStringLiteral("„%1“ ist zu groß für eine Projektdatei.").arg(anzeigeName(info));
    return {};
}

// Whether the file is there to be read; `fehler` says why where it may not be.
bool lesbar(const QFileInfo& info, QString& fehler) {
    fehler = ortFehler(info);
    if (!fehler.isEmpty() || !info.exists())
        return false;
    if (!info.isReadable()) {
        fehler = QStringLiteral("„%1“ lässt sich nicht lesen.").arg(anzeigeName(info));
        return false;
    }
    return true;
}

} // namespace

QString AbrechnungWort(Abrechnung abrechnung) {
    return abrechnung == Abrechnung::VobC ? WortVobC : WortStandard;
}

ProjektAbrechnung ProjektAbrechnungLesen(const QString& projektOrdner) {
    ProjektAbrechnung a;
    const QFileInfo info(dateiPfad(projektOrdner));
    if (!lesbar(info, a.Fehler))
        return a;
    // The status is not asked: a hand-written line without "=" is a format
    // error, and the keys around it still count.
    const QSettings s(info.filePath(), QSettings::IniFormat);
    const QVariant wert = s.value(Schluessel);
    if (!wert.isValid())
        return a;
    a.Gespeichert = true;
    const QString wort = wert.toString().trimmed();
    if (wort.compare(WortVobC, Qt::CaseInsensitive) == 0)
        a.Regel = Abrechnung::VobC;
    else if (wort.compare(WortStandard, Qt::CaseInsensitive) != 0)
        a.Fehler = QStringLiteral("„%1“ nennt die Abrechnung „%2“; gültig sind „Standard“ und "
                                  "„VOB/C“.")
                       .arg(anzeigeName(info), NameGekuerzt(Druckbar(wort), 40));
    return a;
}

namespace {

// QSettings takes the lock for every write and waits for it without end (for
// ever on a folder or a pipe, half a minute on a fresh lock from another
// computer), so it is tried here first, for at most two seconds, and released
// for QSettings to take at once.
QString sperreFrei(const QFileInfo& info) {
    QLockFile sperre(info.filePath() + QStringLiteral(".lock"));
    return ProjektdateiSperreNehmen(sperre);
}

// Applies `aendern` to the file and stores it; on failure every key is put
// back as it was, or the change would stay pending in the process and every
// later reader would see it as stored.
QString dateiAendern(const QString& projektOrdner, const QString& was,
                     const std::function<void(QSettings&)>& aendern) {
    const QFileInfo info(dateiPfad(projektOrdner));
    const auto fehler = [&was](const QString& grund) {
        return was + QStringLiteral(" des Projekts lässt sich nicht speichern: ") + grund;
    };
    const QFileInfo ordner(info.absolutePath());
    if (!ordner.isDir())
        return fehler(
            QStringLiteral("Den Projektordner „%1“ gibt es nicht.")
                .arg(NameGekuerzt(Druckbar(QDir::toNativeSeparators(ordner.filePath())))));
    if (const QString grund = ortFehler(info); !grund.isEmpty())
        return fehler(grund);

    // Unread keys would be lost in the rewrite.
    if (info.exists() && !info.isReadable())
        return fehler(QStringLiteral("„%1“ lässt sich nicht lesen.").arg(anzeigeName(info)));

    if (const QString grund = sperreFrei(info); !grund.isEmpty())
        return grund;

    QSettings s(info.filePath(), QSettings::IniFormat);
    std::map<QString, QVariant> vorher;
    for (const QString& schluessel : s.allKeys())
        vorher.emplace(schluessel, s.value(schluessel));
    // A format error of the reading stays in the status and hides how the
    // write went; the write drops the broken line, so the file changes.
    const bool formatFehler = s.status() == QSettings::FormatError;
    const qint64 groesse = info.size();
    const QDateTime zeit = info.lastModified();
    aendern(s);
    s.sync();
    if (s.status() == QSettings::NoError)
        return {};
    if (formatFehler && s.status() == QSettings::FormatError) {
        const QFileInfo nachher(info.filePath());
        if (nachher.size() != groesse || nachher.lastModified() != zeit)
            return {};
    }
    s.clear();
    for (const auto& [schluessel, wert] : vorher)
        s.setValue(schluessel, wert);
    return fehler(QStringLiteral("„%1“ lässt sich nicht schreiben. Der Ordner ist "
                                 "schreibgeschützt oder der Datenträger voll.")
                      .arg(anzeigeName(info)));
}

} // namespace

QString ProjektAbrechnungSchreiben(const QString& projektOrdner, Abrechnung abrechnung) {
    return dateiAendern(
        projektOrdner, QStringLiteral("Die Abrechnung"),
        [abrechnung](QSettings& s) { s.setValue(Schluessel, AbrechnungWort(abrechnung)); });
}

ProjektGruppe ProjektGruppeLesen(const QString& projektOrdner, const QString& gruppe) {
    ProjektGruppe g;
    const QFileInfo info(dateiPfad(projektOrdner));
    if (!lesbar(info, g.Fehler))
        return g;
    QSettings s(info.filePath(), QSettings::IniFormat);
    s.beginGroup(gruppe);
    for (const QString& schluessel : s.allKeys())
        g.Werte.emplace(schluessel, s.value(schluessel).toString());
    return g;
}

QString ProjektGruppeSchreiben(const QString& projektOrdner, const QString& gruppe,
                               const std::map<QString, QString>& werte, const QString& was) {
    return dateiAendern(projektOrdner, was, [&](QSettings& s) {
        s.remove(gruppe);
        s.beginGroup(gruppe);
        for (const auto& [schluessel, wert] : werte)
            s.setValue(schluessel, wert);
        s.endGroup();
    });
}

QString ProjektdateiSperrName(const QString& projektOrdner) {
    return dateiPfad(projektOrdner) + QStringLiteral(".lock");
}

QString ProjektdateiSperreNehmen(QLockFile& sperre) {
    const QFileInfo info(sperre.fileName().chopped(int(qstrlen(".lock"))));
    const SperrVersuch v = SperreNehmen(sperre, 2000);
    switch (v.Ergebnis) {
    case SperrVersuch::Art::Genommen:
    case SperrVersuch::Art::Unmoeglich: // the write itself says why it fails
        return {};
    case SperrVersuch::Art::Belegt:
        return QStringLiteral("Die Projektdatei ist gesperrt: „%1“ wird gerade anderswo geändert "
                              "(%2). Nichts wurde gespeichert; bitte gleich noch einmal versuchen.")
            .arg(anzeigeName(info), v.Wer);
    case SperrVersuch::Art::KeineDatei:
        break;
    }
    return QStringLiteral("Die Projektdatei ist gesperrt: Statt ihrer Sperrdatei steht „%1“ da, "
                          "das keine gewöhnliche Datei ist. Nichts wurde gespeichert; bitte „%1“ "
                          "entfernen.")
        .arg(anzeigeName(QFileInfo(sperre.fileName())));
}
