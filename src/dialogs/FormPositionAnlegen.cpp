// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormPositionAnlegen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/Auswahlliste.h"
#include "dialogs/FormTastatur.h"

TPositionAnlegen::TPositionAnlegen(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PositionAnlegen"));
    setWindowTitle(QStringLiteral("Position anlegen"));
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    const auto feld = [this](const char* name) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        f->setMinimumSize(420, AuswahlKnopfHoehe);
        // A tap, not the focus: the dialog opens on the number without a keyboard over it.
        TastaturBeiBeruehrung(f, TastaturAnlass::Tippen);
        return f;
    };
    edOz = feld("edOz");
    edOz->setPlaceholderText(QStringLiteral("z. B. 01.0010"));
    edKurztext = feld("edKurztext");
    cbEinheit = new QComboBox(this);
    cbEinheit->setObjectName(QStringLiteral("cbEinheit"));
    cbEinheit->setEditable(true);
    cbEinheit->addItems(
        {QStringLiteral("m²"), QStringLiteral("m"), QStringLiteral("Stk"), QStringLiteral("psch")});
    cbEinheit->setMinimumSize(420, AuswahlKnopfHoehe);
    TastaturBeiBeruehrung(cbEinheit->lineEdit(), TastaturAnlass::Tippen);

    btAnlegen = AuswahlKnopf(this, "btAnlegen", QStringLiteral("Anlegen"), 180);
    btAbbrechen = AuswahlKnopf(this, "btAbbrechen", QStringLiteral("Abbrechen"), 180);
    connect(btAnlegen, &QPushButton::clicked, this, [this] {
        if (!edOz->text().trimmed().isEmpty())
            accept();
    });
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    auto* felder = new QFormLayout;
    felder->addRow(QStringLiteral("Nummer (OZ)"), edOz);
    felder->addRow(QStringLiteral("Kurztext"), edKurztext);
    felder->addRow(QStringLiteral("Einheit"), cbEinheit);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(btAnlegen);
    knoepfe->addWidget(btAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(felder);
    haupt->addSpacing(AuswahlKnopfHoehe / 2);
    haupt->addLayout(knoepfe);
}
