// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Einstellungen.h"

#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <memory>

#include "quantities/Zahlentext.h"
#include "sketch/Ablage.h"
#include "sketch/Projektdatei.h"

namespace Einstellungen {

namespace {

// On Windows exactly HKCU\Software\Bralo-Soft\BraloZazore.
std::unique_ptr<QSettings> oeffnen() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Bralo-Soft"), QStringLiteral("BraloZazore"));
}

// "/" and "\" separate groups in the store, and a listed folder may carry a "\".
QString abrechnungSchluessel(const QString& projekt) {
    QString name = projekt;
    name.replace(u'%', QStringLiteral("%25"))
        .replace(u'/', QStringLiteral("%2F"))
        .replace(u'\\', QStringLiteral("%5C"));
    return QStringLiteral("AbrechnungVobC/") + name;
}

} // namespace

QString lesen(const QString& name) {
    return oeffnen()->value(name).toString();
}

bool schreiben(const QString& name, const QString& wert) {
    return schreiben({{name, wert}});
}

namespace {

// Writes the changes through; a failure is reported once per run, since every
// later change would fail the same way.
bool sichern(QSettings& s) {
    s.sync();
    if (s.status() == QSettings::NoError)
        return true;
    // Marked on the application, not in a static: the update plugin carries
    // its own copy of this code.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && !app->property("zr_einstellungen_gemeldet").toBool()) {
        app->setProperty("zr_einstellungen_gemeldet", true);
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Warnung"),
                             SchreibFehlerText(s.fileName()));
    }
    return false;
}

} // namespace

bool schreiben(const QList<QPair<QString, QString>>& werte) {
    const auto s = oeffnen();
    for (const auto& [name, wert] : werte)
        s->setValue(name, wert);
    return sichern(*s);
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

Abrechnung abrechnungDesProjekts(const QString& projekt) {
    const QString ordner = ZazorenOrdner(DatenWurzel(), projekt);
    if (ordner.isEmpty())
        return Abrechnung::Standard;
    const ProjektAbrechnung datei = ProjektAbrechnungLesen(ordner);
    const auto s = oeffnen();
    const QString schluessel = abrechnungSchluessel(projekt);
    if (!s->contains(schluessel))
        return datei.Regel;
    const Abrechnung alt = s->value(schluessel).toString() == QLatin1String("1")
                               ? Abrechnung::VobC
                               : Abrechnung::Standard;
    // The file travels with the folder: what it says wins.
    if (datei.Gespeichert) {
        s->remove(schluessel);
        sichern(*s);
        return datei.Regel;
    }
    // The standard rule is what a project without a file has anyway.
    if (alt == Abrechnung::Standard || ProjektAbrechnungSchreiben(ordner, alt).isEmpty()) {
        s->remove(schluessel);
        sichern(*s);
    }
    return alt;
}

void abrechnungVergessen(const QString& projekt) {
    if (projekt.isEmpty())
        return;
    const auto s = oeffnen();
    s->remove(abrechnungSchluessel(projekt));
    sichern(*s);
}

} // namespace Einstellungen
