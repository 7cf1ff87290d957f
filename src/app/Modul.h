// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parts of the program with libraries of their own (the update code, the
// Bluetooth link) are plugins: their libraries load when the part is used,
// not at every start.

#include <QObject>
#include <QString>
#include <QStringList>

namespace Modul {

// The plugin's file name on this platform for a base name ("zimmerriss-update").
QString DateiName(const QString& name);

// Where a plugin is looked for, first match wins: next to the program (the
// build folder), then where the package installs it, relative to the program.
QStringList Orte(const QString& programmOrdner, const QString& name);

// The plugin's instance from the first of the places that holds one, loaded
// once per run and kept; nullptr when none loads, with the reason in fehler.
QObject* laden(const QString& name, QString* fehler = nullptr);

// The same as the interface T; nullptr also when the plugin offers another,
// with "<Datei> ist kein <art>" in fehler.
template <class T> T* laden(const QString& name, const QString& art, QString* fehler) {
    QObject* instanz = laden(name, fehler);
    T* schnittstelle = qobject_cast<T*>(instanz);
    if (instanz && !schnittstelle && fehler)
        *fehler = QStringLiteral("%1 ist kein %2").arg(DateiName(name), art);
    return schnittstelle;
}

} // namespace Modul
