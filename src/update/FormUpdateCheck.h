// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The update check: a small window with one progress bar that fetches the
// version file from the update server, compares it with the program's own
// version and offers the download dialog when the server's is newer. It asks
// nothing, swallows every network error and closes itself. Escape or closing
// the window ends the check at once; so does its time limit.

#include <QDialog>
#include <atomic>

#include "app/UpdateModul.h"

class QProgressBar;
class QTimer;

class TUpdateCheck : public QDialog {
    Q_OBJECT
public:
    explicit TUpdateCheck(QWidget* owner);

    QProgressBar* ProgressBar;
    QTimer* Timer1; // closes the window 50 ms after the check

    // The program's version; the build's project version.
    QString ProgrammVersion;

    // How long the whole check may take; then it ends as a failed connection does.
    int FristMs = 20000;

    // After the check: the download dialog was shown, and it started the
    // updater (the program is then to end).
    bool Ergebnis = false;
    bool UpdaterGestartet = false;

    // Runs the check once, on the window's first showing.
    void FormActivate();
    // The check itself; true when the download dialog was shown.
    bool UpdatePruefen();

protected:
    void showEvent(QShowEvent* ereignis) override;
    // Escape and closing the window cancel a running check.
    void reject() override;

private:
    void schritt();
    bool m_ersteAktivierung = true;
    bool m_pruefungLaeuft = false;
    std::atomic_bool m_abbruch{false};
};

// The check at program start (unless "AutoUpdate" is "0"): shows TUpdateCheck
// modally for owner; its download dialog is owned by owner too.
UpdateErgebnis UpdateCheckZeigen(QWidget* owner);

// The project selection's "Update" button: with no update server set yet it
// first asks for one (TServerEinstellungen) and keeps it, then checks as
// UpdateCheckZeigen does.
UpdateErgebnis UpdateAufAnfrage(QWidget* owner);
