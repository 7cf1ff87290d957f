// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What became of an open sketch's file that is no longer where it was opened
// from: another tablet deleted it, renamed it (its content now lies under
// another name in the same folder) or removed the whole project.

#include <QString>
#include <QStringList>

#include "sketch/Dateistand.h"

struct Verbleib {
    enum class Art {
        Da,        // the file is still there
        Geloescht, // gone from its folder
        Umbenannt, // the same content under NeuerName
        ProjektWeg // the project folder itself is gone
    };
    Art art = Art::Da;
    QString NeuerName;
};

// Where the sketch at pfad went; stand: its state when it was opened or last
// saved here (nothing was there then: Da). bekannt: the folder's rooms at
// that time, which were there already and so are no new name of it (two
// rooms may well hold the same sketch).
Verbleib VerbleibErmitteln(const QString& pfad, const Dateistand& stand,
                           const QStringList& bekannt);

// "Die Zazore „0010 Küche“ wurde auf einem anderen Gerät gelöscht." and the
// like for a rename ("… umbenannt in „0010 Wohnküche“.") and a removed
// project; empty for Da.
QString VerbleibText(const QString& pfad, const Verbleib& verbleib);
