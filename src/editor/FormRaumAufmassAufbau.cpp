// SPDX-License-Identifier: GPL-3.0-or-later
// Construction of the main window: every control at its design place with
// its caption and anchors, the template panel, the tab order.
#include "editor/FormRaumAufmass.h"

#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "dialogs/FormTastatur.h"
#include "dialogs/Tippsperre.h"
#include "dialogs/Ziffernblock.h"
#include "editor/FormelFeldBox.h"
#include "render/Zeichnen.h"

namespace {

constexpr int EntwurfBreite = 1310;
constexpr int EntwurfHoehe = 692;
// Top of the bottom bar, just below the drawing area; below it the check box.
constexpr int Leiste = EntwurfHoehe - 6 - 2 * TouchHoehe;
// Top of the left column under the tree: six rows down to the window's bottom.
constexpr int Zeilenabstand = TouchHoehe + 2;
constexpr int Spalte = EntwurfHoehe - 6 - 6 * Zeilenabstand;
// The tree's design width; on wider windows it takes this share of the width,
// and at least what a window's reveal row needs, three levels deep.
constexpr int BaumBreite = 282;
constexpr double BaumAnteil = 0.3;
constexpr int BaumMindestens = 392;

// Below this the keypad (417 high) would no longer fit the drawing area.
constexpr int MindestHoehe = EntwurfHoehe - (Leiste - 3 - 419);

// How long a passing hint stays.
constexpr int HinweisDauerMs = 8000;

const QString KastenStil = QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }");

// Tree lines a finger can hit.
class TTouchZeilen : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), TouchHoehe));
        return s;
    }
};

// The picture of a template button: the outline the template lays out.
QPixmap vorlagenBild(Vorlage vorlage) {
    const QSize flaeche(1022, 625);
    TZazore z;
    VorlageAnlegen(z, vorlage, flaeche.width(), flaeche.height());
    QPixmap bild(160, 100);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(bild.width() / double(flaeche.width()), bild.height() / double(flaeche.height()));
    if (vorlage == Vorlage::FreiHand) {
        QPen stift(QColor(0, 0, 255), 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(stift);
        QPainterPath pfad(QPointF(150, 480));
        pfad.cubicTo(250, 80, 520, 620, 640, 200);
        pfad.cubicTo(700, 40, 860, 120, 880, 420);
        p.drawPath(pfad);
        return bild;
    }
    for (int i = 0; i < z.AnzahlWaende; ++i) {
        const TWand& w = z.Waende[std::size_t(i)];
        const bool hoehe = z.VorlageTrapez && i == 4;
        p.setPen(hoehe ? QPen(Qt::black, 8, Qt::DashLine) : QPen(QColor(255, 0, 0), 24));
        p.drawLine(QPointF(w.X1, w.Y1), QPointF(w.X2, w.Y2));
    }
    return bild;
}

} // namespace

TZeichenflaeche::TZeichenflaeche(const QImage& bild, QWidget* parent)
    : QWidget(parent), m_bild(bild) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A finger on the tablet arrives as mouse presses and moves; the rubber
    // band follows the pointer without a button held.
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    setMouseTracking(true);
}

void TZeichenflaeche::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, m_bild);
    for (const Abbild& a : Abbilder)
        p.drawPixmap(a.pos, a.bild);
}

TRaumAufmass::TRaumAufmass(QWidget* parent) : TRaumAufmass(Aufbau::Sofort, parent) {}

TRaumAufmass::TRaumAufmass(Aufbau aufbau, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Bralo Zimmerriss"));
    QFont schrift(QStringLiteral("DejaVu Sans"));
    schrift.setPixelSize(11);
    setFont(schrift);
    resize(EntwurfBreite, EntwurfHoehe);
    if (aufbau == Aufbau::Sofort)
        ControlsAufbauen();
}

void TRaumAufmass::ControlsAufbauen() {
    ControlsAnlegen();
    // The second tap of a double tap must not pick a template or type a key.
    TTippsperre::beobachten(Panel1);
    TTippsperre::beobachten(Panelnb);
    // Every control stays inside the window: the bottom bar's width, and the
    // left column below the keypad.
    int rechts = 0;
    for (const Anker& a : m_anker) {
        if (!a.rechts && a.control != Button3 && a.control != Button4)
            rechts = std::max(rechts, a.entwurf.right() + 1);
    }
    setMinimumSize(rechts + 8, MindestHoehe);
    if (isVisible()) {
        // Controls made after the window was shown wait for their own show,
        // as Qt would have shown them with the window.
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!w->isWindow() && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                w->show();
        }
    }
    AnkerAnwenden();
    ZazorenBitmap = QImage(PaintBox1->size(), QImage::Format_RGB32);
    ZazorenBitmap.fill(Qt::white);
}

TRaumAufmass::~TRaumAufmass() {
    VerlaufBeenden(); // a normal end leaves no recovery file behind
}

void TRaumAufmass::anordnen(QWidget* control, const QRect& entwurf, bool rechts, bool unten,
                            bool oben) {
    control->setGeometry(entwurf);
    m_anker.push_back({control, entwurf, rechts, unten, oben});
}

void TRaumAufmass::ControlsAnlegen() {
    // Buttons and fields keep to the left column (top-anchored above the bar, the
    // tree grows with the window) or to the bottom bar (bottom-anchored); all
    // are at least TouchHoehe high.
    const QFontMetrics schrift(font());
    const auto knopf = [this, &schrift](const QString& text, const QRect& r, bool unten = false) {
        auto* b = new QPushButton(text, this);
        b->setFocusPolicy(Qt::StrongFocus);
        // The design sizes were made for a narrower font: shrink the caption,
        // not the button. Most fit; they keep the window's font.
        if (schrift.horizontalAdvance(text) > r.width() - 8) {
            QFont f = font();
            while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text) > r.width() - 8)
                f.setPixelSize(f.pixelSize() - 1);
            b->setFont(f);
        }
        anordnen(b, r, false, unten, !unten);
        return b;
    };
    const auto beschriftung = [this](const QString& text, const QRect& r, bool unten = false) {
        auto* l = new QLabel(text, this);
        anordnen(l, r, false, unten, !unten);
        return l;
    };
    const auto feld = [this](const QRect& r, bool unten = false) {
        auto* e = new QLineEdit(this);
        e->setProperty("tag", -1);
        anordnen(e, r, false, unten, !unten);
        return e;
    };

    PaintBox1 = new TZeichenflaeche(ZazorenBitmap, this);
    anordnen(PaintBox1, QRect(287, 0, 1022, Leiste - 3), true, true);

    TreeView = new QTreeWidget(this);
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    // A narrow step per level, so that a window's reveal row, three levels
    // deep, fits a tablet's tree without a sideways scroll.
    TreeView->setIndentation(10);
    QFont baumSchrift = TreeView->font();
    baumSchrift.setPixelSize(16);
    TreeView->setFont(baumSchrift);
    // Long totals scroll sideways instead of being cut off; lines for a finger.
    // The column is as wide as its lines, measured when they change: the
    // header's own fitting measures every line on each layout pass.
    TreeView->header()->setStretchLastSection(false);
    TreeView->setItemDelegate(new TTouchZeilen(TreeView));
    for (const auto signal : {&QTreeView::expanded, &QTreeView::collapsed})
        connect(TreeView, signal, this, [this] { TreeView->resizeColumnToContents(0); });
    anordnen(TreeView, QRect(-1, 0, BaumBreite, Spalte - 8), false, true);

    // Placed over the drawing area whenever it shows: see TastaturPlatzieren.
    Panelnb = new TZiffernblock(this);
    btDisto = Panelnb->btDisto;
    // Operators and brackets belong to formulas; they wake with the first box.
    for (QPushButton* b : Panelnb->rechenTasten())
        b->setEnabled(false);
    Panelnb->hide();
    Disto = DistoUmgebungFuer(this, DistoDateiFilter::Anwendung);
    Disto.messgeraetZeigen = [this] { MessgeraetZeigen(); };
    connect(btDisto, &QPushButton::clicked, this, [this] {
        // The transfer program types into the focused field: that stays the
        // field the user was in, also after a message box or file dialog.
        const QPointer<QWidget> feld = focusWidget();
        DistoPfad = DistoStarten(Disto);
        if (feld && feld->isVisible())
            feld->setFocus();
    });

    const auto zeile = [](int i) { return Spalte + i * Zeilenabstand; };
    Button5 = knopf(QStringLiteral("Fenster"), QRect(8, zeile(0), 132, TouchHoehe), true);
    Button6 = knopf(QStringLiteral("Tür"), QRect(8, zeile(1), 132, TouchHoehe), true);
    btFreieFormel =
        knopf(QStringLiteral("Freie Formel Wand"), QRect(8, zeile(2), 132, TouchHoehe), true);
    btFreieFormelDecke =
        knopf(QStringLiteral("Freie Formel Decke"), QRect(146, zeile(0), 132, TouchHoehe), true);
    btNotiz = knopf(QStringLiteral("Notiz"), QRect(146, zeile(1), 132, TouchHoehe), true);
    btZwischenlinie =
        knopf(QStringLiteral("Zwischenlinie"), QRect(146, zeile(2), 132, TouchHoehe), true);

    lbBreite = beschriftung(QStringLiteral("Breite"), QRect(12, zeile(3), 76, TouchHoehe), true);
    lbHoehe = beschriftung(QStringLiteral("Höhe"), QRect(12, zeile(4), 76, TouchHoehe), true);
    lbLeibung = beschriftung(QStringLiteral("Leibung"), QRect(12, zeile(5), 76, TouchHoehe), true);
    edBreite = feld(QRect(92, zeile(3), 110, TouchHoehe), true);
    edHoehe = feld(QRect(92, zeile(4), 110, TouchHoehe), true);
    edLeibung = feld(QRect(92, zeile(5), 110, TouchHoehe), true);
    for (QWidget* w : {static_cast<QWidget*>(lbBreite), static_cast<QWidget*>(lbHoehe),
                       static_cast<QWidget*>(lbLeibung), static_cast<QWidget*>(edBreite),
                       static_cast<QWidget*>(edHoehe), static_cast<QWidget*>(edLeibung)})
        w->hide();
    chbNichtBerechnen = new QCheckBox(QStringLiteral("Nicht berechnen"), this);
    chbNichtBerechnen->setStyleSheet(KastenStil);
    anordnen(chbNichtBerechnen, QRect(92, zeile(5), 186, TouchHoehe), false, true, false);
    chbNichtBerechnen->hide();

    // The bottom bar, left to right; the captions Button1, Button7 and
    // btFensterKopieren change to are measured too, so none is ever cut off.
    // The gaps are as narrow as a finger allows, so that the whole bar fits
    // a 1280 pixels wide tablet with the window's frame.
    int x = 287;
    const auto platz = [&x, &schrift](const QStringList& texte, int mindestens) {
        int breite = mindestens;
        for (const QString& t : texte)
            breite = std::max(breite, schrift.horizontalAdvance(t) + 20);
        const QRect r(x, Leiste, breite, TouchHoehe);
        x += breite + 4;
        return r;
    };
    Button1 =
        knopf(QStringLiteral("Neu Beginnen"),
              platz({QStringLiteral("Neu Beginnen"), QStringLiteral("Werte löschen")}, 100), true);
    Label2 =
        beschriftung(QStringLiteral("Raum Höhe"), platz({QStringLiteral("Raum Höhe")}, 0), true);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    x -= 2;
    edHoeheRaumInZazore = feld(platz({}, 90), true);
    Button2 = knopf(QStringLiteral("Zurück"), platz({}, 90), true);
    Button7 = knopf(
        QStringLiteral("Fenster löschen"),
        platz({QStringLiteral("Fenster löschen"), QStringLiteral("Tür löschen"),
               QStringLiteral("Zwischenlinie löschen"), QStringLiteral("Freieformel löschen")},
              100),
        true);
    Button7->setProperty("tag", -1);
    Button7->hide();
    btFensterKopieren =
        knopf(QStringLiteral("Fenster kopieren"),
              platz({QStringLiteral("Fenster kopieren"), QStringLiteral("Tür kopieren"),
                     QStringLiteral("Freieformel kopieren")},
                    100),
              true);
    btFensterKopieren->hide();
    Button8 = knopf(QStringLiteral("Speichern/Ende"),
                    platz({QStringLiteral("Speichern/Ende")}, 110), true);
    btRueckgaengig =
        knopf(QStringLiteral("Rückgängig"), platz({QStringLiteral("Rückgängig")}, 90), true);
    btWiederholen =
        knopf(QStringLiteral("Wiederholen"), platz({QStringLiteral("Wiederholen")}, 90), true);
    CheckBox1 = new QCheckBox(QStringLiteral("Immer Rechtewinkel zeichnen"), this);
    CheckBox1->setStyleSheet(KastenStil);
    anordnen(CheckBox1, QRect(287, Leiste + TouchHoehe + 2, 300, TouchHoehe), false, true, false);
    // Beside the check box, out of the way of every finger.
    lbMessgeraet =
        beschriftung(QString(), QRect(600, Leiste + TouchHoehe + 2, 620, TouchHoehe), true);
    // It names the meter as the meter names itself: never read as markup.
    lbMessgeraet->setTextFormat(Qt::PlainText);
    lbMessgeraet->hide();
    // Over the foot of the drawing area, where the eyes are while typing.
    lbHinweis = new QLabel(this);
    lbHinweis->setTextFormat(Qt::PlainText);
    lbHinweis->setWordWrap(true);
    lbHinweis->setMargin(8);
    lbHinweis->setStyleSheet(
        QStringLiteral("background: #fff3c4; border: 1px solid #c9a400; font-size: 15px;"));
    lbHinweis->hide();
    m_hinweisUhr = new QTimer(this);
    m_hinweisUhr->setSingleShot(true);
    m_hinweisUhr->setInterval(HinweisDauerMs);
    connect(m_hinweisUhr, &QTimer::timeout, lbHinweis, &QLabel::hide);
    Button3 = knopf(QStringLiteral("+"), QRect(x, Leiste, TouchHoehe, TouchHoehe), true);
    Button4 = knopf(QStringLiteral("-"), QRect(x, Leiste, TouchHoehe, TouchHoehe), true);
    Button3->hide();
    Button4->hide();

    richEditDecke = new FormelFeldBox(QStringLiteral("Decke"), this);
    richEditDecke->setGeometry(287, 180, 185, 89);
    richEditDecke->hide();
    richEditNotiz = new FormelFeldBox(QStringLiteral("Notiz"), this);
    richEditNotiz->setGeometry(287, 275, 185, 89);
    richEditNotiz->hide();
    BoxEinrichten(richEditDecke, TagDecke);
    BoxEinrichten(richEditNotiz, TagNotiz);
    // A note is text: a tap on it brings the on-screen keyboard.
    TastaturBeiBeruehrung(richEditNotiz);

    connect(Button8, &QPushButton::clicked, this, &TRaumAufmass::Button8Click);
    connect(chbNichtBerechnen, &QCheckBox::clicked, this, &TRaumAufmass::chbNichtBerechnenClick);
    // The press is handled once the view is done with it: handling it may
    // rebuild the tree under the view's feet.
    connect(TreeView, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* knoten) {
        const int index = knoten->data(0, Qt::UserRole).toInt();
        const auto art = KnotenArt(knoten->data(0, Qt::UserRole + 1).toInt());
        QTimer::singleShot(0, this, [this, index, art] { KnotenWaehlen(index, art); });
    });
    connect(Button1, &QPushButton::clicked, this, &TRaumAufmass::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TRaumAufmass::Button2Click);
    connect(Button5, &QPushButton::clicked, this, &TRaumAufmass::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TRaumAufmass::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TRaumAufmass::Button7Click);
    connect(btFensterKopieren, &QPushButton::clicked, this, &TRaumAufmass::btFensterKopierenClick);
    connect(btZwischenlinie, &QPushButton::clicked, this, &TRaumAufmass::btZwischenlinieClick);
    connect(btFreieFormel, &QPushButton::clicked, this, &TRaumAufmass::btFreieFormelClick);
    connect(btFreieFormelDecke, &QPushButton::clicked, this,
            &TRaumAufmass::btFreieFormelDeckeClick);
    connect(btNotiz, &QPushButton::clicked, this, &TRaumAufmass::btNotizClick);
    connect(PaintBox1, &TZeichenflaeche::gedrueckt, this, &TRaumAufmass::PaintBox1MouseDown);
    connect(PaintBox1, &TZeichenflaeche::bewegt, this, &TRaumAufmass::PaintBox1MouseMove);
    connect(PaintBox1, &TZeichenflaeche::losgelassen, this, &TRaumAufmass::PaintBox1MouseUp);
    for (QPushButton* taste : Panelnb->tasten())
        connect(taste, &QPushButton::clicked, this, [this, taste] { nb0Click(taste); });

    VorlagenPanelAnlegen();
    VerlaufEinrichten();
}

void TRaumAufmass::VorlagenPanelAnlegen() {
    Panel1 = new QWidget(this);
    Panel1->setAutoFillBackground(true);
    // Large captions for all its controls at once.
    QFont gross = font();
    gross.setPixelSize(20);
    Panel1->setFont(gross);
    // The whole client area: no strip of the editor shows below or beside it.
    anordnen(Panel1, QRect(0, 0, EntwurfBreite, EntwurfHoehe), true, true);
    auto* raster = new QGridLayout(Panel1);
    for (int spalte = 0; spalte < 3; ++spalte)
        raster->setColumnStretch(spalte, 1);
    raster->setRowStretch(0, 401);
    raster->setRowStretch(1, 401);
    raster->setRowStretch(2, 198);

    const auto vorlagenKnopf = [this, raster](Vorlage v, const QString& text, int zeile, int spalte,
                                              void (TRaumAufmass::*handler)()) {
        auto* b = new QToolButton(Panel1);
        b->setText(text);
        b->setProperty("vorlage", int(v));
        b->setIconSize(QSize(160, 100));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        raster->addWidget(b, zeile, spalte);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    btFreiHand = vorlagenKnopf(Vorlage::FreiHand, QStringLiteral("Frei Hand"), 0, 0,
                               &TRaumAufmass::btFreiHandClick);
    btRechteck = vorlagenKnopf(Vorlage::Rechteck, QStringLiteral("Rechteck"), 0, 1,
                               &TRaumAufmass::btRechteckClick);
    btTrapez = vorlagenKnopf(Vorlage::Trapez, QStringLiteral("Trapez"), 0, 2,
                             &TRaumAufmass::btTrapezClick);
    btLForm =
        vorlagenKnopf(Vorlage::LForm, QStringLiteral("L-Form"), 1, 0, &TRaumAufmass::btLFormClick);
    btUForm =
        vorlagenKnopf(Vorlage::UForm, QStringLiteral("U-Form"), 1, 1, &TRaumAufmass::btUFormClick);
    btTrapez2 = vorlagenKnopf(Vorlage::Trapez2, QStringLiteral("Trapez"), 1, 2,
                              &TRaumAufmass::btTrapez2Click);

    auto* Label1 = new QLabel(QStringLiteral("Raum Höhe"), Panel1);
    raster->addWidget(Label1, 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    edRaumHoehe = new QLineEdit(Panel1);
    edRaumHoehe->setFixedSize(160, 44);
    raster->addWidget(edRaumHoehe, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    Panel1->hide();
    for (QLineEdit* feld : {edBreite, edHoehe, edLeibung, edRaumHoehe, edHoeheRaumInZazore}) {
        ZifferneingabeEinrichten(feld);
        connect(feld, &QLineEdit::textChanged, this, [this, feld] { edChange(feld); });
    }
    TabReihenfolgeSetzen();
}

void TRaumAufmass::VorlagenPanelZeigen() {
    // The pictures are drawn when the panel is first wanted, not at every start.
    if (!m_vorlagenBilder) {
        m_vorlagenBilder = true;
        for (QToolButton* b : {btFreiHand, btRechteck, btTrapez, btLForm, btUForm, btTrapez2})
            b->setIcon(QIcon(vorlagenBild(Vorlage(b->property("vorlage").toInt()))));
    }
    Panel1->show();
    Panel1->raise();
}

QPoint TRaumAufmass::paintBoxPos() const {
    return PaintBox1->pos();
}

void TRaumAufmass::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    AnkerAnwenden();
    // FormResize: the picture follows the drawing area; a length field stays.
    if (!ZazorenBitmap.isNull() && ZazorenBitmap.size() != PaintBox1->size()) {
        ZazorenBitmap = QImage(PaintBox1->size(), QImage::Format_RGB32);
        ZazoreZeichnen(-1, -1, false);
    }
}

void TRaumAufmass::AnkerAnwenden() {
    if (!PaintBox1)
        return; // resized before the controls are built
    const int linksVorher = PaintBox1->x();
    const int dx = width() - EntwurfBreite;
    const int dy = height() - EntwurfHoehe;
    for (const Anker& a : m_anker) {
        QRect r = a.entwurf;
        if (a.rechts)
            r.setWidth(r.width() + dx);
        if (a.unten && a.oben)
            r.setHeight(r.height() + dy);
        else if (a.unten)
            r.translate(0, dy);
        a.control->setGeometry(r);
    }
    // A wider tree, so that its long lines fit; the drawing area gives way.
    const int anteil = int(std::ceil(width() * BaumAnteil));
    const int mehr = anteil > BaumBreite ? std::max(anteil, BaumMindestens) - BaumBreite : 0;
    if (mehr > 0) {
        TreeView->setGeometry(TreeView->geometry().adjusted(0, 0, mehr, 0));
        PaintBox1->setGeometry(PaintBox1->geometry().adjusted(mehr, 0, 0, 0));
    }
    // Boxes and the length field lie in window coordinates: they keep their
    // place on the sketch when the drawing area moves.
    if (const int verschoben = PaintBox1->x() - linksVorher; verschoben != 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{richEditDecke, richEditNotiz, edLaenge})
            if (w)
                w->move(w->pos() + QPoint(verschoben, 0));
        for (QWidget* w : FormelFeldBoxen)
            if (w)
                w->move(w->pos() + QPoint(verschoben, 0));
    }
    TastaturPlatzieren();
}

void TRaumAufmass::TabReihenfolgeSetzen() {
    const QList<QWidget*> reihe = {Button1,
                                   Button2,
                                   CheckBox1,
                                   Button3,
                                   Button4,
                                   Button5,
                                   Button6,
                                   Button7,
                                   edBreite,
                                   edHoehe,
                                   edLeibung,
                                   TreeView,
                                   Panel1,
                                   btFensterKopieren,
                                   btFreieFormel,
                                   edHoeheRaumInZazore,
                                   Button8,
                                   btNotiz,
                                   btFreieFormelDecke,
                                   richEditDecke,
                                   richEditNotiz,
                                   btZwischenlinie,
                                   chbNichtBerechnen};
    for (qsizetype i = 0; i + 1 < reihe.size(); ++i)
        setTabOrder(reihe[i], reihe[i + 1]);
}
