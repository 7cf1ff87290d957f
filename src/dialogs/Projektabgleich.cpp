// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Projektabgleich.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <optional>

#include "dialogs/Auswahlliste.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Projektabgleich.h"

namespace {

// Caption for the other tablet: its device name from the conflict copy, or a generic label when
// the copy names none.
QString anderes(const Konfliktkopie& kopie) {
    return kopie.Geraet.isEmpty() ? QStringLiteral("Anderes Gerät")
                                  : QStringLiteral("Gerät %1").arg(kopie.Geraet);
}

// 0: this tablet's, 1: the other's, nothing: later.
std::optional<int> fragen(QWidget* owner, const QString& text, const QString& hier,
                          const QString& dort) {
    // No standard buttons are given; the two choices and Später are added below, and clickedButton
    // tells them apart.
    QMessageBox frage(QMessageBox::Question, QStringLiteral("Konflikt"), text,
                      QMessageBox::NoButton, owner);
    QPushButton* a = frage.addButton(hier, QMessageBox::AcceptRole);
    QPushButton* b = frage.addButton(dort, QMessageBox::AcceptRole);
    QPushButton* spaeter = frage.addButton(QStringLiteral("Später"), QMessageBox::RejectRole);
    // Später is both the default and the escape button, so Enter, Escape or closing the box all
    // postpone the choice and return nullopt.
    frage.setDefaultButton(spaeter);
    frage.setEscapeButton(spaeter);
    // As wide as its caption needs: the device's name must be read whole.
    for (QAbstractButton* knopf : frage.buttons())
        knopf->setMinimumSize(std::max(180, knopf->sizeHint().width() + 24), AuswahlKnopfHoehe);
    frage.exec();
    if (frage.clickedButton() == a)
        return 0;
    if (frage.clickedButton() == b)
        return 1;
    return std::nullopt;
}

} // namespace

// Each conflict copy of the project file is handled on its own: the user picks a value for every
// key that differs, and only a full set of answers is merged.
void ProjektAbgleichFragen(QWidget* owner, const QString& projektOrdner) {
    for (const ProjektdateiAbgleich& abgleich : ProjektdateiKonflikte(projektOrdner)) {
        std::map<QString, QString> gewaehlt;
        bool vollstaendig = true;
        for (const Schluesselwahl& w : abgleich.Fragen) {
            const auto wahl =
                fragen(owner,
                       QStringLiteral("Die Projektdatei wurde auf zwei Geräten verschieden "
                                      "geändert: „%1“.\n\nDieses Gerät: %2\n%3: %4\n\n"
                                      "Welcher Wert gilt?")
                           .arg(w.Schluessel, w.Hier, anderes(abgleich.Kopie), w.Kopie),
                       QStringLiteral("Dieses Gerät"), anderes(abgleich.Kopie));
            // One Später drops the whole copy, including keys already answered, so the same
            // questions come again at the next opening.
            if (!wahl) {
                vollstaendig = false;
                break;
            }
            // The map sends each key to the text of the value the user chose, this tablet's or the
            // copy's.
            gewaehlt[w.Schluessel] = *wahl == 0 ? w.Hier : w.Kopie;
        }
        if (!vollstaendig)
            continue;
        // A merge that fails is reported, and the loop goes on with the next copy.
        try {
            ProjektdateiAbgleichen(projektOrdner, abgleich, gewaehlt);
        } catch (const DateiZugriffsFehler& fehler) {
            QMessageBox::critical(owner, QStringLiteral("Fehler"), fehler.grund());
        }
    }
    // A tender conflict is one question per copy; the flag passed to LvKonfliktLoesen is true when
    // the other tablet's import was chosen.
    for (const Konfliktkopie& kopie : LvKonflikte(projektOrdner)) {
        const auto wahl =
            fragen(owner,
                   QStringLiteral("Das Leistungsverzeichnis wurde auf zwei Geräten verschieden "
                                  "eingelesen. Welches gilt?"),
                   QStringLiteral("Dieses Gerät"), anderes(kopie));
        if (!wahl)
            continue;
        try {
            LvKonfliktLoesen(projektOrdner, kopie, *wahl == 1);
        } catch (const DateiZugriffsFehler& fehler) {
            QMessageBox::critical(owner, QStringLiteral("Fehler"), fehler.grund());
        }
    }
}
