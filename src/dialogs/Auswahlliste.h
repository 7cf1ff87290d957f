#pragma once
// The parts the project and the sketch selection share: a list for fingers
// (whole rows, large rows, no editing), its name field and its buttons.

#include <QStringList>

class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

inline constexpr int AuswahlKnopfHoehe = 60;

QTableWidget* AuswahlListeAnlegen(QWidget* owner, const QStringList& kopf);
// The name field; `filter` receives its key and focus events.
QLineEdit* AuswahlNamensfeld(QWidget* owner, QObject* filter);
QPushButton* AuswahlKnopf(QWidget* owner, const char* name, const QString& text, int breite);
