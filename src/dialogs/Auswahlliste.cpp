// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Auswahlliste.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableWidget>

#include "dialogs/FormTastatur.h"

// One column per header label and no rows yet. A tap selects a whole row, only one row can be
// selected, and cells never open an editor. Row numbers are hidden, rows are 44 px high for
// fingers, and the last column takes the spare width.
QTableWidget* AuswahlListeAnlegen(QWidget* owner, const QStringList& kopf) {
    auto* liste = new QTableWidget(0, int(kopf.size()), owner);
    liste->setObjectName(QStringLiteral("StringGrid"));
    liste->setHorizontalHeaderLabels(kopf);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->verticalHeader()->hide();
    liste->verticalHeader()->setDefaultSectionSize(44);
    liste->horizontalHeader()->setStretchLastSection(true);
    return liste;
}

// Its minimum height matches the buttons (AuswahlKnopfHoehe). The on-screen keyboard opens when
// the field gets focus.
QLineEdit* AuswahlNamensfeld(QWidget* owner, std::function<void()> nachTastatur) {
    auto* feld = new QLineEdit(owner);
    feld->setObjectName(QStringLiteral("edBez"));
    feld->setMinimumHeight(AuswahlKnopfHoehe);
    TastaturBeiBeruehrung(feld, TastaturAnlass::Fokus, std::move(nachTastatur));
    return feld;
}

// autoDefault is off, so Enter in the dialog's fields does not press this button. A `breite` of 0
// leaves the width to the layout.
QPushButton* AuswahlKnopf(QWidget* owner, const char* name, const QString& text, int breite) {
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumSize(breite, AuswahlKnopfHoehe);
    return b;
}

QPushButton* AuswahlOeffnenKnopf(QWidget* owner, QTableWidget* liste,
                                 std::function<void()> oeffnen) {
    QPushButton* b = AuswahlKnopf(owner, "btOeffnen", QStringLiteral("Öffnen"), 200);
    // Recomputes the button's state from the current selection. It is called once right away, so
    // the button starts greyed in an empty list.
    const auto freigeben = [b, liste] { b->setEnabled(!liste->selectedItems().isEmpty()); };
    freigeben();
    // From the selection model: the dialogs fill their list with its signals blocked.
    QObject::connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, b, freigeben);
    // Shrinking the row count removes rows and can take the selected one with them, so removals
    // are watched too.
    QObject::connect(liste->model(), &QAbstractItemModel::rowsRemoved, b, freigeben);
    QObject::connect(b, &QPushButton::clicked, owner, std::move(oeffnen));
    return b;
}

QLabel* AuswahlBeschriftung(QWidget* owner, const QString& text, QWidget* feld) {
    auto* l = new QLabel(text, owner);
    l->setBuddy(feld);
    return l;
}

// The new list view is parented to the combo box, which then owns it. The style sheet gives its
// rows a 44 px minimum height, the same as the list rows.
void AuswahlKlappliste(QComboBox* liste, int breite) {
    liste->setMinimumSize(breite, AuswahlKnopfHoehe);
    // The style's own popup ignores row heights; a plain list view takes them.
    liste->setView(new QListView(liste));
    liste->setStyleSheet(QStringLiteral("QComboBox QAbstractItemView::item { min-height: 44px; }"));
}
