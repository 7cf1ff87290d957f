// Zimmerriss: room surveys on a touch screen.

#include <QApplication>
#include <QMessageBox>

#include "editor/FormRaumAufmass.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zimmerriss"));
    QApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    const QStringList argumente = QApplication::arguments().mid(1);
    if (argumente.size() > 1) {
        QMessageBox::critical(nullptr, QStringLiteral("Fehler"),
                              QStringLiteral("Bitte nur eine Zazore-Datei angeben."));
        return 2;
    }
    TRaumAufmass fenster;
    if (!argumente.isEmpty()) {
        // A sketch opened from the file manager goes straight into the editor.
        if (!fenster.DateiOeffnen(argumente.first()))
            return 1;
    } else if (!fenster.Eroeffnen()) {
        return 0;
    }
    fenster.showMaximized();
    return app.exec();
}
