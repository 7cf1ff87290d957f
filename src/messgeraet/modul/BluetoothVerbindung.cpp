// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/modul/BluetoothVerbindung.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QLowEnergyController>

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

// The tests wait less; a painter's meter needs no faster retry than this.
int wiederSuchenMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZR_MESSGERAET_WIEDERSUCHEN_MS", &ok);
    return ok && ms > 0 ? ms : WiederSuchenMs;
}

} // namespace

BluetoothVerbindung::BluetoothVerbindung()
    : m_suche(new QBluetoothDeviceDiscoveryAgent(this)),
      m_bluez(new QDBusServiceWatcher(QStringLiteral("org.bluez"), QDBusConnection::systemBus(),
                                      QDBusServiceWatcher::WatchForOwnerChange, this)),
      m_suchEnde(this), m_wiederSuchen(this), m_befehlsTakt(this) {
    // Only deviceDiscovered: with no search timeout Qt sends it for every
    // update as well, and deviceUpdated would run the same twice.
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
            &BluetoothVerbindung::entdeckt);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::finished, this,
            &BluetoothVerbindung::suchlaufBeendet);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::canceled, this,
            &BluetoothVerbindung::suchlaufBeendet);
    connect(m_suche, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
            [this](QBluetoothDeviceDiscoveryAgent::Error e) {
                // Qt's own texts are English: the reason is told in German.
                if (e == QBluetoothDeviceDiscoveryAgent::PoweredOffError)
                    melden(MessgeraetFehler::Ausgeschaltet, AusgeschaltetText);
                else if (e == QBluetoothDeviceDiscoveryAgent::InvalidBluetoothAdapterError)
                    melden(MessgeraetFehler::KeinAdapter, KeinAdapterText);
                else
                    melden(MessgeraetFehler::Sonstiger,
                           QStringLiteral("Die Bluetooth-Suche ist fehlgeschlagen."));
                suchlaufBeendet();
            });
    // bluetoothd restarted or gone: Qt does not notice, its link is dead.
    connect(m_bluez, &QDBusServiceWatcher::serviceUnregistered, this,
            &BluetoothVerbindung::bluezGeht);
    connect(m_bluez, &QDBusServiceWatcher::serviceRegistered, this,
            &BluetoothVerbindung::bluezKommt);
    m_suchEnde.setSingleShot(true);
    m_suchEnde.setInterval(SuchdauerMs);
    connect(&m_suchEnde, &QTimer::timeout, this, &BluetoothVerbindung::suchenAbbrechen);
    m_wiederSuchen.setSingleShot(true);
    m_wiederSuchen.setInterval(wiederSuchenMs());
    connect(&m_wiederSuchen, &QTimer::timeout, this, &BluetoothVerbindung::wiederSuchen);
    m_befehlsTakt.setSingleShot(true);
    connect(&m_befehlsTakt, &QTimer::timeout, this, &BluetoothVerbindung::befehlAusfuehren);
}

BluetoothVerbindung::~BluetoothVerbindung() {
    m_ziel.clear();
    verbindungAufraeumen();
}

void BluetoothVerbindung::verbindungSetzen(Messverbindung verbindung) {
    if (verbindung == Messverbindung::Verbunden)
        m_gemeldet.clear();
    if (verbindung == m_verbindung)
        return;
    m_verbindung = verbindung;
    Q_EMIT verbindungGeaendert(verbindung, m_geraet, m_auftrag);
}

void BluetoothVerbindung::melden(MessgeraetFehler art, const QString& text) {
    if (text == m_gemeldet)
        return;
    m_gemeldet = text;
    Q_EMIT fehler(art, text);
}

bool BluetoothVerbindung::adapterBereit() {
    if (QBluetoothLocalDevice::allDevices().isEmpty()) {
        melden(MessgeraetFehler::KeinAdapter, KeinAdapterText);
        return false;
    }
    if (QBluetoothLocalDevice().hostMode() == QBluetoothLocalDevice::HostPoweredOff) {
        melden(MessgeraetFehler::Ausgeschaltet, AusgeschaltetText);
        return false;
    }
    return true;
}

bool BluetoothVerbindung::zielGesucht() const {
    return !m_ziel.isNull() &&
           (m_verbindung == Messverbindung::Suchen || m_verbindung == Messverbindung::Verloren);
}

void BluetoothVerbindung::suchen() {
    m_gemeldet.clear();
    if (!adapterBereit()) {
        Q_EMIT sucheBeendet();
        return;
    }
    m_nutzerSucht = true;
    m_suchEnde.start();
    // A meter already connected is listed too: it no longer advertises.
    if (m_verbindung == Messverbindung::Verbunden)
        Q_EMIT gefunden(m_geraet);
    suchlaufStarten();
}

void BluetoothVerbindung::suchenAbbrechen() {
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
void BluetoothVerbindung::suchlaufStarten() {
    if (m_suche->isActive())
        return;
    m_gesehen.clear();
    m_suche->setLowEnergyDiscoveryTimeout(0);
    m_suche->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothVerbindung::suchlaufBeendet() {
    suchenAbbrechen();
    if (zielGesucht())
        m_wiederSuchen.start();
}

void BluetoothVerbindung::wiederSuchen() {
    // Without bluetoothd the watcher says when it is back.
    if (!zielGesucht() || !m_dienstDa)
        return;
    if (!adapterBereit()) {
        m_wiederSuchen.start();
        return;
    }
    suchlaufStarten();
}

void BluetoothVerbindung::entdeckt(const QBluetoothDeviceInfo& info) {
    if (!istMessgeraet(info))
        return;
    m_gesehen.insert(info.address().toString(), info);
    if (m_nutzerSucht)
        Q_EMIT gefunden({lesbarerName(info), info.address().toString(), info.rssi()});
    if (info.address() == m_ziel && zielGesucht())
        verbindungAufbauen(info);
}

void BluetoothVerbindung::verbinden(const GefundenesMessgeraet& geraet, quint64 auftrag) {
    trennen(auftrag);
    m_gemeldet.clear();
    const QBluetoothAddress adresse(geraet.Kennung);
    if (adresse.isNull()) {
        melden(MessgeraetFehler::Sonstiger,
               QStringLiteral("„%1“ ist keine Bluetooth-Adresse.")
                   .arg(NameGekuerzt(Druckbar(geraet.Kennung), NamensLaenge)));
        return;
    }
    if (!adapterBereit())
        return;
    m_ziel = adresse;
    m_geraet = geraet;
    verbindungSetzen(Messverbindung::Suchen);
    // Seen in the search still running: no need to wait for it again.
    const auto it = m_gesehen.constFind(adresse.toString());
    if (m_suche->isActive() && it != m_gesehen.constEnd())
        verbindungAufbauen(*it);
    else
        suchlaufStarten();
}

void BluetoothVerbindung::trennen(quint64 auftrag) {
    m_auftrag = auftrag;
    m_ziel.clear();
    m_wiederSuchen.stop();
    if (!m_nutzerSucht)
        m_suche->stop();
    verbindungAufraeumen();
    m_geraet = {};
    verbindungSetzen(Messverbindung::Keine);
}

void BluetoothVerbindung::verbindungAufbauen(const QBluetoothDeviceInfo& info) {
    verbindungAufraeumen();
    // Set first: the search stopped below reports its end at once, and the
    // meter being connected must not be looked for again.
    verbindungSetzen(Messverbindung::Verbinden);
    if (!m_nutzerSucht)
        m_suche->stop();
    m_controller = QLowEnergyController::createCentral(info, this);
    connect(m_controller, &QLowEnergyController::connected, m_controller,
            &QLowEnergyController::discoverServices);
    connect(m_controller, &QLowEnergyController::discoveryFinished, this,
            &BluetoothVerbindung::diensteGefunden);
    connect(m_controller, &QLowEnergyController::disconnected, this,
            &BluetoothVerbindung::verloren);
    connect(m_controller, &QLowEnergyController::errorOccurred, this,
            [this](QLowEnergyController::Error) {
                // A refused or failed connection is a meter gone for now.
                if (m_verbindung == Messverbindung::Verbinden)
                    verloren();
            });
    m_controller->connectToDevice();
}

void BluetoothVerbindung::diensteGefunden() {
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
        const QString name = m_geraet.Name;
        trennen(m_auftrag);
        melden(MessgeraetFehler::Sonstiger,
               QStringLiteral("%1 bietet keinen bekannten Messdienst.").arg(name));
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
    connect(m_dienst, &QLowEnergyService::errorOccurred, this, &BluetoothVerbindung::dienstFehler);
    // Connected once the meter has taken the subscription (and the GLM request).
    connect(m_dienst, &QLowEnergyService::descriptorWritten, this, [this] {
        if (m_profil == Messprofil::Glm)
            schreiben([this] { m_dienst->writeCharacteristic(m_kanal, glm::SendenEinschalten()); });
        else
            verbindungSetzen(Messverbindung::Verbunden);
    });
    connect(m_dienst, &QLowEnergyService::characteristicWritten, this,
            [this] { verbindungSetzen(Messverbindung::Verbunden); });
    // The values a meter holds at connecting are old measurements.
    m_dienst->discoverDetails(QLowEnergyService::SkipValueDiscovery);
}

void BluetoothVerbindung::abonnieren() {
    const QLowEnergyDescriptor cccd = m_kanal.clientCharacteristicConfiguration();
    if (!m_kanal.isValid() || !cccd.isValid()) {
        const QString name = m_geraet.Name;
        trennen(m_auftrag);
        melden(MessgeraetFehler::Sonstiger, QStringLiteral("%1 sendet keine Messwerte.").arg(name));
        return;
    }
    const bool anzeigen = m_kanal.properties() & QLowEnergyCharacteristic::Indicate;
    schreiben([this, cccd, anzeigen] {
        m_dienst->writeDescriptor(cccd, anzeigen
                                            ? QLowEnergyCharacteristic::CCCDEnableIndication
                                            : QLowEnergyCharacteristic::CCCDEnableNotification);
    });
}

// A meter that refuses what it needs would stay on the link and never
// measure: the link is dropped and built again, and the painter told why.
void BluetoothVerbindung::dienstFehler(QLowEnergyService::ServiceError fehler) {
    if (m_verbindung != Messverbindung::Verbinden)
        return;
    QString text;
    if (fehler == QLowEnergyService::DescriptorWriteError)
        text = QStringLiteral("%1 nimmt die Anmeldung für Messwerte nicht an; neuer Versuch …");
    else if (fehler == QLowEnergyService::CharacteristicWriteError)
        text = QStringLiteral("%1 nimmt die Anfrage, Messwerte zu senden, nicht an; neuer "
                              "Versuch …");
    else
        text = QStringLiteral("Die Verbindung zu %1 ist gestört; neuer Versuch …");
    melden(MessgeraetFehler::Sonstiger, text.arg(m_geraet.Name));
    verloren();
}

void BluetoothVerbindung::verloren() {
    verbindungAufraeumen();
    if (m_ziel.isNull()) {
        verbindungSetzen(Messverbindung::Keine);
        return;
    }
    // The meter slept or went out of reach: look for it until it is back.
    m_gesehen.remove(m_ziel.toString());
    verbindungSetzen(Messverbindung::Verloren);
    m_wiederSuchen.start();
}

void BluetoothVerbindung::verbindungAufraeumen() {
    m_befehle.clear();
    m_befehlsTakt.stop();
    m_kanal = {};
    if (m_dienst) {
        m_dienst->disconnect(this);
        delete m_dienst;
        m_dienst = nullptr;
    }
    if (m_controller) {
        // Deleting disconnects, once; a disconnectFromDevice() before it
        // would make it a second Disconnect call.
        m_controller->disconnect(this);
        m_controller->deleteLater();
        m_controller = nullptr;
    }
}

void BluetoothVerbindung::bluezGeht() {
    m_dienstDa = false;
    m_wiederSuchen.stop();
    m_suche->stop();
    if (!m_ziel.isNull() && m_verbindung != Messverbindung::Keine) {
        verbindungAufraeumen();
        verbindungSetzen(Messverbindung::Verloren);
    }
    melden(MessgeraetFehler::Sonstiger,
           QStringLiteral("Der Bluetooth-Dienst des Systems läuft nicht."));
}

void BluetoothVerbindung::bluezKommt() {
    m_dienstDa = true;
    m_gemeldet.clear();
    if (zielGesucht())
        wiederSuchen();
}

void BluetoothVerbindung::schreiben(std::function<void()> befehl) {
    m_befehle.push_back(std::move(befehl));
    if (!m_befehlsTakt.isActive())
        befehlAusfuehren();
}

void BluetoothVerbindung::befehlAusfuehren() {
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
