// SPDX-License-Identifier: GPL-3.0-or-later
// Pointer input on the drawing area: drawing the outline and intermediate
// lines, selecting walls and openings, dragging the sketch, sliding openings,
// moving and resizing boxes; the mode buttons and restart and step back.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "dialogs/Rueckfrage.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormRaumAufmass.h"
#include "geometry/Laengengeometrie.h"
#include "quantities/Zahlentext.h"
#include "sketch/Neubeginn.h"

namespace {

// Pointer position in the widget's coordinates, rounded to whole pixels.
QPoint punkt(const QMouseEvent* e) {
    return e->position().toPoint();
}

void strichZeichnen(QImage& bild, QPointF von, QPointF bis) {
    QPainter p(&bild);
    p.setPen(QPen(QColor(255, 0, 0), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawLine(von, bis);
}

} // namespace

// Only press and move carry coordinates; the release signal has none.
void TZeichenflaeche::mousePressEvent(QMouseEvent* e) {
    Q_EMIT gedrueckt(punkt(e).x(), punkt(e).y());
}

void TZeichenflaeche::mouseMoveEvent(QMouseEvent* e) {
    Q_EMIT bewegt(punkt(e).x(), punkt(e).y());
}

void TZeichenflaeche::mouseReleaseEvent(QMouseEvent*) {
    Q_EMIT losgelassen();
}

// --- mode buttons ---------------------------------------------------------------

bool TRaumAufmass::ModusPruefen() {
    // Every mode needs each wall measured: a single wall of length exactly 0 blocks the mode. With
    // no walls at all the loop is empty and the check passes.
    for (int i = 0; i < Zazore.AnzahlWaende; ++i) {
        if (Zazore.Waende[std::size_t(i)].Laenge == 0) {
            QMessageBox::critical(this, QStringLiteral("Fehler"),
                                  QStringLiteral("Bitte messen Sie zuerst alle Wände"));
            return false;
        }
    }
    return true;
}

void TRaumAufmass::ModusSetzen(bool& modus) {
    if (!ModusPruefen())
        return;
    // The modes are exclusive: all are cleared before the chosen one is set. When the check fails,
    // the previous mode is kept unchanged.
    ModusZwischenlinie = ModusFenster = ModusTuer = ModusFormel = ModusDecke = ModusNotiz = false;
    modus = true;
}

void TRaumAufmass::Button5Click() {
    ModusSetzen(ModusFenster);
}

void TRaumAufmass::Button6Click() {
    ModusSetzen(ModusTuer);
}

void TRaumAufmass::btZwischenlinieClick() {
    ModusSetzen(ModusZwischenlinie);
}

void TRaumAufmass::btFreieFormelClick() {
    ModusSetzen(ModusFormel);
}

void TRaumAufmass::btFreieFormelDeckeClick() {
    ModusSetzen(ModusDecke);
}

void TRaumAufmass::btNotizClick() {
    ModusSetzen(ModusNotiz);
}

// --- side panel -------------------------------------------------------------------

void TRaumAufmass::SeitenleisteVerstecken() {
    TastaturVerstecken();
    OeffnungsleisteVerstecken();
}

// Resetting the tags to -1 leaves the delete button and the edits pointing at no opening, so a
// later delete press removes nothing.
void TRaumAufmass::OeffnungsleisteVerstecken() {
    for (QWidget* w : {static_cast<QWidget*>(lbBreite), static_cast<QWidget*>(lbHoehe),
                       static_cast<QWidget*>(lbLeibung), static_cast<QWidget*>(edBreite),
                       static_cast<QWidget*>(edHoehe), static_cast<QWidget*>(edLeibung),
                       static_cast<QWidget*>(Button7), static_cast<QWidget*>(btFensterKopieren)})
        w->hide();
    for (QWidget* w : {static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edHoehe),
                       static_cast<QWidget*>(edLeibung), static_cast<QWidget*>(Button7)})
        w->setProperty("tag", -1);
}

void TRaumAufmass::FeldFokussierenOhneEnter(QLineEdit* feld) {
    // The flag is set only for the duration of setFocus, so anything that runs during that focus
    // change can tell that the focus was moved here and not by the user.
    m_enterGesperrt = true;
    feld->setFocus();
    m_enterGesperrt = false;
}

// --- mouse down -------------------------------------------------------------------

void TRaumAufmass::PaintBox1MouseDown(int X, int Y) {
    // Every press goes to one handler, in a fixed order. The states of a running drawing come
    // first, then the first corner of an empty sketch, then the placement modes. After that come
    // openings, then box corners before box bodies, and formula field corners before formula field
    // bodies, so a press on a corner resizes rather than moves. A press on empty space drags the
    // whole sketch.
    BoxenInsModell(false);
    // The second press of an intermediate line adds its one segment, leaves the mode and lets
    // WandWaehlen select what lies under the press.
    if (ModusZwischenlinie && Zeichnen.ZeichnenAktiv) {
        SegmentAnfuegen(X, Y);
        Zeichnen.ZeichnenAktiv = false;
        AufmassBerechnen();
        ModusZwischenlinie = false;
        WandWaehlen(X, Y);
        return;
    }
    // The first press only records the start; the line is added on the second press.
    if (ModusZwischenlinie) {
        Zeichnen.LetzterPunkt = QPoint(X, Y);
        Zeichnen.ZeichnenAktiv = true;
        return;
    }
    if (Zeichnen.ZeichnenAktiv) {
        SegmentAnfuegen(X, Y);
        AufmassBerechnen();
        return;
    }
    Zeichnen.LetzterPunkt = QPoint(X, Y);
    // With no walls, a press can only begin the outline.
    if (Zazore.AnzahlWaende == 0) {
        Zeichnen.ZeichnenAktiv = true; // this press is the first corner
        SeitenleisteVerstecken();
        return;
    }
    if (ModusFenster || ModusTuer) {
        OeffnungPlatzieren(X, Y);
        return;
    }
    if (ModusFormel) {
        FormelFeldPlatzieren(X, Y);
        return;
    }
    if (ModusDecke || ModusNotiz) {
        DeckeNotizPlatzieren(X, Y);
        return;
    }
    // AktuelleOeffnung marks the opening that later moves slide along its wall; PaintBox1MouseUp
    // clears it.
    const int oeffnung = OeffnungSuchen(Zazore, X, Y);
    if (oeffnung >= 0) {
        AktuelleOeffnung = OeffnungWaehlen(X, Y);
        OeffnungAuswaehlen(oeffnung);
        return;
    }
    const FeldSichtbar sichtbar = BoxSichtbar();
    if (const int tag = DeckeNotizEckeSuchen(Zazore, X, Y, paintBoxPos(), sichtbar); tag >= 0) {
        DeckeNotizGroesse = true;
        DeckeNotizTag = tag;
        return;
    }
    if (const int tag = DeckeNotizSuchen(Zazore, X, Y, paintBoxPos(), sichtbar); tag >= 0) {
        BoxMitTag(tag)->setFocus();
        DeckeNotizVerschieben = true;
        DeckeNotizTag = tag;
        return;
    }
    if (const int slot = FormelFeldEckeSuchen(Zazore, X, Y, paintBoxPos(), sichtbar); slot >= 0) {
        GroesseFeld = slot;
        return;
    }
    if (const int slot = FormelFeldSuchen(Zazore, X, Y, paintBoxPos(), sichtbar); slot >= 0) {
        BoxMitTag(slot)->setFocus();
        VerschiebeFeld = slot;
        return;
    }
    // A press that hits nothing clears the panel. Verschieben is set before WandWaehlen, and
    // BoxenZiehenBeginnen takes the pictures of the boxes while they are still shown.
    SeitenleisteVerstecken();
    Verschieben = true;
    BoxenZiehenBeginnen();
    WandWaehlen(X, Y);
}

// Boxes travel with the dragged sketch and hide while they are outside the
// drawing area. The box with the focus stays a real box, so typing in it and
// its leaving rules are untouched; the others show as pictures meanwhile.
void TRaumAufmass::BoxenZiehenBeginnen() {
    // Ending first restores any boxes left from an earlier drag, so none stays hidden without a
    // picture.
    BoxenZiehenBeenden();
    const auto abbilden = [this](QPlainTextEdit* box) {
        if (box && !box->isHidden() && !box->hasFocus()) {
            // Each picture starts as visible; BoxMitnehmen updates that flag as the sketch moves.
            m_gezogeneBoxen.push_back({box, box->grab(), true});
            box->hide();
        }
    };
    for (QPlainTextEdit* box : FormelFeldBoxen)
        abbilden(box);
    if (Zazore.Decke)
        abbilden(richEditDecke);
    if (Zazore.Notiz)
        abbilden(richEditNotiz);
}

void TRaumAufmass::BoxMitnehmen(QPlainTextEdit* box, QPoint versatz) {
    box->move(box->pos() + versatz);
    const QRect r = box->geometry();
    const QRect flaeche = PaintBox1->geometry();
    // A box counts as visible when its left edge is right of the area's left edge and its top plus
    // height is less than the area's height. With a height of 600, a box at top 550 and 60 high
    // reaches 610 and is hidden.
    const bool sichtbar = r.left() > flaeche.left() && r.top() + r.height() < flaeche.height();
    // A box in the list is already hidden and drawn as a picture, so only its flag changes. The
    // focused box is not in the list and is shown or hidden directly.
    for (GezogeneBox& g : m_gezogeneBoxen) {
        if (g.box == box) {
            g.sichtbar = sichtbar;
            return;
        }
    }
    box->setVisible(sichtbar);
}

void TRaumAufmass::BoxenZiehenBeenden() {
    if (m_gezogeneBoxen.empty())
        return;
    // Each box gets back the visibility of its last position before its picture is dropped.
    for (const GezogeneBox& g : m_gezogeneBoxen)
        if (g.box)
            g.box->setVisible(g.sichtbar);
    m_gezogeneBoxen.clear();
    PaintBox1->Abbilder.clear();
    PaintBox1->update();
}

void TRaumAufmass::SegmentAnfuegen(int X, int Y) {
    RaumHoeheInsModell(); // a new intermediate line stands as high as the room
    // The plain ::SegmentAnfuegen does the geometry. This method handles the window side: the
    // capacity message, the boxes, the preview and the focus.
    const SegmentErgebnis e = ::SegmentAnfuegen(Zazore, Zeichnen, QPoint(X, Y),
                                                CheckBox1->isChecked(), ModusZwischenlinie);
    // A full table ends the drawing, so the following presses do not keep hitting the limit.
    if (e.Status == SegmentStatus::WaendeVoll || e.Status == SegmentStatus::ZwischenlinienVoll) {
        Zeichnen.ZeichnenAktiv = false;
        QMessageBox::warning(this, MeldungKapazitaetTitel,
                             e.Status == SegmentStatus::WaendeVoll ? MeldungWaendeVoll
                                                                   : MeldungZwischenlinienVoll);
        return;
    }
    // FormelFeldBoxen keeps one slot per formula field in the model; the new slots are null until
    // a box is made for them.
    if (!ModusZwischenlinie)
        FormelFeldBoxen.resize(Zazore.FormelFelder.size(), nullptr);
    // The new segment shows at once; the next redraw takes it over.
    strichZeichnen(ZazorenBitmap, e.Anfang, e.Ende);
    PaintBox1->repaint();
    // A closed outline is redrawn with wall 0 selected, and the length field takes the focus so
    // the first wall can be entered.
    if (e.Status == SegmentStatus::Geschlossen) {
        ZazoreZeichnen(0, -1, false);
        if (edLaenge)
            edLaenge->setFocus();
    }
}

// --- mouse move -------------------------------------------------------------------

void TRaumAufmass::PaintBox1MouseMove(int X, int Y) {
    QPoint& L = Zeichnen.LetzterPunkt;
    const int dX = X - L.x();
    const int dY = Y - L.y();
    if (Zeichnen.ZeichnenAktiv) {
        // While drawing, moves of up to 2 px on both axes are ignored: from L = (100,100),
        // (102,98) draws nothing, (103,100) does. L stays at the segment start, so the preview
        // always runs from there.
        if (std::abs(dX) <= 2 && std::abs(dY) <= 2)
            return;
        ZazoreZeichnen(-1, -1, false);
        QPoint ziel(X, Y);
        // Straight mode keeps the dominant axis only: with dX = 30 and dY = 5 the preview runs
        // horizontally to (X, L.y()).
        if (CheckBox1->isChecked())
            ziel = std::abs(dX) > std::abs(dY) ? QPoint(X, L.y()) : QPoint(L.x(), Y);
        strichZeichnen(ZazorenBitmap, L, ziel);
        PaintBox1->update();
        return;
    }
    if (ZwischenlinieAktiv) {
        // An intermediate line moves only while a drag is running, and only when AuswahlIndex
        // still names an existing line.
        if (AuswahlIndex < 0 || AuswahlIndex >= Zazore.AnzahlZwischenlinien || !Verschieben)
            return;
        TZwischenlinie& linie = Zazore.Zwischenlinien[std::size_t(AuswahlIndex)];
        linie.X1 += dX;
        linie.X2 += dX;
        linie.Y1 += dY;
        linie.Y2 += dY;
        if (edLaenge)
            edLaenge->move(edLaenge->pos() + QPoint(dX, dY));
        // L follows the pointer, so dX and dY are the steps since the last move, not since the
        // press.
        L = QPoint(X, Y);
        ZazoreZeichnen(AuswahlIndex, -1, false);
        return;
    }
    if (Verschieben) {
        ZazoreVerschieben(Zazore, dX, dY);
        if (edLaenge)
            edLaenge->move(edLaenge->pos() + QPoint(dX, dY));
        for (QPlainTextEdit* box : FormelFeldBoxen)
            if (box)
                BoxMitnehmen(box, QPoint(dX, dY));
        if (Zazore.Decke)
            BoxMitnehmen(richEditDecke, QPoint(dX, dY));
        if (Zazore.Notiz)
            BoxMitnehmen(richEditNotiz, QPoint(dX, dY));
        // The pictures are rebuilt on every move, at the boxes' positions relative to PaintBox1.
        PaintBox1->Abbilder.clear();
        for (const GezogeneBox& g : m_gezogeneBoxen)
            if (g.box && g.sichtbar)
                PaintBox1->Abbilder.push_back({g.box->pos() - PaintBox1->pos(), g.bild});
        L = QPoint(X, Y);
        WandWaehlen(X, Y);
        return;
    }
    // An opening slides along its own wall. A vertical wall moves it in Y only, and a flat one in
    // X only. A steep wall moves it in Y and recomputes X from the line; any other wall moves it
    // in X and recomputes Y. With m = 1, c = 0, X1 = 10 and dX = 5, X1 becomes 15 and Y1 becomes
    // 15.
    if (AktuelleOeffnung >= 0 && AktuelleOeffnung < Zazore.AnzahlOeffnungen) {
        TFenster& o = Zazore.Oeffnungen[std::size_t(AktuelleOeffnung)];
        if (o.X1 - o.X2 == 0) {
            o.Y1 += dY;
            o.Y2 += dY;
            // Only the axis that was used advances in L. The other keeps growing from the last
            // point used and does not act on the opening.
            L.setY(Y);
        } else {
            const double m = (o.Y1 - o.Y2) / (o.X1 - o.X2);
            const double c = o.Y1 - m * o.X1;
            if (m == 0) {
                o.X1 += dX;
                o.X2 += dX;
                L.setX(X);
            } else if (m > SteilGrenze || m < -SteilGrenze) {
                o.Y1 += dY;
                o.Y2 += dY;
                o.X1 = (o.Y1 - c) / m;
                o.X2 = (o.Y2 - c) / m;
                L.setY(Y);
            } else {
                o.X1 += dX;
                o.X2 += dX;
                o.Y1 = m * o.X1 + c;
                o.Y2 = m * o.X2 + c;
                L.setX(X);
            }
        }
        OeffnungWaehlen(X, Y);
        return;
    }
    // Resizing is checked before moving, matching the order of the tests on press.
    if (GroesseFeld >= 0 || DeckeNotizGroesse) {
        const int tag = DeckeNotizGroesse ? DeckeNotizTag : GroesseFeld;
        if (QPlainTextEdit* box = BoxMitTag(tag))
            BoxVerschieben(box, tag, dX, dY, true);
        return;
    }
    if (VerschiebeFeld >= 0 || DeckeNotizVerschieben) {
        // A box moves only while the pointer is inside the drawing area; outside it the move is
        // dropped and L does not advance.
        if (X < 0 || Y < 0 || X > PaintBox1->width() || Y > PaintBox1->height())
            return;
        const int tag = DeckeNotizVerschieben ? DeckeNotizTag : VerschiebeFeld;
        if (QPlainTextEdit* box = BoxMitTag(tag))
            BoxVerschieben(box, tag, dX, dY, false);
    }
}

// Moves or resizes a box within the drawing area, one axis at a time. With the area's left at 0
// and a box at left 10, dX = -20 would give -10, so X is blocked and L.x stays, while Y can still
// move.
void TRaumAufmass::BoxVerschieben(QWidget* box, int tag, int dX, int dY, bool groesse) {
    QPoint& L = Zeichnen.LetzterPunkt;
    const QRect f = PaintBox1->geometry();
    QRect r = box->geometry();
    bool geaendert = false;
    // Each direction only moves while the box stays inside the drawing area;
    // a blocked direction keeps the distance the pointer travelled.
    if (r.left() + dX > f.left() && r.left() + r.width() + dX < f.left() + f.width()) {
        if (groesse)
            r.setWidth(r.width() + dX);
        else
            r.translate(dX, 0);
        L.rx() += dX;
        geaendert = true;
    }
    if (r.top() + dY > f.top() && r.top() + r.height() + dY < f.top() + f.height()) {
        if (groesse)
            r.setHeight(r.height() + dY);
        else
            r.translate(0, dY);
        L.ry() += dY;
        geaendert = true;
    }
    if (!geaendert)
        return;
    // Only geometry that passed a check is applied, and then the sketch is redrawn with the box's
    // tag.
    box->setGeometry(r);
    ZazoreZeichnen(tag, -1, false);
}

void TRaumAufmass::PaintBox1MouseUp() {
    // The release ends every kind of drag at once; whichever one was running, none survives into
    // the next press.
    AktuelleOeffnung = -1;
    VerschiebeFeld = -1;
    GroesseFeld = -1;
    DeckeNotizVerschieben = false;
    DeckeNotizGroesse = false;
    Verschieben = false;
    BoxenZiehenBeenden();
}

// --- selection ----------------------------------------------------------------------

void TRaumAufmass::ZwischenlinieAnzeigen(int k) {
    const TZwischenlinie& linie = Zazore.Zwischenlinien[std::size_t(k)];
    lbBreite->setText(QStringLiteral("Länge"));
    lbBreite->show();
    lbHoehe->show();
    Button7->setText(QStringLiteral("Zwischenlinie löschen"));
    Button7->setEnabled(true);
    Button7->show();
    edBreite->show();
    {
        const QSignalBlocker sperre(edBreite);
        edBreite->setText(FestText(linie.Laenge, NachKomma));
    }
    // The tag ties both edits to line k, as OeffnungAnzeigen does for openings.
    edBreite->setProperty("tag", k);
    edBreite->setFocus();
    edHoehe->show();
    {
        // Empty, not the last opening's height, for a line that has none.
        const QSignalBlocker sperre(edHoehe);
        edHoehe->setText(linie.Hoehe == -1 ? QString() : FestText(linie.Hoehe, NachKomma));
    }
    edHoehe->setProperty("tag", k);
    NichtBerechnenZeigen(linie.NichtBerechnen);
    ZazoreZeichnen(k, -1, true);
}

void TRaumAufmass::NichtBerechnenZeigen(double marke) {
    const QSignalBlocker sperre(chbNichtBerechnen);
    // The mark is a number, and only exactly 1.0 shows as checked.
    chbNichtBerechnen->setChecked(marke == 1.0);
    chbNichtBerechnen->show();
}

int TRaumAufmass::WandWaehlen(int X, int Y) {
    // WandSuchen returns whether an intermediate line, a wall or nothing was hit. The last
    // argument is true only while a line is already selected.
    const WandTreffer treffer = WandSuchen(Zazore, X, Y, ZwischenlinieAktiv && AuswahlIndex >= 0);
    if (treffer.Art == TrefferArt::Zwischenlinie) {
        const int k = treffer.Index;
        // The running length entry is closed first only when the press moves to another line or
        // comes from a wall, so pressing the same line again keeps the entry open.
        if (edLaenge && (!ZwischenlinieAktiv || edLaenge->property("tag").toInt() != k))
            EditExit();
        ZwischenlinieAktiv = true;
        if (edLaenge)
            FeldFokussierenOhneEnter(edLaenge);
        // The keypad opens for axis-parallel lines only, and only then does the length field
        // become the input target.
        if (treffer.Achsparallel) {
            TastaturZeigen();
            EingabeFeld = edLaenge;
        }
        AuswahlIndex = k;
        ZwischenlinieAnzeigen(k);
        return k;
    }
    if (treffer.Art == TrefferArt::Wand) {
        const int i = treffer.Index;
        // Likewise for walls: the entry is closed when leaving a line or moving to another wall
        // index.
        if (edLaenge && (ZwischenlinieAktiv || edLaenge->property("tag").toInt() != i))
            EditExit();
        OeffnungsleisteVerstecken(); // the wall's own controls only
        ZwischenlinieAktiv = false;
        ZazoreZeichnen(i, -1, false);
        if (edLaenge)
            FeldFokussierenOhneEnter(edLaenge);
        TastaturZeigen();
        EingabeFeld = edLaenge;
        AuswahlIndex = i;
        NichtBerechnenZeigen(Zazore.Waende[std::size_t(i)].NichtBerechnen);
        return i;
    }
    // On a miss, the whole panel is hidden, any entry is closed and nothing is selected.
    for (QWidget* w : {static_cast<QWidget*>(lbBreite), static_cast<QWidget*>(lbHoehe),
                       static_cast<QWidget*>(chbNichtBerechnen), static_cast<QWidget*>(Button7),
                       static_cast<QWidget*>(edBreite), static_cast<QWidget*>(edHoehe)})
        w->hide();
    if (edLaenge)
        EditExit();
    ZwischenlinieAktiv = false;
    AuswahlIndex = -1;
    // Taking the focus away ends any entry in progress.
    if (!Button8->hasFocus())
        Button8->setFocus();
    ZazoreZeichnen(-1, -1, false);
    return -1;
}

int TRaumAufmass::OeffnungWaehlen(int X, int Y) {
    const int j = OeffnungSuchen(Zazore, X, Y);
    ZazoreZeichnen(-1, j, false);
    return j;
}

// --- restart and step back -----------------------------------------------------------

void TRaumAufmass::FelderBoxenEntfernen(const std::vector<int>& slots) {
    // Deletes the boxes of the slots the core dropped. A slot out of range, a negative one
    // included once it is cast, is skipped. The vector is then fitted to the model again.
    for (const int slot : slots) {
        if (std::size_t(slot) < FormelFeldBoxen.size()) {
            delete FormelFeldBoxen[std::size_t(slot)];
            FormelFeldBoxen[std::size_t(slot)] = nullptr;
        }
    }
    FormelFeldBoxen.resize(Zazore.FormelFelder.size(), nullptr);
}

void TRaumAufmass::NeuBeginnenFenster() {
    // NeuBeginnen clears the model and names the formula field slots whose boxes must go with it.
    FelderBoxenEntfernen(NeuBeginnen(Zazore));
    LaengenFeldEntfernen();
    SeitenleisteVerstecken();
    Zeichnen.ZeichnenAktiv = false;
    ZwischenlinieAktiv = false;
    AuswahlIndex = -1;
}

void TRaumAufmass::Button1Click() {
    // The same button either clears the measured values or starts the drawing again, chosen by its
    // caption. It asks for confirmation only when walls have already been measured.
    const bool werte = Button1->text() == QStringLiteral("Werte löschen");
    if (WaendeGemessen(Zazore) &&
        !LoeschenBestaetigt(
            this, Button1->text(),
            werte ? QStringLiteral("Möchten Sie alle gemessenen Längen von „%1“ wirklich löschen?")
                        .arg(ZazorenName)
                  : QStringLiteral("Möchten Sie die Zeichnung von „%1“ mit allen gemessenen "
                                   "Wänden, Fenstern und Türen wirklich löschen und neu beginnen?")
                        .arg(ZazorenName)))
        return;
    if (werte) {
        WerteLoeschen(Zazore);
        ZazoreZeichnen(-1, -1, true);
    } else {
        NeuBeginnenFenster();
        ZazoreZeichnen(-1, -1, false);
    }
    AufmassBerechnen();
}

void TRaumAufmass::Button2Click() {
    const ZurueckErgebnis e = Zurueck(Zazore);
    FelderBoxenEntfernen(e.EntfernteFelder);
    if (e.NeuBegonnen) {
        NeuBeginnenFenster();
    } else {
        // The length field is removed only when it belongs to the wall that was taken away.
        if (edLaenge && edLaenge->property("tag").toInt() == e.EntfernteWand)
            LaengenFeldEntfernen();
        if (!e.EntfernteOeffnungen.empty())
            SeitenleisteVerstecken(); // the edits may name an opening that moved
        // Drawing resumes from the point Zurueck returns, so the next press continues the outline
        // from there.
        Zeichnen.LetzterPunkt = e.LetzterPunkt;
        Zeichnen.ZeichnenAktiv = true;
    }
    ZazoreZeichnen(-1, -1, false);
    AufmassBerechnen();
}
