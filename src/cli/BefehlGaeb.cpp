// SPDX-License-Identifier: GPL-3.0-or-later
// aufmass gaeb PROJEKTORDNER [--lv DATEI] [--zuordnung [RAUMNR:]ART=OZ]… [--einheit-egal]
// [-o DATEI.x31] [--nachkomma N] [--vob | --standard]: the project's quantities
// per position of the client's bill as a GAEB X31.

#include "cli/Befehle.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "gaeb/X31.h"
#include "quantities/Zahlentext.h"
#include "report/Bericht.h"
#include "sketch/Dateizugriff.h"

namespace {

// Code 2 marks rejected input, while failures in reading or writing return 1.
int ablehnen(const QString& grund) {
    ausgeben(stderr, grund + u'\n');
    return 2;
}

// "Wandfläche=01.0010" or "0030:Wandfläche=01.0011" into `zuordnung`; the
// reason in German when it is no assignment or repeats a kind.
QString zuordnungLesen(const QString& angabe, Zuordnung& zuordnung) {
    const qsizetype gleich = angabe.indexOf(u'=');
    // The colon is searched only left of "=", so a colon in the OZ is ignored. max keeps left(-1),
    // which would return the whole text, from searching everything when there is no "=".
    const qsizetype doppelpunkt = angabe.left(std::max<qsizetype>(gleich, 0)).indexOf(u':');
    const QString oz = angabe.mid(gleich + 1).trimmed();
    // For "0030:Wandfläche=01.0010" gleich is 15 and doppelpunkt is 4, which gives artText
    // "Wandfläche" (mid(5, 10)) and oz "01.0010". Without a room doppelpunkt is -1, so the kind
    // starts at 0.
    const QString artText = angabe.mid(doppelpunkt + 1, gleich - doppelpunkt - 1).trimmed();
    const auto art = MengenArtAus(artText);
    // gleich is checked here, after the parts were cut, because with no "=" oz would hold the
    // whole text.
    if (gleich < 0 || oz.isEmpty() || !art) {
        QStringList arten;
        for (const MengenArt a : AlleMengenArten)
            arten << MengenArtName(a);
        return QStringLiteral("„%1“ ist keine Zuordnung ART=OZ oder RAUMNR:ART=OZ; ART ist eine "
                              "von %2.")
            .arg(angabe, arten.join(QStringLiteral(", ")));
    }
    // operator[] creates the room's map on first use. The same kind may be assigned once for the
    // project and once in each room.
    auto& arten = doppelpunkt < 0 ? zuordnung.Projekt
                                  : zuordnung.Raeume[RaumSchluessel(angabe.left(doppelpunkt))];
    // emplace keeps the first OZ and reports the repeat.
    if (!arten.emplace(*art, oz).second)
        return QStringLiteral("%1 %2 %3 zweimal zugeordnet.")
            .arg(MengenArtMitArtikel(*art),
                 MengenArtMehrzahl(*art) ? QStringLiteral("sind") : QStringLiteral("ist"),
                 doppelpunkt < 0 ? QStringLiteral("dem Projekt")
                                 : QStringLiteral("in Raum ") + angabe.left(doppelpunkt));
    return {};
}

} // namespace

int befehlGaeb(const QStringList& argumente) {
    int nachKomma = 2;
    std::optional<Abrechnung> wahl;
    QStringList rest;
    if (!optionenLesen(argumente, nachKomma, wahl, rest))
        return nutzungZeigen();
    QString ziel, lvDatei;
    QStringList ordner;
    std::optional<Zuordnung> zuordnung;
    // The flag takes no value, so it is removed wherever it stands before the loop reads the other
    // arguments.
    const bool einheitEgal = rest.removeAll(QStringLiteral("--einheit-egal")) > 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString& a = rest[i];
        const bool mitWert = a == QLatin1String("-o") || a == QLatin1String("--lv") ||
                             a == QLatin1String("--zuordnung");
        // Options with a value need a following argument that is not empty, or usage is shown.
        if (mitWert && (i + 1 >= rest.size() || rest[i + 1].isEmpty()))
            return nutzungZeigen();
        if (a == QLatin1String("-o")) {
            if (!ziel.isEmpty())
                return nutzungZeigen();
            ziel = rest[++i];
        } else if (a == QLatin1String("--lv")) {
            if (!lvDatei.isEmpty())
                return nutzungZeigen();
            lvDatei = rest[++i];
        } else if (a == QLatin1String("--zuordnung")) {
            // Several --zuordnung collect into one set. Any given here replace the stored
            // assignments entirely, because those are read only when none came here.
            if (!zuordnung)
                zuordnung.emplace();
            if (const QString fehler = zuordnungLesen(rest[++i], *zuordnung); !fehler.isEmpty())
                return ablehnen(fehler);
        } else if (a.startsWith(u'-')) {
            return nutzungZeigen();
        } else {
            ordner << a;
        }
    }
    if (ordner.size() != 1)
        return nutzungZeigen();
    const QString projektOrdner = ordner.first();
    // Assignments made here, or stored ones meeting another bill, were never
    // asked about in the dialog.
    const bool einheitPruefen = !einheitEgal && (zuordnung || !lvDatei.isEmpty());
    // Conflicts are reported before anything is read, so nothing is written.
    if (konflikteMelden(projektOrdner)) {
        std::fputs("Es wurde keine GAEB-Datei geschrieben.\n", stderr);
        return 1;
    }

    std::optional<Leistungsverzeichnis> lv;
    try {
        // A bill given with --lv takes precedence over the project's own. The project may have
        // none, which is reported below.
        if (!lvDatei.isEmpty())
            lv = LvLesen(lvDatei);
        else
            lv = ProjektLvLesen(projektOrdner);
        if (!zuordnung)
            zuordnung = ZuordnungLesen(projektOrdner);
    } catch (const LvFehler& fehler) {
        return ablehnen(fehler.grund());
    }
    if (!lv)
        return ablehnen(QStringLiteral("Das Projekt hat kein Leistungsverzeichnis; bitte eines "
                                       "mit --lv angeben."));
    if (zuordnung->leer())
        return ablehnen(QStringLiteral("Keiner Position ist eine Menge zugeordnet; bitte mit "
                                       "--zuordnung ART=OZ zuordnen."));
    // Every assigned number must be in the bill, used by a room or not, and
    // take the kind's unit.
    QStringList unbekannt, einheiten;
    // All unknown numbers and unit mismatches are collected without repeats, so one run reports
    // them all.
    const auto pruefen = [&](const std::map<MengenArt, QString>& arten) {
        for (const auto& [art, oz] : arten) {
            const LvPosition* position = PositionSuchen(*lv, oz);
            if (!position && !unbekannt.contains(oz))
                unbekannt << oz;
            if (position && einheitPruefen && !EinheitPasst(art, position->Einheit) &&
                !einheiten.contains(EinheitUnpassend(art, *position)))
                einheiten << EinheitUnpassend(art, *position);
        }
    };
    pruefen(zuordnung->Projekt);
    for (const auto& [raum, arten] : zuordnung->Raeume)
        pruefen(arten);
    // Unknown numbers are reported before any unit problem. Each unit message ends with a full
    // stop, added by the join and the last text.
    if (!unbekannt.isEmpty())
        return ablehnen(QStringLiteral("Das Leistungsverzeichnis hat keine Position %1.")
                            .arg(unbekannt.join(QStringLiteral(", "))));
    if (!einheiten.isEmpty())
        return ablehnen(einheiten.join(QStringLiteral(".\n")) +
                        QStringLiteral(".\nMit --einheit-egal wird trotzdem zugeordnet."));

    std::optional<Mengenermittlung> mengen;
    try {
        // A project that cannot be read ends with code 1.
        mengen = MengenErmitteln(projektOrdner, *lv, *zuordnung, nachKomma,
                                 abrechnungFuer(projektOrdner, wahl));
    } catch (const ProjektFehler& fehler) {
        ausgeben(stderr, fehler.meldung() + u'\n');
        return 1;
    }
    // Rooms that were not read are listed, but the file is still written. They decide the exit
    // code at the end.
    for (const QString& raum : mengen->Fehler)
        ausgeben(stderr, QStringLiteral("Nicht gelesen: ") + raum + u'\n');
    // The name is set before it serves as the default file name.
    mengen->ProjektName = ProjektNameAusOrdner(projektOrdner);
    if (ziel.isEmpty())
        ziel = QDir::current().filePath(mengen->ProjektName + QStringLiteral(".x31"));
    try {
        // The target is checked before the X31 bytes are made and the file is replaced.
        BerichtZielPruefen(ziel);
        DateiErsetzen(ziel, X31Bytes(*lv, *mengen, QDateTime::currentDateTime()));
    } catch (const DateiZugriffsFehler& f) {
        ausgeben(stderr, QStringLiteral("„%1“ kann nicht geschrieben werden: %2\n")
                             .arg(QDir::toNativeSeparators(ziel), f.grund()));
        return 1;
    } catch (const BerichtFehler& f) {
        ausgeben(stderr, f.meldung() + u'\n');
        return 1;
    } catch (const LvFehler& f) {
        // An LvFehler raised while building the file is rejected like input, with code 2.
        return ablehnen(f.grund());
    }
    QString bericht = QStringLiteral("GAEB geschrieben: ") +
                      QDir::toNativeSeparators(QFileInfo(ziel).absoluteFilePath()) + u'\n';
    // Each quantity is printed with three decimals, whatever --nachkomma says.
    for (const PositionsMenge& p : mengen->Positionen)
        bericht += QStringLiteral("  %1  %2 %3\n")
                       .arg(p.Position.Oz, FestText(p.Menge, 3), p.Position.Einheit);
    // Kinds with a quantity but no position are named, without stopping the run.
    if (!mengen->NichtZugeordnet.empty()) {
        QStringList arten;
        for (const MengenArt art : mengen->NichtZugeordnet)
            arten << MengenArtName(art);
        bericht += QStringLiteral("Keiner Position zugeordnet: ") +
                   arten.join(QStringLiteral(", ")) + u'\n';
    }
    ausgeben(stdout, bericht);
    // Code 1 when any room was unread, even though the file was written.
    return mengen->Fehler.isEmpty() ? 0 : 1;
}
