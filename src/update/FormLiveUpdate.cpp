// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/FormLiveUpdate.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

#include "app/Einstellungen.h"
#include "sketch/Meldungstext.h"
#include "update/FormServerEinstellungen.h"
#include "update/FtpClient.h"
#include "update/Hintergrund.h"
#include "update/UpdateAblage.h"
#include "update/UpdateServer.h"
#include "update/UpdateSignatur.h"
#include "update/UpdaterFenster.h"

namespace {

// Shown by neuVerbinden each time a connection fails during the file transfers; OK tries again,
// Cancel ends the download.
const QString VerbindungsText = QStringLiteral(
    "Verbindung zum Server unterbrochen.\nBitte stellen Sie sicher, dass ihr PC mit\n"
    "dem Internet verbunden ist.\nIst der PC mit dem Internet verbunden\n"
    "klicken Sie auf OK um fortzufahren");
// Shown in red once every file is fetched.
const QString FertigText =
    QStringLiteral("Der Download ist beendet!\nBitte klicken Sie auf 'Update starten'!");

// Shown when the walk of the server folder throws UpdateUnvollstaendig.
const QString UnvollstaendigText =
    QStringLiteral("Das Update ist unvollständig: Der Server bietet mehr Dateien oder tiefer "
                   "geschachtelte Ordner an, als ein Update haben kann.\n"
                   "Es wird nichts installiert.");

// One decimal, German number format, and QLocale's traditional units, which count in powers of
// 1024.
QString groesseText(qint64 bytes) {
    return QLocale(QLocale::German, QLocale::Germany)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// The free space where the download folder is or will be made; -1 when the
// system cannot tell.
qint64 freierPlatz(const QString& ordner) {
    // A folder not made yet is measured at its nearest existing ancestor; the loop stops at the
    // root or when the path no longer changes.
    QFileInfo info(ordner);
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo platte(info.absoluteFilePath());
    return platte.isValid() && platte.isReady() ? platte.bytesAvailable() : -1;
}

// A progress bar counts in int; big byte counts go in steps of this many bytes.
qint64 teilerFuer(qint64 bytes) {
    // For 5,000,000,000 bytes: 5,000,000,000 / 2,147,483,647 is 2, plus 1 gives 3, so the bar's
    // maximum 1,666,666,666 fits an int. Unknown or zero sizes use 1.
    return bytes > 0 ? bytes / std::numeric_limits<int>::max() + 1 : 1;
}

// A nested event loop keeps the dialog painting and reacting while it waits.
void warten(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

// Ends a client off the GUI thread: saying goodbye to a server that stalls
// may take until its time-out.
void entlassen(std::unique_ptr<TFtpClient>& ftp) {
    imHintergrund([&ftp] { ftp.reset(); });
}

} // namespace

TLiveUpdate::TLiveUpdate(QWidget* owner, const QString& updateOrdner, const QString& Passwort,
                         const QString& Benutzer, const QString& Host)
    : QDialog(owner), Host(Host), Benutzer(Benutzer), Passwort(Passwort),
      Verzeichnis(Einstellungen::lesen(Einstellungen::UpdateVerzeichnis)),
      UpdateOrdner(updateOrdner) {
    setWindowTitle(QStringLiteral("Bralo Master Live-Update"));
    // The title bar shows no close button; closing by Escape still reaches reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont schrift = font();
    schrift.setPixelSize(14);
    setFont(schrift);

    Label1 = new QLabel(QStringLiteral("Ein Update wurde gefunden!"), this);
    QFont fett = Label1->font();
    fett.setBold(true);
    Label1->setFont(fett);
    Label2 = new QLabel(this);
    // Label2, Label3 and ProgressBar2 stay hidden until a download begins.
    Label2->hide();
    Label3 = new QLabel(QStringLiteral("Gesamtfortschritt"), this);
    Label3->hide();
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->hide();
    ListBoxFiles = new QListWidget(this);
    ListBoxFiles->setObjectName(QStringLiteral("ListBoxFiles"));

    const auto knopf = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumHeight(40);
        // Not auto-default, so Enter does not press a button by accident.
        b->setAutoDefault(false);
        return b;
    };
    ButtonDownLoadStarten = knopf(QStringLiteral("&Download starten"), "ButtonDownLoadStarten");
    ButtonUpdateStarten = knopf(QStringLiteral("&Update starten"), "ButtonUpdateStarten");
    // Enabled only at the end of a complete download.
    ButtonUpdateStarten->setEnabled(false);
    ButtonAbbrechen = knopf(QStringLiteral("&Abbrechen"), "ButtonAbbrechen");
    Button1 = knopf(QStringLiteral("Einstellungen"), "Button1");
    connect(ButtonDownLoadStarten, &QPushButton::clicked, this,
            &TLiveUpdate::ButtonDownLoadStartenClick);
    connect(ButtonUpdateStarten, &QPushButton::clicked, this,
            &TLiveUpdate::ButtonUpdateStartenClick);
    connect(ButtonAbbrechen, &QPushButton::clicked, this, &TLiveUpdate::ButtonAbbrechenClick);
    connect(Button1, &QPushButton::clicked, this, &TLiveUpdate::Button1Click);

    // The transfer threads report through the event loop of this dialog.
    connect(
        this, &TLiveUpdate::dateiFortschritt, this,
        [this](qint64 bytes) {
            // While the folder is walked, the bar shows search steps, so byte counts are ignored;
            // m_teiler1 scales them into int range.
            if (!m_listing)
                ProgressBar1->setValue(int(bytes / m_teiler1));
        },
        Qt::QueuedConnection);
    connect(
        this, &TLiveUpdate::sucheSchritt, this,
        [this](const QString& name) {
            // The search has no known end: the bar steps by 10 and wraps to 0 at its maximum,
            // which herunterladen sets to 100.
            const int weiter = ProgressBar1->value() + 10;
            ProgressBar1->setValue(weiter >= ProgressBar1->maximum() ? 0 : weiter);
            Label2->setText(name);
        },
        Qt::QueuedConnection);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {ButtonDownLoadStarten, ButtonUpdateStarten, ButtonAbbrechen, Button1})
        knoepfe->addWidget(b);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(Label1);
    spalte->addWidget(Label2);
    spalte->addWidget(ProgressBar1);
    spalte->addWidget(Label3);
    spalte->addWidget(ProgressBar2);
    spalte->addWidget(ListBoxFiles);
    spalte->addLayout(knoepfe);
    resize(520, 360);
}

TLiveUpdate::~TLiveUpdate() = default;

// Relative to the current working directory, not to the program's location.
QString TLiveUpdate::DownloadOrdner() {
    return QDir::currentPath() + QStringLiteral("/Update");
}

// Built from the current fields, so settings changed in Button1Click apply to the next connection.
FtpZugang TLiveUpdate::zugang() const {
    return UpdateZugang(Host, Benutzer, Passwort);
}

void TLiveUpdate::ButtonDownLoadStartenClick() {
    ButtonDownLoadStarten->setEnabled(false);
    Label1->setText(QStringLiteral("Update-Dateien einlesen"));
    Label2->clear();
    Label2->show();
    // m_laeuft tells ButtonAbbrechenClick that cleanup must wait until herunterladen returns here.
    m_laeuft = true;
    herunterladen();
    m_laeuft = false;
    // Reset here because herunterladen returns early on several paths with m_listing still set.
    m_listing = false;
    // Cancelled while it ran: what it fetched goes again, without a question.
    if (m_abbruch)
        aufraeumen();
}

void TLiveUpdate::herunterladen() {
    // A new store for every run, in the folder DownloadOrdner gives.
    m_ablage = std::make_unique<TUpdateAblage>(DownloadOrdner());
    // The client receives the cancel flag's address, so it can notice ButtonAbbrechenClick while
    // it runs.
    auto ftp = std::make_unique<TFtpClient>(zugang(), &m_abbruch);
    // The client is ended on every way out, including the early returns below.
    const auto ende = qScopeGuard([&ftp] { entlassen(ftp); });

    // The walk. Any failure here (no connection, no start folder) ends the
    // download without a word; only "&Abbrechen" is left then.
    m_listing = true;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    QList<UpdateDatei> dateien;
    try {
        // sucheSchritt is emitted on the transfer thread and reaches the dialog through its queued
        // connection.
        dateien = imHintergrund([&] {
            ftp->verbinden();
            return UpdateDateienSammeln(*ftp, UpdateOrdner,
                                        [this](const QString& name) { Q_EMIT sucheSchritt(name); });
        });
    } catch (const FtpFehler&) {
        return;
    } catch (const UpdateUnvollstaendig&) {
        verwerfen(QStringLiteral("Das Update ist unvollständig."), UnvollstaendigText);
        return;
    }
    m_listing = false;
    // A cancel during the walk returns before any file is created.
    if (m_abbruch)
        return;

    // The server's own word on sizes is checked before a byte is fetched.
    for (const UpdateDatei& d : std::as_const(dateien)) {
        // One oversized announcement rejects the whole update before any transfer.
        if (d.groesse > DateiHoechstens) {
            verwerfen(QStringLiteral("Das Update ist zu groß."),
                      QStringLiteral("Der Server kündigt die Datei\n%1\nmit %2 an; eine "
                                     "Update-Datei darf höchstens %3 groß sein.\n"
                                     "Es wird nichts heruntergeladen.")
                          .arg(NameGekuerzt(m_ablage->lokalerPfad(d.pfad)), groesseText(d.groesse),
                               groesseText(DateiHoechstens)));
            return;
        }
    }
    // The message reports what is needed, the reserve and what is free; frei is -1 when the system
    // cannot tell.
    const qint64 benoetigt = UpdateAngekuendigt(dateien);
    const qint64 frei = freierPlatz(DownloadOrdner());
    if (!UpdatePlatzReicht(benoetigt, frei)) {
        verwerfen(QStringLiteral("Nicht genug Platz für das Update."),
                  QStringLiteral("Im Ordner\n%1\nist nicht genug Platz für das Update: Es braucht "
                                 "%2 und dazu %3 Reserve, frei sind %4.\n"
                                 "Es wird nichts heruntergeladen.")
                      .arg(NameGekuerzt(QDir::toNativeSeparators(DownloadOrdner())),
                           groesseText(benoetigt), groesseText(UpdatePlatzReserve),
                           groesseText(frei)));
        return;
    }

    Label1->setText(QStringLiteral("Update-Dateien downloaden"));
    // Sizes come from the server: when one is missing or they do not add up,
    // the total bar counts files instead of bytes.
    const qint64 gesamt = UpdateGesamtGroesse(dateien);
    // teiler2 scales byte counts into the int range of ProgressBar2, as teilerFuer does for single
    // files.
    const qint64 teiler2 = teilerFuer(gesamt);
    ProgressBar2->setRange(
        0, gesamt < 0 ? int(std::min<qsizetype>(dateien.size(), std::numeric_limits<int>::max()))
                      : int(gesamt / teiler2));
    ProgressBar2->setValue(0);
    Label3->show();
    ProgressBar2->show();

    qint64 geholt = 0;
    int anzahl = 0;
    for (const UpdateDatei& d : std::as_const(dateien)) {
        const QString lokal = m_ablage->lokalerPfad(d.pfad);
        // Repeats one file until it arrives whole, a fatal error returns, or the reconnect is
        // refused or cancelled.
        for (;;) {
            // Set before the transfer so progress reports of this file are divided by its own
            // step.
            m_teiler1 = teilerFuer(d.groesse);
            // Unknown size: a busy bar.
            ProgressBar1->setRange(0, d.groesse > 0 ? int(d.groesse / m_teiler1) : 0);
            ProgressBar1->setValue(0);
            Label2->setText(lokal);
            try {
                geholt += imHintergrund([&] { return dateiHolen(*ftp, d); });
                break;
            } catch (const FtpZuGross&) {
                const QString name = NameGekuerzt(lokal);
                verwerfen(
                    QStringLiteral("Der Download wurde abgebrochen."),
                    (d.groesse >= 0 && d.groesse < DateiHoechstens
                         ? QStringLiteral("Der Server schickt für die Datei\n%1\nmehr als die "
                                          "angekündigten %2.")
                               .arg(name, groesseText(d.groesse))
                         : QStringLiteral("Die Datei\n%1\nist größer als %2; so große Dateien "
                                          "hat kein Update.")
                               .arg(name, groesseText(DateiHoechstens))) +
                        QStringLiteral("\nDer Download wurde abgebrochen, es wird nichts "
                                       "installiert."));
                return;
            } catch (const AblageFehler& f) {
                QMessageBox::critical(
                    this, QStringLiteral("Fehler"),
                    QStringLiteral("Die Datei\n%1\nkann nicht geschrieben werden.")
                        .arg(NameGekuerzt(f.pfad())));
                return;
            } catch (const FtpFehler&) {
                // A broken or short transfer is retried on a fresh connection, from the start of
                // the same file.
                if (m_abbruch || !neuVerbinden(ftp))
                    return;
            }
        }
        ListBoxFiles->addItem(QFileInfo(lokal).fileName());
        ListBoxFiles->setCurrentRow(ListBoxFiles->count() - 1);
        ++anzahl;
        // Counts files when sizes are unreliable; otherwise the bytes so far, kept within the
        // bar's range by the min.
        ProgressBar2->setValue(gesamt < 0 ? anzahl : int(std::min(geholt, gesamt) / teiler2));
    }

    // Beep, red text and the enabled button mark the download as complete.
    QApplication::beep();
    QPalette rot = Label1->palette();
    rot.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(rot);
    Label1->setText(FertigText);
    ButtonUpdateStarten->setEnabled(true);
}

// In the transfer thread. The client stands in the update folder.
qint64 TLiveUpdate::dateiHolen(TFtpClient& ftp, const UpdateDatei& d) {
    // A new file object for each attempt, created through the store at the file's path.
    const std::unique_ptr<QFile> datei = m_ablage->anlegen(d.pfad);
    qint64 bytes = 0;
    bool geschrieben = true;
    try {
        // Never more than announced, and never more than any update file may be.
        ftp.holen(
            d.pfad,
            [&](const char* daten, qsizetype laenge) {
                bytes += laenge;
                // A short write makes the callback return false; the catch below then tells a full
                // disk from a broken connection by this flag.
                geschrieben = datei->write(daten, laenge) == laenge;
                return geschrieben;
            },
            [this](qint64 jetzt) { Q_EMIT dateiFortschritt(jetzt); },
            d.groesse >= 0 ? std::min(d.groesse, DateiHoechstens) : DateiHoechstens);
    } catch (const FtpFehler&) {
        // A full disk is no matter for the connection question.
        if (!geschrieben)
            throw AblageFehler(m_ablage->lokalerPfad(d.pfad));
        throw;
    }
    // Data still buffered must reach the disk before the file counts as fetched.
    if (!datei->flush())
        throw AblageFehler(m_ablage->lokalerPfad(d.pfad));
    // Fewer bytes than announced: cut off on the way, so fetched again.
    if (d.groesse >= 0 && bytes < d.groesse)
        throw FtpFehler(QStringLiteral("Die Datei ist unvollständig"));
    // The byte count adds to geholt for the total bar.
    return bytes;
}

bool TLiveUpdate::neuVerbinden(std::unique_ptr<TFtpClient>& ftp) {
    // Asks again after each failed attempt until a connection stands, the user cancels, or
    // m_abbruch is set.
    for (;;) {
        const auto antwort =
            QMessageBox::warning(this, QStringLiteral("Verbindungs Probleme"), VerbindungsText,
                                 QMessageBox::Ok | QMessageBox::Cancel);
        if (antwort != QMessageBox::Ok || m_abbruch)
            return false;
        // A fresh connection with the connection data as they are now.
        auto neu = std::make_unique<TFtpClient>(zugang(), &m_abbruch);
        try {
            imHintergrund([&] {
                // The old client is ended in the background first; ftp is empty from here until
                // the new client is moved in below.
                ftp.reset();
                neu->verbinden();
                // dateiHolen expects the client to stand in the update folder, so the new one
                // changes there before it is used.
                neu->ordnerWechseln(UpdateOrdner);
            });
            ftp = std::move(neu);
            return true;
        } catch (const FtpFehler&) {
            // The failed client is ended off the GUI thread too, before asking again.
            entlassen(neu);
            if (m_abbruch)
                return false;
        }
    }
}

void TLiveUpdate::verwerfen(const QString& titel, const QString& text) {
    // Clears m_listing so progress reports are shown again, then discards whatever the store
    // holds.
    m_listing = false;
    Label1->setText(titel);
    QMessageBox::critical(this, QStringLiteral("Fehler"), text);
    aufraeumen();
}

void TLiveUpdate::ButtonAbbrechenClick() {
    // Ignored while the updater is being started, as is Escape through reject().
    if (m_startet)
        return;
    // Read by the client and by the download loop, which then stop.
    m_abbruch = true;
    done(QDialog::Rejected);
    // A running download notices the flag and cleans up when it ends.
    if (!m_laeuft)
        aufraeumen();
}

void TLiveUpdate::reject() {
    // Escape goes through the same checks as the cancel button.
    ButtonAbbrechenClick();
}

void TLiveUpdate::aufraeumen() {
    // Before the first download there is no store and nothing to remove.
    if (m_ablage)
        m_ablage->aufraeumen();
}

void TLiveUpdate::Button1Click() {
    TServerEinstellungen dialog(this);
    dialog.EditHost->setText(Host);
    dialog.EditUsername->setText(Benutzer);
    dialog.EditPassword->setText(Passwort);
    dialog.EditServerParent->setText(Verzeichnis);
    // The fields are read back whatever exec returns.
    dialog.exec();
    Host = dialog.EditHost->text();
    Benutzer = dialog.EditUsername->text();
    Passwort = dialog.EditPassword->text();
    Verzeichnis = dialog.EditServerParent->text();
    // Saved at once; zugang() uses the new values at the next connection.
    UpdateServerSpeichern({Host, Benutzer, Passwort, Verzeichnis});
}

void TLiveUpdate::ButtonUpdateStartenClick() {
    const QString vorher = Label1->text();
    Label1->setText(QStringLiteral("Das Update-Programm wird gestartet"));
    Label2->clear();
    ButtonUpdateStarten->setEnabled(false);
    ButtonAbbrechen->setEnabled(false);
    m_startet = true;

    // The updater is expected in the download folder.
    const QString programm = QDir::cleanPath(DownloadOrdner() + QLatin1Char('/') + UpdaterName);
    // The program starts only when UpdaterFreigeben accepts it against the key from
    // UpdateSchluesselHex().
    bool freigegeben = UpdaterFreigeben(programm, UpdateSchluesselHex());
    bool gestartet = false;
    if (!freigegeben) {
        QMessageBox::warning(this, QStringLiteral("Warnung"),
                             QStringLiteral("Das Update konnte nicht verifiziert werden.\n"
                                            "Das Update-Programm wird nicht gestartet."));
    } else {
        qint64 pid = 0;
        // startDetached lets the updater outlive this process and reports its process id.
        if (QProcess::startDetached(programm, {}, QString(), &pid)) {
            // After two seconds the code waits, up to UpdaterFristMs, for a window titled
            // UpdaterTitel owned by that process; only then does the start count.
            warten(2000);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            gestartet = UpdaterFensterAbwarten(UpdaterTitel, pid, UpdaterFristMs);
            QApplication::restoreOverrideCursor();
        }
        if (!gestartet)
            QMessageBox::warning(this, QStringLiteral("Warnung"),
                                 QStringLiteral("Das Update-Programm ist nicht gestartet.\n"
                                                "Das Programm läuft weiter."));
    }

    m_startet = false;
    ButtonAbbrechen->setEnabled(true);
    if (gestartet) {
        // The distinct result code lets the opener tell a started updater from a plain close.
        done(UpdaterGestartet);
        return;
    }
    Label1->setText(vorher);
    // A refused updater stays refused; one that did not start may be tried again.
    ButtonUpdateStarten->setEnabled(freigegeben);
}
