// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FormUpdateCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <optional>

#include "update/FormLiveUpdate.h"
#include "update/FormServerEinstellungen.h"
#include "update/FtpClient.h"
#include "update/Hintergrund.h"
#include "update/UpdateServer.h"
#include "update/UpdateVersion.h"

namespace {

const QString VersionDatei = QStringLiteral("version.txt");
// A version file is one line; anything much longer is not one.
constexpr qint64 VersionHoechstens = 64 * 1024;

// The first line as the file holds it: only the line end and a byte-order
// mark are taken off.
QString ersteZeile(const QByteArray& inhalt) {
    QString text = QString::fromUtf8(inhalt);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString zeile = text.section(QLatin1Char('\n'), 0, 0);
    if (zeile.endsWith(QLatin1Char('\r')))
        zeile.chop(1);
    return zeile;
}

} // namespace

TUpdateCheck::TUpdateCheck(QWidget* owner)
    : QDialog(owner), ProgrammVersion(QStringLiteral(ZR_VERSION)) {
    setWindowTitle(QStringLiteral("UpdateCheck"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 5);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMinimumWidth(300);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &QDialog::accept);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(ProgressBar);
}

void TUpdateCheck::showEvent(QShowEvent* ereignis) {
    QDialog::showEvent(ereignis);
    // In the middle of the screen, not of the owner.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    if (m_ersteAktivierung)
        QTimer::singleShot(0, this, &TUpdateCheck::FormActivate);
}

void TUpdateCheck::FormActivate() {
    if (!m_ersteAktivierung)
        return;
    m_ersteAktivierung = false;
    m_pruefungLaeuft = true;
    Ergebnis = UpdatePruefen();
    m_pruefungLaeuft = false;
    if (m_abbruch)
        QDialog::reject();
    else
        Timer1->start();
}

void TUpdateCheck::reject() {
    // The running transfer sees the flag and ends; the window closes then.
    if (m_pruefungLaeuft)
        m_abbruch = true;
    else
        QDialog::reject();
}

void TUpdateCheck::schritt() {
    ProgressBar->setValue(std::min(ProgressBar->value() + 1, ProgressBar->maximum()));
}

bool TUpdateCheck::UpdatePruefen() {
    // The version file is read into memory: no local file to remove afterwards.
    schritt();
    const UpdateServer server = UpdateServerLesen();
    const QString updateOrdner = server.verzeichnis + QStringLiteral("BraloZazore//");
    schritt();
    auto ftp = std::make_unique<TFtpClient>(
        UpdateZugang(server.host, server.benutzer, server.passwort), &m_abbruch);
    ftp->fristSetzen(QDeadlineTimer(FristMs));
    schritt();

    // No server set (a new machine): nothing to ask. Otherwise every failure of
    // the session counts as "no update", without a word.
    std::optional<QByteArray> inhalt;
    if (!server.host.isEmpty()) {
        try {
            inhalt = imHintergrund([&] {
                ftp->verbinden();
                ftp->ordnerWechseln(updateOrdner);
                QByteArray daten = ftp->holenInSpeicher(VersionDatei, VersionHoechstens);
                ftp->trennen();
                return daten;
            });
            schritt();
        } catch (const FtpFehler&) {
        }
    }
    schritt();
    imHintergrund([&ftp] { ftp.reset(); });
    ProgressBar->setValue(ProgressBar->maximum());

    if (m_abbruch || !inhalt || !VersionNeuer(ersteZeile(*inhalt), ProgrammVersion))
        return false;
    TLiveUpdate download(parentWidget(), updateOrdner, server.passwort, server.benutzer,
                         server.host);
    UpdaterGestartet = download.exec() == TLiveUpdate::UpdaterGestartet;
    return true;
}

UpdateErgebnis UpdateCheckZeigen(QWidget* owner) {
    TUpdateCheck check(owner);
    check.exec();
    if (check.UpdaterGestartet)
        return UpdateErgebnis::ProgrammBeenden;
    return check.Ergebnis ? UpdateErgebnis::Angeboten : UpdateErgebnis::KeinUpdate;
}

UpdateErgebnis UpdateAufAnfrage(QWidget* owner) {
    UpdateServer server = UpdateServerLesen();
    if (server.host.isEmpty()) {
        TServerEinstellungen dialog(owner);
        dialog.EditHost->setText(server.host);
        dialog.EditUsername->setText(server.benutzer);
        dialog.EditPassword->setText(server.passwort);
        dialog.EditServerParent->setText(server.verzeichnis);
        dialog.exec();
        server = {dialog.EditHost->text(), dialog.EditUsername->text(), dialog.EditPassword->text(),
                  dialog.EditServerParent->text()};
        UpdateServerSpeichern(server);
    }
    return UpdateCheckZeigen(owner);
}
