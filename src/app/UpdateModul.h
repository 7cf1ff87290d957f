// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update code (FTP, signatures, the keyring) is a plugin of its own: its
// libraries are loaded when an update check runs, not at every start.

#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// For the main window and the project selection.
enum class UpdateErgebnis {
    KeinUpdate,     // no newer version, or no server (set or reachable)
    Angeboten,      // the download dialog was shown and left
    ProgrammBeenden // the updater runs: the program must end now
};

// What the plugin offers; see UpdateCheckZeigen and UpdateAufAnfrage in
// update/FormUpdateCheck.h.
class UpdateSchnittstelle {
public:
    virtual ~UpdateSchnittstelle() = default;
    virtual UpdateErgebnis CheckZeigen(QWidget* owner) = 0;
    virtual UpdateErgebnis AufAnfrage(QWidget* owner) = 0;
};

#define ZR_UPDATE_SCHNITTSTELLE_IID "de.zimmerriss.UpdateSchnittstelle/1"
Q_DECLARE_INTERFACE(UpdateSchnittstelle, ZR_UPDATE_SCHNITTSTELLE_IID)

namespace UpdateModul {

// Where the plugin is looked for, first match wins: next to the program (the
// build folder), then where the package installs it, relative to the program.
QStringList Orte(const QString& programmOrdner);

// The plugin from the first of the places that holds one, loaded once per run
// and kept; nullptr when none loads, with the reason in fehler.
UpdateSchnittstelle* laden(QString* fehler = nullptr);

// The check at program start: as UpdateCheckZeigen; without the plugin no
// update is found, as without a server.
UpdateErgebnis CheckZeigen(QWidget* owner);

// The project selection's "Update" button: as UpdateAufAnfrage; without the
// plugin a message says so.
UpdateErgebnis AufAnfrage(QWidget* owner);

} // namespace UpdateModul
