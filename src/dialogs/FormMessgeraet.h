// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Messgerät": finding the laser meter, connecting to it and letting it go.
// The meter chosen is remembered and connected again when the editor opens.

#include <QDialog>
#include <QPointer>

#include "messgeraet/Messgeraet.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TMessgeraet : public QDialog {
    Q_OBJECT
public:
    // Searches at once. Without a meter (the plugin did not load) the dialog
    // only says why, in fehlt.
    TMessgeraet(QWidget* owner, Messgeraet* geraet, const QString& fehlt = {});

    QLabel* lbZustand;
    QTableWidget* lvGeraete; // name, signal
    QProgressBar* pbSuche;
    QPushButton* btSuchen;
    QPushButton* btAbbrechen;
    QPushButton* btVerbinden;
    QPushButton* btTrennen;
    QPushButton* btSchliessen;

    void btSuchenClick();
    void btVerbindenClick();
    void btTrennenClick();
    // A search still running ends with the dialog.
    void done(int ergebnis) override;

private:
    void gefunden(const GefundenesMessgeraet& geraet);
    void sucheZeigen(bool laeuft);
    void zustandZeigen();
    void knoepfeSetzen();

    QPointer<Messgeraet> m_geraet;
    QList<GefundenesMessgeraet> m_gefunden; // in the list's order
    QString m_fehler;
    bool m_sucht = false;
};

// The text for a signal strength in dBm: "stark (−55 dBm)".
QString SignalText(int dbm);
