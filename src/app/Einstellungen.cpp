#include "app/Einstellungen.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <memory>

#include "quantities/Zahlentext.h"

namespace Einstellungen {

namespace {

// On Windows exactly HKCU\Software\Bralo-Soft\BraloZazore.
std::unique_ptr<QSettings> oeffnen() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Bralo-Soft"), QStringLiteral("BraloZazore"));
}

} // namespace

QString lesen(const QString& name) {
    return oeffnen()->value(name).toString();
}

bool schreiben(const QString& name, const QString& wert) {
    return schreiben({{name, wert}});
}

bool schreiben(const QList<QPair<QString, QString>>& werte) {
    const auto s = oeffnen();
    for (const auto& [name, wert] : werte)
        s->setValue(name, wert);
    s->sync();
    if (s->status() == QSettings::NoError)
        return true;
    // Once per run: every later change would fail the same way.
    static bool gemeldet = false;
    if (!gemeldet && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        gemeldet = true;
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Warnung"),
                             SchreibFehlerText(s->fileName()));
    }
    return false;
}

QString SchreibFehlerText(const QString& ort) {
    return QStringLiteral("Die Einstellungen lassen sich nicht speichern (%1). Der Ordner ist "
                          "schreibgeschützt oder der Datenträger voll; Änderungen an den "
                          "Einstellungen gehen verloren.")
        .arg(ort);
}

int nachKommaAusText(const QString& text) {
    const auto n = TextZuGanzzahl(text);
    if (!n || *n < 0 || *n > 20)
        return 2;
    return int(*n);
}

bool updatePruefungAn() {
    return lesen(AutoUpdate) != QLatin1String("0");
}

bool distoVerbindungAn() {
    return lesen(AutoDisto) == QLatin1String("0");
}

bool distoGestartet() {
    return lesen(OpenDisto) == QLatin1String("0");
}

int nachKommaStellen() {
    return nachKommaAusText(lesen(NachKomma));
}

} // namespace Einstellungen
