// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/UpdateDateien.h"

#include <QSet>
#include <limits>

#include "update/FtpClient.h"
#include "update/UpdateAblage.h"

namespace {

// Holds the state of one walk: the files found, the folders entered and one entry count shared by
// every level, so the limit covers all listings together.
class Suche {
public:
    Suche(TFtpClient& ftp, const std::function<void(const QString&)>& melden, UpdateGrenzen grenzen)
        : m_ftp(ftp), m_melden(melden), m_grenzen(grenzen) {}

    // Walks the folder `relativ` (below the update folder), which the client
    // is in, at the given depth.
    void ordnerAblaufen(const QString& relativ, int tiefe) {
        m_besucht.insert(relativ);
        for (const QString& name : m_ftp.namenListe()) {
            // Counted before the name check, so skipped names count too; with the default limit
            // the 10001st entry throws.
            if (++m_eintraege > m_grenzen.eintraege)
                throw UpdateUnvollstaendig();
            if (!UpdateNameZulaessig(name))
                continue;
            const QString pfad = relativ.isEmpty() ? name : relativ + QLatin1Char('/') + name;
            // A dot anywhere makes a file: "c.dat" and ".hidden" are files, "sub" is a folder.
            if (name.contains(QLatin1Char('.'))) {
                // A name the server lists twice in one folder yields one entry.
                if (m_gesammelt.contains(pfad))
                    continue;
                if (m_melden)
                    m_melden(name);
                m_dateien << UpdateDatei{pfad, m_ftp.groesse(name)};
                m_gesammelt.insert(pfad);
            } else if (!m_besucht.contains(pfad)) {
                // The start folder is walked at depth 1, so its subfolders are at 2; a folder met
                // at the limit depth throws rather than being skipped.
                if (tiefe >= m_grenzen.tiefe)
                    throw UpdateUnvollstaendig();
                if (m_melden)
                    m_melden(name);
                // Entering and leaving around the recursion keep the client in the folder this
                // call walks, which namenListe and groesse rely on; an exception leaves the client
                // where it was.
                m_ftp.ordnerWechseln(name);
                ordnerAblaufen(pfad, tiefe + 1);
                m_ftp.ordnerHoch();
            }
        }
    }

    QList<UpdateDatei> m_dateien;
    QSet<QString> m_besucht;

private:
    TFtpClient& m_ftp;
    const std::function<void(const QString&)>& m_melden;
    UpdateGrenzen m_grenzen;
    QSet<QString> m_gesammelt;
    int m_eintraege = 0;
};

} // namespace

QList<UpdateDatei> UpdateDateienSammeln(TFtpClient& ftp, const QString& updateOrdner,
                                        const std::function<void(const QString&)>& melden,
                                        UpdateGrenzen grenzen) {
    Suche suche(ftp, melden, grenzen);
    ftp.ordnerWechseln(updateOrdner);
    ftp.ordnerWechseln(UpdateStartOrdner);
    // The start folder is walked first and marked visited, so the walk of the update folder at
    // depth 0 skips it and adds only the rest.
    suche.ordnerAblaufen(UpdateStartOrdner, 1);
    ftp.ordnerHoch();
    suche.ordnerAblaufen(QString(), 0);
    return suche.m_dateien;
}

qint64 UpdateGesamtGroesse(const QList<UpdateDatei>& dateien) {
    qint64 summe = 0;
    for (const UpdateDatei& d : dateien) {
        // Sizes 10 and -1 give -1; the test is written as a subtraction so that summe + groesse is
        // never computed when it would pass the maximum.
        if (d.groesse < 0 || d.groesse > std::numeric_limits<qint64>::max() - summe)
            return -1;
        summe += d.groesse;
    }
    return summe;
}

qint64 UpdateAngekuendigt(const QList<UpdateDatei>& dateien) {
    qint64 summe = 0;
    for (const UpdateDatei& d : dateien) {
        if (d.groesse <= 0)
            continue;
        if (d.groesse > std::numeric_limits<qint64>::max() - summe)
            return std::numeric_limits<qint64>::max();
        summe += d.groesse;
    }
    return summe;
}

bool UpdatePlatzReicht(qint64 benoetigt, qint64 frei) {
    if (frei < 0)
        return true;
    // The reserve comes off frei first: with 100 MiB free, at most 36 MiB fit; with less free than
    // the reserve nothing fits, not even 0 bytes.
    return frei >= UpdatePlatzReserve && benoetigt <= frei - UpdatePlatzReserve;
}
