#pragma once
// The parts the project and the sketch selection share: a list for fingers
// (whole rows, large rows, no editing), its name field and its buttons.

#include <QStringList>

class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QTableWidget;
class QWidget;

inline constexpr int AuswahlKnopfHoehe = 60;

QTableWidget* AuswahlListeAnlegen(QWidget* owner, const QStringList& kopf);
// The name field; `filter` receives its key and focus events.
QLineEdit* AuswahlNamensfeld(QWidget* owner, QObject* filter);
// The caption above a field, which says what goes into it.
QLabel* AuswahlBeschriftung(QWidget* owner, const QString& text, QWidget* feld);
QPushButton* AuswahlKnopf(QWidget* owner, const char* name, const QString& text, int breite);
