// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/FormRaumAufmass.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QTreeWidget>

#include "app/Einstellungen.h"
#include "app/UpdateModul.h"
#include "dialogs/FormAbfrageHoehe.h"
#include "dialogs/FormAuswahlProjekt.h"
#include "dialogs/FormAuswahlRaumAufmass.h"
#include "dialogs/Modalergebnis.h"
#include "geometry/Laengengeometrie.h"
#include "project/Mengen.h"
#include "project/Raumsumme.h"
#include "render/Zeichnen.h"
#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"
#include "sketch/Konfliktloesung.h"
#include "sketch/Verschwunden.h"
#include "sketch/ZazoreDatei.h"

void TRaumAufmass::ZazoreZeichnen(int Auswahl, int OeffnungAuswahl, bool FeldNachfuehren) {
    BoxenInsModell(false);
    const ZeichenErgebnis ergebnis =
        ::ZazoreZeichnen(ZazorenBitmap, Zazore, {Auswahl, OeffnungAuswahl, ZwischenlinieAktiv},
                         FeldNachfuehren, edLaenge != nullptr, paintBoxPos(), NachKomma);
    if (ergebnis.neuesFeld) {
        const LaengenFeld& f = *ergebnis.neuesFeld;
        LaengenFeldAnlegen(f.Wand, QPoint(f.Links, f.Oben), f.Text);
    }
    if (ergebnis.feldPosition && edLaenge)
        edLaenge->move(*ergebnis.feldPosition);
    PaintBox1->update();
    VerlaufVormerken();
}

void TRaumAufmass::LaengenFeldEntfernen() {
    if (!edLaenge)
        return;
    QLineEdit* feld = edLaenge;
    edLaenge = nullptr;
    if (EingabeFeld == feld)
        EingabeFeld = nullptr;
    // Its own handlers may be running: it goes once they are done.
    feld->removeEventFilter(this);
    feld->disconnect(this);
    feld->hide();
    feld->deleteLater();
}

void TRaumAufmass::AufmassBerechnen() {
    RaumHoeheInsModell();
    BoxenInsModell();
    // Floor, perimeter and ceiling too: what is billed shows while typing.
    BaumFuellen(
        RaumBaum(RaumSummeBerechnen(Zazore, NachKomma, Abrechnungsregel, false), NachKomma));
    VerlaufVormerken();
}

void TRaumAufmass::BaumFuellen(const AufmassBaum& baum) {
    // Opening the branches one by one would measure the column each time.
    const QSignalBlocker sperre(TreeView);
    TreeView->clear();
    std::function<void(const AufmassKnoten&, QTreeWidgetItem*)> anhaengen =
        [&](const AufmassKnoten& k, QTreeWidgetItem* eltern) {
            auto* item = eltern ? new QTreeWidgetItem(eltern) : new QTreeWidgetItem(TreeView);
            item->setText(0, k.Text);
            item->setData(0, Qt::UserRole, k.Index);
            item->setData(0, Qt::UserRole + 1, int(k.Art));
            for (const AufmassKnoten& kind : k.Kinder)
                anhaengen(kind, item);
            item->setExpanded(k.Aufgeklappt);
        };
    for (const AufmassKnoten& k : baum)
        anhaengen(k, nullptr);
    TreeView->resizeColumnToContents(0);
}

void TRaumAufmass::EditorZustandZuruecksetzen() {
    ZwischenlinieAktiv = false;
    ModusZwischenlinie = ModusFenster = ModusTuer = ModusFormel = ModusDecke = ModusNotiz = false;
    Verschieben = FormelKopieren = false;
    Zeichnen = Strich{};
    AuswahlIndex = AktuelleOeffnung = VerschiebeFeld = GroesseFeld = KopieQuelle = -1;
    DeckeNotizVerschieben = DeckeNotizGroesse = false;
    AktivesFormelFeld = nullptr;
    EingabeFeld = nullptr;
    SeitenleisteVerstecken();
    chbNichtBerechnen->hide();
}

void TRaumAufmass::BoxenEntfernen() {
    AktivesFormelFeld = nullptr;
    for (QPlainTextEdit* box : FormelFeldBoxen)
        delete box;
    FormelFeldBoxen.clear();
    richEditDecke->hide();
    richEditNotiz->hide();
    btFreieFormelDecke->setEnabled(true);
    btNotiz->setEnabled(true);
}

void TRaumAufmass::BoxenAusModell() {
    BoxenEntfernen();
    // The text after the box has its size: its lines are laid out once.
    const auto zeigen = [](QPlainTextEdit* box, const TFormelFeld& f) {
        box->setGeometry(f.Links, f.Oben, f.Breite, f.Hoehe);
        box->show();
        box->raise();
        box->setPlainText(f.Text);
    };
    FormelFeldBoxen.assign(Zazore.FormelFelder.size(), nullptr);
    for (std::size_t i = 0; i < Zazore.FormelFelder.size(); ++i) {
        if (const auto& f = Zazore.FormelFelder[i]) {
            FormelFeldBoxen[i] = BoxAnlegen(int(i));
            zeigen(FormelFeldBoxen[i], *f);
        }
    }
    if (Zazore.Decke) {
        zeigen(richEditDecke, *Zazore.Decke);
        btFreieFormelDecke->setEnabled(false);
    }
    if (Zazore.Notiz) {
        zeigen(richEditNotiz, *Zazore.Notiz);
        btNotiz->setEnabled(false);
    }
}

void TRaumAufmass::BoxenInsModell(bool mitText) {
    // The boxes are what the user edits; the model follows them before anyone
    // reads it. Drawing and hit tests need only the rectangles.
    const auto lesen = [mitText](const QPlainTextEdit* box, TFormelFeld& f) {
        if (mitText)
            f.Text = box->toPlainText();
        const QRect r = box->geometry();
        f.Links = r.left();
        f.Oben = r.top();
        f.Breite = r.width();
        f.Hoehe = r.height();
    };
    for (std::size_t i = 0; i < FormelFeldBoxen.size() && i < Zazore.FormelFelder.size(); ++i) {
        if (FormelFeldBoxen[i] && Zazore.FormelFelder[i])
            lesen(FormelFeldBoxen[i], *Zazore.FormelFelder[i]);
    }
    if (Zazore.Decke)
        lesen(richEditDecke, *Zazore.Decke);
    if (Zazore.Notiz)
        lesen(richEditNotiz, *Zazore.Notiz);
}

void TRaumAufmass::NeuerSkizzeStand() {
    // Which step-back buttons fit depends on how the sketch was started.
    const bool vorlage = Zazore.hatVorlage();
    Button1->setText(vorlage ? QStringLiteral("Werte löschen") : QStringLiteral("Neu Beginnen"));
    Button2->setVisible(!vorlage);
}

bool TRaumAufmass::ZazoreOeffnen() {
    const QString dateiname = QFileInfo(ZazorenPfad).fileName();
    const qsizetype raute = dateiname.indexOf(u'#');
    ZazorenName = raute >= 0 ? dateiname.mid(raute + 1) : QString();
    const QString pfad =
        ZazorenDatei.isEmpty() ? ZazorenPfad + QStringLiteral(".skz") : ZazorenDatei;
    ZazorenDatei.clear();

    // A sketch left open unsaved keeps its changes for recovery; its lock goes.
    if (m_sicherungsUhr->isActive()) {
        m_sicherungsUhr->stop();
        WiederherstellungSichern();
    }
    m_sperre.reset();
    ZazorenSperre sperre = ZazoreSperren(WiederherstellungsOrdner(), pfad);
    if (!SperreErfragen(pfad, sperre))
        return false;
    if (sperre.Ungeschuetzt)
        QMessageBox::warning(this, QStringLiteral("Warnung"),
                             ZazoreUngeschuetztText(pfad, WiederherstellungsOrdner()));

    TZazore geladen;
    geladen.RaumHoehe = Zazore.RaumHoehe;
    bool vorhanden = false;
    Dateistand stand;
    try {
        vorhanden = ZazoreLadenMitStand(pfad, geladen, stand);
    } catch (const ZazoreDateiFehler& fehler) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), fehler.meldung());
        return false;
    }
    std::optional<TZazore> aufPlatte = vorhanden ? std::optional(geladen) : std::nullopt;
    // The recovery file is the writer's: one who only looks leaves it alone.
    const bool wiederhergestellt =
        !sperre.Belegt && WiederherstellungAnbieten(pfad, aufPlatte, stand, geladen, vorhanden);
    m_sperre = std::move(sperre.Sperre);
    m_nurAnsehen = sperre.Belegt;
    m_dateistand = stand;
    ZazorenPfad = pfad;
    Abrechnungsregel = Einstellungen::abrechnungDesProjekts(ProjektName);
    LaengenFeldEntfernen();
    BoxenEntfernen();
    EditorZustandZuruecksetzen();
    Zazore.leeren();
    if (vorhanden)
        Zazore = geladen;
    ZazorenBitmap = QImage(PaintBox1->size(), QImage::Format_RGB32);
    if (vorhanden) {
        // Drawn on a smaller screen it grows to fill this one, drawn on a larger
        // one it comes back inside. The file's own copy is fitted the same way,
        // so a sketch opened and left alone has nothing to recover.
        const auto einrichten = [this](TZazore& z) {
            ZazoreVergroessern(z, ZazorenBitmap.size(), paintBoxPos()) ||
                ZazoreHineinholen(z, ZazorenBitmap.size(), paintBoxPos());
        };
        einrichten(Zazore);
        if (aufPlatte)
            einrichten(*aufPlatte);
        RaumHoeheZeigen(Zazore.RaumHoehe);
        NeuerSkizzeStand();
        BoxenAusModell();
        Panel1->hide();
        AufmassBerechnen();
    } else {
        NeuerSkizzeStand();
        VorlagenPanelZeigen();
    }
    ZazoreZeichnen(-1, -1, false);
    VerlaufBeginnen(aufPlatte, wiederhergestellt);
    // Named once it is there to work on.
    setWindowTitle(QStringLiteral("Zimmerriss ") + ZazorenName +
                   (m_nurAnsehen ? QStringLiteral(" (nur ansehen)") : QString()));
    MessgeraetVerbinden();
    DateiwacheSetzen();
    return true;
}

bool TRaumAufmass::SperreErfragen(const QString& pfad, ZazorenSperre& sperre) {
    if (!sperre.Belegt)
        return true;
    QMessageBox frage(QMessageBox::Warning, QStringLiteral("Warnung"),
                      ZazoreGeoeffnetText(pfad, sperre.Wer), QMessageBox::NoButton, this);
    QPushButton* ansehen = frage.addButton(QStringLiteral("Nur ansehen"), QMessageBox::AcceptRole);
    QPushButton* abbrechen = frage.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    frage.setDefaultButton(abbrechen);
    frage.setEscapeButton(abbrechen);
    frage.exec();
    return frage.clickedButton() == ansehen;
}

std::optional<QString> TRaumAufmass::SpeicherZiel() {
    Dateistand jetzt;
    try {
        jetzt = DateistandLesen(ZazorenPfad);
    } catch (const DateiZugriffsFehler&) {
        return ZazorenPfad; // the save itself says what is wrong
    }
    if (m_dateistand.Vorhanden && !jetzt.Vorhanden) {
        const Verbleib verbleib = VerbleibErmitteln(ZazorenPfad, m_dateistand, m_raeumeBeimOeffnen);
        if (verbleib.art != Verbleib::Art::Da)
            return VerschwundenFragen(VerbleibText(ZazorenPfad, verbleib));
    }
    if (!DateiVeraendert(m_dateistand, jetzt))
        return ZazorenPfad;
    // Another tablet saved it through a sync service: never written over unasked.
    const SpeicherWahl wahl = SpeicherFrage(ZazoreGeaendertText(ZazorenPfad),
                                            QStringLiteral("Überschreiben"), SpeicherWahl::Neu);
    if (wahl == SpeicherWahl::Erste)
        return ZazorenPfad;
    if (wahl == SpeicherWahl::Neu)
        return NeueZazoreDaneben();
    return std::nullopt;
}

std::optional<QString> TRaumAufmass::NeueZazoreDaneben() {
    const QFileInfo info(ZazorenPfad);
    const QString ordner = info.absolutePath() + u'/';
    const std::vector<ZazorenZeile> eigene = ZazorenZeilen({info.fileName()});
    const QString bezeichnung =
        eigene.empty() ? info.completeBaseName() : eigene.front().Bezeichnung;
    const QString nummer = NeueRaumNummer(ordner, bezeichnung);
    if (!ZazorenNameLaengeZulaessig(nummer, bezeichnung)) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), RaumBezeichnungZuLang());
        return std::nullopt;
    }
    return NeuerZazorenPfad(ordner, nummer, bezeichnung) + QStringLiteral(".skz");
}

bool TRaumAufmass::UnveraendertSeitOeffnen() {
    BoxenInsModell();
    RaumHoeheInsModell();
    // Fitted to this screen the same way as the sketch when it was opened,
    // so fitting alone is no change. Writing the same sketch again would
    // give it a new time, and a sync service would let that old content
    // win over another tablet's real edit.
    return m_dateistand.Vorhanden && Zazore == m_gespeichert;
}

bool TRaumAufmass::DateiOeffnen(const QString& pfad) {
    QString ohneEndung = QFileInfo(pfad).absoluteFilePath();
    ZazorenDatei.clear();
    if (ohneEndung.endsWith(QStringLiteral(".skz"), Qt::CaseInsensitive)) {
        // The file as named, "0030#Kind.SKZ" too.
        ZazorenDatei = ohneEndung;
        ohneEndung.chop(4);
    }
    ZazorenPfad = ohneEndung;
    ProjektName = QFileInfo(ohneEndung).dir().dirName();
    m_dateiModus = true;
    return ZazoreOeffnen();
}

void TRaumAufmass::RaumhoeheAbfragen() {
    if (!edRaumHoehe->text().isEmpty() || HoeheNichtErinnern)
        return;
    TAbfrageHoehe abfrage(this, NachKomma);
    abfrage.Disto.messgeraetZeigen = Disto.messgeraetZeigen;
    if (abfrage.exec() != QDialog::Accepted)
        return;
    RaumHoeheZeigen(abfrage.edHoehe->text());
    Zazore.RaumHoehe = abfrage.edHoehe->text();
    HoeheNichtErinnern = abfrage.cbDontRemember->isChecked();
}

void TRaumAufmass::VorlageWaehlen(Vorlage vorlage) {
    RaumhoeheAbfragen();
    VorlageAnlegen(Zazore, vorlage, ZazorenBitmap.width(), ZazorenBitmap.height());
    FormelFeldBoxen.resize(Zazore.FormelFelder.size(), nullptr);
    {
        const QSignalBlocker sperre(edHoeheRaumInZazore);
        edHoeheRaumInZazore->setText(edRaumHoehe->text());
    }
    Zazore.RaumHoehe = edRaumHoehe->text();
    Panel1->hide();
    // "Werte löschen" belongs to a stored template sketch: a template chosen
    // just now may still be thrown away with "Neu Beginnen".
    Button2->setVisible(vorlage == Vorlage::FreiHand);
    AufmassBerechnen();
    if (vorlage == Vorlage::FreiHand) {
        ZazoreZeichnen(-1, -1, false);
        return;
    }
    ZazoreZeichnen(0, -1, false);
    if (edLaenge)
        edLaenge->setFocus();
}

bool TRaumAufmass::Eroeffnen() {
    NachKomma = Einstellungen::nachKommaStellen();
    if (Einstellungen::updatePruefungAn() &&
        UpdateModul::CheckZeigen(this) == UpdateErgebnis::ProgrammBeenden)
        return false;
    QString projekt;
    for (;;) {
        TAuswahlProjekt auswahl(this, projekt);
        if (auswahl.exec() == Modal::Abort)
            return false;
        // Neither a sketch nor "Programm Beenden": the selection comes again.
        if (auswahl.ZazorenPfad.isEmpty() || auswahl.ProjektName.isEmpty())
            continue;
        ZazorenPfad = auswahl.ZazorenPfad;
        ZazorenDatei = auswahl.ZazorenDatei;
        ProjektName = projekt = auswahl.ProjektName;
        NachKomma = Einstellungen::nachKommaAusText(auswahl.edKomma->text());
        if (ZazoreOeffnen())
            return true;
    }
}

void TRaumAufmass::Beenden() {
    m_beendet = true;
    hide();
    QApplication::quit();
}

bool TRaumAufmass::NaechsteZazoreWaehlen() {
    TAuswahlRaumAufmass zazoren(this, ProjektName);
    if (zazoren.exec() != Modal::Abort) {
        ZazorenPfad = zazoren.ZazorenPfad;
        ZazorenDatei = zazoren.ZazorenDatei;
        ProjektName = zazoren.ProjektName;
        return true;
    }
    TAuswahlProjekt projekte(this, ProjektName);
    const int ergebnis = projekte.exec();
    {
        const QSignalBlocker a(edRaumHoehe);
        const QSignalBlocker b(edHoeheRaumInZazore);
        edRaumHoehe->clear();
        edHoeheRaumInZazore->clear();
    }
    if (ergebnis == Modal::Abort) {
        Beenden();
        return false;
    }
    ZazorenPfad = projekte.ZazorenPfad;
    ZazorenDatei = projekte.ZazorenDatei;
    if (!projekte.ProjektName.isEmpty())
        ProjektName = projekte.ProjektName;
    return true;
}

void TRaumAufmass::Button8Click() {
    if (m_beendet)
        return;
    if (!ZazorenPfad.isEmpty() && !m_nurAnsehen && !UnveraendertSeitOeffnen()) {
        const std::optional<QString> ziel = SpeicherZiel();
        if (!ziel)
            return; // back to the editor, nothing lost
        try {
            ZazoreSpeichern(*ziel, Zazore);
            m_speichernGescheitert = false;
        } catch (const ZazoreDateiFehler& fehler) {
            // The sketch stays open so that nothing typed is lost.
            m_speichernGescheitert = true;
            QMessageBox::critical(this, QStringLiteral("Fehler"), fehler.meldung());
            return;
        }
    }
    VerlaufBeenden(); // saved: nothing left to recover or to undo
    if (m_dateiModus) {
        ZazorenPfad.clear();
        Beenden();
        return;
    }
    Zazore.AnzahlWaende = Zazore.AnzahlZwischenlinien = Zazore.AnzahlOeffnungen = 0;
    Zazore.VorlageFreiHand = false;
    Zazore.FormelFelder.clear();
    Zazore.Decke.reset();
    Zazore.Notiz.reset();
    LaengenFeldEntfernen();
    BoxenEntfernen();
    EditorZustandZuruecksetzen();
    ZazoreZeichnen(-1, -1, false);
    // Nothing of the closed room shows behind the selection.
    BaumFuellen({});
    lbHinweis->hide();
    setWindowTitle(QStringLiteral("Zimmerriss"));
    ZazorenPfad.clear();
    for (;;) {
        if (!NaechsteZazoreWaehlen())
            return;
        if (ZazorenPfad.isEmpty()) {
            QMessageBox::critical(this, QStringLiteral("Fehler"),
                                  QStringLiteral("Raumpfad konnte nicht gefunden werden."));
            return;
        }
        // A broken file was reported: choose again instead of editing nothing.
        if (ZazoreOeffnen())
            break;
        ZazorenPfad.clear();
    }
    ZazoreZeichnen(-1, -1, false);
}

void TRaumAufmass::closeEvent(QCloseEvent* event) {
    // Closing is "Speichern/Ende"; the program ends only through the project selection.
    if (!m_beendet) {
        Button8Click();
        // A sketch that cannot be saved must not keep the user from leaving.
        if (!m_beendet && m_speichernGescheitert) {
            QMessageBox frage(QMessageBox::Warning, QStringLiteral("Warnung"),
                              QStringLiteral("Die Zazore konnte nicht gespeichert werden. Ohne "
                                             "Speichern beenden?"),
                              QMessageBox::Yes | QMessageBox::No, this);
            frage.setDefaultButton(QMessageBox::No);
            if (frage.exec() == QMessageBox::Yes) {
                VerlaufAufheben();
                Beenden();
            }
        }
    }
    if (m_beendet)
        event->accept();
    else
        event->ignore();
}
