// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first window: the projects (folders below the data root), creating and
// deleting them, the way on to a project's sketches, and the program-wide
// switches: no update check at start, the link with DISTO-transfer, and the
// number of decimals; and the selected project's billing by VOB/C.

#include <QDialog>
#include <optional>
#include <vector>

#include "messgeraet/DistoStarten.h"
#include "sketch/Wiederherstellung.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TAuswahlProjekt : public QDialog {
    Q_OBJECT
public:
    // projektName: the project the user comes from (empty at program start).
    // disto: how chbDisto asks for and starts DISTO-transfer; by default the
    // real message box and file dialog. It is needed here already, because
    // the box may be ticked, and its handler run, while the dialog is built.
    // Result: Modal::Abort after "Programm Beenden" (the program is to end);
    // Modal::Cancel when a sketch was chosen: ZazorenPfad and ProjektName then
    // hold what the sketch selection handed over.
    TAuswahlProjekt(QWidget* owner, const QString& projektName,
                    std::optional<DistoUmgebung> disto = std::nullopt);

    // The hand-over of the sketch selection this dialog opened.
    QString ZazorenPfad; // without ".skz"
    QString ProjektName;
    QString ZazorenDatei; // the listed file that was opened, empty for a new sketch

    QString VorherigesProjekt;     // as handed in; kept, not used
    QString GemerkterDistoZustand; // "OpenDisto" as it was when the dialog was built
    DistoUmgebung Disto;

    QTableWidget* StringGrid;
    QLineEdit* edBez;
    QPushButton* btErstellen;
    QPushButton* btLoeschen;
    QPushButton* btEnde;
    QCheckBox* chbUpdateCheck;
    QPushButton* btUpdate;
    QCheckBox* chbDisto;
    QLabel* lbKomma;
    QLineEdit* edKomma;
    QCheckBox* chbVob; // the selected project's billing; disabled without one or for a link
    // "Ungespeicherte Änderungen: 0010 Küche (Müller)": one per room whose changes
    // wait in a recovery file; a press opens the room.
    std::vector<QPushButton*> UngespeichertKnoepfe;

    void ProjektListeFuellen();
    // The list read again, the selected project still selected where it is there.
    void ProjektListeNachPlatte();
    // Changes of a room whose project was removed elsewhere: into a project
    // the user picks (the removed one made again, or another), as a new room.
    void UngespeichertVerlegen(const UngespeicherteZazore& u);
    void StringGridDblClick();
    void btErstellenClick();
    void btLoeschenClick();
    void btEndeClick();
    void chbUpdateCheckClick();
    void chbDistoClick();
    void edKommaChange();
    void chbVobClick();
    // Shows the billing of the selected project in chbVob.
    void VobAnzeigen();

    // Shows the sketch selection of a project. When a sketch was chosen this
    // dialog takes over its hand-over and closes; otherwise the list is read again.
    void ZazorenAuswahlOeffnen(const QString& projekt);

    // Only its own buttons close the window: Escape does nothing.
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    int gewaehlteZeile() const;
    QString gewaehltesProjekt() const; // empty without a selected row
    void beenden(int ergebnis);

    bool m_schliessen = false;
};
