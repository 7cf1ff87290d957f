// SPDX-License-Identifier: GPL-3.0-or-later
// Windows and doors: placing one on the wall under a press, selecting it,
// its three edits and the delete and copy buttons (which also serve
// intermediate lines and boxes, by their caption).

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "quantities/Zahlentext.h"

// Fills the side panel from opening j in the model. The Leibung field shows only for windows. Art
// is written only for a new opening that is not a copy, so a copy keeps the Art it copied. The
// three edits and the delete button are tagged with j, and Button7Click reads that tag to know
// which opening to delete.
void TRaumAufmass::OeffnungAnzeigen(int j, bool tuer, bool alsNeu) {
    TFenster& o = Zazore.Oeffnungen[std::size_t(j)];
    lbBreite->setText(QStringLiteral("Breite"));
    for (QWidget* w : {static_cast<QWidget*>(lbBreite), static_cast<QWidget*>(lbHoehe),
                       static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edHoehe)})
        w->show();
    lbLeibung->setVisible(!tuer);
    edLeibung->setVisible(!tuer);
    if (alsNeu && KopieQuelle == -1)
        o.Art = tuer ? ArtTuer : ArtFenster;
    Button7->setText(tuer ? QStringLiteral("Tür löschen") : QStringLiteral("Fenster löschen"));
    btFensterKopieren->setText(tuer ? QStringLiteral("Tür kopieren")
                                    : QStringLiteral("Fenster kopieren"));
    for (QWidget* w : {static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edHoehe),
                       static_cast<QWidget*>(edLeibung), static_cast<QWidget*>(Button7)})
        w->setProperty("tag", j);
    const std::pair<QLineEdit*, double> werte[] = {
        {edBreite, o.Breite}, {edHoehe, o.Hoehe}, {edLeibung, o.Leibung}};
    for (const auto& [feld, wert] : werte) {
        // With the field's signals blocked, filling in the stored value is not taken as an entry
        // by the field's handlers; the blocker ends with each pass of the loop.
        const QSignalBlocker sperre(feld);
        feld->setText(FestText(wert, NachKomma));
    }
}

void TRaumAufmass::OeffnungPlatzieren(int X, int Y) {
    const int wand = WandWaehlen(X, Y);
    // WandWaehlen returns -1 when no wall or intermediate line lies under the press; ModusFenster
    // and ModusTuer stay set, so the next press tries again.
    if (wand < 0)
        return; // a miss leaves the mode armed
    // A hit on an intermediate line sets ZwischenlinieAktiv inside WandWaehlen. Returning here
    // also leaves the mode set.
    if (ZwischenlinieAktiv) {
        QMessageBox::information(
            this, QStringLiteral("Fehler"),
            QStringLiteral(
                "Fenster und Türen gehören auf eine Wand, nicht auf eine Zwischenlinie."));
        return;
    }
    const OeffnungStatus status = OeffnungAnlegen(Zazore, wand, QPoint(X, Y), KopieQuelle);
    if (status == OeffnungStatus::Voll) {
        QMessageBox::warning(this, MeldungKapazitaetTitel, MeldungOeffnungenVoll);
        return;
    }
    // Any status other than Voll and Angelegt returns silently, again with the mode flags still
    // set.
    if (status != OeffnungStatus::Angelegt)
        return;
    // The new opening is taken as the last one: with 3 openings after OeffnungAnlegen, j is 2.
    const int j = Zazore.AnzahlOeffnungen - 1;
    // A copy keeps what it copied, and is shown the window way.
    OeffnungAnzeigen(j, ModusTuer && KopieQuelle == -1, true);
    edExit(edBreite); // a copied width gives the new opening its length
    // Cleared only after OeffnungAnzeigen, which reads it to keep the copied Art, and after
    // edExit.
    KopieQuelle = -1;
    Button7->show();
    btFensterKopieren->show();
    chbNichtBerechnen->hide();
    edBreite->setFocus();
    // One press places one opening; clearing both flags means the next press selects or drags
    // again.
    ModusFenster = ModusTuer = false;
    LaengenFeldEntfernen();
    ZazoreZeichnen(-1, j, false);
    AufmassBerechnen();
}

void TRaumAufmass::OeffnungAuswaehlen(int j) {
    ZwischenlinieAktiv = false;
    chbNichtBerechnen->hide();
    // edLaenge may be null. A parseable length is rewritten in the fixed format and the
    // measurement recalculated before the selection moves on; unparseable text is left as it
    // stands.
    if (edLaenge) {
        if (const auto zahl = TextZuZahlOpt(edLaenge->text())) {
            const QSignalBlocker sperre(edLaenge);
            edLaenge->setText(FestText(*zahl, NachKomma));
        }
        AufmassBerechnen();
    }
    const double art = Zazore.Oeffnungen[std::size_t(j)].Art;
    // Only windows and doors refill the panel. Any other Art just retags the edits and the delete
    // button with j, so they act on this opening without their captions changing.
    if (art == ArtFenster || art == ArtTuer) {
        OeffnungAnzeigen(j, art == ArtTuer, false);
    } else {
        for (QWidget* w : {static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edHoehe),
                           static_cast<QWidget*>(edLeibung), static_cast<QWidget*>(Button7)})
            w->setProperty("tag", j);
    }
    Button7->show();
    btFensterKopieren->show();
    edBreite->setFocus();
}

// The same button copies formula fields or openings, decided by its caption. A formula copy only
// arms ModusFormel and FormelKopieren; the press that places it comes later.
void TRaumAufmass::btFensterKopierenClick() {
    if (btFensterKopieren->text() == QLatin1String("Freieformel kopieren")) {
        ModusFormel = true;
        FormelKopieren = true;
        return;
    }
    ModusFenster = true;
    // The opening tagged on Button7 becomes the copy source. The next press on a wall reaches
    // OeffnungPlatzieren through ModusFenster and passes KopieQuelle to OeffnungAnlegen.
    KopieQuelle = Button7->property("tag").toInt();
}

// One button deletes a formula field, an intermediate line or an opening, chosen by the caption
// the last selection gave it.
void TRaumAufmass::Button7Click() {
    const QString was = Button7->text();
    if (was == QStringLiteral("Freieformel löschen")) {
        FormelFeldLoeschen();
        return;
    }
    if (was == QStringLiteral("Zwischenlinie löschen")) {
        const int k = AuswahlIndex;
        if (k >= 0 && k < Zazore.AnzahlZwischenlinien) {
            auto& linien = Zazore.Zwischenlinien;
            std::move(linien.begin() + k + 1, linien.begin() + Zazore.AnzahlZwischenlinien,
                      linien.begin() + k);
            linien[std::size_t(--Zazore.AnzahlZwischenlinien)] = TZwischenlinie{};
        }
        LaengenFeldEntfernen();
        ZwischenlinieAktiv = false;
        AuswahlIndex = -1;
        for (QWidget* w :
             {static_cast<QWidget*>(Button7), static_cast<QWidget*>(edBreite),
              static_cast<QWidget*>(lbBreite), static_cast<QWidget*>(edHoehe),
              static_cast<QWidget*>(lbHoehe), static_cast<QWidget*>(chbNichtBerechnen)})
            w->hide();
        ZazoreZeichnen(-1, -1, true);
        AufmassBerechnen();
        return;
    }
    // A tag of -1, which OeffnungsleisteVerstecken sets, fails the range check. Nothing is
    // deleted, but the sketch is still redrawn, the panel hidden and the measurement recalculated.
    const int j = Button7->property("tag").toInt();
    if (j >= 0 && j < Zazore.AnzahlOeffnungen) {
        auto& oeffnungen = Zazore.Oeffnungen;
        std::move(oeffnungen.begin() + j + 1, oeffnungen.begin() + Zazore.AnzahlOeffnungen,
                  oeffnungen.begin() + j);
        oeffnungen[std::size_t(--Zazore.AnzahlOeffnungen)] = TFenster{};
    }
    ZazoreZeichnen(-1, -1, true);
    SeitenleisteVerstecken();
    AufmassBerechnen();
}
