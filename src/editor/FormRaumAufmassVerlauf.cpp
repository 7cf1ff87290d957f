// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of the open sketch, and its recovery file: the window takes
// the sketch as a step once a handler's change is done, shows a step again,
// and hands the sketch to the recovery file now and then. What a step is and
// where a recovery file lies is the core's business (Verlauf, Wiederherstellung).

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTimer>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "sketch/ZazoreDatei.h"

namespace {

enum class Richtung { Keine, Zurueck, Vor };

Richtung tastenRichtung(const QKeyEvent* taste) {
    const QKeyCombination k = taste->keyCombination();
    if (k == (Qt::CTRL | Qt::Key_Z) || taste->matches(QKeySequence::Undo))
        return Richtung::Zurueck;
    if (k == (Qt::CTRL | Qt::Key_Y) || k == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
        taste->matches(QKeySequence::Redo))
        return Richtung::Vor;
    return Richtung::Keine;
}

// Typing in a box or an edit that the control itself can take back.
bool tippenUmkehrbar(const QObject* control, bool vor) {
    if (const auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return vor ? box->document()->isRedoAvailable() : box->document()->isUndoAvailable();
    if (const auto* feld = qobject_cast<const QLineEdit*>(control))
        return vor ? feld->isRedoAvailable() : feld->isUndoAvailable();
    return false;
}

} // namespace

void TRaumAufmass::VerlaufEinrichten() {
    // Pressing them must not take the focus: leaving a field commits what it holds.
    for (QPushButton* b : {btRueckgaengig, btWiederholen}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
    }
    connect(btRueckgaengig, &QPushButton::clicked, this, &TRaumAufmass::btRueckgaengigClick);
    connect(btWiederholen, &QPushButton::clicked, this, &TRaumAufmass::btWiederholenClick);
    // Queued: the box that has the key may go with the step shown.
    const auto kuerzel = [this](QKeyCombination taste, void (TRaumAufmass::*handler)()) {
        auto* k = new QShortcut(QKeySequence(taste), this);
        connect(k, &QShortcut::activated, this, handler, Qt::QueuedConnection);
    };
    kuerzel(Qt::CTRL | Qt::Key_Z, &TRaumAufmass::btRueckgaengigClick);
    kuerzel(Qt::CTRL | Qt::Key_Y, &TRaumAufmass::btWiederholenClick);
    kuerzel(Qt::CTRL | Qt::SHIFT | Qt::Key_Z, &TRaumAufmass::btWiederholenClick);

    // Changes the redraw does not see: the end of a drag, the exclusion mark,
    // a finished box line from the keypad.
    connect(PaintBox1, &TZeichenflaeche::losgelassen, this, &TRaumAufmass::VerlaufVormerken);
    connect(chbNichtBerechnen, &QCheckBox::clicked, this, &TRaumAufmass::VerlaufVormerken);
    connect(Panelnb->nbEnter, &QPushButton::clicked, this, &TRaumAufmass::VerlaufVormerken);

    m_sicherungsUhr = new QTimer(this);
    m_sicherungsUhr->setSingleShot(true);
    connect(m_sicherungsUhr, &QTimer::timeout, this, &TRaumAufmass::WiederherstellungSichern);
}

bool TRaumAufmass::VerlaufEreignis(QObject* objekt, QEvent* ereignis) {
    auto* box = qobject_cast<QPlainTextEdit*>(objekt);
    switch (ereignis->type()) {
    case QEvent::ShortcutOverride: {
        const Richtung r = tastenRichtung(static_cast<QKeyEvent*>(ereignis));
        if (r == Richtung::Keine)
            return false;
        // The field takes back its own typing first; with none left the key
        // is the window's, for the sketch.
        if (tippenUmkehrbar(objekt, r == Richtung::Vor))
            return false;
        ereignis->ignore();
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(ereignis)->key();
        if (box && (key == Qt::Key_Return || key == Qt::Key_Enter))
            VerlaufVormerken(); // a finished line is a step
        return false;
    }
    case QEvent::FocusIn:
        if (box) {
            connect(box, &QPlainTextEdit::undoAvailable, this, &TRaumAufmass::VerlaufKnoepfeSetzen,
                    Qt::UniqueConnection);
            connect(box, &QPlainTextEdit::redoAvailable, this, &TRaumAufmass::VerlaufKnoepfeSetzen,
                    Qt::UniqueConnection);
            VerlaufVormerken();
        }
        return false;
    case QEvent::FocusOut:
        if (box)
            VerlaufVormerken();
        return false;
    default:
        return false;
    }
}

void TRaumAufmass::VerlaufVormerken() {
    if (m_verlaufFaellig)
        return;
    m_verlaufFaellig = true;
    // Once the handler is done: one press or one entry is one step, however
    // often it redraws on its way.
    QTimer::singleShot(0, this, [this] {
        if (m_verlaufFaellig)
            VerlaufMerken();
    });
}

VerlaufStand TRaumAufmass::StandJetzt() {
    BoxenInsModell();
    RaumHoeheInsModell();
    VerlaufStand s;
    s.Zazore = Zazore;
    s.VorlageOffen = !Panel1->isHidden();
    s.ZeichnenAktiv = Zeichnen.ZeichnenAktiv;
    s.LetzterPunkt = Zeichnen.LetzterPunkt;
    return s;
}

void TRaumAufmass::VerlaufMerken() {
    m_verlaufFaellig = false;
    if (!m_verlaufAktiv || m_verlaufSperre)
        return;
    // A drag is one step, taken when it ends.
    const bool ziehen = Verschieben || AktuelleOeffnung >= 0 || VerschiebeFeld >= 0 ||
                        GroesseFeld >= 0 || DeckeNotizVerschieben || DeckeNotizGroesse;
    if (!ziehen && ZazorenVerlauf.merken(StandJetzt()))
        WiederherstellungVormerken();
    VerlaufKnoepfeSetzen();
}

void TRaumAufmass::VerlaufKnoepfeSetzen() {
    const QWidget* fokus = focusWidget();
    const bool box = qobject_cast<const QPlainTextEdit*>(fokus) != nullptr;
    btRueckgaengig->setEnabled(m_verlaufAktiv && (ZazorenVerlauf.kannRueckgaengig() ||
                                                  (box && tippenUmkehrbar(fokus, false))));
    btWiederholen->setEnabled(m_verlaufAktiv && (ZazorenVerlauf.kannWiederholen() ||
                                                 (box && tippenUmkehrbar(fokus, true))));
    // An undone template choice brings the template panel back: redo stays in reach.
    if (!Panel1->isHidden() && ZazorenVerlauf.kannWiederholen()) {
        btRueckgaengig->raise();
        btWiederholen->raise();
    }
}

void TRaumAufmass::btRueckgaengigClick() {
    VerlaufSchritt(false);
}

void TRaumAufmass::btWiederholenClick() {
    VerlaufSchritt(true);
}

void TRaumAufmass::VerlaufSchritt(bool vor) {
    if (!m_verlaufAktiv)
        return;
    // In a box its own typing goes first, as in any text field.
    if (auto* box = qobject_cast<QPlainTextEdit*>(focusWidget());
        box && tippenUmkehrbar(box, vor)) {
        vor ? box->redo() : box->undo();
        return;
    }
    VerlaufMerken(); // what was just changed is a step of its own
    const VerlaufStand* stand = vor ? ZazorenVerlauf.wiederholen() : ZazorenVerlauf.rueckgaengig();
    if (stand) {
        StandZeigen(*stand);
        WiederherstellungVormerken();
    }
    VerlaufKnoepfeSetzen();
}

void TRaumAufmass::StandZeigen(const VerlaufStand& stand) {
    const QScopedValueRollback sperre(m_verlaufSperre, true);
    {
        // Away from every field and box without their leave handlers: what
        // they hold belongs to the state being left.
        const QScopedValueRollback still(m_meldungOffen, true);
        LaengenFeldEntfernen();
        Button8->setFocus();
    }
    BoxenZiehenBeenden();
    BoxenEntfernen();
    EditorZustandZuruecksetzen();
    Zazore = stand.Zazore;
    Zeichnen.ZeichnenAktiv = stand.ZeichnenAktiv;
    Zeichnen.LetzterPunkt = stand.LetzterPunkt;
    RaumHoeheZeigen(Zazore.RaumHoehe);
    NeuerSkizzeStand();
    BoxenAusModell();
    if (stand.VorlageOffen) {
        VorlagenPanelZeigen();
    } else {
        Panel1->hide();
    }
    ZazoreZeichnen(-1, -1, false);
    AufmassBerechnen();
}

void TRaumAufmass::VerlaufBeginnen(const std::optional<TZazore>& aufPlatte,
                                   bool wiederhergestellt) {
    if (m_sicherungsUhr->isActive()) {
        m_sicherungsUhr->stop();
        WiederherstellungSichern(); // the sketch before keeps what was changed
    }
    m_wiederherstellungsOrdner = WiederherstellungsOrdner();
    m_verlaufPfad = ZazorenPfad;
    m_sicherungGemeldet = false;
    m_verlaufAktiv = true;
    m_verlaufFaellig = false;
    const VerlaufStand jetzt = StandJetzt();
    if (wiederhergestellt) {
        // One "Rückgängig" goes back to the saved file, or to the template choice.
        VerlaufStand datei;
        datei.Zazore = aufPlatte ? *aufPlatte : TZazore{};
        datei.VorlageOffen = !aufPlatte;
        ZazorenVerlauf.beginnen(datei);
        ZazorenVerlauf.merken(jetzt);
        m_gespeichert = datei.Zazore;
    } else {
        ZazorenVerlauf.beginnen(jetzt);
        m_gespeichert = aufPlatte ? *aufPlatte : jetzt.Zazore;
    }
    VerlaufKnoepfeSetzen();
}

void TRaumAufmass::VerlaufBeenden() {
    m_sicherungsUhr->stop();
    if (m_verlaufAktiv && !m_nurAnsehen && !m_wiederherstellungsOrdner.isEmpty())
        WiederherstellungEntfernen(m_wiederherstellungsOrdner, m_verlaufPfad);
    m_verlaufAktiv = false;
    m_sperre.reset();
    m_nurAnsehen = false;
    ZazorenVerlauf.beginnen({});
    VerlaufKnoepfeSetzen();
}

void TRaumAufmass::VerlaufAufheben() {
    // Ending after a failed save: the changes stay in the recovery file, to be
    // offered when the sketch is opened next.
    m_sicherungsUhr->stop();
    VerlaufMerken();
    WiederherstellungSichern();
    m_verlaufAktiv = false;
    m_sperre.reset();
}

void TRaumAufmass::WiederherstellungVormerken() {
    if (m_sicherungsUhr->isActive())
        return;
    const qint64 seit =
        m_letzteSicherung.isValid() ? m_letzteSicherung.elapsed() : WiederherstellungAbstandMs;
    m_sicherungsUhr->start(int(std::max<qint64>(0, WiederherstellungAbstandMs - seit)));
}

void TRaumAufmass::WiederherstellungSichern() {
    if (!m_verlaufAktiv || m_nurAnsehen || m_wiederherstellungsOrdner.isEmpty())
        return;
    m_letzteSicherung.start();
    const TZazore& z = ZazorenVerlauf.stand().Zazore;
    if (z == m_gespeichert) {
        WiederherstellungEntfernen(m_wiederherstellungsOrdner, m_verlaufPfad);
        return;
    }
    try {
        WiederherstellungSchreiben(m_wiederherstellungsOrdner, m_verlaufPfad, z, m_dateistand);
    } catch (const ZazoreDateiFehler& fehler) {
        if (m_sicherungGemeldet)
            return; // said once per sketch, not every two seconds
        m_sicherungGemeldet = true;
        // Not modal: this comes from a timer, maybe while another question is open.
        auto* meldung = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warnung"),
                                        QStringLiteral("Die Änderungen können nicht zur "
                                                       "Wiederherstellung gesichert werden; sie "
                                                       "sind erst mit „Speichern/Ende“ "
                                                       "gespeichert.\n\n%1")
                                            .arg(fehler.meldung()),
                                        QMessageBox::Ok, this);
        meldung->setWindowModality(Qt::NonModal);
        meldung->setAttribute(Qt::WA_DeleteOnClose);
        meldung->setAttribute(Qt::WA_ShowWithoutActivating); // the field keeps its entry
        meldung->show();
    }
}

bool TRaumAufmass::WiederherstellungAnbieten(const QString& pfad,
                                             const std::optional<TZazore>& aufPlatte,
                                             const Dateistand& stand, TZazore& geladen,
                                             bool& vorhanden) {
    const QString ordner = WiederherstellungsOrdner();
    if (ordner.isEmpty())
        return false;
    WiederherstellungsFund fund = WiederherstellungSuchen(ordner, pfad, aufPlatte, stand);
    if (fund.art == WiederherstellungsFund::Art::Unlesbar) {
        QMessageBox::warning(this, QStringLiteral("Warnung"), fund.Meldung);
        return false;
    }
    if (fund.art != WiederherstellungsFund::Art::Angebot)
        return false;
    QMessageBox frage(
        QMessageBox::Question, QStringLiteral("Ungespeicherte Änderungen"),
        WiederherstellungsFrage(pfad, fund.Zeit,
                                fund.DateiNeuer ? std::optional(fund.DateiZeit) : std::nullopt),
        QMessageBox::NoButton, this);
    QPushButton* ja = frage.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
    QPushButton* nein = frage.addButton(QStringLiteral("Verwerfen"), QMessageBox::DestructiveRole);
    // A newer save is not thrown away by a hasty Enter.
    frage.setDefaultButton(fund.DateiNeuer ? nein : ja);
    frage.exec();
    // Only a plain "Verwerfen" throws the changes away.
    if (frage.clickedButton() == nein) {
        WiederherstellungEntfernen(ordner, pfad);
        return false;
    }
    // The recovery file stays until the sketch is saved: a second crash
    // before the next change must not lose it.
    geladen = std::move(fund.Zazore);
    vorhanden = true;
    return true;
}
