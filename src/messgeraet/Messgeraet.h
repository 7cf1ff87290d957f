// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A laser meter as the program sees it, whatever carries its frames: the
// Bluetooth plugin or the recorded meter. The program holds one at a time;
// its frames go to the parsers in messgeraet/protokoll/Messprotokoll.h.

#include <QObject>
#include <QString>
#include <QtPlugin>

#include "messgeraet/protokoll/Messprotokoll.h"

// A meter a search found.
struct GefundenesMessgeraet {
    QString Name;    // as the meter calls itself, made printable
    QString Kennung; // what identifies it: its Bluetooth address, "Wiedergabe" for the recording
    int Signal = 0;  // dBm; 0 when not known
};

enum class Messverbindung {
    Keine,     // no meter chosen, or disconnected by the user
    Suchen,    // the chosen meter is looked for (it may be off or asleep)
    Verbinden, // found, connecting and subscribing
    Verbunden, // measurements arrive
    Verloren,  // the link dropped (the meter slept); it is connected again when it reappears
};

enum class MessgeraetFehler { KeinAdapter, Ausgeschaltet, Sonstiger };

inline const QString KeinAdapterText = QStringLiteral("Kein Bluetooth-Adapter gefunden");
inline const QString AusgeschaltetText = QStringLiteral("Bluetooth ist ausgeschaltet");

class Messgeraet : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Looks for meters nearby: gefunden() for each (again when its signal
    // changes), sucheBeendet() at the end, also after suchenAbbrechen().
    virtual void suchen() = 0;
    virtual void suchenAbbrechen() = 0;
    // Stays with this meter until trennen(): looks for it, connects, and
    // connects again whenever the link drops and the meter reappears.
    virtual void verbinden(const GefundenesMessgeraet& geraet) = 0;
    virtual void trennen() = 0;

    Messverbindung verbindung() const { return m_verbindung; }
    // The meter chosen with verbinden(); empty after trennen().
    const GefundenesMessgeraet& geraet() const { return m_geraet; }

Q_SIGNALS:
    void verbindungGeaendert(Messverbindung verbindung);
    void rahmenEmpfangen(Messprofil profil, const QByteArray& bytes);
    void gefunden(const GefundenesMessgeraet& geraet);
    void sucheBeendet();
    // With KeinAdapter and Ausgeschaltet the texts above.
    void fehler(MessgeraetFehler art, const QString& text);

protected:
    void verbindungSetzen(Messverbindung verbindung);
    void geraetSetzen(const GefundenesMessgeraet& geraet) { m_geraet = geraet; }

private:
    Messverbindung m_verbindung = Messverbindung::Keine;
    GefundenesMessgeraet m_geraet;
};

// What the Bluetooth plugin offers: its meter, made for the caller.
class MessgeraetFabrik {
public:
    virtual ~MessgeraetFabrik() = default;
    virtual Messgeraet* erzeugen(QObject* parent) = 0;
};

#define ZR_MESSGERAET_FABRIK_IID "de.zimmerriss.MessgeraetFabrik/1"
Q_DECLARE_INTERFACE(MessgeraetFabrik, ZR_MESSGERAET_FABRIK_IID)
