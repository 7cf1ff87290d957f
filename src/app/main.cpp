// Zimmerriss: room surveys on a touch screen.

#include <QApplication>

#include "editor/FormRaumAufmass.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zimmerriss"));
    QApplication::setApplicationVersion(QStringLiteral(ZR_VERSION));
    TRaumAufmass fenster;
    fenster.show();
    return app.exec();
}
