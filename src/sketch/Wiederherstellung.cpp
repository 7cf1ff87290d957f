// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Wiederherstellung.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "sketch/Ablage.h"
#include "sketch/ZazoreDatei.h"

namespace {

const QString Endung = QStringLiteral(".skz");

// "0010#Küche.skz" is "0010 Küche", as the sketch list shows it.
QString anzeigeName(const QString& zazorenPfad) {
    const std::vector<ZazorenZeile> zeilen = ZazorenZeilen({QFileInfo(zazorenPfad).fileName()});
    if (zeilen.empty())
        return QFileInfo(zazorenPfad).completeBaseName();
    const ZazorenZeile& z = zeilen.front();
    return z.Nummer.isEmpty() ? z.Bezeichnung : z.Nummer + u' ' + z.Bezeichnung;
}

// Moves an unreadable recovery file out of the way of the next open; the
// place it lies afterwards.
QString beiseiteLegen(const QString& ordner, const QString& datei) {
    const QString ziel = ordner + QStringLiteral("/unlesbar");
    if (!QDir().mkpath(ziel))
        return datei;
    const QString stempel =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString basis = ziel + u'/' + QFileInfo(datei).completeBaseName() + u'-' + stempel;
    QString neu = basis + Endung;
    for (int n = 2; QFileInfo::exists(neu); ++n)
        neu = basis + u'-' + QString::number(n) + Endung;
    return QFile::rename(datei, neu) ? neu : datei;
}

} // namespace

QString WiederherstellungsOrdner() {
    const QString basis = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return basis.isEmpty() ? QString() : basis + QStringLiteral("/wiederherstellen");
}

QString WiederherstellungsDatei(const QString& ordner, const QString& zazorenPfad) {
    const QFileInfo info(zazorenPfad);
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(info.absoluteFilePath()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    // Short enough for any file system, whatever the room is called.
    return ordner + u'/' + info.completeBaseName().left(80) + u'~' + QString::fromLatin1(hash) +
           Endung;
}

void WiederherstellungSchreiben(const QString& ordner, const QString& zazorenPfad,
                                const TZazore& zazore) {
    if (!QDir().mkpath(ordner)) {
        throw ZazoreDateiFehler(
            QStringLiteral("Der Ordner „%1“ lässt sich nicht anlegen.").arg(ordner));
    }
    ZazoreSpeichern(WiederherstellungsDatei(ordner, zazorenPfad), zazore);
}

void WiederherstellungEntfernen(const QString& ordner, const QString& zazorenPfad) {
    QFile::remove(WiederherstellungsDatei(ordner, zazorenPfad));
}

WiederherstellungsFund WiederherstellungSuchen(const QString& ordner, const QString& zazorenPfad,
                                               const std::optional<TZazore>& aufPlatte) {
    WiederherstellungsFund fund;
    const QString datei = WiederherstellungsDatei(ordner, zazorenPfad);
    const QFileInfo info(datei);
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
        const QString ort = beiseiteLegen(ordner, datei);
        fund = {};
        fund.art = WiederherstellungsFund::Art::Unlesbar;
        fund.Meldung = QStringLiteral("Die Wiederherstellungsdatei für „%1“ ist nicht lesbar und "
                                      "wurde nicht geladen. Sie liegt unter „%2“.\n\n%3")
                           .arg(anzeigeName(zazorenPfad), QDir::toNativeSeparators(ort), grund);
        return fund;
    }
    if (aufPlatte && *aufPlatte == fund.Zazore) {
        QFile::remove(datei);
        return {};
    }
    fund.art = WiederherstellungsFund::Art::Angebot;
    fund.Zeit = info.lastModified();
    return fund;
}

QString WiederherstellungsFrage(const QString& zazorenPfad, const QDateTime& zeit) {
    return QStringLiteral("Für „%1“ gibt es ungespeicherte Änderungen vom %2. Wiederherstellen?")
        .arg(anzeigeName(zazorenPfad), zeit.toString(QStringLiteral("dd.MM.yyyy, HH:mm")));
}
