#pragma once
// The GUI application core tests need for fonts, made once per process on
// the offscreen platform unless another application already exists.

#include <QCoreApplication>
#include <QGuiApplication>

inline void guiAnwendung() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "core_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
