// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/Auswahlliste.h"

#include <QColor>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/Einstellungen.h"
#include "dialogs/FormKonflikt.h"
#include "dialogs/FormLeistungsverzeichnis.h"
#include "dialogs/FormTastatur.h"
#include "dialogs/FormTextBaustein.h"
#include "dialogs/Modalergebnis.h"
#include "dialogs/Ordnerwache.h"
#include "dialogs/Rueckfrage.h"
#include "report/Berichtablage.h"
#include "sketch/Konfliktloesung.h"
#include "sketch/Wiederherstellung.h"

// Builds the room selection of one project: the room table, a name field and a column of buttons.
// m_ordner is empty when the project name or link leads out of the data root. The file actions
// check it first, directly or because the list then stays empty. The result is Modal::Cancel only
// after waehlen has filled ZazorenPfad; done turns every other close into Modal::Abort.
TAuswahlRaumAufmass::TAuswahlRaumAufmass(QWidget* owner, const QString& projektName)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AuswahlRaumAufmass"));
    setWindowTitle(projektName);
    // A name or a link that would lead out of the data root has no folder:
    // nothing is listed there and nothing deleted.
    m_ordner = ZazorenOrdner(DatenWurzel(), projektName);
    // A 20-pixel type for fingers, set on the dialog so the widgets below take it; berichtMelden,
    // anzeigen and gaebMelden pass it to their message boxes through fuerFinger.
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    StringGrid =
        AuswahlListeAnlegen(this, {QStringLiteral("Raum-Nr."), QStringLiteral("Bezeichnung")});
    StringGrid->setColumnWidth(0, 130);
    // A third, narrow column carries the "Konflikt" mark of a room with a sync conflict.
    StringGrid->setColumnCount(3);
    StringGrid->setHorizontalHeaderItem(2, new QTableWidgetItem(QString()));
    // Stretch moves from the last column to the name column, so the mark column keeps its fixed
    // 110 pixels and the number column its 130.
    StringGrid->horizontalHeader()->setStretchLastSection(false);
    StringGrid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    StringGrid->setColumnWidth(2, 110);
    // Only a tap on the mark column of a row that has a conflict opens the comparison.
    // konfliktDerZeile also rejects a row outside Zeilen, so a stale click cannot index past the
    // end.
    connect(StringGrid, &QTableWidget::cellClicked, this, [this](int zeile, int spalte) {
        if (spalte == 2 && konfliktDerZeile(zeile))
            KonfliktZeigen(zeile);
    });
    StringGrid->setMinimumSize(520, 420);
    // Double-click and the open button under the list both end in StringGridDblClick, so both
    // follow the same rules.
    connect(StringGrid, &QTableWidget::cellDoubleClicked, this,
            &TAuswahlRaumAufmass::StringGridDblClick);

    // Past the text-module button, so that the keyboard does not open again at once.
    edBez = AuswahlNamensfeld(this, [this] { FokusWeiter(btRaumBez); });
    // The filter is eventFilter below; without this line every key would reach the field
    // unchecked.
    edBez->installEventFilter(this); // the characters a file name may hold

    const auto knopf = [this](const char* name, const QString& text) {
        return AuswahlKnopf(this, name, text, 200);
    };
    btRaumBez = knopf("btRaumBez", QStringLiteral("Textbausteine"));
    btErstellen = knopf("btErstellen", QStringLiteral("Zazore erstellen"));
    btdelete = knopf("btdelete", QStringLiteral("Zazore löschen"));
    btBericht = knopf("btBericht", QStringLiteral("Bericht"));
    // Beside "Bericht", half as wide: the column must fit a 692-pixel screen.
    btBericht->setMinimumWidth(97);
    btGaeb = AuswahlKnopf(this, "btGaeb", QStringLiteral("GAEB"), 97);
    btPositionen = knopf("btPositionen", QStringLiteral("Positionen"));
    Button2 = knopf("Button2", QStringLiteral("Ende"));
    connect(btRaumBez, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btRaumBezClick);
    connect(btErstellen, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btErstellenClick);
    connect(btdelete, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btdeleteClick);
    connect(btBericht, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btBerichtClick);
    connect(btGaeb, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btGaebClick);
    connect(btPositionen, &QPushButton::clicked, this, &TAuswahlRaumAufmass::btPositionenClick);
    // done turns any result into Modal::Abort while ZazorenPfad is empty, so "Ende" and the
    // window's close button end the same way.
    connect(Button2, &QPushButton::clicked, this, [this] { done(Modal::Abort); });

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(AuswahlBeschriftung(this, QStringLiteral("Raumbezeichnung"), edBez));
    rechts->addWidget(edBez);
    rechts->addWidget(btRaumBez);
    rechts->addWidget(btErstellen);
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(btdelete);
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(btPositionen);
    auto* ausgabe = new QHBoxLayout;
    ausgabe->addWidget(btBericht);
    ausgabe->addWidget(btGaeb);
    rechts->addLayout(ausgabe);
    rechts->addStretch(1);
    // Kept apart from "Ende" also when the window is at its smallest.
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(Button2);
    auto* links = new QVBoxLayout;
    links->addWidget(StringGrid, 1);
    links->addWidget(AuswahlOeffnenKnopf(this, StringGrid, [this] { StringGridDblClick(); }));
    auto* haupt = new QHBoxLayout(this);
    haupt->addLayout(links, 1);
    haupt->addLayout(rechts);

    setTabOrder(StringGrid, edBez);
    setTabOrder(edBez, btRaumBez);
    setTabOrder(btRaumBez, btErstellen);
    setTabOrder(btErstellen, btdelete);
    setTabOrder(btdelete, btPositionen);
    setTabOrder(btPositionen, btBericht);
    setTabOrder(btBericht, btGaeb);
    setTabOrder(btGaeb, Button2);
    // The list first, so that the keyboard does not open on its own.
    StringGrid->setFocus();

    // Filled before the watch exists, so the list shows at once; the watch calls ListeNachPlatte,
    // not ListeFuellen, so a refresh keeps the selection.
    ListeFuellen();
    // Rooms made, renamed or deleted on another tablet show without a restart.
    if (!m_ordner.isEmpty())
        new TOrdnerwache(this, m_ordner, [this] { ListeNachPlatte(); });
}

// The selection is remembered by file name, not by row: if row 2 is selected and another tablet
// adds a room that sorts before it, the same file is found again at row 3. If the file is gone,
// the last row that ListeFuellen selected stays selected.
void TAuswahlRaumAufmass::ListeNachPlatte() {
    const int zeile = gewaehlteZeile();
    const QString gewaehlt = zeile < 0 ? QString() : Zeilen[std::size_t(zeile)].Datei;
    ListeFuellen();
    for (int i = 0; i < int(Zeilen.size()); ++i) {
        // Without a selection gewaehlt is empty and must not match a row, so the empty test comes
        // first.
        if (!gewaehlt.isEmpty() && Zeilen[std::size_t(i)].Datei == gewaehlt) {
            StringGrid->selectRow(i);
            break;
        }
    }
}

void TAuswahlRaumAufmass::ListeFuellen() {
    // Without a folder the stock is empty: no rows, no conflicts, nothing read from disk.
    ZazorenBestand bestand = m_ordner.isEmpty() ? ZazorenBestand{} : ZazorenBestandLesen(m_ordner);
    Konflikte = std::move(bestand.Konflikte);
    QStringList namen;
    for (const ZazorenZeile& z : bestand.Raeume)
        namen << z.Datei;
    // A copy whose room was deleted on the other tablet still needs a choice.
    for (const Konfliktkopie& k : Konflikte) {
        if (!namen.contains(k.Original))
            namen << k.Original;
    }
    // The names start as one per room, so the counts differ only when conflict copies added
    // originals. Example: rooms A and B plus a copy of C, whose room was deleted, give 3 names
    // against 2 rooms, and the rows are built again from {A, B, C}. Otherwise the rows are taken
    // over as read.
    Zeilen = namen.size() == qsizetype(bestand.Raeume.size()) ? std::move(bestand.Raeume)
                                                              : ZazorenZeilen(namen);
    // clearContents drops the old items, including conflict marks of rows that no longer have one,
    // before the new row count is set.
    StringGrid->clearContents();
    StringGrid->setRowCount(int(Zeilen.size()));
    for (int i = 0; i < int(Zeilen.size()); ++i) {
        const ZazorenZeile& z = Zeilen[std::size_t(i)];
        for (const auto& [spalte, text] : {std::pair{0, z.Nummer}, std::pair{1, z.Bezeichnung}}) {
            auto* zelle = new QTableWidgetItem(text);
            // Each cell carries the room's file name in UserRole, next to its visible number or
            // name.
            zelle->setData(Qt::UserRole, z.Datei);
            StringGrid->setItem(i, spalte, zelle);
        }
        // The mark is only shown here; the click handler asks konfliktDerZeile again rather than
        // reading this cell.
        if (konfliktDerZeile(i)) {
            auto* marke = new QTableWidgetItem(QStringLiteral("Konflikt"));
            marke->setForeground(QColor(0xb0, 0x00, 0x20));
            marke->setToolTip(QStringLiteral("Tippen: beide Fassungen vergleichen"));
            StringGrid->setItem(i, 2, marke);
        }
    }
    // With no rows nothing is selected, so gewaehlteZeile gives -1 and opening and deleting do
    // nothing.
    if (Zeilen.empty())
        return;
    const int letzte = int(Zeilen.size()) - 1;
    StringGrid->selectRow(letzte);
    StringGrid->scrollToItem(StringGrid->item(letzte, 0), QAbstractItemView::PositionAtBottom);
}

// The first selected row, or -1 without a selection or for a row beyond Zeilen; callers may then
// index Zeilen directly after a test for a negative value.
int TAuswahlRaumAufmass::gewaehlteZeile() const {
    const QModelIndexList zeilen = StringGrid->selectionModel()->selectedRows();
    if (zeilen.isEmpty())
        return -1;
    const int zeile = zeilen.constFirst().row();
    return zeile < int(Zeilen.size()) ? zeile : -1;
}

// Returns the first copy whose Original is the row's file; further copies of the same room are not
// returned. The pointer points into Konflikte and holds only until the next ListeFuellen replaces
// that vector.
const Konfliktkopie* TAuswahlRaumAufmass::konfliktDerZeile(int zeile) const {
    if (zeile < 0 || zeile >= int(Zeilen.size()))
        return nullptr;
    const QString& datei = Zeilen[std::size_t(zeile)].Datei;
    for (const Konfliktkopie& k : Konflikte) {
        if (k.Original == datei)
            return &k;
    }
    return nullptr;
}

// The comparison gets the project's decimals and billing. Afterwards the list is read again,
// because the choice may have removed copies or files.
void TAuswahlRaumAufmass::KonfliktZeigen(int zeile) {
    const Konfliktkopie* kopie = konfliktDerZeile(zeile);
    if (!kopie)
        return;
    TKonflikt ansicht(this, m_ordner, *kopie, Einstellungen::nachKommaStellen(),
                      Einstellungen::abrechnungDesProjekts(windowTitle()));
    ansicht.exec();
    ListeFuellen();
}

// Reads the folder afresh instead of using Konflikte, so copies that arrived since the last
// listing count too. It is true without conflicts; otherwise it asks, with No as the default. Two
// copies of the same room name it only once, because of removeDuplicates.
bool TAuswahlRaumAufmass::trotzKonflikten(const QString& titel) {
    const std::vector<Konfliktkopie> offen = ZazorenBestandLesen(m_ordner).Konflikte;
    if (offen.empty())
        return true;
    QStringList namen;
    for (const Konfliktkopie& k : offen)
        namen << k.Original;
    namen.removeDuplicates();
    QMessageBox frage(QMessageBox::Warning, titel,
                      QStringLiteral("Für %1 gibt es eine zweite Fassung von einem anderen Gerät "
                                     "(„Konflikt“). Sie wird nicht mitgezählt, bis Sie gewählt "
                                     "haben, welche gilt.\n\nTrotzdem schreiben?")
                          .arg(namen.join(QStringLiteral(", "))),
                      QMessageBox::Yes | QMessageBox::No, this);
    frage.setDefaultButton(QMessageBox::No);
    for (QAbstractButton* knopf : frage.buttons())
        knopf->setMinimumSize(180, AuswahlKnopfHoehe);
    return frage.exec() == QMessageBox::Yes;
}

// The hand-over is filled before done, because done would turn an empty ZazorenPfad into
// Modal::Abort. ProjektName comes from the window title, which the constructor set to the project
// name.
void TAuswahlRaumAufmass::waehlen(const QString& pfad, const QString& datei) {
    ZazorenPfad = pfad;
    ProjektName = windowTitle();
    ZazorenDatei = datei;
    Q_EMIT ZazoreGewaehlt(ZazorenPfad, ProjektName);
    done(Modal::Cancel);
}

void TAuswahlRaumAufmass::StringGridDblClick() {
    const int zeile = gewaehlteZeile();
    // Rows with an empty Nummer are ignored, as is the case without a selection.
    if (zeile < 0 || Zeilen[std::size_t(zeile)].Nummer.isEmpty())
        return;
    const QString& datei = Zeilen[std::size_t(zeile)].Datei;
    // A room left only as a conflict copy: the choice first.
    if (konfliktDerZeile(zeile) && !QFileInfo::exists(m_ordner + datei)) {
        KonfliktZeigen(zeile);
        return;
    }
    // ZazorenDatei is the full file path: m_ordner joined directly with the row's file name, as
    // everywhere in this file.
    waehlen(ZazorenPfadFuerDatei(m_ordner, datei), m_ordner + datei);
}

// The checks run in order: an empty name, then a missing folder or a rejected name, then the
// length with the number as it will be assigned. The editor is reached only when all of them pass.
void TAuswahlRaumAufmass::btErstellenClick() {
    const QString bezeichnung = edBez->text();
    if (bezeichnung.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Eingabe fehlt"),
                             QStringLiteral("Bitte geben Sie eine Raumbezeichnung ein!"),
                             QMessageBox::Ok);
        return;
    }
    if (m_ordner.isEmpty() || !NameZulaessig(bezeichnung)) {
        // The message tells why. With a folder, the room name is at fault. Without one, an allowed
        // project name means the project is a link that leads out of the root; otherwise the
        // project name itself is rejected. ordnerDa makes the same choice.
        const QString text = !m_ordner.isEmpty()            ? RaumBezeichnungAbgelehnt()
                             : NameZulaessig(windowTitle()) ? ProjektVerweisAbgelehnt()
                                                            : ProjektNameAbgelehnt();
        QMessageBox::warning(this, QStringLiteral("Eingabefehler"), text, QMessageBox::Ok);
        return;
    }
    // From the folder as it is now: another tablet may have added a room
    // since the list was read, and a new room never opens an existing file.
    const QString nummer = NeueRaumNummer(m_ordner, bezeichnung);
    // Saving could never succeed, and closing the editor saves.
    if (!ZazorenNameLaengeZulaessig(nummer, bezeichnung)) {
        QMessageBox::warning(this, QStringLiteral("Eingabefehler"), RaumBezeichnungZuLang(),
                             QMessageBox::Ok);
        return;
    }
    // No file yet: the editor starts a new sketch for a path without one.
    waehlen(NeuerZazorenPfad(m_ordner, nummer, bezeichnung), QString());
}

void TAuswahlRaumAufmass::btdeleteClick() {
    // The question names the sketch, so it is asked only for a chosen one.
    const int zeile = gewaehlteZeile();
    if (zeile < 0)
        return;
    const ZazorenZeile z = Zeilen[std::size_t(zeile)];
    // nurKopien and the copies of the row and of Konflikte are taken before the question. The
    // modal question runs the event loop, so the folder watch may refill the list meanwhile, and
    // these values keep the room as it was when asked.
    const bool nurKopien = !QFileInfo::exists(m_ordner + z.Datei) && konfliktDerZeile(zeile);
    const std::vector<Konfliktkopie> konflikte = Konflikte;
    if (!LoeschenBestaetigt(this, QStringLiteral("Zazore löschen"),
                            ZazoreLoeschenFrage(z.Nummer, z.Bezeichnung)))
        return;
    const QString datei = z.Datei;
    // A room left only as conflict copies goes with them.
    bool geloescht = nurKopien;
    for (const Konfliktkopie& k : konflikte) {
        if (geloescht && k.Original == datei)
            geloescht = ZazoreLoeschen(m_ordner, k.Datei);
    }
    if (geloescht || ZazoreLoeschen(m_ordner, datei)) {
        // A new room of the same name must not be offered the old one's changes.
        WiederherstellungEntfernen(WiederherstellungsOrdner(), m_ordner + datei);
    } else {
        QMessageBox::critical(
            this, QStringLiteral("Fehler"),
            QStringLiteral("Die Zazore „%1“ konnte nicht gelöscht werden.").arg(datei));
    }
    ListeFuellen();
}

void TAuswahlRaumAufmass::btRaumBezClick() {
    // The text modules write straight into edBez, so the chosen name is ready for "Zazore
    // erstellen".
    TTextBaustein bausteine(this, edBez);
    bausteine.exec();
}

namespace {

// Runs arbitrarily long work over a project's rooms with a progress window
// that shows itself only when a big project takes a while; an error is
// shown. Nothing when stopped or failed.
template <class Arbeit>
auto mitFortschritt(QWidget* owner, const QString& text, Arbeit arbeit)
    -> decltype(arbeit(Fortschritt{})) {
    // The range 0..1 holds only until the first report sets the real maximum. The window appears
    // only after half a second and blocks only the owner's window.
    QProgressDialog fortschritt(text, QStringLiteral("Abbrechen"), 0, 1, owner);
    fortschritt.setWindowTitle(owner->windowTitle());
    fortschritt.setWindowModality(Qt::WindowModal);
    fortschritt.setMinimumDuration(500);
    // melden returns false once "Abbrechen" was pressed; the work is given this callback so it can
    // stop. Because the error path returns std::nullopt, the work's result type must accept it.
    const auto melden = [&fortschritt](int fertig, int gesamt) {
        fortschritt.setMaximum(gesamt);
        fortschritt.setValue(fertig);
        return !fortschritt.wasCanceled();
    };
    try {
        auto ergebnis = arbeit(melden);
        // reset hides the progress window before the result box or the error box appears.
        fortschritt.reset();
        return ergebnis;
    } catch (const std::runtime_error& fehler) {
        fortschritt.reset();
        QMessageBox::critical(owner, QStringLiteral("Fehler"), QString::fromUtf8(fehler.what()));
        return std::nullopt;
    }
}

} // namespace

// True with a folder. Otherwise it warns with the same choice of message as btErstellenClick and
// returns false.
bool TAuswahlRaumAufmass::ordnerDa() {
    if (!m_ordner.isEmpty())
        return true;
    QMessageBox::warning(this, QStringLiteral("Eingabefehler"),
                         NameZulaessig(windowTitle()) ? ProjektVerweisAbgelehnt()
                                                      : ProjektNameAbgelehnt(),
                         QMessageBox::Ok);
    return false;
}

void TAuswahlRaumAufmass::btBerichtClick() {
    // The folder check comes first, because trotzKonflikten reads the folder.
    if (!ordnerDa() || !trotzKonflikten(QStringLiteral("Bericht")))
        return;
    const auto dateien = mitFortschritt(
        this, QStringLiteral("Der Bericht wird erstellt …"), [this](const Fortschritt& melden) {
            return ProjektBerichtAblegen(
                m_ordner, windowTitle(), BerichtOrdner(), Einstellungen::nachKommaStellen(),
                QDate::currentDate(), Einstellungen::abrechnungDesProjekts(windowTitle()), melden);
        });
    // An empty result means the work was stopped or failed, and the error was already shown.
    if (dateien)
        berichtMelden(*dateien);
}

void TAuswahlRaumAufmass::btGaebClick() {
    if (!ordnerDa() || !trotzKonflikten(QStringLiteral("GAEB")))
        return;
    const auto ablage = mitFortschritt(
        this, QStringLiteral("Die GAEB-Datei wird erstellt …"), [this](const Fortschritt& melden) {
            return ProjektGaebAblegen(m_ordner, windowTitle(), BerichtOrdner(),
                                      Einstellungen::nachKommaStellen(),
                                      Einstellungen::abrechnungDesProjekts(windowTitle()), melden);
        });
    if (ablage)
        gaebMelden(*ablage);
}

void TAuswahlRaumAufmass::btPositionenClick() {
    // The position list needs the folder only; it is not a written output, so there is no conflict
    // question.
    if (!ordnerDa())
        return;
    TLeistungsverzeichnis lv(this, windowTitle());
    lv.exec();
}

namespace {

// Message boxes for fingers: the sketch selection's type size and buttons.
void fuerFinger(QMessageBox& box, const QFont& schrift) {
    box.setFont(schrift);
    for (QAbstractButton* knopf : box.buttons())
        knopf->setMinimumSize(180, AuswahlKnopfHoehe);
}

} // namespace

void TAuswahlRaumAufmass::berichtMelden(const BerichtDateien& dateien) {
    const QString pdf = QDir::toNativeSeparators(dateien.Pdf);
    const QString csv = QDir::toNativeSeparators(dateien.Csv);
    QString text =
        QStringLiteral("Der Bericht wurde erstellt.\n\nPDF: %1\nTabelle: %2").arg(pdf, csv);
    if (!dateien.Hinweis.isEmpty())
        text += QStringLiteral("\n\n") + dateien.Hinweis;
    // A note from the report raises the icon to a warning and is added below the paths. "Öffnen"
    // is the default and "Schließen" answers Escape.
    QMessageBox box(dateien.Hinweis.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("Bericht"), text, QMessageBox::NoButton, this);
    QPushButton* oeffnen = box.addButton(QStringLiteral("Öffnen"), QMessageBox::AcceptRole);
    QPushButton* ordner = box.addButton(QStringLiteral("Ordner öffnen"), QMessageBox::ActionRole);
    QPushButton* schliessen = box.addButton(QStringLiteral("Schließen"), QMessageBox::RejectRole);
    box.setDefaultButton(oeffnen);
    box.setEscapeButton(schliessen);
    fuerFinger(box, font());
    box.exec();

    // "Öffnen" shows the PDF and "Ordner öffnen" its folder; both fallback texts name the PDF's
    // path.
    if (box.clickedButton() == oeffnen)
        anzeigen(dateien.Pdf, QStringLiteral("Bericht"),
                 QStringLiteral("Kein Programm zum Öffnen von PDF-Dateien gefunden. "
                                "Der Bericht liegt in: %1")
                     .arg(pdf));
    else if (box.clickedButton() == ordner)
        anzeigen(QFileInfo(dateien.Pdf).absolutePath(), QStringLiteral("Bericht"),
                 QStringLiteral("Kein Programm zum Öffnen des Ordners gefunden. "
                                "Der Bericht liegt in: %1")
                     .arg(pdf));
}

void TAuswahlRaumAufmass::anzeigen(const QString& pfad, const QString& titel,
                                   const QString& ohneProgramm) {
    // When Oeffnen reports success nothing more is said; otherwise the message box handed in tells
    // where the files lie.
    if (Oeffnen(QUrl::fromLocalFile(pfad)))
        return;
    // Without a viewer the desktop opens nothing and says nothing: say where the files are.
    QMessageBox hinweis(QMessageBox::Warning, titel, ohneProgramm, QMessageBox::Ok, this);
    fuerFinger(hinweis, font());
    hinweis.exec();
}

// Only files that could not be read make the icon a warning; quantities that fit no position are
// only listed. Here "Schließen" is the default as well as the Escape button.
void TAuswahlRaumAufmass::gaebMelden(const GaebAblage& ablage) {
    QString text = QStringLiteral("Die Mengen wurden als GAEB-Datei geschrieben:\n%1")
                       .arg(QDir::toNativeSeparators(ablage.Pfad));
    const Mengenermittlung& m = ablage.Mengen;
    if (!m.NichtZugeordnet.empty())
        text += QStringLiteral("\n\nKeiner Position zugeordnet: %1")
                    .arg(MengenArtenText(m.NichtZugeordnet));
    if (!m.Fehler.isEmpty())
        text += QStringLiteral("\n\nNicht gelesen:\n%1").arg(m.Fehler.join(u'\n'));
    QMessageBox box(m.Fehler.isEmpty() ? QMessageBox::Information : QMessageBox::Warning,
                    QStringLiteral("GAEB"), text, QMessageBox::NoButton, this);
    QPushButton* ordner = box.addButton(QStringLiteral("Ordner öffnen"), QMessageBox::ActionRole);
    QPushButton* schliessen = box.addButton(QStringLiteral("Schließen"), QMessageBox::RejectRole);
    box.setDefaultButton(schliessen);
    box.setEscapeButton(schliessen);
    fuerFinger(box, font());
    box.exec();
    if (box.clickedButton() == ordner)
        anzeigen(QFileInfo(ablage.Pfad).absolutePath(), QStringLiteral("GAEB"),
                 QStringLiteral("Kein Programm zum Öffnen des Ordners gefunden. "
                                "Die Datei liegt in: %1")
                     .arg(QDir::toNativeSeparators(ablage.Pfad)));
}

// Every close without a chosen path, whether "Ende", the close button or another result, reaches
// the caller as Modal::Abort. Modal::Cancel therefore always comes with ZazorenPfad set.
void TAuswahlRaumAufmass::done(int ergebnis) {
    QDialog::done(ZazorenPfad.isEmpty() ? Modal::Abort : ergebnis);
}

// Keys without text, such as arrows or Backspace, pass unchanged (0 == 0). For text "ab", where
// BezeichnungZeichenErlaubt rejects "b", "a" is inserted and the key is swallowed. If every
// character is rejected, nothing is inserted; if all are allowed, the key goes on as usual.
bool TAuswahlRaumAufmass::eventFilter(QObject* objekt, QEvent* ereignis) {
    if (objekt == edBez && ereignis->type() == QEvent::KeyPress) {
        // Typed characters that do not belong in a file name are swallowed.
        const QString text = static_cast<QKeyEvent*>(ereignis)->text();
        QString erlaubt;
        for (const QChar c : text) {
            if (BezeichnungZeichenErlaubt(c))
                erlaubt += c;
        }
        if (erlaubt.size() != text.size()) {
            if (!erlaubt.isEmpty())
                edBez->insert(erlaubt);
            return true;
        }
    }
    return QDialog::eventFilter(objekt, ereignis);
}
