// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Oberflaeche.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace {

// On each message box as it is polished, not on the application: a style sheet
// there would put every control of the program through the style sheet engine.
class MeldungsStil : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::Polish) {
            auto* box = qobject_cast<QMessageBox*>(objekt);
            if (box && box->styleSheet().isEmpty())
                box->setStyleSheet(
                    QStringLiteral("QMessageBox { font-size: 16px; }"
                                   "QMessageBox QPushButton { min-width: 120px; min-height: 44px;"
                                   " font-size: 16px; }"));
        }
        return false;
    }
};

} // namespace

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
    app.installEventFilter(new MeldungsStil(&app));
}
