// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches a folder for entries that come, go or are renamed, as another
// tablet's sync service makes them, and says so once the burst is over: a
// sync writes a temporary file, renames it and touches the folder in quick
// succession, and the list is to be read again once, not for every step.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class TOrdnerwache : public QObject {
    Q_OBJECT
public:
    // Calls `geaendert` after a change of the folder, once no question of
    // another window is open above owner. A folder not there yet is waited
    // for through the folder above it.
    TOrdnerwache(QObject* owner, const QString& ordner, std::function<void()> geaendert);

    // How long a burst of changes may last before the list is read again.
    static constexpr int RuheMs = 150;

private:
    void beobachten();

    QString m_ordner;
    QFileSystemWatcher m_waechter;
    QTimer m_ruhe;
    std::function<void()> m_geaendert;
};
