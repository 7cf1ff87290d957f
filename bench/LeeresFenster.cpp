// The floor of the start-up benchmark: a bare Qt Widgets window, shown the
// way the program shows its main window.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.setWindowTitle(QStringLiteral("Leeres Fenster"));
    fenster.resize(1310, 692);
    fenster.showMaximized();
    return app.exec();
}
