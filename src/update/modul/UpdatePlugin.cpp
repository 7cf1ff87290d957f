// SPDX-License-Identifier: GPL-3.0-or-later
// The update code as the plugin the program loads for an update check.

#include <QObject>

#include "app/UpdateModul.h"
#include "update/FormUpdateCheck.h"

class UpdatePlugin : public QObject, public UpdateSchnittstelle {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZR_UPDATE_SCHNITTSTELLE_IID)
    Q_INTERFACES(UpdateSchnittstelle)

public:
    UpdateErgebnis CheckZeigen(QWidget* owner) override { return UpdateCheckZeigen(owner); }
    UpdateErgebnis AufAnfrage(QWidget* owner) override { return UpdateAufAnfrage(owner); }
};

#include "UpdatePlugin.moc"
