// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Verschwunden.h"

#include <QDir>
#include <QFileInfo>

#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Wiederherstellung.h"

Verbleib VerbleibErmitteln(const QString& pfad, const Dateistand& stand,
                           const QStringList& bekannt) {
    const QFileInfo info(pfad);
    // The result is Da when nothing was there at opening, when the path still exists, or when a
    // link stands there, including a dangling one, which exists() reports as missing.
    if (!stand.Vorhanden || info.exists() || info.isSymLink())
        return {};
    const QString ordner = info.absolutePath();
    // Without its folder the whole project is gone.
    if (!QFileInfo(ordner).isDir())
        return {Verbleib::Art::ProjektWeg, {}};
    // A rename moves the content unchanged; a room of the same size is read
    // to compare, no other.
    for (const ZazorenZeile& z : ZazorenListe(ordner + u'/')) {
        const QString kandidat = ordner + u'/' + z.Datei;
        // Rooms known at opening and rooms of another size are skipped. Only a new room of equal
        // size has its hash compared.
        if (bekannt.contains(z.Datei) || QFileInfo(kandidat).size() != stand.Groesse)
            continue;
        // A candidate that cannot be read is passed over.
        try {
            if (DateistandLesen(kandidat).Hash == stand.Hash)
                return {Verbleib::Art::Umbenannt, z.Datei};
        } catch (const DateiZugriffsFehler&) {
        }
    }
    // No room holds the same content.
    return {Verbleib::Art::Geloescht, {}};
}

QString VerbleibText(const QString& pfad, const Verbleib& verbleib) {
    // The display name comes from the file name, so it is built even when the file is gone.
    const QString name = ZazorenAnzeigeName(pfad);
    switch (verbleib.art) {
    case Verbleib::Art::Da:
        return {};
    case Verbleib::Art::Geloescht:
        return QStringLiteral("Die Zazore „%1“ wurde auf einem anderen Gerät gelöscht.").arg(name);
    case Verbleib::Art::Umbenannt:
        return QStringLiteral("Die Zazore „%1“ wurde auf einem anderen Gerät umbenannt in „%2“.")
            .arg(name, ZazorenAnzeigeName(verbleib.NeuerName));
    case Verbleib::Art::ProjektWeg:
        // The project's name is the last part of the folder path.
        return QStringLiteral("Das Projekt „%1“ der Zazore „%2“ wurde auf einem anderen Gerät "
                              "gelöscht.")
            .arg(QFileInfo(QFileInfo(pfad).absolutePath()).fileName(), name);
    }
    // Reached only for a value outside the enumeration.
    return {};
}
