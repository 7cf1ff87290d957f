// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormKonflikt.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/Auswahlliste.h"
#include "dialogs/Modalergebnis.h"
#include "dialogs/Rueckfrage.h"
#include "project/Projektsumme.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Konfliktloesung.h"

namespace {

// One version as the comparison shows it: time, device, the figures of the
// project table. geraetZeile: an empty line where the other side names its
// device, so that the two sides' figures stand on the same lines.
QString fassungText(const QString& ordner, const QString& datei, const QString& geraet,
                    bool geraetZeile, int nachKomma, Abrechnung abrechnung) {
    // The lines are joined with "<br>" because the labels that show them use rich text. For the
    // same reason, every text taken from a file or a name is HTML-escaped before it goes in.
    QStringList zeilen;
    const QFileInfo info(ordner + datei);
    // A version whose file no longer exists shows only this one line, with no time, device or
    // figures.
    if (!info.exists()) {
        zeilen << QStringLiteral("nicht mehr vorhanden");
        return zeilen.join(QStringLiteral("<br>"));
    }
    zeilen << QStringLiteral("Geändert: %1")
                  .arg(info.lastModified().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!geraet.isEmpty())
        zeilen << QStringLiteral("Gerät: %1").arg(geraet.toHtmlEscaped());
    else if (geraetZeile)
        zeilen << QStringLiteral("&nbsp;");
    // The figures come from reading this one file as a room of the project. The same decimal
    // places and billing are used for both sides, so the two sides compare like with like.
    const ProjektRaum raum = EinenRaumLesen(ordner, datei, nachKomma, abrechnung);
    const QStringList werte = RaumTabellenZeile(raum, nachKomma);
    // An empty row of values stands for a failed read. The room's error text then fills the place
    // of the figures.
    if (werte.isEmpty()) {
        zeilen << raum.Fehler.toHtmlEscaped();
    } else {
        const QStringList kopf = TabellenKopf();
        // From the third column on, each value is shown with its table heading as label, and an
        // empty value shows as a dash. The loop stops at the shorter of the heading list and the
        // value list, so a short row never reads past its end.
        for (qsizetype i = 2; i < kopf.size() && i < werte.size(); ++i)
            zeilen << QStringLiteral("%1: %2").arg(kopf[i], werte[i].isEmpty() ? QStringLiteral("–")
                                                                               : werte[i]);
    }
    return zeilen.join(QStringLiteral("<br>"));
}

} // namespace

TKonflikt::TKonflikt(QWidget* owner, const QString& projektOrdner, const Konfliktkopie& kopie,
                     int nachKomma, Abrechnung abrechnung)
    : QDialog(owner), m_ordner(projektOrdner), m_kopie(kopie) {
    setObjectName(QStringLiteral("Konflikt"));
    setWindowTitle(QStringLiteral("Konflikt"));
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    auto* hinweis = new QLabel(
        QStringLiteral("Diese Zazore wurde auf zwei Geräten geändert. Welche Fassung gilt?"), this);
    hinweis->setWordWrap(true);
    // The room's side gets an empty device line exactly when the copy names a device. Without it,
    // the copy's figures would sit one line lower than the room's.
    lbRaum = new QLabel(
        fassungText(m_ordner, kopie.Original, {}, !kopie.Geraet.isEmpty(), nachKomma, abrechnung),
        this);
    lbKopie = new QLabel(
        fassungText(m_ordner, kopie.Datei, kopie.Geraet, false, nachKomma, abrechnung), this);
    // The file names may be long and break anywhere; the figures below never break, so
    // the two sides stay line by line beside each other.
    for (QLabel* l : {lbRaum, lbKopie}) {
        l->setTextFormat(Qt::RichText);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        l->setMinimumWidth(420);
    }
    lbRaumDatei = new QLabel(kopie.Original, this);
    lbKopieDatei = new QLabel(kopie.Datei, this);
    for (QLabel* l : {lbRaumDatei, lbKopieDatei}) {
        QFont fett = l->font();
        fett.setBold(true);
        l->setFont(fett);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        // Break a long copy name at its dots and dashes too.
        l->setText(l->text()
                       .replace(u'.', QStringLiteral(".\u200B"))
                       .replace(u'-', QStringLiteral("-\u200B")));
        l->setMaximumWidth(520);
    }
    btRaumBehalten = AuswahlKnopf(this, "btRaumBehalten", QStringLiteral("Diese behalten"), 240);
    btKopieBehalten = AuswahlKnopf(this, "btKopieBehalten", QStringLiteral("Diese behalten"), 240);
    btBeideBehalten = AuswahlKnopf(this, "btBeideBehalten", QStringLiteral("Beide behalten"), 240);
    btAbbrechen = AuswahlKnopf(this, "btAbbrechen", QStringLiteral("Abbrechen"), 240);
    // Nothing to keep of a room that is gone but the copy.
    btRaumBehalten->setEnabled(QFileInfo::exists(m_ordner + kopie.Original));
    connect(btRaumBehalten, &QPushButton::clicked, this, &TKonflikt::btRaumBehaltenClick);
    connect(btKopieBehalten, &QPushButton::clicked, this, &TKonflikt::btKopieBehaltenClick);
    connect(btBeideBehalten, &QPushButton::clicked, this, &TKonflikt::btBeideBehaltenClick);
    // Cancelling closes with Modal::Cancel and carries out nothing.
    connect(btAbbrechen, &QPushButton::clicked, this, [this] { done(Modal::Cancel); });

    auto* seiten = new QGridLayout;
    seiten->addWidget(lbRaumDatei, 0, 0);
    seiten->addWidget(lbKopieDatei, 0, 1);
    seiten->addWidget(lbRaum, 1, 0);
    seiten->addWidget(lbKopie, 1, 1);
    seiten->addWidget(btRaumBehalten, 2, 0);
    seiten->addWidget(btKopieBehalten, 2, 1);
    auto* unten = new QHBoxLayout;
    unten->addWidget(btBeideBehalten);
    unten->addStretch(1);
    unten->addWidget(btAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(hinweis);
    haupt->addLayout(seiten, 1);
    haupt->addSpacing(AuswahlKnopfHoehe / 2);
    haupt->addLayout(unten);
    // A hasty tap keeps both.
    btAbbrechen->setDefault(true);
    btAbbrechen->setFocus();
}

// Runs one file step. When it throws a DateiZugriffsFehler, the reason is shown and the dialog
// stays open, so the user can choose again. Only a step that returns normally closes the dialog
// with Modal::Ok. Any other exception is not caught here.
template <class Schritt> void TKonflikt::ausfuehren(Schritt schritt) {
    try {
        schritt();
    } catch (const DateiZugriffsFehler& fehler) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), fehler.grund());
        return;
    }
    done(Modal::Ok);
}

void TKonflikt::btRaumBehaltenClick() {
    // Keeping the room means giving up the copy, so the user is asked first and the question names
    // the copy's file. A "no" leaves the dialog open and changes nothing.
    if (LoeschenBestaetigt(this, QStringLiteral("Zazore löschen"),
                           QStringLiteral("Möchten Sie die andere Fassung „%1“ wirklich löschen?")
                               .arg(m_kopie.Datei)))
        ausfuehren([this] { KonfliktRaumBehalten(m_ordner, m_kopie); });
}

void TKonflikt::btKopieBehaltenClick() {
    // When the room's file is already gone, there is nothing to confirm, and the copy is kept at
    // once. Otherwise the question names the room's original file.
    if (!QFileInfo::exists(m_ordner + m_kopie.Original) ||
        LoeschenBestaetigt(this, QStringLiteral("Zazore löschen"),
                           QStringLiteral("Möchten Sie die andere Fassung „%1“ wirklich löschen?")
                               .arg(m_kopie.Original)))
        ausfuehren([this] { KonfliktKopieBehalten(m_ordner, m_kopie); });
}

void TKonflikt::btBeideBehaltenClick() {
    // Keeping both asks no question.
    ausfuehren([this] { KonfliktBeideBehalten(m_ordner, m_kopie); });
}
