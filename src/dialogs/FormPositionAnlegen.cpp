// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormPositionAnlegen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "dialogs/Auswahlliste.h"
#include "dialogs/FormTastatur.h"

// "Anlegen" closes the dialog only after the number has passed both checks; "Abbrechen" rejects
// and the caller ignores the fields.
TPositionAnlegen::TPositionAnlegen(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("PositionAnlegen"));
    setWindowTitle(QStringLiteral("Position anlegen"));
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    // Every text field gets the same size and opens the on-screen keyboard on a tap.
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
    // Editable, so that a unit outside the four offered can be typed; its inner line edit gets the
    // keyboard like the other fields.
    cbEinheit->setEditable(true);
    cbEinheit->addItems(
        {QStringLiteral("m²"), QStringLiteral("m"), QStringLiteral("Stk"), QStringLiteral("psch")});
    AuswahlKlappliste(cbEinheit, 420);
    TastaturBeiBeruehrung(cbEinheit->lineEdit(), TastaturAnlass::Tippen);

    btAnlegen = AuswahlKnopf(this, "btAnlegen", QStringLiteral("Anlegen"), 180);
    btAbbrechen = AuswahlKnopf(this, "btAbbrechen", QStringLiteral("Abbrechen"), 180);
    connect(btAnlegen, &QPushButton::clicked, this, [this] {
        // A number of spaces only counts as missing.
        if (edOz->text().trimmed().isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Eingabe fehlt"),
                                 QStringLiteral("Bitte geben Sie die Nummer der Position ein!"),
                                 QMessageBox::Ok);
            return;
        }
        // The check is optional: without NummerPruefen every non-empty number is taken. It
        // receives the untrimmed text, and on a refusal the dialog stays open with the input
        // intact.
        if (const QString grund = NummerPruefen ? NummerPruefen(edOz->text()) : QString();
            !grund.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Eingabefehler"), grund, QMessageBox::Ok);
            return;
        }
        accept();
    });
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    // Each caption level with the middle of its field.
    auto* felder = new QGridLayout;
    int zeile = 0;
    // Captions go into column 0 and fields into column 1; zeile advances once per pair, giving
    // rows 0 to 2.
    for (const auto& [text, feld] :
         {std::pair<QString, QWidget*>{QStringLiteral("Nummer (OZ)"), edOz},
          {QStringLiteral("Kurztext"), edKurztext},
          {QStringLiteral("Einheit"), cbEinheit}}) {
        felder->addWidget(AuswahlBeschriftung(this, text, feld), zeile, 0, Qt::AlignVCenter);
        felder->addWidget(feld, zeile++, 1);
    }
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(btAnlegen);
    knoepfe->addWidget(btAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(felder);
    haupt->addSpacing(AuswahlKnopfHoehe / 2);
    haupt->addLayout(knoepfe);
}
