// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/WiedergabeGeraet.h"

#include <QFile>

#include "sketch/Dateizugriff.h"

TWiedergabeGeraet::TWiedergabeGeraet(const QString& datei, QObject* parent)
    : Messgeraet(parent), m_datei(datei) {
    // Single shot: weiter() starts the timer again with each frame's own delay.
    m_takt.setSingleShot(true);
    connect(&m_takt, &QTimer::timeout, this, [this] {
        // The position moves on before the frame is handled, so the weiter() below looks at the
        // next frame; weiter() checked the index before starting the timer.
        const WiedergabeRahmen rahmen = m_rahmen[m_stelle++];
        if (rahmen.Getrennt) {
            // A "getrennt" frame carries no bytes and only drops the link; the next frame sets
            // Verbunden again.
            verbindungSetzen(Messverbindung::Verloren);
        } else {
            verbindungSetzen(Messverbindung::Verbunden);
            Q_EMIT rahmenEmpfangen(rahmen.Profil, rahmen.Bytes);
        }
        weiter();
    });
}

GefundenesMessgeraet TWiedergabeGeraet::Eintrag() {
    return {QStringLiteral("Wiedergabe"), QStringLiteral("Wiedergabe"), 0};
}

void TWiedergabeGeraet::suchen() {
    Q_EMIT gefunden(Eintrag());
    Q_EMIT sucheBeendet();
}

void TWiedergabeGeraet::suchenAbbrechen() {}

void TWiedergabeGeraet::verbinden(const GefundenesMessgeraet& geraet) {
    // trennen() clears the old frames and the position and sets Keine, so a second verbinden()
    // plays the file from its start.
    trennen();
    geraetSetzen(geraet);
    QString fehler;
    try {
        if (const auto bytes = DateiLesen(m_datei)) {
            if (auto rahmen = WiedergabeLesen(*bytes, fehler))
                m_rahmen = std::move(*rahmen);
        } else {
            fehler = QStringLiteral("Die Datei fehlt.");
        }
    } catch (const DateiZugriffsFehler& e) {
        fehler = e.grund();
    }
    if (!fehler.isEmpty()) {
        // The chosen meter is forgotten again; the state stays Keine as trennen() left it.
        geraetSetzen({});
        Q_EMIT this->fehler(MessgeraetFehler::Sonstiger,
                            QStringLiteral("Wiedergabe nicht lesbar. ") + fehler);
        return;
    }
    verbindungSetzen(Messverbindung::Verbunden);
    // weiter() starts the first frame's delay; a recording without frames ends at once through
    // trennen().
    weiter();
}

void TWiedergabeGeraet::trennen() {
    m_takt.stop();
    m_rahmen.clear();
    m_stelle = 0;
    geraetSetzen({});
    verbindungSetzen(Messverbindung::Keine);
}

void TWiedergabeGeraet::weiter() {
    // At its end the recording is a meter switched off for good.
    if (m_stelle >= m_rahmen.size()) {
        // trennen() stops the timer, clears the frames and returns the state to Keine.
        trennen();
        return;
    }
    m_takt.start(m_rahmen[m_stelle].VerzoegerungMs);
}
