#include "app/Oberflaeche.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool QtTexteDeutschLaden(QCoreApplication& app) {
    auto* uebersetzung = new QTranslator(&app);
    if (!uebersetzung->load(QStringLiteral("qtbase_de"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete uebersetzung;
        return false;
    }
    QCoreApplication::installTranslator(uebersetzung);
    return true;
}

void MeldungenFuerFinger(QApplication& app) {
    app.setStyleSheet(QStringLiteral("QMessageBox { font-size: 16px; }"
                                     "QMessageBox QPushButton { min-width: 120px; min-height: 44px;"
                                     " font-size: 16px; }"));
}
