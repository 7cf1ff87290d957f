// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormMessgeraet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/Einstellungen.h"
#include "dialogs/Auswahlliste.h"
#include "messgeraet/MessgeraetModul.h"

// Zero is taken as no reading; any other value falls into one of three bands, so −68 is below −60
// but not below −75 and reads "mittel".
QString SignalText(int dbm) {
    // Without this check a 0 would pass dbm >= -60 and show as "stark".
    if (dbm == 0)
        return QStringLiteral("unbekannt");
    // The bands a meter a few metres off lands in; beyond −85 dBm links drop.
    const QString stufe = dbm >= -60   ? QStringLiteral("stark")
                          : dbm >= -75 ? QStringLiteral("mittel")
                                       : QStringLiteral("schwach");
    // The ASCII hyphen of the number becomes the typographic minus U+2212; the band words hold no
    // hyphen, so only the sign changes: −68 gives "mittel (−68 dBm)".
    return QStringLiteral("%1 (%2 dBm)").arg(stufe).arg(dbm).replace(u'-', QChar(0x2212));
}

// m_geraet is a QPointer, so a meter object destroyed while the dialog is open reads as null in
// every handler below, and the dialog falls back to the "no meter" texts.
TMessgeraet::TMessgeraet(QWidget* owner, Messgeraet* geraet, const QString& fehlt)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      m_geraet(geraet), m_fehler(fehlt) {
    setObjectName(QStringLiteral("Messgeraet"));
    setWindowTitle(QStringLiteral("Messgerät"));
    // The 20-pixel font is set on the dialog so that its labels, list and buttons inherit it.
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    lbZustand = new QLabel(this);
    lbZustand->setObjectName(QStringLiteral("lbZustand"));
    lbZustand->setWordWrap(true);
    lbZustand->setTextFormat(Qt::PlainText); // a meter's name is its own text
    lbZustand->setMinimumHeight(AuswahlKnopfHoehe);
    pbSuche = new QProgressBar(this);
    pbSuche->setObjectName(QStringLiteral("pbSuche"));
    pbSuche->setRange(0, 0); // a search has no known end
    pbSuche->setTextVisible(false);
    pbSuche->setFixedHeight(16);
    lvGeraete = AuswahlListeAnlegen(this, {QStringLiteral("Messgerät"), QStringLiteral("Signal")});
    lvGeraete->setObjectName(QStringLiteral("lvGeraete"));
    lvGeraete->setColumnWidth(0, 300);
    lvGeraete->setMinimumSize(520, 300);
    lvGeraete->verticalHeader()->setDefaultSectionSize(AuswahlKnopfHoehe);
    // Any change of selection decides again whether "Verbinden" may be tapped.
    connect(lvGeraete, &QTableWidget::itemSelectionChanged, this, &TMessgeraet::knoepfeSetzen);
    // The row's arguments are dropped; btVerbindenClick reads the current row, which the double
    // click has already set.
    connect(lvGeraete, &QTableWidget::cellDoubleClicked, this, &TMessgeraet::btVerbindenClick);

    const auto knopf = [this](const char* name, const QString& text) {
        return AuswahlKnopf(this, name, text, 200);
    };
    btSuchen = knopf("btSuchen", QStringLiteral("Suchen"));
    btAbbrechen = knopf("btAbbrechen", QStringLiteral("Abbrechen"));
    btVerbinden = knopf("btVerbinden", QStringLiteral("Verbinden"));
    btTrennen = knopf("btTrennen", QStringLiteral("Trennen"));
    btSchliessen = knopf("btSchliessen", QStringLiteral("Schließen"));
    connect(btSuchen, &QPushButton::clicked, this, &TMessgeraet::btSuchenClick);
    // The display is switched back at once rather than waiting for the meter's sucheBeendet.
    connect(btAbbrechen, &QPushButton::clicked, this, [this] {
        if (m_geraet)
            m_geraet->suchenAbbrechen();
        sucheZeigen(false);
    });
    connect(btVerbinden, &QPushButton::clicked, this, &TMessgeraet::btVerbindenClick);
    connect(btTrennen, &QPushButton::clicked, this, &TMessgeraet::btTrennenClick);
    connect(btSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    auto* links = new QVBoxLayout;
    links->addWidget(lbZustand);
    links->addWidget(pbSuche);
    links->addWidget(lvGeraete, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(btSuchen);
    rechts->addWidget(btAbbrechen);
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(btVerbinden);
    rechts->addWidget(btTrennen);
    rechts->addStretch(1);
    rechts->addWidget(btSchliessen);
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addLayout(rechts);

    // Without a meter nothing is connected, and the label can only show m_fehler or that no meter
    // is available.
    if (m_geraet) {
        connect(m_geraet, &Messgeraet::gefunden, this, &TMessgeraet::gefunden);
        connect(m_geraet, &Messgeraet::sucheBeendet, this, [this] { sucheZeigen(false); });
        // A reason stands while the meter is tried again, so that it can be read.
        connect(m_geraet, &Messgeraet::verbindungGeaendert, this, [this](Messverbindung v) {
            // Every other state keeps the last reason on screen.
            if (v == Messverbindung::Verbunden || v == Messverbindung::Keine)
                m_fehler.clear();
            zustandZeigen();
        });
        // Without an adapter or with Bluetooth off there is nothing to search;
        // another reason (a meter that refuses) leaves a search running.
        connect(m_geraet, &Messgeraet::fehler, this,
                [this](MessgeraetFehler art, const QString& text) {
                    m_fehler = text;
                    // The other kinds go through sucheZeigen(false), which also refreshes the text
                    // through zustandZeigen.
                    if (art == MessgeraetFehler::Sonstiger)
                        zustandZeigen();
                    else
                        sucheZeigen(false);
                });
    }
    // Sets label, bar and buttons before any search, so that a dialog without a meter shows its
    // state too.
    sucheZeigen(false);
    if (m_geraet)
        btSuchenClick();
}

// Table and m_gefunden are emptied together, so row i of the table always belongs to
// m_gefunden[i].
void TMessgeraet::btSuchenClick() {
    if (!m_geraet)
        return;
    m_fehler.clear();
    lvGeraete->setRowCount(0);
    m_gefunden.clear();
    sucheZeigen(true);
    m_geraet->suchen();
}

void TMessgeraet::sucheZeigen(bool laeuft) {
    m_sucht = laeuft;
    pbSuche->setVisible(laeuft);
    zustandZeigen();
}

// A linear search by Kennung: with A and B listed, B reported again gives zeile 1 and overwrites
// that row; a new C gives zeile 2, equal to the size, so it is appended and a row inserted at the
// end.
void TMessgeraet::gefunden(const GefundenesMessgeraet& geraet) {
    // A meter found again brings its new signal, not a second row.
    qsizetype zeile = 0;
    while (zeile < m_gefunden.size() && m_gefunden[zeile].Kennung != geraet.Kennung)
        ++zeile;
    if (zeile == m_gefunden.size()) {
        m_gefunden.append(geraet);
        lvGeraete->insertRow(int(zeile));
    }
    // New or known, the entry and both cells take the latest report.
    m_gefunden[zeile] = geraet;
    lvGeraete->setItem(int(zeile), 0, new QTableWidgetItem(geraet.Name));
    lvGeraete->setItem(int(zeile), 1, new QTableWidgetItem(SignalText(geraet.Signal)));
    // The first meter found is selected when nothing is, so that one tap on "Verbinden" suffices.
    if (lvGeraete->currentRow() < 0)
        lvGeraete->selectRow(0);
    knoepfeSetzen();
}

void TMessgeraet::btVerbindenClick() {
    const int zeile = lvGeraete->currentRow();
    // The row must be inside m_gefunden, since table and list are filled side by side.
    if (!m_geraet || zeile < 0 || zeile >= m_gefunden.size())
        return;
    const GefundenesMessgeraet gewaehlt = m_gefunden[zeile];
    if (m_sucht) {
        m_geraet->suchenAbbrechen();
        sucheZeigen(false);
    }
    m_geraet->verbinden(gewaehlt);
    // The chosen meter's Kennung and name are stored, which is what lets it be connected again at
    // the next start.
    Einstellungen::schreiben({{Einstellungen::Messgeraet, gewaehlt.Kennung},
                              {Einstellungen::MessgeraetName, gewaehlt.Name}});
}

void TMessgeraet::btTrennenClick() {
    if (!m_geraet)
        return;
    m_geraet->trennen();
    // Let go on purpose: not connected again at the next start.
    Einstellungen::schreiben(
        {{Einstellungen::Messgeraet, QString()}, {Einstellungen::MessgeraetName, QString()}});
}

// Covers every way out: "Schließen" calls accept, and Escape or the close button reject, all of
// which end here.
void TMessgeraet::done(int ergebnis) {
    if (m_sucht && m_geraet)
        m_geraet->suchenAbbrechen();
    QDialog::done(ergebnis);
}

// Order of precedence: a stored reason, then no meter, then any connection state, then a running
// search, then idle.
void TMessgeraet::zustandZeigen() {
    QString text;
    if (!m_fehler.isEmpty())
        text = m_fehler;
    else if (!m_geraet)
        text = QStringLiteral("Kein Messgerät verfügbar.");
    else if (m_geraet->verbindung() != Messverbindung::Keine)
        text = MessverbindungText(m_geraet->verbindung(), m_geraet->geraet().Name)
                   .section(QStringLiteral(": "), 1);
    else if (m_sucht)
        text = QStringLiteral("Suche Messgeräte … Bitte das Messgerät einschalten.");
    else
        text = QStringLiteral("Kein Messgerät verbunden.");
    lbZustand->setText(text);
    knoepfeSetzen();
}

void TMessgeraet::knoepfeSetzen() {
    btSuchen->setEnabled(m_geraet && !m_sucht);
    btAbbrechen->setEnabled(m_sucht);
    // The meter connected already needs no second tap.
    const int zeile = lvGeraete->currentRow();
    // Allowed only for a valid row, and only when nothing is connected or the row is a different
    // meter than the connected one.
    btVerbinden->setEnabled(m_geraet && zeile >= 0 && zeile < m_gefunden.size() &&
                            (m_geraet->verbindung() == Messverbindung::Keine ||
                             m_gefunden[zeile].Kennung != m_geraet->geraet().Kennung));
    // Enabled in every connection state except Keine, not only once connected.
    btTrennen->setEnabled(m_geraet && m_geraet->verbindung() != Messverbindung::Keine);
}
