// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormAuswahlProjekt.h"
#include "app/UpdateModul.h"
#include "dialogs/Auswahlliste.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Einstellungen.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/Modalergebnis.h"
#include "dialogs/Ordnerwache.h"
#include "dialogs/Projektabgleich.h"
#include "dialogs/Rueckfrage.h"
#include "sketch/Ablage.h"
#include "sketch/Konfliktloesung.h"
#include "sketch/Projektdatei.h"
#include "sketch/Wiederherstellung.h"
#include "sketch/ZazoreDatei.h"

namespace {

// The values exchanged with the settings. AutoUpdate holds Null while the "no update check" box is
// ticked.
const QString Null = QStringLiteral("0");
const QString Eins = QStringLiteral("1");

} // namespace

TAuswahlProjekt::TAuswahlProjekt(QWidget* owner, const QString& projektName,
                                 std::optional<DistoUmgebung> disto)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      VorherigesProjekt(projektName) {
    setObjectName(QStringLiteral("AuswahlProjekt"));
    setWindowTitle(QStringLiteral("Projektauswahl"));
    // A DISTO setup handed in by the caller is moved in. Without one, the dialog builds its own.
    Disto = disto ? std::move(*disto) : DistoUmgebungFuer(this, DistoDateiFilter::Keiner);
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    StringGrid = AuswahlListeAnlegen(this, {QStringLiteral("Bezeichnung")});
    StringGrid->setMinimumSize(480, 420);
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this,
            &TAuswahlProjekt::StringGridDblClick);

    // When the on-screen keyboard closes, focus moves on from the name field.
    edBez = AuswahlNamensfeld(this, [this] { FokusWeiter(edBez); });

    const auto knopf = [this](const char* name, const QString& text) {
        return AuswahlKnopf(this, name, text, 220);
    };
    btErstellen = knopf("btErstellen", QStringLiteral("Projekt erstellen"));
    btLoeschen = knopf("btLoeschen", QStringLiteral("Projekt löschen"));
    btEnde = knopf("btEnde", QStringLiteral("Programm Beenden"));
    btUpdate = knopf("btUpdate", QStringLiteral("Update"));
    connect(btUpdate, &QPushButton::clicked, this, [this] {
        // A started updater replaces the program: it ends as with "Programm Beenden".
        if (UpdateModul::AufAnfrage(this) == UpdateErgebnis::ProgrammBeenden)
            beenden(Modal::Abort);
    });
    connect(btErstellen, &QPushButton::clicked, this, &TAuswahlProjekt::btErstellenClick);
    connect(btLoeschen, &QPushButton::clicked, this, &TAuswahlProjekt::btLoeschenClick);
    connect(btEnde, &QPushButton::clicked, this, &TAuswahlProjekt::btEndeClick);

    const auto kasten = [this](const char* name, const QString& text) {
        auto* k = new QCheckBox(text, this);
        k->setObjectName(QLatin1String(name));
        k->setMinimumHeight(AuswahlKnopfHoehe);
        k->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 32px; height: 32px; }"));
        return k;
    };
    chbUpdateCheck = kasten("chbUpdateCheck", QStringLiteral("Keine Updateüberprüfung"));
    chbDisto = kasten("chbDisto", QStringLiteral("Verbindung mit Disto"));
    // Ticking a box from the program runs its handler as a user's click does.
    connect(chbUpdateCheck, &QCheckBox::toggled, this, &TAuswahlProjekt::chbUpdateCheckClick);
    connect(chbDisto, &QCheckBox::toggled, this, &TAuswahlProjekt::chbDistoClick);

    lbKomma = new QLabel(QStringLiteral("Nachkommstellen"), this);
    edKomma = new QLineEdit(QStringLiteral("2"), this);
    edKomma->setObjectName(QStringLiteral("edKomma"));
    edKomma->setMinimumHeight(AuswahlKnopfHoehe);
    edKomma->setMaximumWidth(80);
    lbKomma->setBuddy(edKomma);
    // The number of decimals too is typed on the on-screen keyboard.
    TastaturBeiBeruehrung(edKomma, TastaturAnlass::Tippen, [this] { FokusWeiter(edKomma); });
    connect(edKomma, &QLineEdit::textChanged, this, &TAuswahlProjekt::edKommaChange);

    chbVob = kasten("chbVob", QStringLiteral("Abrechnung nach VOB/C (DIN 18363)"));
    connect(chbVob, &QCheckBox::toggled, this, &TAuswahlProjekt::chbVobClick);
    // Every selection change updates the VOB box for the newly selected project.
    connect(StringGrid, &QTableWidget::itemSelectionChanged, this, &TAuswahlProjekt::VobAnzeigen);

    auto* komma = new QHBoxLayout;
    komma->addWidget(lbKomma);
    komma->addWidget(edKomma);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(AuswahlBeschriftung(this, QStringLiteral("Projektname"), edBez));
    rechts->addWidget(edBez);
    rechts->addWidget(btErstellen);
    rechts->addWidget(btLoeschen);
    rechts->addStretch(1);
    rechts->addWidget(chbUpdateCheck);
    rechts->addWidget(btUpdate);
    rechts->addWidget(chbDisto);
    rechts->addLayout(komma);
    rechts->addWidget(chbVob);
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(btEnde);
    auto* links = new QVBoxLayout;
    links->addWidget(StringGrid, 1);
    links->addWidget(AuswahlOeffnenKnopf(this, StringGrid, [this] { StringGridDblClick(); }));
    // Told at start, so that nothing typed before a crash waits unnoticed.
    for (const UngespeicherteZazore& u :
         UngespeicherteZazoren(WiederherstellungsOrdner(), DatenWurzel())) {
        QPushButton* k = AuswahlKnopf(this, "btUngespeichert",
                                      QStringLiteral("Ungespeicherte Änderungen: ") + u.Anzeige, 0);
        connect(k, &QPushButton::clicked, this, [this, u] {
            // The sketch's project no longer exists, so it must be moved into a project before it
            // can be opened.
            if (u.ProjektFehlt) {
                UngespeichertVerlegen(u);
                return;
            }
            // chopped(4) removes the last four characters, the extension.
            ZazorenPfad = u.Pfad.chopped(4); // ".skz", in whatever case
            // Left empty when no file exists at that path any more.
            ZazorenDatei = QFileInfo::exists(u.Pfad) ? u.Pfad : QString();
            ProjektName = u.Projekt;
            // Cancel means a sketch was chosen and the fields above hold it. Abort ends the
            // program.
            beenden(Modal::Cancel);
        });
        links->addWidget(k);
        UngespeichertKnoepfe.push_back(k);
    }
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addLayout(rechts);

    setTabOrder(StringGrid, edBez);
    setTabOrder(edBez, btErstellen);
    setTabOrder(btErstellen, btLoeschen);
    setTabOrder(btLoeschen, chbUpdateCheck);
    setTabOrder(chbUpdateCheck, btUpdate);
    setTabOrder(btUpdate, chbDisto);
    setTabOrder(chbDisto, edKomma);
    setTabOrder(edKomma, chbVob);
    setTabOrder(chbVob, btEnde);
    // The list first, so that the keyboard does not open on its own.
    StringGrid->setFocus();

    // The list is filled before the folder watch starts.
    ProjektListeFuellen();
    // Projects made or removed on another tablet show without a restart.
    new TOrdnerwache(this, DatenWurzel(), [this] { ProjektListeNachPlatte(); });
    chbUpdateCheck->setChecked(false);
    // "OpenDisto" before the DISTO box: ticking that box consults it.
    GemerkterDistoZustand = Einstellungen::lesen(Einstellungen::OpenDisto);
    if (Einstellungen::lesen(Einstellungen::AutoUpdate) == Null)
        chbUpdateCheck->setChecked(true);
    if (Einstellungen::lesen(Einstellungen::AutoDisto) == Null)
        chbDisto->setChecked(true);
    const QString nachKomma = Einstellungen::lesen(Einstellungen::NachKomma);
    // Blocked so that showing the stored value, or the default 2 when none is stored, does not
    // write it back through edKommaChange.
    const QSignalBlocker sperre(edKomma);
    edKomma->setText(nachKomma.isEmpty() ? QStringLiteral("2") : nachKomma);
}

// The table's signals are blocked during the fill, so itemSelectionChanged does not fire once per
// row. The last row ends up selected and scrolled into view. VobAnzeigen then runs once for the
// final selection.
void TAuswahlProjekt::ProjektListeFuellen() {
    const QStringList namen = ProjektListe(DatenWurzel());
    {
        // The box follows the selection once the list is complete.
        const QSignalBlocker sperre(StringGrid);
        StringGrid->clearContents();
        StringGrid->setRowCount(int(namen.size()));
        for (int i = 0; i < int(namen.size()); ++i)
            StringGrid->setItem(i, 0, new QTableWidgetItem(namen.at(i)));
        if (!namen.isEmpty()) {
            const int letzte = int(namen.size()) - 1;
            StringGrid->selectRow(letzte);
            StringGrid->scrollToItem(StringGrid->item(letzte, 0),
                                     QAbstractItemView::PositionAtBottom);
        }
    }
    VobAnzeigen();
}

// The lost project's name comes first and is the default, so choosing it creates that project
// again. The other projects follow in TextVorText order. Any choice goes through ProjektAnlegen;
// if that fails, or the user cancels, nothing moves. The sketch gets a new room number and path in
// the target folder. If moving it fails, an error is shown and the dialog stays open.
void TAuswahlProjekt::UngespeichertVerlegen(const UngespeicherteZazore& u) {
    QStringList projekte = ProjektListe(DatenWurzel());
    std::sort(projekte.begin(), projekte.end(), TextVorText);
    // The removed project can be made again by its name.
    projekte.prepend(u.Projekt);
    bool ok = false;
    const QString projekt = QInputDialog::getItem(
        this, QStringLiteral("Ungespeicherte Änderungen"),
        QStringLiteral("Das Projekt „%1“ gibt es nicht mehr. In welches Projekt soll die Zazore?")
            .arg(u.Projekt),
        projekte, 0, false, &ok);
    if (!ok || !ProjektAnlegen(DatenWurzel(), projekt))
        return;
    const QString ordner = ZazorenOrdner(DatenWurzel(), projekt);
    const QString bezeichnung = ZazorenZeilen({QFileInfo(u.Pfad).fileName()}).front().Bezeichnung;
    const QString pfad = NeuerZazorenPfad(ordner, NeueRaumNummer(ordner, bezeichnung), bezeichnung);
    try {
        WiederherstellungVerlegen(WiederherstellungsOrdner(), u.Pfad,
                                  pfad + QStringLiteral(".skz"));
    } catch (const ZazoreDateiFehler& fehler) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), fehler.meldung());
        return;
    }
    // ZazorenDatei is cleared because no saved sketch exists at the new path yet.
    ZazorenPfad = pfad;
    ZazorenDatei.clear();
    ProjektName = projekt;
    beenden(Modal::Cancel);
}

// The chosen name is kept across the refill, which always selects the last row. The name is then
// selected again if it still exists; otherwise the last row stays selected. The table's signals
// are not blocked here, so the VOB box follows.
void TAuswahlProjekt::ProjektListeNachPlatte() {
    const QString gewaehlt = gewaehltesProjekt();
    ProjektListeFuellen();
    for (int i = 0; i < StringGrid->rowCount(); ++i) {
        if (!gewaehlt.isEmpty() && StringGrid->item(i, 0)->text() == gewaehlt) {
            StringGrid->selectRow(i);
            break;
        }
    }
}

int TAuswahlProjekt::gewaehlteZeile() const {
    const QModelIndexList zeilen = StringGrid->selectionModel()->selectedRows();
    // -1 when nothing is selected.
    return zeilen.isEmpty() ? -1 : zeilen.constFirst().row();
}

QString TAuswahlProjekt::gewaehltesProjekt() const {
    const int zeile = gewaehlteZeile();
    // An empty string means no project, and every caller treats it that way.
    const QTableWidgetItem* zelle = zeile < 0 ? nullptr : StringGrid->item(zeile, 0);
    return zelle ? zelle->text() : QString();
}

// Marks the closing as intended, which lets closeEvent accept it, then ends the dialog with the
// given result.
void TAuswahlProjekt::beenden(int ergebnis) {
    m_schliessen = true;
    done(ergebnis);
}

// The project's own files are reconciled first, then the sketch dialog opens. Abort there keeps
// this dialog open with a fresh list. Any other result copies the chosen sketch and closes with
// Cancel.
void TAuswahlProjekt::ZazorenAuswahlOeffnen(const QString& projekt) {
    // Two tablets changed the project's own files at once: settled first.
    if (const QString ordner = ZazorenOrdner(DatenWurzel(), projekt); !ordner.isEmpty())
        ProjektAbgleichFragen(this, ordner);
    TAuswahlRaumAufmass auswahl(this, projekt);
    if (auswahl.exec() == Modal::Abort) {
        // Projects may have come or gone meanwhile.
        ProjektListeFuellen();
        return;
    }
    ZazorenPfad = auswahl.ZazorenPfad;
    ProjektName = auswahl.ProjektName;
    ZazorenDatei = auswahl.ZazorenDatei;
    beenden(Modal::Cancel);
}

// Does nothing while no project is selected.
void TAuswahlProjekt::StringGridDblClick() {
    const QString name = gewaehltesProjekt();
    if (!name.isEmpty())
        ZazorenAuswahlOeffnen(name);
}

// Refuses an empty name with its own message, then a name that is not allowed or too long. The
// project is then opened whether it was just made or already existed.
void TAuswahlProjekt::btErstellenClick() {
    const QString name = edBez->text();
    if (name.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Eingabe fehlt"),
                             QStringLiteral("Bitte geben Sie eine Projektbezeichnung ein!"),
                             QMessageBox::Ok);
        return;
    }
    if (!ProjektNameZulaessig(name) || !ProjektNameLaengeZulaessig(name)) {
        // A name that is allowed but too long gets the length message; any other rejection gets
        // the general one.
        QMessageBox::warning(this, QStringLiteral("Eingabefehler"),
                             ProjektNameZulaessig(name) ? ProjektNameZuLang()
                                                        : ProjektNameAbgelehnt(),
                             QMessageBox::Ok);
        return;
    }
    // A folder that cannot be created simply shows no sketches.
    ProjektAnlegen(DatenWurzel(), name);
    ZazorenAuswahlOeffnen(name);
}

void TAuswahlProjekt::btLoeschenClick() {
    // The question names the project, so it is asked only for a chosen one.
    const QString name = gewaehltesProjekt();
    if (name.isEmpty())
        return;
    // Only files ending in ".skz", in any case, are counted for the question. Without a folder the
    // count is 0.
    const QString ordner = ZazorenOrdner(DatenWurzel(), name);
    int zazoren = 0;
    if (!ordner.isEmpty()) {
        for (const ZazorenZeile& z : ZazorenListe(ordner))
            zazoren += z.Datei.endsWith(QStringLiteral(".skz"), Qt::CaseInsensitive) ? 1 : 0;
    }
    if (!LoeschenBestaetigt(this, QStringLiteral("Projekt löschen"),
                            ProjektLoeschenFrage(name, zazoren)))
        return;
    // Found while the folder is there: its rooms are known by their real paths.
    const QString wiederherstellung = WiederherstellungsOrdner();
    // Collected before deleting, because they are found through the project folder.
    const std::vector<Wiederherstellbar> offen =
        ordner.isEmpty() ? std::vector<Wiederherstellbar>{}
                         : WiederherstellungenIn(wiederherstellung, ordner);
    // The billing setting is forgotten and the recovery copies removed only when deletion
    // succeeded. The list is refreshed either way.
    if (ProjektLoeschen(DatenWurzel(), name)) {
        Einstellungen::abrechnungVergessen(name);
        for (const Wiederherstellbar& w : offen)
            WiederherstellungEntfernen(wiederherstellung, w.Zazore);
    } else {
        QMessageBox::critical(
            this, QStringLiteral("Fehler"),
            QStringLiteral("Das Projekt „%1“ konnte nicht vollständig gelöscht werden.").arg(name));
    }
    ProjektListeFuellen();
}

// Stores Eins for OpenDisto before the program ends.
void TAuswahlProjekt::btEndeClick() {
    // The caller ends the program on Abort.
    Einstellungen::schreiben(Einstellungen::OpenDisto, Eins);
    beenden(Modal::Abort);
}

void TAuswahlProjekt::chbUpdateCheckClick() {
    // A ticked box means no update check, so Null is stored.
    Einstellungen::schreiben(Einstellungen::AutoUpdate, chbUpdateCheck->isChecked() ? Null : Eins);
}

void TAuswahlProjekt::chbDistoClick() {
    // Takes the state remembered at start as well as the box's state.
    DistoVerbindungSchalten(chbDisto->isChecked(), GemerkterDistoZustand, Disto);
}

void TAuswahlProjekt::edKommaChange() {
    // Stores the text exactly as typed.
    Einstellungen::schreiben(Einstellungen::NachKomma, edKomma->text());
}

void TAuswahlProjekt::chbVobClick() {
    // Without a project folder nothing is written.
    const QString ordner = ZazorenOrdner(DatenWurzel(), gewaehltesProjekt());
    if (ordner.isEmpty())
        return;
    const QString fehler = ProjektAbrechnungSchreiben(
        ordner, chbVob->isChecked() ? Abrechnung::VobC : Abrechnung::Standard);
    if (fehler.isEmpty())
        return;
    // The write failed, so VobAnzeigen resets the box from the stored rule.
    QMessageBox::warning(this, QStringLiteral("Fehler"), fehler, QMessageBox::Ok);
    // Back to what holds.
    VobAnzeigen();
}

void TAuswahlProjekt::VobAnzeigen() {
    const QString name = gewaehltesProjekt();
    // The blocker keeps setChecked from running chbVobClick and writing the value straight back.
    const QSignalBlocker sperre(chbVob);
    // A linked project is not worked on here, so its rule is not written either.
    const bool bearbeitbar = !ZazorenOrdner(DatenWurzel(), name).isEmpty();
    // Without a project folder, the box is disabled and unticked.
    chbVob->setEnabled(bearbeitbar);
    chbVob->setChecked(bearbeitbar &&
                       Einstellungen::abrechnungDesProjekts(name) == Abrechnung::VobC);
}

// Closing from the window frame is ignored. The dialog closes only through beenden, which sets
// m_schliessen first.
void TAuswahlProjekt::closeEvent(QCloseEvent* ereignis) {
    if (m_schliessen)
        ereignis->accept();
    else
        ereignis->ignore();
}
