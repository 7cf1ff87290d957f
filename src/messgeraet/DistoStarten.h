// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding, remembering and starting the DISTO-transfer application, which
// types the distance meter's readings into whatever field has the focus.

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

// Starts a program file by its path, without a shell and without arguments.
// Whether it started is not checked: the user sees it or not.
void DistoProgrammStarten(const QString& pfad);

// What the launcher needs from its surroundings. The program answers with the
// real message box and file dialog (DistoUmgebungFuer); tests answer themselves.
struct DistoUmgebung {
    // The warning "Bitte wählen Sie die DISTO-transfer Anwendung aus".
    std::function<void()> hinweisZeigen;
    // The file dialog: the chosen program file, empty when cancelled.
    std::function<QString()> programmWaehlen;
    std::function<void(const QString&)> programmStarten = DistoProgrammStarten;
    // Without DISTO-transfer the button opens the "Messgerät" dialog instead.
    std::function<void()> messgeraetZeigen;
};

enum class DistoDateiFilter {
    Keiner,   // the height query and the project selection: every file
    Anwendung // the main window: programs only
};

// The real dialogs, owned by `besitzer`.
DistoUmgebung DistoUmgebungFuer(QWidget* besitzer, DistoDateiFilter filter);

// Sets up a file dialog for choosing the program file. Programs are "*.exe" on
// Windows; elsewhere every folder and file is offered.
void DistoDateiDialogEinrichten(QFileDialog& dialog, DistoDateiFilter filter);

// True when a file (not a folder) exists at pfad, following links.
bool DistoProgrammVorhanden(const QString& pfad);

// Starts DISTO-transfer from the stored path "Disto"; without a program file
// there (always where the program does not exist, as on Linux) the meter
// dialog opens instead. The program file is chosen with the project
// selection's "Verbindung mit Disto". Returns the stored path, for the caller
// to keep. The caller then puts the focus where the values belong.
QString DistoStarten(const DistoUmgebung& umgebung);

// The box "Verbindung mit Disto" of the project selection was ticked or cleared.
// gemerkterZustand is "OpenDisto" as it was when that dialog was built: "0"
// means the program has already started DISTO-transfer, and then nothing happens.
// Ticked: starts the program (asking for it as DistoStarten does) and stores the
// path with "AutoDisto" and "OpenDisto" "0". Cleared: both switches "1".
void DistoVerbindungSchalten(bool angehakt, const QString& gemerkterZustand,
                             const DistoUmgebung& umgebung);
