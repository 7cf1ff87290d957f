// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/modul/BluetoothMessgeraet.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>

#include "sketch/Meldungstext.h"

namespace {

// How long a search for the dialog runs; a meter advertises every second or so.
constexpr int SuchdauerMs = 15000;
// Between two looks for a meter that went to sleep: it comes back when the
// painter presses a key on it, and then should not wait long.
constexpr int WiederSuchenMs = 2000;
// A name is the peer's own text: printable and short enough for a list row.
constexpr qsizetype NamensLaenge = 40;

const QBluetoothUuid DistoDienst{QString(disto::Dienst)};
const QBluetoothUuid GlmDienst{QString(glm::Dienst)};

bool istMessgeraet(const QBluetoothDeviceInfo& info) {
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return false;
    const QList<QBluetoothUuid> dienste = info.serviceUuids();
    if (dienste.contains(DistoDienst) || dienste.contains(GlmDienst))
        return true;
    // Some meters advertise no service, only their name.
    const QString name = info.name();
    return name.contains(QLatin1String("DISTO"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("GLM"), Qt::CaseInsensitive);
}

QString lesbarerName(const QBluetoothDeviceInfo& info) {
    const QString name = NameGekuerzt(Druckbar(info.name().trimmed()), NamensLaenge);
    return name.isEmpty() ? info.address().toString() : name;
}

} // namespace

BluetoothMessgeraet::BluetoothMessgeraet(QObject* parent)
    : Messgeraet(parent), m_suche(new QBluetoothDeviceDiscoveryAgent(this)) {
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &BluetoothMessgeraet::entdeckt);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
            [this](const QBluetoothDeviceInfo& info) { entdeckt(info); });
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::finished, this,
            &BluetoothMessgeraet::suchlaufBeendet);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::canceled, this,
            &BluetoothMessgeraet::suchlaufBeendet);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error e) {
                if (e == QBluetoothDeviceDiscoveryAgent::PoweredOffError)
                    Q_EMIT fehler(MessgeraetFehler::Ausgeschaltet, AusgeschaltetText);
                else if (e == QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError)
                    Q_EMIT fehler(MessgeraetFehler::KeinAdapter, KeinAdapterText);
                else
                    Q_EMIT fehler(MessgeraetFehler::Sonstiger,
                                  QStringLiteral("Die Bluetooth-Suche ist fehlgeschlagen: %1")
                                      .arg(m_suche->errorString()));
                suchlaufBeendet();
            });
    m_suchEnde.setSingleShot(true);
    m_suchEnde.setInterval(SuchdauerMs);
    connect(&m_suchEnde, &QTimer::timeout, this, &BluetoothMessgeraet::suchenAbbrechen);
    m_wiederSuchen.setSingleShot(true);
    m_wiederSuchen.setInterval(WiederSuchenMs);
    connect(&m_wiederSuchen, &QTimer::timeout, this, &BluetoothMessgeraet::suchlaufStarten);
    m_befehlsTakt.setSingleShot(true);
    connect(&m_befehlsTakt, &QTimer::timeout, this, &BluetoothMessgeraet::befehlAusfuehren);
}

BluetoothMessgeraet::~BluetoothMessgeraet() {
    m_ziel.clear();
    verbindungAufraeumen();
}

bool BluetoothMessgeraet::adapterBereit() {
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        Q_EMIT fehler(MessgeraetFehler::KeinAdapter, KeinAdapterText);
        return false;
    }
    if (QBluetoothLocalDevice().hostMode() == QBluetoothLocalDevice::HostPoweredOff) {
        Q_EMIT fehler(MessgeraetFehler::Ausgeschaltet, AusgeschaltetText);
        return false;
    }
    return true;
}

bool BluetoothMessgeraet::zielGesucht() const {
    return !m_ziel.isNull() &&
           (verbindung() == Messverbindung::Suchen || verbindung() == Messverbindung::Verloren);
}

void BluetoothMessgeraet::suchen() {
    if (!adapterBereit()) {
        Q_EMIT sucheBeendet();
        return;
    }
    m_nutzerSucht = true;
    m_suchEnde.start();
    // A meter already connected is listed too: it no longer advertises.
    if (verbindung() == Messverbindung::Verbunden)
        Q_EMIT gefunden(geraet());
    suchlaufStarten();
}

void BluetoothMessgeraet::suchenAbbrechen() {
    if (!m_nutzerSucht)
        return;
    m_nutzerSucht = false;
    m_suchEnde.stop();
    // The chosen meter is still looked for.
    if (!zielGesucht())
        m_suche->stop();
    Q_EMIT sucheBeendet();
}

// One run of the agent serves the dialog's search and the look for the chosen
// meter alike; it runs until neither needs it.
void BluetoothMessgeraet::suchlaufStarten() {
    if (m_suche->isActive())
        return;
    m_suche->setLowEnergyDiscoveryTimeout(0);
    m_suche->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothMessgeraet::suchlaufBeendet() {
    suchenAbbrechen();
    if (zielGesucht())
        m_wiederSuchen.start();
}

void BluetoothMessgeraet::entdeckt(const QBluetoothDeviceInfo& info) {
    if (!istMessgeraet(info))
        return;
    m_gesehen.insert(info.address().toString(), info);
    if (m_nutzerSucht)
        Q_EMIT gefunden({lesbarerName(info), info.address().toString(), info.rssi()});
    if (info.address() == m_ziel && zielGesucht()) {
        if (!m_nutzerSucht)
            m_suche->stop();
        verbindungAufbauen(info);
    }
}

void BluetoothMessgeraet::verbinden(const GefundenesMessgeraet& geraet) {
    trennen();
    const QBluetoothAddress adresse(geraet.Kennung);
    if (adresse.isNull()) {
        Q_EMIT fehler(MessgeraetFehler::Sonstiger,
                      QStringLiteral("„%1“ ist keine Bluetooth-Adresse.")
                          .arg(NameGekuerzt(Druckbar(geraet.Kennung), NamensLaenge)));
        return;
    }
    if (!adapterBereit())
        return;
    m_ziel = adresse;
    geraetSetzen(geraet);
    verbindungSetzen(Messverbindung::Suchen);
    // Seen in this run's search: no need to wait for it again.
    const auto it = m_gesehen.constFind(adresse.toString());
    if (it != m_gesehen.constEnd())
        verbindungAufbauen(*it);
    else
        suchlaufStarten();
}

void BluetoothMessgeraet::trennen() {
    m_ziel.clear();
    m_wiederSuchen.stop();
    if (!m_nutzerSucht)
        m_suche->stop();
    verbindungAufraeumen();
    geraetSetzen({});
    verbindungSetzen(Messverbindung::Keine);
}

void BluetoothMessgeraet::verbindungAufbauen(const QBluetoothDeviceInfo& info) {
    verbindungAufraeumen();
    verbindungSetzen(Messverbindung::Verbinden);
    m_controller = QLowEnergyController::createCentral(info, this);
    connect(m_controller, &QLowEnergyController::connected, m_controller,
            &QLowEnergyController::discoverServices);
    connect(m_controller, &QLowEnergyController::discoveryFinished, this,
            &BluetoothMessgeraet::diensteGefunden);
    connect(m_controller, &QLowEnergyController::disconnected, this,
            &BluetoothMessgeraet::verloren);
    connect(m_controller, &QLowEnergyController::errorOccurred, this,
            [this](QLowEnergyController::Error) {
                // A refused or failed connection is a meter gone for now.
                if (verbindung() == Messverbindung::Verbinden)
                    verloren();
            });
    m_controller->connectToDevice();
}

void BluetoothMessgeraet::diensteGefunden() {
    const QList<QBluetoothUuid> dienste = m_controller->services();
    QBluetoothUuid kanal;
    if (dienste.contains(DistoDienst)) {
        m_profil = Messprofil::Disto;
        m_dienst = m_controller->createServiceObject(DistoDienst, this);
        kanal = QBluetoothUuid(QString(disto::Distanz));
    } else if (dienste.contains(GlmDienst)) {
        m_profil = Messprofil::Glm;
        m_dienst = m_controller->createServiceObject(GlmDienst, this);
        kanal = QBluetoothUuid(QString(glm::Kanal));
    }
    if (!m_dienst) {
        const GefundenesMessgeraet g = geraet();
        trennen();
        Q_EMIT fehler(MessgeraetFehler::Sonstiger,
                      QStringLiteral("%1 bietet keinen bekannten Messdienst.").arg(g.Name));
        return;
    }
    connect(m_dienst, &QLowEnergyService::stateChanged, this,
            [this, kanal](QLowEnergyService::ServiceState zustand) {
                if (zustand != QLowEnergyService::RemoteServiceDiscovered)
                    return;
                m_kanal = m_dienst->characteristic(kanal);
                abonnieren();
            });
    connect(m_dienst, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic& c, const QByteArray& wert) {
                if (c.uuid() == m_kanal.uuid())
                    Q_EMIT rahmenEmpfangen(m_profil, wert);
            });
    m_dienst->discoverDetails();
}

void BluetoothMessgeraet::abonnieren() {
    const QLowEnergyDescriptor cccd = m_kanal.clientCharacteristicConfiguration();
    if (!m_kanal.isValid() || !cccd.isValid()) {
        const GefundenesMessgeraet g = geraet();
        trennen();
        Q_EMIT fehler(MessgeraetFehler::Sonstiger,
                      QStringLiteral("%1 sendet keine Messwerte.").arg(g.Name));
        return;
    }
    const bool anzeigen = m_kanal.properties() & QLowEnergyCharacteristic::Indicate;
    schreiben([this, cccd, anzeigen] {
        m_dienst->writeDescriptor(cccd, anzeigen
                                            ? QLowEnergyCharacteristic::CCCDEnableIndication
                                            : QLowEnergyCharacteristic::CCCDEnableNotification);
    });
    if (m_profil == Messprofil::Glm)
        schreiben([this] { m_dienst->writeCharacteristic(m_kanal, glm::SendenEinschalten()); });
    // Connected once the meter has taken all of it.
    schreiben([this] { verbindungSetzen(Messverbindung::Verbunden); });
}

void BluetoothMessgeraet::verloren() {
    verbindungAufraeumen();
    if (m_ziel.isNull()) {
        verbindungSetzen(Messverbindung::Keine);
        return;
    }
    // The meter slept or went out of reach: look for it until it is back.
    verbindungSetzen(Messverbindung::Verloren);
    m_wiederSuchen.start();
}

void BluetoothMessgeraet::verbindungAufraeumen() {
    m_befehle.clear();
    m_befehlsTakt.stop();
    m_kanal = {};
    if (m_dienst) {
        m_dienst->disconnect(this);
        m_dienst->deleteLater();
        m_dienst = nullptr;
    }
    if (m_controller) {
        m_controller->disconnect(this);
        m_controller->disconnectFromDevice();
        m_controller->deleteLater();
        m_controller = nullptr;
    }
}

void BluetoothMessgeraet::schreiben(std::function<void()> befehl) {
    m_befehle.push_back(std::move(befehl));
    if (!m_befehlsTakt.isActive())
        befehlAusfuehren();
}

void BluetoothMessgeraet::befehlAusfuehren() {
    if (m_befehle.empty() || !m_dienst)
        return;
    if (m_letzterBefehl.isValid() && m_letzterBefehl.elapsed() < disto::BefehlsAbstandMs) {
        m_befehlsTakt.start(int(disto::BefehlsAbstandMs - m_letzterBefehl.elapsed()));
        return;
    }
    const auto befehl = std::move(m_befehle.front());
    m_befehle.pop_front();
    befehl();
    m_letzterBefehl.start();
    if (!m_befehle.empty())
        m_befehlsTakt.start(disto::BefehlsAbstandMs);
}
