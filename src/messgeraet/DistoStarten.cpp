// SPDX-License-Identifier: GPL-3.0-or-later
#include "messgeraet/DistoStarten.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>

#include "app/Einstellungen.h"

namespace {

// These are the values the switches Disto, AutoDisto and OpenDisto are written with; "0" in the
// remembered OpenDisto means already started.
const QString Null = QStringLiteral("0");
const QString Eins = QStringLiteral("1");

// The message and the file dialog; the chosen path, empty when cancelled.
QString programmErfragen(const DistoUmgebung& umgebung) {
    // The warning comes before the file dialog; a missing callback is skipped, and a missing
    // chooser counts as cancelled (empty path).
    if (umgebung.hinweisZeigen)
        umgebung.hinweisZeigen();
    return umgebung.programmWaehlen ? umgebung.programmWaehlen() : QString();
}

void starten(const DistoUmgebung& umgebung, const QString& pfad) {
    if (umgebung.programmStarten)
        umgebung.programmStarten(pfad);
}

} // namespace

void DistoProgrammStarten(const QString& pfad) {
    // The program runs on independently of this process, and the result of startDetached is
    // ignored.
    QProcess::startDetached(pfad, {});
}

bool DistoProgrammVorhanden(const QString& pfad) {
    // An empty stored setting counts as no program, and a folder at the path does not count.
    return !pfad.isEmpty() && QFileInfo(pfad).isFile();
}

void DistoDateiDialogEinrichten(QFileDialog& dialog, DistoDateiFilter filter) {
    // Only a single file that already exists can be picked, and the dialog opens rather than
    // saves.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Keiner sets no name filter, so every file is offered.
    if (filter == DistoDateiFilter::Keiner)
        return;
#ifdef Q_OS_WIN
    dialog.setNameFilter(QStringLiteral("Anwendung (*.exe)"));
#else
    // Programs carry no extension here. Filtering on the execute permission
    // hides the folders as well, so the user could not browse to the program:
    // every folder and file is offered.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("Anwendung (*)"));
    // NoDot hides only the "." entry; ".." stays, so the user can still climb up to other folders.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDot);
#endif
}

DistoUmgebung DistoUmgebungFuer(QWidget* besitzer, DistoDateiFilter filter) {
    // The lambdas can outlive besitzer; through the QPointer they get null instead of a dangling
    // widget, and the dialogs then open without a parent.
    const QPointer<QWidget> owner(besitzer);
    DistoUmgebung u;
    u.hinweisZeigen = [owner] {
        QMessageBox::warning(owner, QStringLiteral("DISTO-transfer"),
                             QStringLiteral("Bitte wählen Sie die DISTO-transfer Anwendung aus"),
                             QMessageBox::Ok);
    };
    u.programmWaehlen = [owner, filter]() -> QString {
        QFileDialog dialog(owner);
        DistoDateiDialogEinrichten(dialog, filter);
        // Cancelled, or accepted with nothing selected, both give the empty path that means no
        // choice.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    };
    return u;
}

QString DistoStarten(const DistoUmgebung& umgebung) {
    const QString gespeichert = Einstellungen::lesen(Einstellungen::Disto);
    if (DistoProgrammVorhanden(gespeichert))
        starten(umgebung, gespeichert);
    else if (umgebung.messgeraetZeigen)
        umgebung.messgeraetZeigen();
    // The stored path is returned whether or not a file exists there, possibly empty.
    return gespeichert;
}

void DistoVerbindungSchalten(bool angehakt, const QString& gemerkterZustand,
                             const DistoUmgebung& umgebung) {
    // Already started by this program during the run: leave it running, write nothing.
    if (gemerkterZustand == Null)
        return;
    if (!angehakt) {
        Einstellungen::schreiben(
            {{Einstellungen::AutoDisto, Eins}, {Einstellungen::OpenDisto, Eins}});
        return;
    }
    const auto eingeschaltet = [](const QString& pfad) {
        Einstellungen::schreiben({{Einstellungen::Disto, pfad},
                                  {Einstellungen::AutoDisto, Null},
                                  {Einstellungen::OpenDisto, Null}});
    };
    const QString gespeichert = Einstellungen::lesen(Einstellungen::Disto);
    // A stored program that exists is started and stored again, without asking the user.
    if (DistoProgrammVorhanden(gespeichert)) {
        starten(umgebung, gespeichert);
        eingeschaltet(gespeichert);
        return;
    }
    const QString gewaehlt = programmErfragen(umgebung);
    // Cancelled: nothing is started and nothing is written, so the switches keep their old values.
    if (gewaehlt.isEmpty())
        return;
    eingeschaltet(gewaehlt);
    starten(umgebung, gewaehlt);
}
