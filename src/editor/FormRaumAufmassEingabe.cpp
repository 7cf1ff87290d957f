// SPDX-License-Identifier: GPL-3.0-or-later
// Length entry: the floating length field, the opening and line edits, the
// two room height fields and the on-screen keypad that types into them.

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTimer>

#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "geometry/Laengengeometrie.h"
#include "input/Tastenregeln.h"
#include "quantities/Wertebereich.h"
#include "quantities/Zahlentext.h"
#include "render/Zeichnen.h"

namespace {

// Keys are passed as int codes: printable keys as their Unicode value, and Enter and Backspace as
// the control codes 13 and 8, which no printable key uses.
constexpr int TasteEnter = 13;
constexpr int TasteZurueck = 38; // "&": back to the previous wall
constexpr int TasteRueckschritt = 8;

} // namespace

// From then on eventFilter handles this field's focus, mouse and key events.
void TRaumAufmass::ZifferneingabeEinrichten(QLineEdit* feld) {
    feld->installEventFilter(this);
}

void TRaumAufmass::LaengenFeldAnlegen(int wand, const QPoint& pos, const QString& text) {
    // A new field is created each time, owned by the form. Its width never drops below
    // LaengenFeldBreite.
    edLaenge = new QLineEdit(this);
    // Room for the longest length a room has, "9999,999".
    const int breite =
        std::max(LaengenFeldBreite,
                 edLaenge->fontMetrics().horizontalAdvance(QStringLiteral("9999,999")) + 16);
    edLaenge->setGeometry(pos.x(), pos.y(), breite, TouchHoehe);
    // The text is in place before anything listens to the field.
    edLaenge->setText(text);
    // Connecting after setText keeps the initial text from running EditChange, which would advance
    // at once if that text already had all its decimals.
    connect(edLaenge, &QLineEdit::textChanged, this, &TRaumAufmass::EditChange);
    ZifferneingabeEinrichten(edLaenge);
    // The wall index that EditEnter, EditExit and EditKeyPress read back.
    edLaenge->setProperty("tag", wand);
    edLaenge->show();
    edLaenge->raise();
}

// Whether the keypad is hidden doubles as state: several leave handlers commit a value only while
// it is hidden.
bool TRaumAufmass::TastaturVersteckt() const {
    return Panelnb->isHidden();
}

void TRaumAufmass::TastaturVerstecken() {
    Panelnb->hide();
}

void TRaumAufmass::TastaturZeigen() {
    TastaturPlatzieren();
    Panelnb->show();
    Panelnb->raise();
}

void TRaumAufmass::TastaturPlatzieren() {
    // Over the drawing area, never over the tree, in one of its top corners.
    // It stays where it was, so the finger finds the keys again, and changes
    // sides only when the field being typed into would lie under it.
    const QRect flaeche = PaintBox1->geometry();
    const QRect rechts(flaeche.right() + 1 - Panelnb->width(), flaeche.top(), Panelnb->width(),
                       Panelnb->height());
    const QRect links(flaeche.topLeft(), Panelnb->size());
    QWidget* feld = focusWidget();
    // A hidden focus widget falls back to the length field, which may be null; verdeckt then
    // reports no overlap.
    if (!feld || !feld->isVisible())
        feld = edLaenge;
    const auto verdeckt = [this, feld](const QRect& platz) {
        return feld && feld->isVisible() &&
               QRect(feld->mapTo(this, QPoint(0, 0)), feld->size()).intersects(platz);
    };
    // Any position other than exactly the left corner counts as the right one. For example, if the
    // keypad was on the left and the field overlaps the left rectangle, it moves to the right. If
    // both corners overlap, it still switches sides once.
    const bool linksVorher = Panelnb->pos() == links.topLeft();
    QRect platz = linksVorher ? links : rechts;
    if (verdeckt(platz))
        platz = linksVorher ? rechts : links;
    Panelnb->move(platz.topLeft());
}

void TRaumAufmass::RaumHoeheInsModell() {
    // Stores the field's text as it stands, without parsing it.
    Zazore.RaumHoehe = edHoeheRaumInZazore->text();
}

std::optional<double> TRaumAufmass::ZahlAusFeld(QLineEdit* feld, const QString& name,
                                                Messgroesse art) {
    // A point from a keyboard or the transfer program counts as the comma.
    QString text = feld->text();
    // For example, "2.5" becomes "2,5" and is read as 2.5.
    text.replace(u'.', u',');
    const auto zahl = TextZuZahlOpt(text);
    // 0 is what an unmeasured field shows: it is passed on, and never taken.
    if (zahl && (*zahl == 0 || WertPlausibel(double(*zahl), art)))
        return double(*zahl);
    // A number outside the range uses the range message; text that is no number quotes the field's
    // raw text. In both cases nothing is returned after the warning.
    const QString meldung =
        zahl ? *WertbereichMeldung(double(*zahl), art, name)
             : QStringLiteral("„%1“ im Feld %2 ist keine Zahl. Es wurde nichts übernommen.")
                   .arg(feld->text(), name);
    // The box takes the focus: the field's leave handler must not run into it again.
    const QScopedValueRollback sperre(m_meldungOffen, true);
    QMessageBox::warning(this, QStringLiteral("Eingabefehler"), meldung);
    return std::nullopt;
}

void TRaumAufmass::FeldEnter(QLineEdit* feld) {
    if (feld == edLaenge)
        EditEnter();
    else if (feld == edRaumHoehe || feld == edHoeheRaumInZazore)
        edRaumHoeheEnter(feld);
    else
        edEnter(feld);
}

bool TRaumAufmass::eventFilter(QObject* objekt, QEvent* ereignis) {
    // VerlaufEreignis gets each event first and may consume it. Formula boxes come next, and only
    // QLineEdit fields go on to the handling below.
    if (VerlaufEreignis(objekt, ereignis))
        return true;
    if (auto* box = qobject_cast<QPlainTextEdit*>(objekt))
        return BoxEreignis(box, ereignis) || QWidget::eventFilter(objekt, ereignis);
    auto* feld = qobject_cast<QLineEdit*>(objekt);
    if (!feld)
        return QWidget::eventFilter(objekt, ereignis);
    const bool laenge = feld == edLaenge;
    const bool raumHoehe = feld == edRaumHoehe || feld == edHoeheRaumInZazore;
    switch (ereignis->type()) {
    case QEvent::FocusIn:
        // The first key replaces what the field shows. A press places the caret
        // after the focus arrives, so then select once more when it is done.
        feld->selectAll();
        if (static_cast<QFocusEvent*>(ereignis)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
        // m_enterGesperrt lets focus arrive without opening the keypad or setting EingabeFeld.
        if (!m_enterGesperrt)
            FeldEnter(feld);
        break;
    case QEvent::FocusOut:
        // A popup taking the focus, such as a context menu, is not treated as leaving the field.
        if (m_meldungOffen || static_cast<QFocusEvent*>(ereignis)->reason() == Qt::PopupFocusReason)
            break;
        if (laenge)
            EditExit();
        else if (feld == edRaumHoehe)
            edRaumHoeheExit();
        else if (feld == edHoeheRaumInZazore)
            edHoeheRaumInZazoreExit();
        else
            edExit(feld);
        break;
    case QEvent::MouseButtonPress:
        m_vollSeit.invalidate(); // a touch starts the next value
        // A field that got the focus without the keypad (a tree tap) opens it when touched.
        if (feld->hasFocus() && TastaturVersteckt()) {
            FeldEnter(feld);
            // The first key replaces the value, as after any focus.
            QTimer::singleShot(0, feld, [feld] { feld->selectAll(); });
        }
        // Pressing the second room height field while another field takes keys reselects that
        // field's whole text once the press has been handled.
        if (feld == edHoeheRaumInZazore && EingabeFeld)
            QTimer::singleShot(0, EingabeFeld, [f = EingabeFeld] { f->selectAll(); });
        break;
    case QEvent::KeyPress: {
        const auto* taste = static_cast<QKeyEvent*>(ereignis);
        int code = 0;
        if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter)
            code = TasteEnter;
        else if (taste->key() == Qt::Key_Backspace)
            code = TasteRueckschritt;
        else if (!taste->text().isEmpty() && taste->text()[0].isPrint())
            code = taste->text()[0].unicode();
        else
            break; // cursor keys, Tab, Delete: the field's own business
        // A key swallowed as spill-over from a just-completed field never reaches the field.
        if (UeberzaehligeTaste(feld, code))
            return true;
        bool genommen = false;
        // Each handler returns true when it has handled or refused the key. With false, the field
        // processes the key as normal.
        if (laenge)
            genommen = EditKeyPress(code);
        else if (raumHoehe)
            genommen = edRaumHoeheKeyPress(code);
        else
            genommen = edBreiteKeyPress(feld, code);
        if (genommen)
            return true;
        if (code == u'.') {
            // Typed as a point, entered as the comma the numbers are read with.
            feld->insert(QStringLiteral(","));
            return true;
        }
        break;
    }
    default:
        break;
    }
    // Every event not consumed above goes on to the base class.
    return QWidget::eventFilter(objekt, ereignis);
}

// --- the length field ------------------------------------------------------

void TRaumAufmass::LaengeUebernehmen(int index, double wert, bool linie) {
    // A wall's new length also replaces its old one in the wall's formula box:
    // the model holds the box texts while the geometry works on them.
    BoxenInsModell();
    // LaengeSetzen works on the model's box texts, which BoxenInsModell has just refreshed. The
    // loop then writes any changed texts back into the boxes.
    LaengeSetzen(Zazore, index, wert, linie, ZazorenBitmap.size(), NachKomma);
    // The loop is bounded by both lists, so a model slot without a box, or a box beyond the model,
    // is skipped.
    for (std::size_t i = 0; i < FormelFeldBoxen.size() && i < Zazore.FormelFelder.size(); ++i) {
        QPlainTextEdit* box = FormelFeldBoxen[i];
        const auto& feld = Zazore.FormelFelder[i];
        if (box && feld && box->toPlainText() != feld->Text) {
            // The text is set with the box's signals blocked.
            const QSignalBlocker sperre(box);
            box->setPlainText(feld->Text);
        }
    }
    AufmassBerechnen();
}

void TRaumAufmass::EditEnter() {
    if (!edLaenge)
        return;
    // When completing the template changes the model, no wall stays selected; otherwise the
    // field's own wall is drawn as the current one.
    if (VorlageErgaenzen(Zazore, NachKomma))
        ZazoreZeichnen(-1, -1, false);
    else
        ZazoreZeichnen(edLaenge->property("tag").toInt(), -1, false);
    TastaturZeigen();
    EingabeFeld = edLaenge;
}

bool TRaumAufmass::EditExit() {
    // Empty text commits nothing and counts as taken. A 0 is accepted but not applied. The
    // function returns false only when ZahlAusFeld refused the text.
    if (!edLaenge || !TastaturVersteckt())
        return true; // while the keypad shows, leaving the field commits nothing
    QLineEdit* feld = edLaenge;
    const int wand = feld->property("tag").toInt();
    bool genommen = true;
    if (!feld->text().isEmpty()) {
        const auto zahl = ZahlAusFeld(feld, QStringLiteral("Länge"), Messgroesse::Laenge);
        genommen = zahl.has_value();
        if (zahl && *zahl != 0)
            LaengeUebernehmen(wand, *zahl, false);
    }
    chbNichtBerechnen->hide();
    if (EingabeFeld == edLaenge)
        EingabeFeld = nullptr;
    // The field is removed even after a refusal; WeiterNachEingabe then redraws the same wall to
    // bring it back.
    LaengenFeldEntfernen();
    return genommen;
}

void TRaumAufmass::WeiterNachEingabe(int wand, bool trapezSprung) {
    const bool letzte = wand >= Zazore.AnzahlWaende - 1;
    // EditExit commits only while the keypad is hidden, so it is hidden first.
    TastaturVerstecken();
    if (!EditExit()) {
        // A refused value: the same wall once more, showing what it had.
        ZazoreZeichnen(wand, -1, false);
        if (edLaenge)
            edLaenge->setFocus();
        return;
    }
    // On the last wall the entry stops, unless an automatic advance on the trapezoid template is
    // under way. In that case completing the template, or moving past the last wall, comes next.
    if (letzte && !(trapezSprung && Zazore.VorlageTrapez)) {
        ZazoreZeichnen(-1, -1, false);
        return;
    }
    if (VorlageErgaenzen(Zazore, NachKomma)) {
        ZazoreZeichnen(-1, -1, false);
        return;
    }
    // On the trapezoid wall 3 follows from the shape: after wall 2 comes its height.
    const int naechste = (Zazore.VorlageTrapez && wand == 2) ? 4 : wand + 1;
    ZazoreZeichnen(naechste, -1, false);
    if (edLaenge)
        edLaenge->setFocus();
}

void TRaumAufmass::EditChange() {
    // Acts only once NachKommaVoll reports the decimals filled.
    if (!edLaenge || !NachKommaVoll(edLaenge->text(), NachKomma))
        return;
    // The complete entry is recorded before the advance. EintragWeiter then records the field the
    // advance made current, where spill-over keys are expected.
    EintragVoll(edLaenge);
    WeiterNachEingabe(edLaenge->property("tag").toInt(), true);
    EintragWeiter();
}

bool TRaumAufmass::EditKeyPress(int taste) {
    // Without a length field, every key is swallowed.
    if (!edLaenge)
        return true;
    const int wand = edLaenge->property("tag").toInt();
    if (taste == TasteEnter) {
        WeiterNachEingabe(wand, false);
        return true;
    }
    if (taste == TasteZurueck) {
        EditExit();
        if (wand > 0) {
            ZazoreZeichnen(wand - 1, -1, false);
            if (edLaenge)
                edLaenge->setFocus();
        } else {
            ZazoreZeichnen(-1, -1, false);
        }
        return true;
    }
    // Characters that do not belong in a number field are swallowed; the rest go to the field.
    return !ZeichenFuerZahlenfeld(QChar(taste));
}

// --- opening and intermediate-line edits ------------------------------------

void TRaumAufmass::edEnter(QLineEdit* feld) {
    EingabeFeld = feld;
    TastaturZeigen();
}

void TRaumAufmass::edChange(QLineEdit* feld) {
    if (feld == edRaumHoehe || feld == edHoeheRaumInZazore) {
        if (!NachKommaVoll(feld->text(), NachKomma))
            return;
        TastaturVerstecken();
        // The text is rewritten with its full decimals while signals are blocked, so the rewrite
        // does not run edChange again.
        if (const auto zahl = TextZuZahlOpt(feld->text())) {
            const QSignalBlocker sperre(feld);
            feld->setText(FestText(*zahl, NachKomma));
        }
        EintragVoll(feld);
        AufmassBerechnen();
        focusNextChild();
        EintragWeiter();
        return;
    }
    if (!NachKommaVoll(feld->text(), NachKomma))
        return;
    EintragVoll(feld);
    TastaturVerstecken();
    // Commits the completed opening or line value before the focus moves on.
    edExit(feld);
    focusNextChild();
    EintragWeiter();
}

bool TRaumAufmass::edBreiteKeyPress(QLineEdit* feld, int taste) {
    if (taste == TasteEnter) {
        TastaturVerstecken();
        // The keypad is hidden before edExit, matching the other Enter paths.
        edExit(feld);
        focusNextChild();
        return true;
    }
    if (taste == TasteZurueck) {
        edExit(feld);
        focusPreviousChild();
        return true;
    }
    return !ZeichenFuerZahlenfeld(QChar(taste));
}

void TRaumAufmass::edExit(QLineEdit* feld) {
    if (feld == edRaumHoehe) {
        edRaumHoeheExit();
        return;
    }
    if (feld == edHoeheRaumInZazore) {
        edHoeheRaumInZazoreExit();
        return;
    }
    const int tag = feld->property("tag").toInt();
    // A field with a negative tag, or with no text, commits nothing.
    if (tag < 0 || feld->text().isEmpty())
        return;
    // The label's text names the field in any warning.
    const QString name = feld == edBreite  ? lbBreite->text()
                         : feld == edHoehe ? lbHoehe->text()
                                           : lbLeibung->text();
    // Intermediate line values are checked as lengths, opening values as opening sizes.
    const Messgroesse art = ZwischenlinieAktiv ? Messgroesse::Laenge : Messgroesse::Oeffnungsmass;
    const auto zahl = ZahlAusFeld(feld, name, art);
    if (!zahl) {
        FeldAusModell(feld); // what was refused is not left standing as if taken
        return;
    }
    // 0 is passed on without being taken or reformatted.
    if (*zahl == 0)
        return;
    // EingabeFeld is cleared only while the keypad is hidden.
    if (TastaturVersteckt() && EingabeFeld == feld)
        EingabeFeld = nullptr;
    {
        const QSignalBlocker sperre(feld);
        feld->setText(FestText(*zahl, NachKomma));
    }
    if (ZwischenlinieAktiv) {
        if (tag >= Zazore.AnzahlZwischenlinien)
            return;
        TZwischenlinie& linie = Zazore.Zwischenlinien[std::size_t(tag)];
        // Committing a line's width also takes over a value that stands in the height field.
        if (feld == edBreite) {
            // The line length is set only for a positive value.
            if (*zahl > 0)
                LaengeUebernehmen(tag, *zahl, true);
            if (!edHoehe->text().isEmpty()) {
                const auto hoehe = ZahlAusFeld(edHoehe, lbHoehe->text(), art);
                if (!hoehe)
                    FeldAusModell(edHoehe);
                else if (*hoehe != 0)
                    linie.Hoehe = *hoehe;
            }
            ZazoreZeichnen(tag, -1, false);
        } else if (feld == edHoehe) {
            linie.Hoehe = *zahl;
        }
    } else if (!OeffnungsFeldUebernehmen(feld, *zahl)) {
        FeldAusModell(feld);
        return;
    }
    AufmassBerechnen();
}

void TRaumAufmass::FeldAusModell(QLineEdit* feld) {
    const int tag = feld->property("tag").toInt();
    std::optional<double> wert;
    if (ZwischenlinieAktiv && tag >= 0 && tag < Zazore.AnzahlZwischenlinien) {
        const TZwischenlinie& linie = Zazore.Zwischenlinien[std::size_t(tag)];
        if (feld == edBreite)
            wert = linie.Laenge;
        else if (feld == edHoehe && linie.Hoehe != -1)
            wert = linie.Hoehe;
    } else if (!ZwischenlinieAktiv && tag >= 0 && tag < Zazore.AnzahlOeffnungen) {
        const TFenster& o = Zazore.Oeffnungen[std::size_t(tag)];
        wert = feld == edBreite ? o.Breite : feld == edHoehe ? o.Hoehe : o.Leibung;
    }
    const QSignalBlocker sperre(feld);
    // With no value from the model, the field is emptied. Signals are blocked, so restoring the
    // text triggers no change handling.
    feld->setText(wert ? FestText(*wert, NachKomma) : QString());
}

// --- room height -------------------------------------------------------------

void TRaumAufmass::RaumHoeheZeigen(const QString& text) {
    // Both height fields show the same text, and blocking both keeps either one from reacting to
    // the update.
    const QSignalBlocker a(edRaumHoehe);
    const QSignalBlocker b(edHoeheRaumInZazore);
    edRaumHoehe->setText(text);
    edHoeheRaumInZazore->setText(text);
}

void TRaumAufmass::edRaumHoeheEnter(QLineEdit* feld) {
    EingabeFeld = feld;
    TastaturZeigen();
}

bool TRaumAufmass::edRaumHoeheKeyPress(int taste) {
    if (taste == TasteEnter) {
        TastaturVerstecken();
        focusNextChild();
        return true;
    }
    if (!ZeichenFuerZahlenfeld(QChar(taste)))
        return true;
    // When the whole text is selected, the field is cleared and the key is let through, so it
    // starts the new value.
    if (edHoeheRaumInZazore->selectedText() == edHoeheRaumInZazore->text()) {
        edHoeheRaumInZazore->clear();
        return false;
    }
    // Once the decimals are full, any key except backspace is refused and the keypad hides.
    if (taste != TasteRueckschritt && NachKommaVoll(edHoeheRaumInZazore->text(), NachKomma)) {
        TastaturVerstecken();
        return true;
    }
    return false;
}

void TRaumAufmass::edRaumHoeheExit() {
    const QSignalBlocker sperre(edHoeheRaumInZazore);
    // Copies the text into the second height field and stores it in the model.
    edHoeheRaumInZazore->setText(edRaumHoehe->text());
    RaumHoeheInsModell();
}

void TRaumAufmass::edHoeheRaumInZazoreExit() {
    {
        const QSignalBlocker sperre(edRaumHoehe);
        // Copies the text into the first height field with its signals blocked.
        edRaumHoehe->setText(edHoeheRaumInZazore->text());
    }
    if (TastaturVersteckt() && EingabeFeld == edHoeheRaumInZazore)
        EingabeFeld = nullptr;
    AufmassBerechnen();
}

// --- a complete entry ---------------------------------------------------------

void TRaumAufmass::EintragVoll(QLineEdit* feld) {
    // Records which field was completed, its text and the time of completion, for
    // UeberzaehligeTaste.
    m_vollesFeld = feld;
    m_vollerText = feld->text();
    m_vollSeit.start();
}

void TRaumAufmass::EintragWeiter() {
    // The field that takes keys after the advance becomes the one where spill-over keys are
    // expected.
    m_folgeFeld = EingabeFeld;
}

bool TRaumAufmass::UeberzaehligeTaste(const QLineEdit* ziel, int taste) {
    if (!m_vollSeit.isValid())
        return false;
    const bool ziffer = taste >= u'0' && taste <= u'9';
    const bool weiter = ziffer || taste == u',' || taste == u'.' || taste == TasteEnter;
    // Only where the completion sent the keys: a touch elsewhere starts anew.
    if (NachtippMs <= 0 || m_vollSeit.elapsed() >= NachtippMs || ziel != m_folgeFeld.data() ||
        (ziel && ziel == m_vollesFeld) || !weiter) {
        m_vollSeit.invalidate();
        return false;
    }
    if (ziffer)
        HinweisZeigen(NachKommaHinweis(m_vollerText, NachKomma));
    m_vollSeit.start(); // more may follow: "0,8855"
    return true;
}

void TRaumAufmass::HinweisZeigen(const QString& text) {
    const QRect flaeche = PaintBox1->geometry();
    // The hint is at most 760 pixels wide and keeps 12 pixels clear on each side of a narrow
    // drawing area. It is centred, with its bottom 12 pixels above the area's bottom.
    const int breite = std::min(flaeche.width() - 24, 760);
    lbHinweis->setText(text);
    lbHinweis->setFixedWidth(breite);
    lbHinweis->setFixedHeight(lbHinweis->heightForWidth(breite));
    lbHinweis->move(flaeche.left() + (flaeche.width() - breite) / 2,
                    flaeche.bottom() - lbHinweis->height() - 12);
    lbHinweis->show();
    lbHinweis->raise();
    m_hinweisUhr->start();
}

// --- keypad -------------------------------------------------------------------

void TRaumAufmass::nb0Click(QPushButton* taste) {
    // A field the finger cannot see takes no keys.
    if (EingabeFeld && !EingabeFeld->isVisible())
        EingabeFeld = nullptr;
    // Other keys pass the first character of their label as the code.
    const int code = taste == Panelnb->nbEnter  ? TasteEnter
                     : taste == Panelnb->nbBack ? TasteRueckschritt
                                                : int(taste->text().front().unicode());
    if (UeberzaehligeTaste(EingabeFeld, code))
        return;
    if (EingabeFeld) {
        QLineEdit* feld = EingabeFeld;
        // a is the selection start, or the caret when nothing is selected; laenge is the selection
        // length.
        const int a = feld->hasSelectedText() ? feld->selectionStart() : feld->cursorPosition();
        const int laenge = feld->hasSelectedText() ? int(feld->selectedText().size()) : 0;
        if (taste == Panelnb->nbEnter) {
            // The keypad is hidden first, so the leave handlers that follow commit their value.
            TastaturVerstecken();
            if (feld == edLaenge)
                EditKeyPress(TasteEnter);
            else if (feld == edRaumHoehe || feld == edHoeheRaumInZazore)
                edRaumHoeheKeyPress(TasteEnter);
            else
                edBreiteKeyPress(feld, TasteEnter);
            return;
        }
        if (taste == Panelnb->nbBack) {
            feld->setText(ZeichenLoeschen(feld->text(), a, laenge));
            // With a selection the caret stays at its start; otherwise it moves back one place,
            // never below 0. For example, a caret at 3 with no selection ends at 2.
            feld->setCursorPosition(std::max(a - (laenge > 0 ? 0 : 1), 0));
            feld->setFocus();
            return;
        }
        const Feldtext neu = TasteEinfuegen(feld->text(), a, laenge, taste->text());
        {
            // The text is set with signals blocked, and the change handler is then called once
            // directly.
            const QSignalBlocker sperre(feld);
            feld->setText(neu.text);
            feld->setCursorPosition(neu.caret);
        }
        feld->setFocus();
        if (feld == edLaenge)
            EditChange();
        else
            edChange(feld);
        return;
    }
    // With no field taking keys, the keys go to the active formula box, if there is one.
    if (AktivesFormelFeld)
        FormelFeldTaste(AktivesFormelFeld, taste);
}

bool TRaumAufmass::OeffnungsFeldUebernehmen(QLineEdit* feld, double zahl) {
    const int tag = feld->property("tag").toInt();
    // A tag beyond the openings changes nothing and counts as taken.
    if (tag >= Zazore.AnzahlOeffnungen)
        return true;
    TFenster& o = Zazore.Oeffnungen[std::size_t(tag)];
    // Possible (a door across a corner, a window into a gable), so the user
    // decides; mostly it is a digit that spilled into the next field.
    const auto bestaetigt = [this](const std::optional<QString>& frage) {
        // No question means there is nothing to confirm. A "No" answer makes the caller restore
        // the field.
        if (!frage)
            return true;
        const QScopedValueRollback sperre(m_meldungOffen, true);
        return QMessageBox::question(this, QStringLiteral("Hinweis"), *frage,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    if (feld == edBreite) {
        if (!bestaetigt(BreiterAlsWandFrage(Zazore, tag, zahl, NachKomma)))
            return false;
        OeffnungsbreiteSetzen(Zazore, tag, zahl);
        o.Breite = zahl;
        AuswahlIndex = -1;
        ZazoreZeichnen(-1, tag, false);
    } else if (feld == edHoehe) {
        // The model takes the height field's current text before the check that compares the
        // opening with the room height.
        RaumHoeheInsModell();
        if (!bestaetigt(HoeherAlsRaumFrage(Zazore, tag, zahl, NachKomma)))
            return false;
        o.Hoehe = zahl;
    } else if (feld == edLeibung) {
        o.Leibung = zahl;
    }
    return true;
}

void TRaumAufmass::chbNichtBerechnenClick() {
    // The flag is kept as the double 1.0 when checked and -1.0 when cleared.
    const double wert = chbNichtBerechnen->isChecked() ? 1.0 : -1.0;
    if (ZwischenlinieAktiv) {
        if (AuswahlIndex >= 0 && AuswahlIndex < Zazore.AnzahlZwischenlinien)
            Zazore.Zwischenlinien[std::size_t(AuswahlIndex)].NichtBerechnen = wert;
    } else if (AuswahlIndex >= 0 && AuswahlIndex < Zazore.AnzahlWaende) {
        Zazore.Waende[std::size_t(AuswahlIndex)].NichtBerechnen = wert;
    }
    AufmassBerechnen();
}
