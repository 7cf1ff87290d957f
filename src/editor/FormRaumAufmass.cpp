#include "editor/FormRaumAufmass.h"

TRaumAufmass::TRaumAufmass(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Zimmerriss "));
    resize(1310, 692);
}
