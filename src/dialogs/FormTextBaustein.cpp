// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormTextBaustein.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/FormTastatur.h"
#include "dialogs/Rueckfrage.h"
#include "sketch/Meldungstext.h"

namespace {

// Height in pixels shared by the text field and every button, so each is large enough to hit with
// a finger.
constexpr int Knopfhoehe = 56;

// Titles of the warning boxes: Eingabefehler when a typed text is refused, Auswahlfehler when an
// action needs a selected module and none is selected.
const QString Eingabefehler = QStringLiteral("Eingabefehler");
const QString Auswahlfehler = QStringLiteral("Auswahlfehler");

// A warning with only an OK button; it is modal, so the caller goes on only after the user has
// closed it.
void meldung(QWidget* besitzer, const QString& titel, const QString& text) {
    QMessageBox::warning(besitzer, titel, text, QMessageBox::Ok);
}

} // namespace

// m_pfad is taken once here and used for the read at the end of the constructor and for every
// later save.
TTextBaustein::TTextBaustein(QWidget* owner, QLineEdit* ziel)
    : QDialog(owner), m_ziel(ziel), m_pfad(TextbausteinPfad()) {
    setObjectName(QStringLiteral("TextBaustein"));
    setWindowTitle(QStringLiteral("Raumbezeichnung"));
    // The larger pixel size is set on the dialog itself so the list, the label, the field and all
    // buttons inherit it.
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    lbBaustein = new QListWidget(this);
    lbBaustein->setObjectName(QStringLiteral("lbBaustein"));
    lbBaustein->setSelectionMode(QAbstractItemView::SingleSelection);
    lbBaustein->setMinimumSize(360, 320);
    // A single click shows the module in edText; a double click goes straight to ButtonOkClick and
    // hands the module to the target, as Übernehmen would.
    connect(lbBaustein, &QListWidget::itemClicked, this, &TTextBaustein::lbBausteinClick);
    connect(lbBaustein, &QListWidget::itemDoubleClicked, this, &TTextBaustein::ButtonOkClick);

    lbText = new QLabel(QStringLiteral("Text"), this);
    edText = new QLineEdit(this);
    edText->setObjectName(QStringLiteral("edText"));
    edText->setMinimumHeight(Knopfhoehe);
    // The dialog filters the field's keys itself: Enter saves the text as a new module, and Up and
    // Down walk the list while the focus stays in the field.
    edText->installEventFilter(this);
    // A tap on the text brings the on-screen keyboard. The field mostly has the
    // focus already (the dialog gives it back after every change), so the tap
    // itself counts, not the focus.
    TastaturBeiBeruehrung(edText, TastaturAnlass::Tippen, [this] { edText->setFocus(); });
    lbText->setBuddy(edText);

    const auto knopf = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, no button is pressed by Enter, so Enter in edText reaches
        // eventFilter instead.
        b->setAutoDefault(false);
        b->setMinimumSize(160, Knopfhoehe);
        return b;
    };
    btNeu = knopf("btNeu", QStringLiteral("Speichern"));
    btaendern = knopf("btaendern", QStringLiteral("Ändern"));
    btloeschen = knopf("btloeschen", QStringLiteral("Löschen"));
    ButtonOk = knopf("ButtonOk", QStringLiteral("Ü&bernehmen"));
    ButtonCancel = knopf("ButtonCancel", QStringLiteral("&Abbrechen"));
    connect(btNeu, &QPushButton::clicked, this, &TTextBaustein::btNeuClick);
    connect(btaendern, &QPushButton::clicked, this, &TTextBaustein::btaendernClick);
    connect(btloeschen, &QPushButton::clicked, this, &TTextBaustein::btloeschenClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TTextBaustein::ButtonOkClick);
    // Cancel rejects at once and leaves the target field as it was.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(lbText);
    rechts->addWidget(edText);
    rechts->addWidget(btNeu);
    rechts->addWidget(btaendern);
    rechts->addWidget(btloeschen);
    rechts->addStretch(1);
    rechts->addWidget(ButtonOk);
    rechts->addWidget(ButtonCancel);
    auto* haupt = new QHBoxLayout(this);
    haupt->addWidget(lbBaustein, 1);
    haupt->addLayout(rechts);

    m_bausteine = TextbausteineLesen(m_pfad);
    // Starts with the last row selected; with an empty list size()-1 is -1, nothing is selected
    // and auswahlZeigen clears edText.
    listeFuellen(m_bausteine.Texte.size() - 1);
    auswahlZeigen();
    if (!m_bausteine.Lesefehler.isEmpty()) {
        // Whatever lies there is not written over: the list only serves to pick.
        for (QPushButton* b : {btNeu, btaendern, btloeschen})
            b->setEnabled(false);
        // The editing buttons are already disabled while the message is open; Übernehmen stays
        // enabled, so any modules that were read can still be picked.
        QMessageBox::critical(
            this, QStringLiteral("Fehler"),
            QStringLiteral("Die Textbausteine können nicht gelesen werden:\n%1\n%2")
                .arg(NameGekuerzt(m_pfad), m_bausteine.Lesefehler));
    }
}

bool TTextBaustein::gesperrt() const {
    return !m_bausteine.Lesefehler.isEmpty();
}

// Row of the first selected item, or -1 when none is selected; SingleSelection allows at most one.
int TTextBaustein::auswahl() const {
    const QList<QListWidgetItem*> gewaehlt = lbBaustein->selectedItems();
    return gewaehlt.isEmpty() ? -1 : lbBaustein->row(gewaehlt.constFirst());
}

// Returns true, after warning the user, when nothing is selected, so each caller can simply
// return.
bool TTextBaustein::ohneAuswahl() {
    if (auswahl() >= 0)
        return false;
    meldung(this, Auswahlfehler, QStringLiteral("Bitte einen Textbaustein auswählen."));
    return true;
}

// Rebuilds the whole list from m_bausteine.Texte; auswahlZeile is selected only when it is a valid
// row, so -1 or a row past the end leaves no selection.
void TTextBaustein::listeFuellen(qsizetype auswahlZeile) {
    lbBaustein->clear();
    lbBaustein->addItems(m_bausteine.Texte);
    if (auswahlZeile >= 0 && auswahlZeile < lbBaustein->count())
        lbBaustein->setCurrentRow(int(auswahlZeile));
}

// Copies the selected module into edText, or empties it when nothing is selected, and selects all
// of it so that the next character typed replaces it.
void TTextBaustein::auswahlZeigen() {
    const int zeile = auswahl();
    edText->setText(zeile < 0 ? QString() : m_bausteine.Texte.at(zeile));
    edText->selectAll();
    edText->setFocus();
}

// Writes the whole list in one go; on failure it names the shortened path and, when one is given,
// the reason, and returns false.
bool TTextBaustein::speichern() {
    QString grund;
    if (TextbausteineSchreiben(m_pfad, m_bausteine, &grund))
        return true;
    const QString pfad = NameGekuerzt(m_pfad);
    // The wording depends on the list: with no modules left, the message speaks of deleting the
    // file rather than saving it.
    QString text =
        m_bausteine.Texte.isEmpty()
            ? QStringLiteral("Die Datei der Textbausteine konnte nicht gelöscht werden:\n%1")
                  .arg(pfad)
            : QStringLiteral("Die Textbausteine konnten nicht gespeichert werden:\n%1").arg(pfad);
    if (!grund.isEmpty())
        text += u'\n' + grund;
    QMessageBox::critical(this, QStringLiteral("Fehler"), text);
    return false;
}

bool TTextBaustein::neuerTextZulaessig(const QString& text) {
    if (text.isEmpty()) {
        meldung(this, Eingabefehler, QStringLiteral("Bitte einen Text eingeben."));
        return false;
    }
    // The comparison is exact, so a text that differs from a module only in case or in surrounding
    // spaces is accepted.
    if (m_bausteine.Texte.contains(text)) {
        meldung(this, Eingabefehler, QStringLiteral("Textbaustein schon vorhanden."));
        return false;
    }
    return true;
}

void TTextBaustein::btNeuClick() {
    if (gesperrt())
        return;
    const QString text = edText->text();
    if (!neuerTextZulaessig(text))
        return;
    // The row returned by TextbausteinEinfuegen is selected after the refill, so the new module
    // shows as selected and auswahlZeigen puts it back into edText.
    listeFuellen(TextbausteinEinfuegen(m_bausteine.Texte, text));
    speichern();
    auswahlZeigen();
}

void TTextBaustein::btaendernClick() {
    if (gesperrt())
        return;
    if (ohneAuswahl())
        return;
    const QString text = edText->text();
    if (!neuerTextZulaessig(text))
        return;
    // A change is a removal of the old text followed by a new insertion, so its place in the list
    // is decided again; the selected row is read before removeAt shifts the rows after it.
    m_bausteine.Texte.removeAt(auswahl());
    listeFuellen(TextbausteinEinfuegen(m_bausteine.Texte, text));
    speichern();
    auswahlZeigen();
}

void TTextBaustein::btloeschenClick() {
    if (gesperrt())
        return;
    if (ohneAuswahl())
        return;
    if (!LoeschenBestaetigt(this, QStringLiteral("Warnung"),
                            QStringLiteral("Möchten Sie den Textbaustein „%1“ wirklich löschen?")
                                .arg(m_bausteine.Texte.at(auswahl()))))
        return;
    m_bausteine.Texte.removeAt(auswahl());
    // After a delete the last row is selected; when the list becomes empty, nothing is selected
    // and edText is cleared.
    listeFuellen(m_bausteine.Texte.size() - 1);
    speichern();
    auswahlZeigen();
}

void TTextBaustein::ButtonOkClick() {
    // A selection is needed even when edText holds text; an empty field falls back to the selected
    // module, otherwise the field's text is taken as typed.
    if (ohneAuswahl())
        return;
    QString text = edText->text();
    if (text.isEmpty())
        text = m_bausteine.Texte.at(auswahl());
    // m_ziel is a QPointer, so a target destroyed while the dialog was open is skipped and the
    // dialog still accepts.
    if (m_ziel) {
        m_ziel->setText(text);
        m_ziel->setFocus();
    }
    accept();
}

void TTextBaustein::lbBausteinClick() {
    auswahlZeigen();
}

bool TTextBaustein::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt != edText)
        return QDialog::eventFilter(objekt, ereignis);
    if (ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    const int taste = static_cast<QKeyEvent*>(ereignis)->key();
    const int zeile = auswahl();
    // Returning true consumes the key, so the arrows never move the caret and Enter never reaches
    // the dialog. Example: with no selection (row -1), Down selects row 0, while Up on row 0 does
    // nothing.
    switch (taste) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores the typed text as a new module; it does not hand it over to the target.
        btNeuClick();
        return true;
    case Qt::Key_Down:
        if (zeile + 1 < lbBaustein->count()) {
            lbBaustein->setCurrentRow(zeile + 1);
            auswahlZeigen();
        }
        return true;
    case Qt::Key_Up:
        if (zeile > 0) {
            lbBaustein->setCurrentRow(zeile - 1);
            auswahlZeigen();
        }
        return true;
    default:
        return QDialog::eventFilter(objekt, ereignis);
    }
}
