#include "dialogs/FormAbfrageHoehe.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/Tastenregeln.h"

namespace {

// Keys sized for fingers: 61 pixels with a gap of 6, bold 13 points.
constexpr int Tastenmass = 61;
constexpr int Tastenabstand = 6;

QPushButton* taste(QWidget* panel, const char* name, const QString& beschriftung) {
    auto* b = new QPushButton(beschriftung, panel);
    b->setObjectName(QLatin1String(name));
    // The field keeps the focus (and its caret and selection) while keys are pressed.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setBold(true);
    f.setPointSize(13);
    b->setFont(f);
    b->setMinimumSize(Tastenmass, Tastenmass);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return b;
}

} // namespace

TAbfrageHoehe::TAbfrageHoehe(QWidget* owner, int NachKomma)
    : QDialog(owner), m_nachKomma(NachKomma) {
    setWindowTitle(QStringLiteral("Achtung! - Keine Höhe angegeben"));
    Disto = DistoUmgebungFuer(this, DistoDateiFilter::Keiner);

    QFont gross = font();
    gross.setPixelSize(18);
    setFont(gross);

    lbKeineHoehe = new QLabel(QStringLiteral("Sie haben keine Höhe eingetragen! "), this);
    lbHoeheEintragen = new QLabel(QStringLiteral("Sie können jetzt die Höhe hier eintragen"), this);
    QFont fett = lbKeineHoehe->font();
    fett.setBold(true);
    lbKeineHoehe->setFont(fett);

    edHoehe = new QLineEdit(this);
    edHoehe->setObjectName(QStringLiteral("edHoehe"));
    QFont feldSchrift = edHoehe->font();
    feldSchrift.setPixelSize(28);
    edHoehe->setFont(feldSchrift);
    edHoehe->setMinimumHeight(Tastenmass);
    edHoehe->installEventFilter(this);
    connect(edHoehe, &QLineEdit::textChanged, this, &TAbfrageHoehe::edHoeheChange);

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));
    for (QPushButton* b : {btOK, btAbbrechen})
        b->setMinimumSize(2 * Tastenmass + Tastenabstand, Tastenmass);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

    cbDontRemember = new QCheckBox(QStringLiteral("Nicht mehr Erinnern"), this);
    cbDontRemember->setObjectName(QStringLiteral("cbDontRemember"));
    cbDontRemember->setMinimumHeight(Tastenmass);
    cbDontRemember->setStyleSheet(
        QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }"));

    // The keypad, laid out as the editor's.
    Panelnb = new QWidget(this);
    Panelnb->setObjectName(QStringLiteral("Panelnb"));
    Panelnb->setFixedSize(280, 417);
    auto* raster = new QGridLayout(Panelnb);
    raster->setContentsMargins(Tastenabstand, 7, Tastenabstand, Tastenabstand);
    raster->setSpacing(Tastenabstand);
    btDisto = taste(Panelnb, "btDisto", QStringLiteral("Disto"));
    // The left arrow of the back key, which is known by itself and not by its caption.
    nbBack = taste(Panelnb, "nbBack", QStringLiteral("\u2190"));
    nbDiv = taste(Panelnb, "nbDiv", QStringLiteral("/"));
    nbMul = taste(Panelnb, "nbMul", QStringLiteral("*"));
    nbMinus = taste(Panelnb, "nbMinus", QStringLiteral("-"));
    nbPlus = taste(Panelnb, "nbPlus", QStringLiteral("+"));
    nb7 = taste(Panelnb, "nb7", QStringLiteral("7"));
    nb8 = taste(Panelnb, "nb8", QStringLiteral("8"));
    nb9 = taste(Panelnb, "nb9", QStringLiteral("9"));
    nb4 = taste(Panelnb, "nb4", QStringLiteral("4"));
    nb5 = taste(Panelnb, "nb5", QStringLiteral("5"));
    nb6 = taste(Panelnb, "nb6", QStringLiteral("6"));
    nb1 = taste(Panelnb, "nb1", QStringLiteral("1"));
    nb2 = taste(Panelnb, "nb2", QStringLiteral("2"));
    nb3 = taste(Panelnb, "nb3", QStringLiteral("3"));
    nbEnter = taste(Panelnb, "nbEnter", QStringLiteral("Enter"));
    nb0 = taste(Panelnb, "nb0", QStringLiteral("0"));
    nbKomma = taste(Panelnb, "nbKomma", QStringLiteral(","));
    raster->addWidget(btDisto, 0, 0, 1, 2);
    raster->addWidget(nbBack, 1, 0);
    raster->addWidget(nbDiv, 1, 1);
    raster->addWidget(nbMul, 1, 2);
    raster->addWidget(nbMinus, 1, 3);
    raster->addWidget(nb7, 2, 0);
    raster->addWidget(nb8, 2, 1);
    raster->addWidget(nb9, 2, 2);
    raster->addWidget(nbPlus, 2, 3, 2, 1);
    raster->addWidget(nb4, 3, 0);
    raster->addWidget(nb5, 3, 1);
    raster->addWidget(nb6, 3, 2);
    raster->addWidget(nb1, 4, 0);
    raster->addWidget(nb2, 4, 1);
    raster->addWidget(nb3, 4, 2);
    raster->addWidget(nbEnter, 4, 3, 2, 1);
    raster->addWidget(nb0, 5, 0, 1, 2);
    raster->addWidget(nbKomma, 5, 2);
    // Only numbers belong in a height.
    for (QPushButton* b : {nbDiv, nbMul, nbMinus, nbPlus})
        b->setEnabled(false);
    for (QPushButton* b :
         {nb0, nb1, nb2, nb3, nb4, nb5, nb6, nb7, nb8, nb9, nbKomma, nbBack, nbEnter})
        connect(b, &QPushButton::clicked, this, [this, b] { nb0Click(b); });
    connect(btDisto, &QPushButton::clicked, this, &TAbfrageHoehe::btDistoClick);

    auto* links = new QVBoxLayout;
    links->addWidget(lbKeineHoehe);
    links->addWidget(lbHoeheEintragen);
    links->addWidget(edHoehe);
    links->addWidget(cbDontRemember);
    links->addStretch(1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btOK);
    knoepfe->addWidget(btAbbrechen);
    links->addLayout(knoepfe);
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addWidget(Panelnb, 0, Qt::AlignTop);

    // A complete height moves the focus on to OK.
    setTabOrder(edHoehe, btOK);
    setTabOrder(btOK, btAbbrechen);
    setTabOrder(btAbbrechen, cbDontRemember);
    edHoehe->setFocus();
}

bool TAbfrageHoehe::dezimalenVoll() const {
    return NachKommaVoll(edHoehe->text(), m_nachKomma);
}

bool TAbfrageHoehe::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != edHoehe || ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    auto* taste = static_cast<QKeyEvent*>(ereignis);
    if (taste->key() == Qt::Key_Return || taste->key() == Qt::Key_Enter) {
        accept();
        return true;
    }
    // Keys of the window rather than of the field: focus moves and closing.
    if (taste->key() == Qt::Key_Tab || taste->key() == Qt::Key_Backtab ||
        taste->key() == Qt::Key_Escape)
        return false;
    // Editing shortcuts would put text in past the rules.
    if (taste->matches(QKeySequence::Paste) || taste->matches(QKeySequence::Cut) ||
        taste->matches(QKeySequence::Undo) || taste->matches(QKeySequence::Redo))
        return true;
    const QString text = taste->text();
    // Keys without a character (arrows, Home, Delete …) move and edit as usual.
    if (text.isEmpty())
        return false;
    const auto zeichen = ZeichenFuerZahlenfeld(text.front());
    if (!zeichen)
        return true;
    if (*zeichen == QChar(8))
        return false;
    if (dezimalenVoll())
        return true;
    if (*zeichen != text.front()) {
        // A point from the keyboard types the decimal comma.
        edHoehe->insert(QString(*zeichen));
        return true;
    }
    return false;
}

void TAbfrageHoehe::edHoeheChange() {
    if (dezimalenVoll()) {
        fokusNachEdHoehe();
        return;
    }
    const QString text = edHoehe->text();
    const QString gekuerzt = NachKommaKuerzen(text, m_nachKomma);
    if (gekuerzt != text) {
        feldSetzen(gekuerzt, int(gekuerzt.size()));
        edHoeheChange();
    }
}

void TAbfrageHoehe::feldSetzen(const QString& text, int caret) {
    const QSignalBlocker sperre(edHoehe);
    edHoehe->setText(text);
    edHoehe->setCursorPosition(caret);
}

void TAbfrageHoehe::fokusNachEdHoehe() {
    for (QWidget* w = edHoehe->nextInFocusChain(); w && w != edHoehe; w = w->nextInFocusChain()) {
        if (w->isWindow())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled() &&
            isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TAbfrageHoehe::nb0Click(QPushButton* taste) {
    const bool auswahl = edHoehe->hasSelectedText();
    const int s = auswahl ? edHoehe->selectionStart() : edHoehe->cursorPosition();
    const int laenge = auswahl ? int(edHoehe->selectedText().size()) : 0;
    if (taste == nbEnter) {
        accept();
        return;
    }
    if (taste == nbBack) {
        const QString neu = ZeichenLoeschen(edHoehe->text(), s, laenge);
        // The caret stays at its offset (at the end when the text got shorter).
        feldSetzen(neu, std::min(s, int(neu.size())));
        edHoeheChange();
        return;
    }
    if (dezimalenVoll())
        return;
    const Feldtext neu = TasteEinfuegen(edHoehe->text(), s, laenge, taste->text());
    feldSetzen(neu.text, neu.caret);
    edHoeheChange();
}

void TAbfrageHoehe::btDistoClick() {
    DistoStarten(Disto);
    edHoehe->setFocus();
}
