// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/MessgeraetModul.h"

#include "app/Modul.h"

namespace MessgeraetModul {

// Loads the module by name and casts it to the factory. If loading fails, the result is null and
// `fehler` holds what Modul::laden put there. If something loads that is not a factory, the result
// is null and the message names the file. Otherwise the factory builds the device under `parent`.
// `fehler` may be null.
Messgeraet* bluetooth(QObject* parent, QString* fehler) {
    const QString name = QStringLiteral("zimmerriss-bluetooth");
    QObject* instanz = Modul::laden(name, fehler);
    auto* fabrik = qobject_cast<MessgeraetFabrik*>(instanz);
    if (!fabrik) {
        // Overwritten only when something did load; a failed load keeps the loader's own message.
        if (instanz && fehler)
            *fehler = QStringLiteral("%1 ist kein Bluetooth-Modul").arg(Modul::DateiName(name));
        return nullptr;
    }
    return fabrik->erzeugen(parent);
}

} // namespace MessgeraetModul

// Every state except Keine names the device.
QString MessverbindungText(Messverbindung verbindung, const QString& name) {
    switch (verbindung) {
    case Messverbindung::Keine:
        return QStringLiteral("Messgerät: keines verbunden");
    case Messverbindung::Suchen:
        return QStringLiteral("Messgerät: suche %1 …").arg(name);
    case Messverbindung::Verbinden:
        return QStringLiteral("Messgerät: verbinde mit %1 …").arg(name);
    case Messverbindung::Verbunden:
        return QStringLiteral("Messgerät: %1 verbunden").arg(name);
    case Messverbindung::Verloren:
        return QStringLiteral("Messgerät: %1 getrennt, suche …").arg(name);
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}
