// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/modul/BluetoothMessgeraet.h"

#include <QCoreApplication>
#include <QThread>

#include "messgeraet/modul/BluetoothVerbindung.h"

namespace {

// One thread for every link of the process: Qt's BlueZ backend keeps
// objects of its own on the thread that first used it. It ends with the
// application.
QObject* bluetoothFaden() {
    static QObject* heimat = nullptr;
    if (!heimat) {
        auto* faden = new QThread;
        faden->setObjectName(QStringLiteral("Bluetooth"));
        heimat = new QObject;
        heimat->moveToThread(faden);
        QObject::connect(faden, &QThread::finished, heimat, &QObject::deleteLater);
        faden->start();
        qAddPostRoutine([] {
            QThread* t = heimat->thread();
            t->quit();
            t->wait();
            delete t;
            heimat = nullptr;
        });
    }
    return heimat;
}

} // namespace

BluetoothMessgeraet::BluetoothMessgeraet(QObject* parent) : Messgeraet(parent) {
    QObject* heimat = bluetoothFaden();
    QMetaObject::invokeMethod(
        heimat, [this] { m_verbindung = new BluetoothVerbindung; }, Qt::BlockingQueuedConnection);
    connect(m_verbindung, &BluetoothVerbindung::verbindungGeaendert, this,
            [this](Messverbindung v, const GefundenesMessgeraet& g, quint64 auftrag) {
                if (auftrag != m_auftrag)
                    return;
                geraetSetzen(g);
                verbindungSetzen(v);
            });
    connect(m_verbindung, &BluetoothVerbindung::rahmenEmpfangen, this,
            &Messgeraet::rahmenEmpfangen);
    connect(m_verbindung, &BluetoothVerbindung::gefunden, this, &Messgeraet::gefunden);
    connect(m_verbindung, &BluetoothVerbindung::sucheBeendet, this, &Messgeraet::sucheBeendet);
    connect(m_verbindung, &BluetoothVerbindung::fehler, this, &Messgeraet::fehler);
}

BluetoothMessgeraet::~BluetoothMessgeraet() {
    // Let go on its own thread; the link's signals no longer reach this.
    m_verbindung->disconnect(this);
    m_verbindung->deleteLater();
}

void BluetoothMessgeraet::suchen() {
    QMetaObject::invokeMethod(m_verbindung, &BluetoothVerbindung::suchen);
}

void BluetoothMessgeraet::suchenAbbrechen() {
    QMetaObject::invokeMethod(m_verbindung, &BluetoothVerbindung::suchenAbbrechen);
}

void BluetoothMessgeraet::verbinden(const GefundenesMessgeraet& geraet) {
    const quint64 auftrag = ++m_auftrag;
    // What the link reports from now on belongs to this meter.
    geraetSetzen({});
    verbindungSetzen(Messverbindung::Keine);
    QMetaObject::invokeMethod(
        m_verbindung, [v = m_verbindung, geraet, auftrag] { v->verbinden(geraet, auftrag); });
}

void BluetoothMessgeraet::trennen() {
    const quint64 auftrag = ++m_auftrag;
    geraetSetzen({});
    verbindungSetzen(Messverbindung::Keine);
    QMetaObject::invokeMethod(m_verbindung, [v = m_verbindung, auftrag] { v->trennen(auftrag); });
}
