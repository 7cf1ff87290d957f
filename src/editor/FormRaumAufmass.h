#pragma once
// The sketch editor, the program's main window.

#include <QMainWindow>

#include "sketch/Zazore.h"

class TRaumAufmass : public QMainWindow {
    Q_OBJECT
public:
    explicit TRaumAufmass(QWidget* parent = nullptr);

    TZazore Zazore;
    QString ZazorenPfad;
    QString ProjektName;
    QString ZazorenName;
};
