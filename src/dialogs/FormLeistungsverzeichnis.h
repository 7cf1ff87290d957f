// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The client's bill of quantities for one project: importing the tender and
// entering positions by hand (beside it or without one), its positions with the quantities
// measured so far, and which kinds of quantity go to which position, for the
// whole project or for one room.

#include <QDialog>
#include <QElapsedTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "project/Mengen.h"
#include "project/Mengenermittlung.h"
#include "project/Zuordnung.h"
#include "sketch/Ablage.h"
#include "tender/Leistungsverzeichnis.h"

// The kinds' names in the order of the dialog's buttons: "Wandfläche, Umfang".
QString MengenArtenText(const std::vector<MengenArt>& arten);

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TLeistungsverzeichnis : public QDialog {
    Q_OBJECT
public:
    TLeistungsverzeichnis(QWidget* owner, const QString& projektName);

    QLabel* lbDatei;    // the imported file's name, or that positions are entered by hand
    QLabel* lbPosition; // the selected position, above the kinds' buttons
    QLabel* lbHinweis;  // kinds without a position, numbers the bill lacks, unreadable rooms
    QTableWidget* sgPositionen;
    QPushButton* btImportieren;
    QPushButton* btAnlegen;   // a position by hand, beside a tender or without one
    QPushButton* btEntfernen; // the selected position, when entered by hand
    QPushButton* btSchliessen;
    // Whom the kinds' buttons assign for: row 0 the whole project, then the rooms.
    QComboBox* cbGeltung;
    // One checkable button per kind, in the order of AlleMengenArten: checked
    // when the kind goes to the selected position for the chosen scope.
    std::array<QPushButton*, AlleMengenArten.size()> btArten{};

    // The tender to import; empty when the user chose none.
    std::function<QString(QWidget*)> DateiWaehlen;

    void btImportierenClick();
    void btAnlegenClick();
    void btEntfernenClick();
    // Sends `art` to the selected position (an) or takes it back (aus).
    void ArtUmschalten(MengenArt art, bool an);
    // Reads bill, assignment and every room again and shows the quantities.
    void Fuellen();

private:
    // What a refresh reads again: the rooms only when the dialog opens and
    // after an import, so that a tap answers at once in a large project.
    enum class Lesen { Alles, Positionen, Zuordnung };
    void fuellen(Lesen lesen);
    const LvPosition* gewaehltePosition() const;
    QString gewaehlterRaum() const; // the room key; empty for the whole project
    void artenZeigen();
    void zuordnungSpeichern(const Zuordnung& neu, Lesen lesen = Lesen::Zuordnung);
    // Reads the hand positions as stored now, changes and writes them; false
    // (and said) when they cannot be read.
    bool handPositionenAendern(const std::function<void(std::vector<LvPosition>&)>& aenderung);

    QString m_projekt;
    QString m_ordner; // empty when the project's name would lead out of the data root
    std::optional<Leistungsverzeichnis> m_lv;
    bool m_ausschreibung = false; // an imported tender, not positions by hand
    Zuordnung m_zuordnung;
    std::vector<ZazorenZeile> m_raeume;
    QString m_lvDatei;     // the tender copy's name; empty with positions by hand
    QString m_lvFehler;    // why the bill or the assignment could not be read
    QStringList m_doppelt; // hand positions the tender now has itself, left out
    std::optional<ProjektRaumMengen> m_raumMengen;
    QString m_raumFehler; // why the rooms could not be read
    std::optional<Mengenermittlung> m_mengen;
    QString m_letzteAenderung; // scope, kind and position of the last tap that changed something
    QElapsedTimer m_seitAenderung;
};
