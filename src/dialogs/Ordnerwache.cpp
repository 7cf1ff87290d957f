// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Ordnerwache.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

TOrdnerwache::TOrdnerwache(QObject* owner, const QString& ordner, std::function<void()> geaendert)
    : QObject(owner), m_ordner(QDir::cleanPath(ordner)), m_geaendert(std::move(geaendert)) {
    m_ruhe.setSingleShot(true);
    m_ruhe.setInterval(RuheMs);
    connect(&m_ruhe, &QTimer::timeout, this, [this] {
        // Not under an open question: its answer belongs to the rows as shown.
        const QWidget* oben = QApplication::activeModalWidget();
        if (oben && oben != parent()) {
            m_ruhe.start();
            return;
        }
        // A folder removed and made again is a new one to the watcher.
        beobachten();
        m_geaendert();
    });
    connect(&m_waechter, &QFileSystemWatcher::directoryChanged, this, [this] { m_ruhe.start(); });
    if (!m_ordner.isEmpty())
        beobachten();
}

void TOrdnerwache::beobachten() {
    if (!m_waechter.directories().isEmpty())
        m_waechter.removePaths(m_waechter.directories());
    const QString oben = QFileInfo(m_ordner).absolutePath();
    if (QFileInfo(m_ordner).isDir())
        m_waechter.addPath(m_ordner);
    // The folder above tells when this one comes, goes or is renamed.
    if (QFileInfo(oben).isDir() && oben != m_ordner)
        m_waechter.addPath(oben);
}
