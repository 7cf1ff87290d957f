// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sketches of one project: lists them, builds the name of a new one,
// deletes one, and hands the chosen one to whoever opened the dialog.

#include <QDesktopServices>
#include <QDialog>
#include <QUrl>
#include <functional>
#include <vector>

#include "gaeb/X31.h"
#include "report/Berichtablage.h"
#include "sketch/Ablage.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

class TAuswahlRaumAufmass : public QDialog {
    Q_OBJECT
public:
    // Caption: the project's name. Result: Modal::Abort when nothing was chosen
    // ("Ende", the close box, Escape); Modal::Cancel when a sketch was chosen,
    // and then ZazorenPfad and ProjektName hold it.
    TAuswahlRaumAufmass(QWidget* owner, const QString& projektName);

    // The hand-over: the chosen sketch's path without ".skz" (project folder +
    // number + "#" + designation), empty while nothing is chosen; the project's
    // name. ZazorenDatei is the full path of the listed file that was opened,
    // empty for a new sketch.
    QString ZazorenPfad;
    QString ProjektName;
    QString ZazorenDatei;

    QTableWidget* StringGrid;
    QLineEdit* edBez;
    QPushButton* btRaumBez;
    QPushButton* btErstellen;
    QPushButton* btdelete;
    QPushButton* btBericht;
    QPushButton* btGaeb;
    QPushButton* btPositionen;
    QPushButton* Button2;

    // Hands a file or folder to the desktop; false when no program took it.
    std::function<bool(const QUrl&)> Oeffnen = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };

    // The rows as listed, each with the file it came from. A conflict copy
    // whose room is gone has a row of the room's name.
    std::vector<ZazorenZeile> Zeilen;
    // The conflict copies of the rooms, as listed with them.
    std::vector<Konfliktkopie> Konflikte;

    void ListeFuellen();
    // The list read again, the selected room still selected where it is there.
    void ListeNachPlatte();
    void StringGridDblClick();
    void btErstellenClick();
    void btdeleteClick();
    void btRaumBezClick();
    // The room's versions side by side; a tap on the "Konflikt" mark.
    void KonfliktZeigen(int zeile);
    // Writes the project's report and table into the reports' folder, names
    // both and offers to open the report or its folder.
    void btBerichtClick();
    // Writes the project's quantities per position of its bill as GAEB X31
    // into the reports' folder and says what is left without a position.
    void btGaebClick();
    // The bill of quantities and which kinds go to which position.
    void btPositionenClick();

Q_SIGNALS:
    // A sketch was chosen; sent just before the dialog closes.
    void ZazoreGewaehlt(const QString& zazorenPfad, const QString& projektName);

public:
    void done(int ergebnis) override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    int gewaehlteZeile() const;
    // The first conflict copy of the row's room; nothing when it has none.
    const Konfliktkopie* konfliktDerZeile(int zeile) const;
    // Before a report or a GAEB file: true when nothing is in conflict or
    // the user wants it written all the same.
    bool trotzKonflikten(const QString& titel);
    bool ordnerDa();
    void berichtMelden(const BerichtDateien& dateien);
    void gaebMelden(const GaebAblage& ablage);
    // Hands the file or folder to the desktop; says where it lies when no program took it.
    void anzeigen(const QString& pfad, const QString& titel, const QString& ohneProgramm);
    void waehlen(const QString& pfad, const QString& datei);

    QString m_ordner; // the project folder; empty when it would lead out of the data root
};
