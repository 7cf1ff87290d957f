// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FormLeistungsverzeichnis.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "app/Einstellungen.h"
#include "dialogs/Auswahlliste.h"
#include "dialogs/FormPositionAnlegen.h"
#include "dialogs/Rueckfrage.h"
#include "dialogs/Tippsperre.h"
#include "quantities/Zahlentext.h"
#include "sketch/Meldungstext.h"

namespace {

// Column indexes of sgPositionen. They follow the header labels given in the constructor and the
// order of the texts built in fuellen, so all three must stay in step.
enum Spalte { SpOz, SpKurztext, SpEinheit, SpLvMenge, SpAufmass, SpZuordnung };

// Quantities in the table are shown with three decimal places.
QString mengeText(double menge) {
    return FestText(menge, 3);
}

// A cell shows one line of a few hundred characters at most; laying out
// more, for every repaint, would only make the list slow.
QString zeilenText(const QString& text) {
    return Druckbar(TextGekuerzt(text, 200));
}

// The file dialog opens in the downloads folder when it exists, and otherwise in the home folder.
QString standardOrdner() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QDir(downloads).exists() ? downloads : QDir::homePath();
}

// As large as wanted, but within the screen the window stands on.
QSize aufDemSchirm(const QWidget* fenster, QSize gewuenscht) {
    // Uses the window's own screen, or the primary screen when the window has none yet. With no
    // screen at all, the wanted size is returned unchanged.
    const QScreen* schirm =
        fenster->screen() ? fenster->screen() : QGuiApplication::primaryScreen();
    if (!schirm)
        return gewuenscht;
    // Leaves a margin of 20 pixels in width and 50 in height. For example, an available area of
    // 1280×720 bounds a wanted 1400×900 to 1260×670, while on 1920×1080 the 1400×900 stays as it
    // is.
    const QRect frei = schirm->availableGeometry();
    // The window manager's frame and title bar come on top.
    return gewuenscht.boundedTo(QSize(frei.width() - 20, frei.height() - 50));
}

// Drops every kind that goes to the given number. Numbers are compared with OzGleich, not with ==.
void entfernenWo(std::map<MengenArt, QString>& arten, const QString& oz) {
    std::erase_if(arten, [&oz](const auto& e) { return OzGleich(e.second, oz); });
}

} // namespace

// The names come in the order of AlleMengenArten, not in the order of the input. A kind listed
// twice shows once, and an empty input gives an empty string.
QString MengenArtenText(const std::vector<MengenArt>& arten) {
    QStringList namen;
    for (const MengenArt art : AlleMengenArten) {
        if (std::ranges::find(arten, art) != arten.end())
            namen << MengenArtName(art);
    }
    return namen.join(QStringLiteral(", "));
}

// The window has a title bar and a close button only.
TLeistungsverzeichnis::TLeistungsverzeichnis(QWidget* owner, const QString& projektName)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Leistungsverzeichnis"));
    setWindowTitle(QStringLiteral("Positionen – %1").arg(projektName));
    m_projekt = projektName;
    // When m_ordner is empty, the table stays empty, import and adding are disabled, and the file
    // line explains why.
    m_ordner = ZazorenOrdner(DatenWurzel(), projektName);
    QFont gross = font();
    gross.setPixelSize(20);
    setFont(gross);

    // Replaceable chooser for the file to import. It returns an empty string when the dialog is
    // cancelled or nothing was selected, and the first selected file otherwise.
    DateiWaehlen = [](QWidget* eltern) {
        QFileDialog wahl(eltern, QStringLiteral("Leistungsverzeichnis importieren"),
                         standardOrdner(),
                         QStringLiteral("GAEB-Leistungsverzeichnis (*.x81 *.x83 *.x84 *.x86 "
                                        "*.xml *.X81 *.X83 *.X84 *.X86 *.XML);;Alle Dateien (*)"));
        wahl.setFileMode(QFileDialog::ExistingFile);
        // Qt's own file dialog, where it is used, in the dialog's type size and large.
        wahl.setFont(eltern->font());
        wahl.resize(aufDemSchirm(eltern, {1100, 700}));
        return wahl.exec() == QDialog::Accepted && !wahl.selectedFiles().isEmpty()
                   ? wahl.selectedFiles().constFirst()
                   : QString();
    };

    lbDatei = new QLabel(this);
    lbDatei->setObjectName(QStringLiteral("lbDatei"));
    lbDatei->setTextFormat(Qt::PlainText);
    lbDatei->setWordWrap(true);
    // The selected position in full, since the table cuts long short texts.
    lbPosition = new QLabel(this);
    lbPosition->setObjectName(QStringLiteral("lbPosition"));
    lbPosition->setTextFormat(Qt::PlainText);
    lbPosition->setWordWrap(true);
    lbHinweis = new QLabel(this);
    lbHinweis->setObjectName(QStringLiteral("lbHinweis"));
    lbHinweis->setTextFormat(Qt::PlainText);
    lbHinweis->setWordWrap(true);
    lbHinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as the table, whatever they say: a word longer than the screen
    // (a file's name, a short text without blanks) would widen the dialog past it.
    for (QLabel* l : {lbDatei, lbPosition, lbHinweis})
        l->setSizePolicy(QSizePolicy::Ignored, l->sizePolicy().verticalPolicy());
    // Always two lines high: a note that comes, goes or wraps must not move
    // the rows under a finger about to tap one.
    lbHinweis->setFixedHeight(2 * lbHinweis->fontMetrics().lineSpacing() + 2);

    // The column headings must match the order of Spalte.
    sgPositionen = AuswahlListeAnlegen(
        this, {QStringLiteral("OZ"), QStringLiteral("Kurztext"), QStringLiteral("Einheit"),
               QStringLiteral("LV-Menge"), QStringLiteral("Aufmaß"), QStringLiteral("Zuordnung")});
    sgPositionen->setObjectName(QStringLiteral("sgPositionen"));
    sgPositionen->setMinimumSize(600, 300);
    // With wrapping off and eliding on the right, every row stays one line high, whatever the
    // length of its text.
    sgPositionen->setWordWrap(false);
    sgPositionen->setTextElideMode(Qt::ElideRight);
    QHeaderView* kopf = sgPositionen->horizontalHeader();
    kopf->setStretchLastSection(false);
    kopf->setSectionResizeMode(QHeaderView::Interactive);
    // Only the short text column stretches with the window. The other columns start at the widths
    // set below and can be resized by hand.
    kopf->setSectionResizeMode(SpKurztext, QHeaderView::Stretch);
    sgPositionen->setColumnWidth(SpOz, 130);
    sgPositionen->setColumnWidth(SpEinheit, 80);
    sgPositionen->setColumnWidth(SpLvMenge, 120);
    sgPositionen->setColumnWidth(SpAufmass, 120);
    sgPositionen->setColumnWidth(SpZuordnung, 230);
    // A change of selection refreshes the full position line and the kind buttons.
    connect(sgPositionen, &QTableWidget::itemSelectionChanged, this,
            &TLeistungsverzeichnis::artenZeigen);

    btImportieren = AuswahlKnopf(this, "btImportieren", QStringLiteral("Importieren"), 220);
    btAnlegen = AuswahlKnopf(this, "btAnlegen", QStringLiteral("Position anlegen"), 220);
    btEntfernen = AuswahlKnopf(this, "btEntfernen", QStringLiteral("Position löschen"), 220);
    btSchliessen = AuswahlKnopf(this, "btSchliessen", QStringLiteral("Schließen"), 220);
    connect(btImportieren, &QPushButton::clicked, this, &TLeistungsverzeichnis::btImportierenClick);
    connect(btAnlegen, &QPushButton::clicked, this, &TLeistungsverzeichnis::btAnlegenClick);
    connect(btEntfernen, &QPushButton::clicked, this, &TLeistungsverzeichnis::btEntfernenClick);
    connect(btSchliessen, &QPushButton::clicked, this, &QDialog::accept);

    cbGeltung = new QComboBox(this);
    cbGeltung->setObjectName(QStringLiteral("cbGeltung"));
    AuswahlKlappliste(cbGeltung, 220);
    // Entry 0 stands for the whole project, and entry i from 1 on stands for m_raeume[i-1].
    // gewaehlterRaum relies on this, so a room skipped here is also left out of m_raeume.
    cbGeltung->addItem(QStringLiteral("ganzes Projekt"));
    if (!m_ordner.isEmpty()) {
        for (const ZazorenZeile& z : ZazorenListe(m_ordner)) {
            if (z.Nummer.isEmpty())
                continue; // the assignment names a room by its number
            m_raeume.push_back(z);
            cbGeltung->addItem(z.Nummer + u' ' + z.Bezeichnung);
        }
    }
    // A change of scope shows the assignments of the newly chosen room or of the project.
    connect(cbGeltung, &QComboBox::currentIndexChanged, this, &TLeistungsverzeichnis::artenZeigen);

    // Two rows, so that the table keeps its height on a small screen.
    constexpr std::size_t artSpalten = (AlleMengenArten.size() + 1) / 2;
    auto* arten = new QGridLayout;
    for (std::size_t i = 0; i < AlleMengenArten.size(); ++i) {
        const MengenArt art = AlleMengenArten[i];
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("btArt") + MengenArtSchluessel(art));
        // A kind's button is checkable, and autoDefault is off, so Enter never toggles a kind.
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumHeight(AuswahlKnopfHoehe + 6);
        b->setMinimumWidth(150);
        // Plainly on or off at a glance, also in a style that hardly shows a checked button.
        b->setStyleSheet(QStringLiteral(
            "QPushButton { border: 1px solid #8c8c8c; border-radius: 4px; background: #f2f2f2; }"
            "QPushButton:pressed { background: #d0d0d0; }"
            "QPushButton:checked { background: #2f7fc1; color: white; font-weight: bold; }"
            "QPushButton:disabled { color: #a0a0a0; border-color: #c8c8c8; }"));
        // clicked passes the state after the tap. ArtUmschalten first resets the button to the
        // stored state and then decides.
        connect(b, &QPushButton::clicked, this, [this, art](bool an) { ArtUmschalten(art, an); });
        // Kind i goes to row i / artSpalten and column i % artSpalten. For example, with 7 kinds
        // artSpalten is 4, so kinds 0 to 3 fill the first row and kinds 4 to 6 the second.
        arten->addWidget(b, int(i / artSpalten), int(i % artSpalten));
        // btArten is indexed like AlleMengenArten; artenZeigen relies on that.
        btArten[i] = b;
    }

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(btImportieren);
    rechts->addWidget(btAnlegen);
    rechts->addWidget(btEntfernen);
    rechts->addSpacing(AuswahlKnopfHoehe / 2);
    rechts->addWidget(AuswahlBeschriftung(this, QStringLiteral("Zuordnen für"), cbGeltung));
    rechts->addWidget(cbGeltung);
    rechts->addStretch(1);
    rechts->addWidget(btSchliessen);

    auto* links = new QVBoxLayout;
    links->addWidget(lbDatei);
    // Above the table: the kinds' buttons must not move when a hint comes or goes.
    links->addWidget(lbHinweis);
    links->addWidget(sgPositionen, 1);
    links->addWidget(lbPosition);
    auto* oben = new QHBoxLayout;
    oben->addLayout(links, 1);
    oben->addLayout(rechts);
    // The kinds across the whole width: a checked one's bold name and a
    // room's "Projekt: 01.0030.A" need the room on a small screen.
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(oben, 1);
    haupt->addLayout(arten);

    sgPositionen->setFocus();
    Fuellen();
    // Room for the short texts: the whole screen but a margin, even when small.
    resize(aufDemSchirm(owner ? owner : this, {1400, 900}).expandedTo(minimumSizeHint()));
}

// Reads everything again, including the room quantities, which take the longest to gather.
void TLeistungsverzeichnis::Fuellen() {
    fuellen(Lesen::Alles);
}

// Lesen::Alles also drops the cached room quantities. Lesen::Zuordnung keeps an already read bill
// and reads only the assignment. Any other mode reads the bill again but keeps the room
// quantities.
void TLeistungsverzeichnis::fuellen(Lesen lesen) {
    // The selected number is copied now, because the pointer points into m_lv, which may be reset
    // below.
    const LvPosition* vorher = gewaehltePosition();
    const QString gewaehlt = vorher ? vorher->Oz : QString();
    QString dateiText;
    QStringList hinweise;
    // The quantities per position are worked out again on every fill.
    m_mengen.reset();
    if (lesen == Lesen::Alles)
        m_raumMengen.reset();
    if (m_ordner.isEmpty()) {
        // Without a folder, the file line says whether the name itself is not allowed or the
        // reference to the project was rejected.
        dateiText = NameZulaessig(m_projekt) ? ProjektVerweisAbgelehnt() : ProjektNameAbgelehnt();
    } else {
        // Only a bill that was read takes taps: its assignment alone may change then.
        if (lesen != Lesen::Zuordnung || !m_lv) {
            m_lv.reset();
            m_zuordnung = {};
            m_lvFehler.clear();
            m_doppelt.clear();
            m_lvDatei = ProjektLvDateiName(m_ordner);
            // m_ausschreibung is true when the folder holds an imported bill file. Only then are
            // hand positions marked as such.
            m_ausschreibung = !m_lvDatei.isEmpty();
        }
        try {
            if (!m_lv)
                m_lv = ProjektLvLesen(m_ordner, &m_doppelt);
            // The assignment is read on every fill. An LvFehler from either read is kept as a
            // hint. When the bill's read fails, m_lv stays empty. When only the assignment's read
            // fails, m_zuordnung keeps its value from before.
            m_zuordnung = ZuordnungLesen(m_ordner);
        } catch (const LvFehler& f) {
            m_lvFehler = f.grund();
        }
        if (!m_lvFehler.isEmpty())
            hinweise << m_lvFehler;
        if (!m_doppelt.isEmpty())
            hinweise << QStringLiteral("Von Hand angelegt, aber schon im Leistungsverzeichnis: %1")
                            .arg(Druckbar(m_doppelt.join(QStringLiteral(", "))));
        dateiText = m_ausschreibung
                        ? QStringLiteral("Leistungsverzeichnis: %1").arg(Druckbar(m_lvDatei))
                        : QStringLiteral("Kein Leistungsverzeichnis importiert – Positionen von "
                                         "Hand anlegen oder importieren.");
    }
    // Room quantities are gathered only when a bill exists and no cached result is held. The wait
    // cursor shows during the read, and a failure is kept as a hint.
    if (m_lv && !m_raumMengen) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_raumFehler.clear();
        try {
            m_raumMengen = RaumMengenLesen(m_ordner, Einstellungen::nachKommaStellen(),
                                           Einstellungen::abrechnungDesProjekts(m_projekt));
        } catch (const std::runtime_error& f) {
            m_raumFehler = QString::fromUtf8(f.what());
        }
        QApplication::restoreOverrideCursor();
    }
    if (!m_raumFehler.isEmpty())
        hinweise << m_raumFehler;
    // Quantities per position need both the bill and the room quantities.
    if (m_lv && m_raumMengen)
        m_mengen = MengenZuordnen(*m_lv, m_zuordnung, *m_raumMengen);
    lbDatei->setText(dateiText);

    // With no bill, an empty list is used, so the table ends up with no rows.
    const std::vector<LvPosition> keine;
    const std::vector<LvPosition>& positionen = m_lv ? m_lv->Positionen : keine;
    // Signals are blocked while the table is rebuilt. artenZeigen then runs only once, at the end.
    QSignalBlocker sperre(sgPositionen);
    sgPositionen->clearContents();
    sgPositionen->setRowCount(int(positionen.size()));
    int neueZeile = -1;
    for (int i = 0; i < int(positionen.size()); ++i) {
        const LvPosition& p = positionen[std::size_t(i)];
        QString aufmass;
        // The loop does not stop at the first match. When several entries match the number, the
        // last one sets the text.
        if (m_mengen) {
            for (const PositionsMenge& m : m_mengen->Positionen) {
                if (OzGleich(m.Position.Oz, p.Oz))
                    aufmass = mengeText(m.Menge);
            }
        }
        // The assignment column lists the kinds that go to this number. Project-wide kinds are
        // listed by name, and a room's kinds are followed by the room's key in parentheses.
        QStringList zugeordnet;
        for (const auto& [art, oz] : m_zuordnung.Projekt) {
            if (OzGleich(oz, p.Oz))
                zugeordnet << MengenArtName(art);
        }
        for (const auto& [raum, arten] : m_zuordnung.Raeume) {
            for (const auto& [art, oz] : arten) {
                if (OzGleich(oz, p.Oz))
                    zugeordnet << QStringLiteral("%1 (%2)").arg(MengenArtName(art), raum);
            }
        }
        // The order must follow Spalte.
        const QString texte[] = {
            zeilenText(p.Oz),
            zeilenText((p.VonHand && m_ausschreibung ? QStringLiteral("[von Hand] ") : QString()) +
                       LvMerkmale(p) + p.Kurztext),
            zeilenText(p.Einheit),
            p.Menge ? DezimalText(*p.Menge, 3) : QString(),
            aufmass,
            zugeordnet.join(QStringLiteral(", ")),
        };
        for (int s = 0; s < int(std::size(texte)); ++s) {
            auto* zelle = new QTableWidgetItem(texte[s]);
            if (s == SpLvMenge || s == SpAufmass)
                zelle->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            sgPositionen->setItem(i, s, zelle);
        }
        // The position that was selected is selected again by its number, even when its row has
        // moved.
        if (!gewaehlt.isEmpty() && OzGleich(gewaehlt, p.Oz))
            neueZeile = i;
    }
    // When that number is gone, the first row is selected. With no rows, nothing is selected, and
    // artenZeigen shows the prompt.
    if (neueZeile < 0 && !positionen.empty())
        neueZeile = 0;
    if (neueZeile >= 0)
        sgPositionen->selectRow(neueZeile);

    if (m_mengen) {
        if (!m_mengen->NichtZugeordnet.empty()) {
            hinweise << QStringLiteral("Ohne Position: %1")
                            .arg(MengenArtenText(m_mengen->NichtZugeordnet));
        }
        if (!m_mengen->UnbekannteOz.isEmpty())
            hinweise << QStringLiteral("Zugeordnet, aber nicht im Leistungsverzeichnis: %1")
                            .arg(Druckbar(m_mengen->UnbekannteOz.join(QStringLiteral(", "))));
        // A count of unreadable sketches, worded for one or for many.
        if (!m_mengen->Fehler.isEmpty())
            hinweise << (m_mengen->Fehler.size() == 1
                             ? QStringLiteral("1 Zazore ist nicht lesbar.")
                             : QStringLiteral("%1 Zazoren sind nicht lesbar.")
                                   .arg(m_mengen->Fehler.size()));
    }
    // Joined into one paragraph, so that it keeps to its two lines.
    lbHinweis->setText(hinweise.join(QStringLiteral(" · ")));

    // Import and adding need a project folder.
    const bool ordner = !m_ordner.isEmpty();
    btImportieren->setEnabled(ordner);
    btAnlegen->setEnabled(ordner);
    artenZeigen();
}

// The first selected row maps to the same index in m_lv->Positionen, because fuellen builds the
// rows in that order. A row beyond the list gives null.
const LvPosition* TLeistungsverzeichnis::gewaehltePosition() const {
    if (!m_lv)
        return nullptr;
    const QModelIndexList zeilen = sgPositionen->selectionModel()->selectedRows();
    if (zeilen.isEmpty())
        return nullptr;
    const int zeile = zeilen.constFirst().row();
    return zeile < int(m_lv->Positionen.size()) ? &m_lv->Positionen[std::size_t(zeile)] : nullptr;
}

// Index 0, or -1 when nothing is chosen, gives an empty key, which stands for the whole project.
// Any other index gives the key built from the room's number.
QString TLeistungsverzeichnis::gewaehlterRaum() const {
    const int i = cbGeltung->currentIndex();
    return i >= 1 && i <= int(m_raeume.size()) ? RaumSchluessel(m_raeume[std::size_t(i - 1)].Nummer)
                                               : QString();
}

void TLeistungsverzeichnis::artenZeigen() {
    const LvPosition* position = gewaehltePosition();
    const QString raum = gewaehlterRaum();
    // Takes a copy of the assignments of the chosen scope. A room with no entries of its own gives
    // an empty map.
    const auto eigene = raum.isEmpty() ? m_zuordnung.Projekt : [&] {
        const auto r = m_zuordnung.Raeume.find(raum);
        return r == m_zuordnung.Raeume.end() ? std::map<MengenArt, QString>{} : r->second;
    }();
    lbPosition->setText(
        position
            ? QStringLiteral("%1 %2 (%3)")
                  .arg(zeilenText(position->Oz), Druckbar(TextGekuerzt(position->Kurztext, 400)),
                       zeilenText(position->Einheit))
            : QStringLiteral("Bitte eine Position wählen, dann die Mengen, die sie erhält."));
    for (std::size_t i = 0; i < AlleMengenArten.size(); ++i) {
        const MengenArt art = AlleMengenArten[i];
        QPushButton* b = btArten[i];
        // The second line says where the kind goes now, so that a move shows.
        QString ziel = QStringLiteral("–");
        bool hier = false;
        // A kind assigned in this scope shows its target number, and it counts as checked only
        // when that target is the selected position. In a room, a kind that only the project
        // assigns shows the project's target with a "Projekt:" prefix. Anything else shows a dash.
        if (const auto e = eigene.find(art); e != eigene.end()) {
            ziel = Druckbar(e->second);
            hier = position && OzGleich(e->second, position->Oz);
        } else if (const auto p = m_zuordnung.Projekt.find(art);
                   !raum.isEmpty() && p != m_zuordnung.Projekt.end()) {
            ziel = QStringLiteral("Projekt: %1").arg(Druckbar(p->second));
        }
        // Signals stay blocked while each button is set from the stored state.
        const QSignalBlocker sperre(b);
        b->setText((hier ? QStringLiteral("✓ ") : QString()) + MengenArtName(art) + u'\n' + ziel);
        b->setChecked(hier);
        // With no position selected, no kind can be assigned.
        b->setEnabled(position != nullptr);
    }
    // Only what was entered here can go; the tender's positions are the client's.
    btEntfernen->setEnabled(!m_ordner.isEmpty() && position && position->VonHand);
}

void TLeistungsverzeichnis::ArtUmschalten(MengenArt art, bool an) {
    // The button shows the stored state while the question is open and after "Nein".
    artenZeigen();
    const LvPosition* position = gewaehltePosition();
    if (!position)
        return;
    // A hasty second tap on the same button, while the quantities were being
    // gathered, would take back what the first one did.
    const QString wo = gewaehlterRaum() + u'/' + MengenArtSchluessel(art) + u'/' + position->Oz;
    // The key is "<room>/<kind key>/<number>", with an empty room for the whole project. The same
    // change again within TTippsperre::SperrzeitMs of the last stored change is ignored.
    if (wo == m_letzteAenderung && m_seitAenderung.isValid() &&
        m_seitAenderung.elapsed() < TTippsperre::SperrzeitMs)
        return;
    // Each question stands on "Nein".
    const auto bejaht = [this](const QString& titel, const QString& text) {
        QMessageBox frage(QMessageBox::Question, titel, text, QMessageBox::Yes | QMessageBox::No,
                          this);
        frage.setDefaultButton(QMessageBox::No);
        frage.setEscapeButton(QMessageBox::No);
        return frage.exec() == QMessageBox::Yes;
    };
    // Applies only when switching a kind on. First comes the question about a unit that does not
    // match, then the position's question when PositionFrage returns text. Declining either one
    // stops here with the buttons reset.
    if (an && ((!EinheitPasst(art, position->Einheit) &&
                !bejaht(QStringLiteral("Einheit"), EinheitFrage(art, *position))) ||
               (!PositionFrage(*position).isEmpty() &&
                !bejaht(QStringLiteral("Position"), PositionFrage(*position))))) {
        artenZeigen();
        return;
    }
    // The change is made on a copy. The shown state changes only through what the file holds after
    // saving.
    Zuordnung neu = m_zuordnung;
    const QString raum = gewaehlterRaum();
    // operator[] creates the room's entry when it is missing. It is erased again below when it
    // ends up empty, so no empty room is stored.
    std::map<MengenArt, QString>& arten = raum.isEmpty() ? neu.Projekt : neu.Raeume[raum];
    if (an)
        arten[art] = position->Oz; // replaces where it went before
    else
        arten.erase(art);
    if (!raum.isEmpty() && arten.empty())
        neu.Raeume.erase(raum);
    zuordnungSpeichern(neu);
    // The repeat lock starts only after the save, and it starts whether the save succeeded or not.
    m_letzteAenderung = wo;
    m_seitAenderung.start();
}

void TLeistungsverzeichnis::zuordnungSpeichern(const Zuordnung& neu, Lesen lesen) {
    // A failed write is reported, and the list is filled from the file all the same.
    const QString fehler = ZuordnungSchreiben(m_ordner, neu);
    if (!fehler.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Fehler"), fehler);
    fuellen(lesen); // what the file holds now, whether stored or not
}

// Returns false only when reading fails, and then nothing is written. A failed write is reported
// but still returns true, so callers go on and fill the list from the file.
bool TLeistungsverzeichnis::handPositionenAendern(
    const std::function<void(std::vector<LvPosition>&)>& aenderung) {
    std::vector<LvPosition> positionen;
    try {
        positionen = HandPositionenLesen(m_ordner);
    } catch (const LvFehler& f) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), f.grund());
        return false;
    }
    aenderung(positionen);
    const QString fehler = HandPositionenSchreiben(m_ordner, positionen);
    if (!fehler.isEmpty())
        QMessageBox::critical(this, QStringLiteral("Fehler"), fehler);
    return true;
}

void TLeistungsverzeichnis::btImportierenClick() {
    if (m_ordner.isEmpty())
        return;
    // An empty result means the user chose no file.
    const QString datei = DateiWaehlen(this);
    if (datei.isEmpty())
        return;
    try {
        // When the import fails, its reason is shown and the list is left as it was.
        LvImportieren(m_ordner, datei);
    } catch (const LvFehler& f) {
        QMessageBox::critical(this, QStringLiteral("Leistungsverzeichnis"), f.grund());
        return;
    }
    Fuellen();
}

void TLeistungsverzeichnis::btAnlegenClick() {
    if (m_ordner.isEmpty())
        return;
    TPositionAnlegen eingabe(this);
    // The number is checked against a fresh read of the bill. A read error becomes the check's
    // answer, and with no bill a null pointer is passed.
    eingabe.NummerPruefen = [this](const QString& oz) {
        // The bill as it is now, another device's additions included.
        std::optional<Leistungsverzeichnis> lv;
        try {
            lv = ProjektLvLesen(m_ordner);
        } catch (const LvFehler& f) {
            return f.grund();
        }
        return HandPositionPruefen(lv ? &*lv : nullptr, oz);
    };
    if (eingabe.exec() != QDialog::Accepted)
        return;
    LvPosition neu;
    // All three entries are stored trimmed. The selection below compares numbers with these
    // trimmed values.
    neu.Oz = eingabe.edOz->text().trimmed();
    neu.Kurztext = eingabe.edKurztext->text().trimmed();
    neu.Einheit = eingabe.cbEinheit->currentText().trimmed();
    if (!handPositionenAendern([&neu](std::vector<LvPosition>& p) { p.push_back(neu); }))
        return;
    // The bill is read again, keeping the room quantities, and then the new hand row is selected
    // by its number.
    fuellen(Lesen::Positionen);
    for (int i = 0; m_lv && i < int(m_lv->Positionen.size()); ++i) {
        if (m_lv->Positionen[std::size_t(i)].VonHand &&
            OzGleich(m_lv->Positionen[std::size_t(i)].Oz, neu.Oz))
            sgPositionen->selectRow(i);
    }
}

void TLeistungsverzeichnis::btEntfernenClick() {
    const LvPosition* position = gewaehltePosition();
    // Only hand positions can be removed. The check here covers a button state that no longer
    // matches the selection.
    if (!position || !position->VonHand)
        return;
    // The number is copied, because position points into m_lv, and the fill after saving replaces
    // m_lv.
    const QString oz = position->Oz;
    if (!LoeschenBestaetigt(this, QStringLiteral("Position löschen"),
                            QStringLiteral("Möchten Sie die Position „%1 %2“ wirklich löschen?")
                                .arg(oz, position->Kurztext)))
        return;
    // When reading the hand positions fails, the assignment is left untouched.
    if (!handPositionenAendern([&oz](std::vector<LvPosition>& positionen) {
            std::erase_if(positionen, [&oz](const LvPosition& p) { return OzGleich(p.Oz, oz); });
        }))
        return;
    // Nothing may keep going to a number that is gone.
    Zuordnung neu = m_zuordnung;
    // Assignments to the removed number are dropped from the project and from every room. Rooms
    // left with no assignments are dropped too.
    entfernenWo(neu.Projekt, oz);
    for (auto& [raum, arten] : neu.Raeume)
        entfernenWo(arten, oz);
    std::erase_if(neu.Raeume, [](const auto& r) { return r.second.empty(); });
    zuordnungSpeichern(neu, Lesen::Positionen);
}
