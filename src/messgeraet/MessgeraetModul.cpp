// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/MessgeraetModul.h"

#include "app/Modul.h"

namespace MessgeraetModul {

Messgeraet* bluetooth(QObject* parent, QString* fehler) {
    auto* fabrik = Modul::laden<MessgeraetFabrik>(QStringLiteral("zimmerriss-bluetooth"),
                                                  QStringLiteral("Bluetooth-Modul"), fehler);
    // When the plugin does not load, the result is nullptr and fehler holds the reason
    // Modul::laden gave.
    return fabrik ? fabrik->erzeugen(parent) : nullptr;
}

} // namespace MessgeraetModul

QString MessverbindungText(Messverbindung verbindung, const QString& name) {
    switch (verbindung) {
    case Messverbindung::Keine:
        return QStringLiteral("Messgerät: keines verbunden");
    case Messverbindung::Suchen:
        // The meter's name fills %1, as in "Messgerät: suche GLM 50 …".
        return QStringLiteral("Messgerät: suche %1 …").arg(name);
    case Messverbindung::Verbinden:
        return QStringLiteral("Messgerät: verbinde mit %1 …").arg(name);
    case Messverbindung::Verbunden:
        return QStringLiteral("Messgerät: %1 verbunden").arg(name);
    case Messverbindung::Verloren:
        return QStringLiteral("Messgerät: %1 getrennt, suche …").arg(name);
    }
    // Reached only with a value outside the enum's five states; the text is then empty.
    return {};
}
