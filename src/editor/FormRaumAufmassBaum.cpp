// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement tree as a list of the room's items: a press on a node makes
// its wall or intermediate line current or selects its window or door.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "editor/FormRaumAufmass.h"

void TRaumAufmass::TreeViewMouseDown(QTreeWidgetItem* knoten) {
    // Leaving an edit below rebuilds the tree: take what the node says first.
    if (knoten)
        KnotenWaehlen(knoten->data(0, Qt::UserRole).toInt(),
                      KnotenArt(knoten->data(0, Qt::UserRole + 1).toInt()));
}

void TRaumAufmass::KnotenWaehlen(int index, KnotenArt art) {
    LaengenFeldEntfernen();
    EingabeFeld = nullptr;
    SeitenleisteVerstecken();
    switch (art) {
    case KnotenArt::Wand:
        ZwischenlinieAktiv = false;
        AuswahlIndex = index;
        ZazoreZeichnen(index, -1, false);
        break;
    case KnotenArt::Zwischenlinie:
        if (index < Zazore.AnzahlZwischenlinien) {
            ZwischenlinieAktiv = true;
            AuswahlIndex = index;
            ZwischenlinieAnzeigen(index);
            TastaturVerstecken(); // the tree lies under the keypad
        }
        break;
    case KnotenArt::Oeffnung: {
        if (index < 0 || index >= Zazore.AnzahlOeffnungen)
            break;
        ZwischenlinieAktiv = false;
        ZazoreZeichnen(-1, index, false);
        const double oeffnungsArt = Zazore.Oeffnungen[std::size_t(index)].Art;
        OeffnungAnzeigen(index, oeffnungsArt == ArtTuer, false);
        Button7->show();
        btFensterKopieren->show();
        // The keypad would open under the finger that tapped the tree: it
        // waits until the field is touched.
        FeldFokussierenOhneEnter(edBreite);
        TastaturVerstecken();
        break;
    }
    case KnotenArt::Nichts:
        // Groups, formula results and totals select nothing.
        ZwischenlinieAktiv = false;
        AuswahlIndex = -1;
        ZazoreZeichnen(-1, -1, false);
        break;
    }
}
