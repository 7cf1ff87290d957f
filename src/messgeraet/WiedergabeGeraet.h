// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recorded meter of ZR_MESSGERAET_WIEDERGABE (messgeraet/protokoll/Wiedergabe.h) as a
// meter like any other: a search finds it as "Wiedergabe", connecting plays
// its frames, a "getrennt" line drops the link for a while.

#include <QString>
#include <QTimer>
#include <vector>

#include "messgeraet/Messgeraet.h"
#include "messgeraet/protokoll/Wiedergabe.h"

class TWiedergabeGeraet : public Messgeraet {
    Q_OBJECT
public:
    TWiedergabeGeraet(const QString& datei, QObject* parent);

    static GefundenesMessgeraet Eintrag();

    void suchen() override;
    void suchenAbbrechen() override;
    // Plays the file from its start; an unreadable file is a fehler().
    void verbinden(const GefundenesMessgeraet& geraet) override;
    void trennen() override;

private:
    void weiter();

    QString m_datei;
    std::vector<WiedergabeRahmen> m_rahmen;
    std::size_t m_stelle = 0;
    QTimer m_takt;
};
