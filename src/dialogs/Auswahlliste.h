// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts the project and the sketch selection share: a list for fingers
// (whole rows, large rows, no editing), its name field and its buttons.

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

inline constexpr int AuswahlKnopfHoehe = 60;

QTableWidget* AuswahlListeAnlegen(QWidget* owner, const QStringList& kopf);
// The name field: getting the focus brings the on-screen keyboard, and
// `nachTastatur` runs when that has closed.
QLineEdit* AuswahlNamensfeld(QWidget* owner, std::function<void()> nachTastatur);
// The caption above a field, which says what goes into it.
QLabel* AuswahlBeschriftung(QWidget* owner, const QString& text, QWidget* feld);
QPushButton* AuswahlKnopf(QWidget* owner, const char* name, const QString& text, int breite);
// "Öffnen" for the list: opens the selected row as a double tap does, greyed
// while no row is selected, so that a single tap only selects.
QPushButton* AuswahlOeffnenKnopf(QWidget* owner, QTableWidget* liste,
                                 std::function<void()> oeffnen);
// A drop-down list as tall as a button, whose opened rows a finger can hit.
void AuswahlKlappliste(QComboBox* liste, int breite);
