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
#include <algorithm>

#include "sketch/Ablage.h"
#include "sketch/Konfliktloesung.h"
#include "sketch/Verschwunden.h"

void TRaumAufmass::DateiwacheSetzen() {
    if (!m_dateiwache) {
        m_dateiwache = new QFileSystemWatcher(this);
        connect(m_dateiwache, &QFileSystemWatcher::fileChanged, this,
                &TRaumAufmass::DateiVerschwundenPruefen);
        connect(m_dateiwache, &QFileSystemWatcher::directoryChanged, this,
                &TRaumAufmass::DateiVerschwundenPruefen);
    }
    const QStringList alt = m_dateiwache->files() + m_dateiwache->directories();
    if (!alt.isEmpty())
        m_dateiwache->removePaths(alt);
    m_verschwundenGemeldet = false;
    if (ZazorenPfad.isEmpty() || !m_dateistand.Vorhanden)
        return;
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
    const Verbleib verbleib = VerbleibErmitteln(ZazorenPfad, m_dateistand);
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

std::optional<QString> TRaumAufmass::VerschwundenFragen(const QString& text) {
    QMessageBox frage(QMessageBox::Warning, QStringLiteral("Warnung"),
                      text + QStringLiteral("\n\nWohin sollen Ihre Änderungen?"),
                      QMessageBox::NoButton, this);
    QPushButton* wieder =
        frage.addButton(QStringLiteral("Wiederherstellen"), QMessageBox::AcceptRole);
    QPushButton* neu =
        frage.addButton(QStringLiteral("Als neue Zazore speichern"), QMessageBox::ActionRole);
    QPushButton* abbrechen = frage.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    frage.setDefaultButton(abbrechen);
    frage.setEscapeButton(abbrechen);
    frage.exec();
    if (frage.clickedButton() == wieder) {
        // Written back where it was, its project folder made again if need be.
        QDir().mkpath(QFileInfo(ZazorenPfad).absolutePath());
        return ZazorenPfad;
    }
    if (frage.clickedButton() != neu)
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
