// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The download dialog: offered when the server has a newer version. On
// request it collects the update files from the server, fetches them into the
// download folder "Update" below the current folder, and starts the updater
// there once its signature holds, so that the program can end and be replaced.

#include <QDialog>
#include <atomic>
#include <memory>

#include "update/UpdateDateien.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class TFtpClient;
class TUpdateAblage;
struct FtpZugang;

class TLiveUpdate : public QDialog {
    Q_OBJECT
public:
    // The modal result when the updater runs and the program is to end.
    static constexpr int UpdaterGestartet = 2;

    // updateOrdner: the server's directory + "BraloZazore//".
    TLiveUpdate(QWidget* owner, const QString& updateOrdner, const QString& Passwort,
                const QString& Benutzer, const QString& Host);
    ~TLiveUpdate() override;

    QLabel* Label1; // what happens, bold
    QLabel* Label2; // the current name or path
    QLabel* Label3;
    QProgressBar* ProgressBar1; // the current file, or the walk's activity
    QProgressBar* ProgressBar2; // all files
    QListWidget* ListBoxFiles;  // the files fetched
    QPushButton* ButtonDownLoadStarten;
    QPushButton* ButtonUpdateStarten;
    QPushButton* ButtonAbbrechen;
    QPushButton* Button1; // "Einstellungen"

    // The connection data, changed through "Einstellungen"; the next
    // connection uses them.
    QString Host, Benutzer, Passwort, Verzeichnis;
    const QString UpdateOrdner;

    static inline const QString UpdaterName = QStringLiteral("ziroduvadoreru.exe");
    static inline const QString UpdaterTitel = QStringLiteral("Bralo Master Update");
    // How long the updater may take to open its window.
    int UpdaterFristMs = 60000;
    // The largest file the download takes.
    qint64 DateiHoechstens = UpdateDateiHoechstens;

    void ButtonDownLoadStartenClick();
    void ButtonUpdateStartenClick();
    void ButtonAbbrechenClick();
    void Button1Click();

    // The local download folder: the current folder + "Update".
    static QString DownloadOrdner();

Q_SIGNALS:
    // From the transfer thread, queued: bytes of the current file so far.
    void dateiFortschritt(qint64 bytes);
    // From the walk's thread, queued: a name the walk reached.
    void sucheSchritt(const QString& name);

protected:
    // Escape cancels, as "&Abbrechen" does.
    void reject() override;

private:
    void herunterladen();
    qint64 dateiHolen(TFtpClient& ftp, const UpdateDatei& datei);
    bool neuVerbinden(std::unique_ptr<TFtpClient>& ftp);
    FtpZugang zugang() const;
    // Ends a download that is no update: says why and removes what came.
    void verwerfen(const QString& titel, const QString& text);
    void aufraeumen();

    std::atomic_bool m_abbruch{false};
    bool m_listing = false; // the walk runs; no transfer progress then
    bool m_laeuft = false;  // a download runs; it cleans up itself
    bool m_startet = false; // the updater is being started; no cancelling
    qint64 m_teiler1 = 1;   // bytes per step of ProgressBar1
    std::unique_ptr<TUpdateAblage> m_ablage;
};
