// SPDX-License-Identifier: GPL-3.0-or-later
// Zimmerriss: room surveys on a touch screen.

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

#include "app/Einstellungen.h"
#include "app/Oberflaeche.h"
#include "app/UpdateSchluessel.h"
#include "editor/FormRaumAufmass.h"
#include "report/Speicher.h"

namespace {

void ausgeben(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
}

// Answers without a window, so it works without a display.
int versionZeigen(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ausgeben(QStringLiteral("Zimmerriss %1\n").arg(QStringLiteral(ZR_VERSION)));
    const QString eingebaut = EingebauterUpdateSchluessel();
    ausgeben(eingebaut.isEmpty()
                 ? QStringLiteral("Kein Update-Schlüssel eingebaut: Update-Programme werden nicht "
                                  "gestartet.\n")
                 : QStringLiteral("Update-Schlüssel: %1\n").arg(eingebaut));
    const QString gespeichert = Einstellungen::lesen(Einstellungen::UpdateSchluessel);
    if (!gespeichert.isEmpty())
        ausgeben(QStringLiteral("Die Einstellung „%1“ setzt stattdessen den Update-Schlüssel: %2\n")
                     .arg(Einstellungen::UpdateSchluessel, gespeichert));
    return 0;
}

int hilfeZeigen() {
    ausgeben(QStringLiteral("Zimmerriss: Aufmaß von Räumen.\n"
                            "\n"
                            "Aufruf:\n"
                            "  zimmerriss               Projektauswahl zeigen\n"
                            "  zimmerriss DATEI.skz     diese Zazore öffnen\n"
                            "  zimmerriss --help        diese Hilfe ausgeben\n"
                            "  zimmerriss --version     Version und Update-Schlüssel ausgeben\n"));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return versionZeigen(argc, argv);
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return hilfeZeigen();
    SpeicherEinrichten();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zimmerriss"));
    QApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    // The installed desktop entry; nothing when run from the build folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("zimmerriss"));
    QtTexteDeutschLaden(app);
    MeldungenFuerFinger(app);
    const QStringList argumente = QApplication::arguments().mid(1);
    // The installed icon for every window. Searching the icon theme reads the
    // theme's whole index, so it waits for the event loop: the project
    // selection or the sketch comes first.
    const auto symbolSetzen = [] {
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zimmerriss")));
    };
    if (argumente.size() > 1) {
        symbolSetzen();
        QMessageBox::critical(nullptr, QStringLiteral("Fehler"),
                              QStringLiteral("Bitte nur eine Zazore-Datei angeben."));
        return 2;
    }
    // Shown first: the selection dialogs open centred on it, and a sketch is
    // opened into the drawing area of its final size. The window appears
    // before its controls are made: the first caption measured loads the font
    // database, the longest wait of the start. The controls are there before
    // the window is first painted.
    TRaumAufmass fenster(TRaumAufmass::Aufbau::Spaeter);
    fenster.showMaximized();
    QGuiApplication::sync();
    fenster.ControlsAufbauen();
    QElapsedTimer warten;
    warten.start();
    while (!fenster.windowHandle()->isExposed() && warten.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QTimer::singleShot(0, symbolSetzen);
    if (!argumente.isEmpty()) {
        // A sketch opened from the file manager goes straight into the editor.
        if (!fenster.DateiOeffnen(argumente.first()))
            return 1;
    } else if (!fenster.Eroeffnen()) {
        return 0;
    }
    return app.exec();
}
