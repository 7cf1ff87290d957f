// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/Konfliktloesung.h"

#include <QFileInfo>

#include "sketch/Ablage.h"
#include "sketch/Dateizugriff.h"

namespace {

// A copy that has gone meanwhile throws instead of yielding empty bytes, so no room is ever
// overwritten with nothing.
QByteArray kopieLesen(const QString& projektOrdner, const Konfliktkopie& kopie) {
    const auto bytes = DateiLesen(projektOrdner + kopie.Datei);
    if (!bytes)
        throw DateiZugriffsFehler(
            QStringLiteral("Die Konfliktkopie „%1“ gibt es nicht mehr.").arg(kopie.Datei));
    return *bytes;
}

// A removal that fails throws, so the caller hears that the copy still lies beside the room.
void kopieEntfernen(const QString& projektOrdner, const Konfliktkopie& kopie) {
    if (!DateiEntfernen(projektOrdner + kopie.Datei))
        throw DateiZugriffsFehler(
            QStringLiteral("Die Konfliktkopie „%1“ lässt sich nicht entfernen.").arg(kopie.Datei));
}

} // namespace

void KonfliktRaumBehalten(const QString& projektOrdner, const Konfliktkopie& kopie) {
    kopieEntfernen(projektOrdner, kopie);
}

// The original is replaced first; if that throws, the copy is still there and neither version is
// lost.
void KonfliktKopieBehalten(const QString& projektOrdner, const Konfliktkopie& kopie) {
    DateiErsetzen(projektOrdner + kopie.Original, kopieLesen(projektOrdner, kopie));
    kopieEntfernen(projektOrdner, kopie);
}

// The designation comes from the original's file name, the number from NeueRaumNummer, since
// DateiErsetzen would overwrite a file already under that name.
QString KonfliktBeideBehalten(const QString& projektOrdner, const Konfliktkopie& kopie) {
    const QByteArray bytes = kopieLesen(projektOrdner, kopie);
    const QString bezeichnung = ZazorenZeilen({kopie.Original}).front().Bezeichnung;
    const QString neu =
        NeueRaumNummer(projektOrdner, bezeichnung) + u'#' + bezeichnung + QStringLiteral(".skz");
    DateiErsetzen(projektOrdner + neu, bytes);
    kopieEntfernen(projektOrdner, kopie);
    return neu;
}

// Each taken candidate is added as a row, so the next pass goes 10 further: with a last row 9990,
// "10000" is tried, and if 10000#Bad.skz exists, "10010" next.
QString NeueRaumNummer(const QString& projektOrdner, const QString& bezeichnung) {
    std::vector<ZazorenZeile> zeilen = ZazorenListe(projektOrdner);
    for (;;) {
        const QString nummer = NaechsteRaumNummer(zeilen);
        const QString datei = nummer + u'#' + bezeichnung + QStringLiteral(".skz");
        // A number that sorts before the last row ("10000" before "9990")
        // may be taken already.
        const QFileInfo info(projektOrdner + datei);
        // exists() follows links and says false for a link that leads nowhere; isSymLink keeps
        // such a name from being taken too.
        if (!info.exists() && !info.isSymLink())
            return nummer;
        zeilen.push_back({nummer, bezeichnung, datei});
    }
}
