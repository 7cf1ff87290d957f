// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the whole program shares on screen: Qt's own texts in German (the
// buttons of message boxes, "Ja", "Nein", "Abbrechen", the file dialog, the
// context menus of edit fields) and message boxes for a finger.

class QApplication;
class QCoreApplication;

// Loads Qt's German translation from Qt's translation folder and installs it on
// app. Without the translation the program runs on with Qt's English texts;
// false then.
bool QtTexteDeutschLaden(QCoreApplication& app);

// Message boxes with large buttons and text: they are answered by touch.
void MeldungenFuerFinger(QApplication& app);
