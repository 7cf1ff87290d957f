// SPDX-License-Identifier: GPL-3.0-or-later
// The open sketch's file and the other tablets of a team: deleted, renamed or
// its project removed elsewhere, the editor says so, and saving asks where
// the changes go instead of silently undoing the other tablet's step.

#include "editor/FormRaumAufmass.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "sketch/Ablage.h"
#include "sketch/Konfliktloesung.h"
#include "sketch/Verschwunden.h"

void TRaumAufmass::DateiwacheSetzen() {
    if (!m_dateiwache) {
        m_dateiwache = new QFileSystemWatcher(this);
        // A sync service renames by making the new name and removing the old one, not
        // always in that order: asked a moment later, a rename is not taken for a delete.
        const auto spaeter = [this] {
            QTimer::singleShot(1000, this, &TRaumAufmass::DateiVerschwundenPruefen);
        };
        connect(m_dateiwache, &QFileSystemWatcher::fileChanged, this, spaeter);
        connect(m_dateiwache, &QFileSystemWatcher::directoryChanged, this, spaeter);
    }
    const QStringList alt = m_dateiwache->files() + m_dateiwache->directories();
    if (!alt.isEmpty())
        m_dateiwache->removePaths(alt);
    m_verschwundenGemeldet = false;
    m_raeumeBeimOeffnen.clear();
    if (ZazorenPfad.isEmpty() || !m_dateistand.Vorhanden)
        return;
    for (const ZazorenZeile& z : ZazorenListe(QFileInfo(ZazorenPfad).absolutePath() + u'/'))
        m_raeumeBeimOeffnen << z.Datei;
    // The folder tells of a delete or rename, the one above of the project's removal.
    const QString ordner = QFileInfo(ZazorenPfad).absolutePath();
    for (const QString& pfad : {ZazorenPfad, ordner, QFileInfo(ordner).absolutePath()}) {
        if (QFileInfo::exists(pfad))
            m_dateiwache->addPath(pfad);
    }
}

void TRaumAufmass::DateiVerschwundenPruefen() {
    if (ZazorenPfad.isEmpty() || m_verschwundenGemeldet || m_nurAnsehen)
        return;
    const Verbleib verbleib = VerbleibErmitteln(ZazorenPfad, m_dateistand, m_raeumeBeimOeffnen);
    if (verbleib.art == Verbleib::Art::Da) {
        // A save replaces the file, and the watcher loses it with the old one.
        if (!m_dateiwache->files().contains(ZazorenPfad) && QFileInfo::exists(ZazorenPfad))
            m_dateiwache->addPath(ZazorenPfad);
        return;
    }
    m_verschwundenGemeldet = true;
    // Not modal: it comes while the painter works, maybe during another question.
    auto* meldung = new QMessageBox(
        QMessageBox::Warning, QStringLiteral("Warnung"),
        VerbleibText(ZazorenPfad, verbleib) +
            QStringLiteral("\n\nIhre Änderungen bleiben erhalten; beim Speichern können Sie "
                           "wählen, wohin sie kommen."),
        QMessageBox::Ok, this);
    meldung->setObjectName(QStringLiteral("Verschwunden"));
    meldung->setAttribute(Qt::WA_DeleteOnClose);
    meldung->setWindowModality(Qt::NonModal);
    meldung->show();
}

TRaumAufmass::SpeicherWahl TRaumAufmass::SpeicherFrage(const QString& text, const QString& erste,
                                                       SpeicherWahl vorgabe) {
    QMessageBox frage(QMessageBox::Warning, QStringLiteral("Warnung"), text, QMessageBox::NoButton,
                      this);
    QPushButton* a = frage.addButton(erste, QMessageBox::DestructiveRole);
    QPushButton* neu =
        frage.addButton(QStringLiteral("Als neue Zazore speichern"), QMessageBox::AcceptRole);
    QPushButton* abbrechen = frage.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    frage.setDefaultButton(vorgabe == SpeicherWahl::Neu ? neu : abbrechen);
    frage.setEscapeButton(abbrechen);
    frage.exec();
    if (frage.clickedButton() == a)
        return SpeicherWahl::Erste;
    return frage.clickedButton() == neu ? SpeicherWahl::Neu : SpeicherWahl::Abbrechen;
}

std::optional<QString> TRaumAufmass::VerschwundenFragen(const QString& text) {
    const SpeicherWahl wahl =
        SpeicherFrage(text + QStringLiteral("\n\nWohin sollen Ihre Änderungen?"),
                      QStringLiteral("Wiederherstellen"), SpeicherWahl::Abbrechen);
    if (wahl == SpeicherWahl::Erste) {
        // Written back where it was, its project folder made again if need be.
        QDir().mkpath(QFileInfo(ZazorenPfad).absolutePath());
        return ZazorenPfad;
    }
    if (wahl != SpeicherWahl::Neu)
        return std::nullopt;

    QStringList projekte = ProjektListe(DatenWurzel());
    std::sort(projekte.begin(), projekte.end(), TextVorText);
    if (projekte.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Warnung"),
                             QStringLiteral("Es gibt kein Projekt mehr. Mit „Wiederherstellen“ "
                                            "entsteht das bisherige wieder."));
        return std::nullopt;
    }
    bool ok = false;
    const QString projekt = QInputDialog::getItem(
        this, QStringLiteral("Als neue Zazore speichern"), QStringLiteral("In welches Projekt?"),
        projekte, std::max<qsizetype>(0, projekte.indexOf(ProjektName)), false, &ok);
    const QString ordner = ZazorenOrdner(DatenWurzel(), projekt);
    if (!ok || ordner.isEmpty())
        return std::nullopt;
    const std::vector<ZazorenZeile> eigene = ZazorenZeilen({QFileInfo(ZazorenPfad).fileName()});
    const QString bezeichnung = eigene.front().Bezeichnung;
    const QString nummer = NeueRaumNummer(ordner, bezeichnung);
    if (!ZazorenNameLaengeZulaessig(nummer, bezeichnung)) {
        QMessageBox::critical(this, QStringLiteral("Fehler"), RaumBezeichnungZuLang());
        return std::nullopt;
    }
    ProjektName = projekt;
    return NeuerZazorenPfad(ordner, nummer, bezeichnung) + QStringLiteral(".skz");
}
