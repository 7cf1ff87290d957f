// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/Zuordnung.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

#include "sketch/Dateizugriff.h"
#include "sketch/Meldungstext.h"
#include "sketch/Projektdatei.h"

namespace {

using namespace Qt::StringLiterals;

// The project file's groups that this code reads and writes: the assignments, the hand-entered
// positions, and the imported tender's record, which names its original file under Datei and the
// copy in the folder under Kopie.
const QString GruppeZuordnung = u"Zuordnung"_s;
const QString GruppePositionen = u"Positionen"_s;
const QString GruppeLv = u"Leistungsverzeichnis"_s;
const QString SchluesselDatei = u"Datei"_s;

const QString SchluesselKopie = u"Kopie"_s;

// The copy the project file names: a name of ours, never a path; without
// one, the name copies had before they were renamed at each import.
QString kopiePfad(const QString& projektOrdner, const std::map<QString, QString>& gruppe) {
    // Only a name that starts with LvKopieName, has at most 16 characters more and holds only
    // letters, digits, "." and "-" is taken. No separator can pass, so the path stays in the
    // project folder. The names LvImportieren makes fit: "-" plus a base-36 number below 2^30, at
    // most 6 digits, is 7 characters.
    const auto k = gruppe.find(SchluesselKopie);
    const bool unsere = k != gruppe.end() && k->second.startsWith(LvKopieName) &&
                        k->second.size() <= LvKopieName.size() + 16 &&
                        std::all_of(k->second.begin(), k->second.end(), [](QChar c) {
                            return c.isLetterOrNumber() || c == u'.' || c == u'-';
                        });
    return QDir(projektOrdner).filePath(unsere ? k->second : LvKopieName);
}

QString projektDateiPfad(const QString& projektOrdner) {
    return QDir(projektOrdner).filePath(ProjektDateiName);
}

// Throws LvFehler with the reader's message, so an unreadable project file stops a caller instead
// of looking like an empty group.
std::map<QString, QString> gruppeLesen(const QString& projektOrdner, const QString& gruppe) {
    ProjektGruppe g = ProjektGruppeLesen(projektOrdner, gruppe);
    if (!g.Fehler.isEmpty())
        throw LvFehler(g.Fehler);
    return std::move(g.Werte);
}

// ASCII digits only; the empty string is false, so an empty OZ part never counts as numeric.
bool nurZiffern(QStringView t) {
    return !t.isEmpty() &&
           std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Units as tenders write them, in the form they compare.
QString einheitForm(QString einheit) {
    // Examples: " m² " becomes "m2", "Stk." becomes "stk", "lfd. m" becomes "lfdm". EinheitPasst
    // compares only this form.
    einheit = einheit.trimmed().toLower();
    einheit.replace(u'²', u'2');
    einheit.remove(u' ');
    einheit.remove(u'.');
    return einheit;
}

} // namespace

// A room's own assignment wins over the project-wide one for the same kind. The room is looked up
// by RaumSchluessel, so "12" finds "0012". Empty when neither has the kind.
QString Zuordnung::PositionFuer(const QString& raum, MengenArt art) const {
    if (const auto r = Raeume.find(RaumSchluessel(raum)); r != Raeume.end()) {
        if (const auto a = r->second.find(art); a != r->second.end())
            return a->second;
    }
    const auto p = Projekt.find(art);
    return p == Projekt.end() ? QString() : p->second;
}

// Also true when rooms are listed but every room's map is empty.
bool Zuordnung::leer() const {
    return Projekt.empty() && std::all_of(Raeume.begin(), Raeume.end(),
                                          [](const auto& r) { return r.second.empty(); });
}

// Pads short all-digit numbers to four places: "12" becomes "0012". "0010", "12a" and "12345" stay
// as they are, only trimmed.
QString RaumSchluessel(const QString& nummer) {
    const QString n = nummer.trimmed();
    return nurZiffern(n) && n.size() < 4 ? n.rightJustified(4, u'0') : n;
}

// Keys are "art" for the whole project or "room/art" for one room. lastIndexOf lets the room part
// itself hold "/". With no "/", trenner is -1 and sliced(0) takes the whole key. Empty values and
// unknown kinds are skipped.
Zuordnung ZuordnungLesen(const QString& projektOrdner) {
    Zuordnung z;
    for (const auto& [schluessel, oz] : gruppeLesen(projektOrdner, GruppeZuordnung)) {
        if (oz.trimmed().isEmpty())
            continue;
        const qsizetype trenner = schluessel.lastIndexOf(u'/');
        const auto art = MengenArtAus(QStringView(schluessel).sliced(trenner + 1));
        if (!art)
            continue; // a kind of a later version
        if (trenner < 0)
            z.Projekt[*art] = oz.trimmed();
        else
            z.Raeume[RaumSchluessel(schluessel.left(trenner))][*art] = oz.trimmed();
    }
    return z;
}

// The reverse of ZuordnungLesen. Room keys pass RaumSchluessel again, so two rooms that normalise
// alike end in one key and the later one in map order wins. LvImportieren treats a non-empty
// result of ProjektGruppeSchreiben as the error.
QString ZuordnungSchreiben(const QString& projektOrdner, const Zuordnung& zuordnung) {
    std::map<QString, QString> werte;
    for (const auto& [art, oz] : zuordnung.Projekt)
        werte[MengenArtSchluessel(art)] = oz;
    for (const auto& [raum, arten] : zuordnung.Raeume) {
        for (const auto& [art, oz] : arten)
            werte[RaumSchluessel(raum) + u'/' + MengenArtSchluessel(art)] = oz;
    }
    return ProjektGruppeSchreiben(projektOrdner, GruppeZuordnung, werte, u"Die Zuordnung"_s);
}

// Reads "1/OZ", "2/OZ", … and stops at the first missing number. A position with an empty OZ is
// dropped but does not end the list. Teile is split untrimmed here.
std::vector<LvPosition> HandPositionenLesen(const QString& projektOrdner) {
    const std::map<QString, QString> werte = gruppeLesen(projektOrdner, GruppePositionen);
    std::vector<LvPosition> positionen;
    for (int i = 1;; ++i) {
        const QString n = QString::number(i) + u'/';
        const auto oz = werte.find(n + u"OZ"_s);
        if (oz == werte.end())
            break;
        LvPosition p;
        p.VonHand = true;
        p.Oz = oz->second.trimmed();
        p.Teile = p.Oz.split(u'.');
        if (const auto t = werte.find(n + u"Kurztext"_s); t != werte.end())
            p.Kurztext = t->second;
        if (const auto e = werte.find(n + u"Einheit"_s); e != werte.end())
            p.Einheit = e->second;
        if (!p.Oz.isEmpty())
            positionen.push_back(std::move(p));
    }
    return positionen;
}

// Numbers the positions from 1 in the given order, matching what HandPositionenLesen expects. The
// "size" key is written only when there is at least one position.
QString HandPositionenSchreiben(const QString& projektOrdner,
                                const std::vector<LvPosition>& positionen) {
    std::map<QString, QString> werte;
    int i = 0;
    for (const LvPosition& p : positionen) {
        const QString n = QString::number(++i) + u'/';
        werte[n + u"OZ"_s] = p.Oz;
        werte[n + u"Kurztext"_s] = p.Kurztext;
        werte[n + u"Einheit"_s] = p.Einheit;
    }
    if (i > 0)
        werte[u"size"_s] = QString::number(i);
    return ProjektGruppeSchreiben(projektOrdner, GruppePositionen, werte, u"Die Positionen"_s);
}

// The file is read and parsed before anything in the folder changes. `schritt` can refuse each
// writing step; a refusal fails that step as a file error would, and the same rollback follows.
Leistungsverzeichnis LvImportieren(const QString& projektOrdner, const QString& datei,
                                   const std::function<bool(LvImportSchritt)>& schritt) {
    const QString name = QFileInfo(datei).fileName();
    const QByteArray bytes = LvDateiLesen(datei);
    Leistungsverzeichnis lv = LvAusBytes(bytes, name);
    const auto erlaubt = [&schritt](LvImportSchritt s) { return !schritt || schritt(s); };
    const auto ablegenFehler = [](const QString& grund) {
        return LvFehler(
            u"Das Leistungsverzeichnis lässt sich nicht im Projekt ablegen: %1"_s.arg(grund));
    };

    // An unreadable project file stops the import before any file is written.
    const ProjektGruppe vorher = ProjektGruppeLesen(projektOrdner, GruppeLv);
    if (!vorher.Fehler.isEmpty())
        throw LvFehler(vorher.Fehler);
    // Remembered so that the rollback removes a project file that only this import created.
    const bool projektDateiVorher = QFileInfo(projektDateiPfad(projektOrdner)).exists();
    const QString alteKopie = kopiePfad(projektOrdner, vorher.Werte);

    // A new copy under a name of its own, then the project file naming it,
    // then the old copy gone: whatever step fails, the project names a
    // complete copy with the assignments made for it.
    QString neuerName;
    // Up to 100 random names are tried. A name is taken only when nothing, not even a dangling
    // link, is there, so DateiErsetzen never replaces an existing entry.
    for (int versuch = 0; versuch < 100 && neuerName.isEmpty(); ++versuch) {
        const QString n =
            LvKopieName + u'-' + QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
        const QFileInfo info(QDir(projektOrdner).filePath(n));
        if (!info.exists() && !info.isSymLink())
            neuerName = n;
    }
    const QString neueKopie = QDir(projektOrdner).filePath(neuerName);
    try {
        // No free name after 100 tries is reported as a file that cannot be created.
        if (neuerName.isEmpty() || !erlaubt(LvImportSchritt::Kopie))
            throw DateiZugriffsFehler(u"Die Datei lässt sich nicht anlegen."_s);
        DateiErsetzen(neueKopie, bytes);
    } catch (const DateiZugriffsFehler& f) {
        throw ablegenFehler(f.grund());
    }

    // Other keys of the group are kept. Datei records the imported file's own name for display,
    // and Kopie the new copy.
    std::map<QString, QString> werte = vorher.Werte;
    werte[SchluesselDatei] = name;
    werte[SchluesselKopie] = neuerName;
    const QString fehler =
        erlaubt(LvImportSchritt::Projektdatei)
            ? ProjektGruppeSchreiben(projektOrdner, GruppeLv, werte, u"Das Leistungsverzeichnis"_s)
            : u"Die Projektdatei lässt sich nicht schreiben."_s;
    // The project file still names the old copy, so only the new copy is removed.
    if (!fehler.isEmpty()) {
        DateiEntfernen(neueKopie);
        throw LvFehler(fehler);
    }

    // Only a file or link is ours to remove; anything else in the old name's
    // place is no longer named and stays.
    const QFileInfo alt(alteKopie);
    // The old copy goes last. If it cannot go, the project file is put back to its earlier values
    // before the new copy is deleted. Deleting the copy first would leave the project naming a
    // missing file.
    if ((alt.isFile() || alt.isSymLink()) &&
        (!erlaubt(LvImportSchritt::AlteKopie) || !DateiEntfernen(alteKopie))) {
        // Back as it was: the project file first, as it names the copy.
        ProjektGruppeSchreiben(projektOrdner, GruppeLv, vorher.Werte,
                               u"Das Leistungsverzeichnis"_s);
        // Removed only if it did not exist before and is empty after the restore.
        if (!projektDateiVorher && QFileInfo(projektDateiPfad(projektOrdner)).size() == 0)
            DateiEntfernen(projektDateiPfad(projektOrdner));
        DateiEntfernen(neueKopie);
        throw ablegenFehler(u"Die bisherige Kopie „%1“ lässt sich nicht entfernen."_s.arg(
            NameGekuerzt(Druckbar(alt.fileName()))));
    }
    return lv;
}

// Empty when the named copy is not a regular file. Otherwise the original file's name, or
// LvKopieName when the group records none.
QString ProjektLvDateiName(const QString& projektOrdner) {
    const ProjektGruppe g = ProjektGruppeLesen(projektOrdner, GruppeLv);
    if (!QFileInfo(kopiePfad(projektOrdner, g.Werte)).isFile())
        return {};
    const auto name = g.Werte.find(SchluesselDatei);
    return name == g.Werte.end() ? LvKopieName : name->second;
}

// A copy that exists, or is a dangling link, is read so that LvLesen reports its problem. Hand
// positions are merged into it. Without a copy and without hand positions, nothing is returned.
std::optional<Leistungsverzeichnis> ProjektLvLesen(const QString& projektOrdner,
                                                   QStringList* doppelt) {
    const QString kopie =
        kopiePfad(projektOrdner, ProjektGruppeLesen(projektOrdner, GruppeLv).Werte);
    const QFileInfo info(kopie);
    std::vector<LvPosition> hand = HandPositionenLesen(projektOrdner);
    if (info.exists() || info.isSymLink())
        return LvMitHandPositionen(LvLesen(kopie), hand, doppelt);
    if (hand.empty())
        return std::nullopt;
    return LvAusHandPositionen(hand);
}

// Example: the OZs "01.02.0010" and "1.3" give three levels of lengths 2, 2 and 4: two "Titel"
// levels and a last "Position" level. A level stays numeric only if every part at that level is
// non-empty ASCII digits. Lengths are clamped to 1..14.
Leistungsverzeichnis LvAusHandPositionen(const std::vector<LvPosition>& positionen) {
    Leistungsverzeichnis lv;
    lv.Positionen = positionen;
    // The breakdown from the numbers: as many levels as the longest has
    // parts, each as long as its longest part.
    std::vector<int> laengen;
    std::vector<bool> numerisch;
    for (LvPosition& p : lv.Positionen) {
        p.Teile = p.Oz.split(u'.');
        for (QString& t : p.Teile)
            t = t.trimmed();
        if (laengen.size() < std::size_t(p.Teile.size())) {
            laengen.resize(std::size_t(p.Teile.size()), 0);
            numerisch.resize(std::size_t(p.Teile.size()), true);
        }
        for (qsizetype k = 0; k < p.Teile.size(); ++k) {
            laengen[std::size_t(k)] = std::max(laengen[std::size_t(k)], int(p.Teile[k].size()));
            numerisch[std::size_t(k)] = numerisch[std::size_t(k)] && nurZiffern(p.Teile[k]);
        }
    }
    for (std::size_t k = 0; k < laengen.size(); ++k) {
        LvStufe s;
        s.Typ = k + 1 == laengen.size() ? LvStufe::Art::Position : LvStufe::Art::Gruppe;
        s.Laenge = std::clamp(laengen[k], 1, 14);
        s.Numerisch = numerisch[k];
        s.Bezeichnung = s.Typ == LvStufe::Art::Position ? u"Position"_s : u"Titel"_s;
        lv.Gliederung.push_back(std::move(s));
    }
    return lv;
}

// Compared in einheitForm's form, so "m²", "qm" and "lfd. m" match their kinds. An art outside the
// listed cases gives false.
bool EinheitPasst(MengenArt art, const QString& einheit) {
    const QString e = einheitForm(einheit);
    switch (art) {
    case MengenArt::Wandflaeche:
    case MengenArt::Fensterflaeche:
    case MengenArt::Tuerflaeche:
    case MengenArt::Deckenflaeche:
    case MengenArt::Bodenflaeche:
    case MengenArt::Leibungsflaeche:
        return e == u"m2"_s || e == u"qm"_s || e == u"m2wo"_s || e == u"m2wf"_s;
    case MengenArt::Umfang:
    case MengenArt::Sockel:
    case MengenArt::Leibungslaenge:
        return e == u"m"_s || e == u"lfm"_s || e == u"lfdm"_s || e == u"lm"_s;
    case MengenArt::Fenster:
    case MengenArt::Tueren:
        return e == u"st"_s || e == u"stk"_s || e == u"stck"_s || e == u"stück"_s ||
               e == u"stueck"_s;
    }
    return false;
}

// Mass nouns read "wird in <unit> gemessen"; plural kinds read "werden in Stk gezählt". The OZ and
// the unit are passed through Druckbar.
QString EinheitUnpassend(MengenArt art, const LvPosition& position) {
    const QString gemessen =
        MengenArtMehrzahl(art)
            ? u"%1 werden in Stk gezählt"_s.arg(MengenArtMitArtikel(art))
            : u"%1 wird in %2 gemessen"_s.arg(MengenArtMitArtikel(art), MengenEinheit(art));
    return u"%1, die Position %2 rechnet in „%3“ ab"_s.arg(gemessen, Druckbar(position.Oz),
                                                           Druckbar(position.Einheit));
}

QString EinheitFrage(MengenArt art, const LvPosition& position) {
    return EinheitUnpassend(art, position) + u". Trotzdem zuordnen?"_s;
}

// Empty for an ordinary position. A position marked both Eventual and Alternativ gets the Eventual
// question.
QString PositionFrage(const LvPosition& position) {
    const QString oz = Druckbar(position.Oz);
    if (position.Eventual)
        return u"Die Position %1 ist eine Eventualposition (Bedarfsposition): Sie wird nur "
               "bezahlt, wenn der Auftraggeber sie beauftragt. Trotzdem zuordnen?"_s.arg(oz);
    if (position.Alternativ)
        return u"Die Position %1 ist eine Alternativposition (Wahlposition): Sie wird nur "
               "bezahlt, wenn der Auftraggeber sie statt der Grundposition wählt. Trotzdem "
               "zuordnen?"_s.arg(oz);
    return {};
}

// A hand position whose OZ the tender already has is listed in `doppelt` (when given) and left
// out. Others are reshaped to the tender's breakdown by OzGezeigt before they are placed.
Leistungsverzeichnis LvMitHandPositionen(Leistungsverzeichnis lv,
                                         const std::vector<LvPosition>& hand,
                                         QStringList* doppelt) {
    for (LvPosition p : hand) {
        if (PositionSuchen(lv, p.Oz)) {
            if (doppelt)
                *doppelt << p.Oz;
            continue;
        }
        QStringList teile = p.Oz.split(u'.');
        for (QString& t : teile)
            t = t.trimmed();
        // The group is compared in OzVergleichsform, so "1.2" and "01.02" can match the same
        // group.
        teile = OzGezeigt(lv.Gliederung, teile, {}).split(u'.');
        const QString gruppe = OzVergleichsform(teile.mid(0, teile.size() - 1).join(u'.'));
        // The tender's own group strings, so that the X31 opens each group once.
        auto nach = lv.Positionen.end();
        // The position goes after the last tender position of the same depth and group, and takes
        // that position's own group strings; without one it goes at the end.
        for (auto q = lv.Positionen.begin(); q != lv.Positionen.end(); ++q) {
            if (q->Teile.size() == teile.size() &&
                OzVergleichsform(q->Teile.mid(0, q->Teile.size() - 1).join(u'.')) == gruppe) {
                nach = std::next(q);
                for (qsizetype k = 0; k + 1 < teile.size(); ++k)
                    teile[k] = q->Teile[k];
            }
        }
        // The index is cleared and VonHand set, so the merged position is marked as entered by
        // hand.
        p.Teile = teile;
        p.Index.clear();
        p.Oz = OzGezeigt(lv.Gliederung, teile, {});
        p.VonHand = true;
        lv.Positionen.insert(nach, std::move(p));
    }
    return lv;
}

// Empty means the OZ is acceptable. The checks, in order: not empty, each part valid, no more than
// GaebStufenHoechstens levels, then with a tender no duplicate and the same depth as some tender
// position. Example: with a tender of "01.02.0010", "01.0020" has 2 levels and is refused, citing
// 3.
QString HandPositionPruefen(const Leistungsverzeichnis* lv, const QString& oz) {
    const QString nummer = oz.trimmed();
    if (nummer.isEmpty())
        return u"Bitte eine Positionsnummer (OZ) eingeben."_s;
    const QStringList teile = nummer.split(u'.');
    for (const QString& teil : teile) {
        if (!OzTeilGueltig(teil.trimmed()))
            return u"Die Positionsnummer „%1“ geht nicht: Jede Stufe hat 1 bis 14 Ziffern, "
                   "Buchstaben oder „_“, getrennt durch Punkte."_s.arg(Druckbar(nummer));
    }
    if (teile.size() > GaebStufenHoechstens)
        return u"Die Positionsnummer „%1“ hat %2 Stufen, GAEB erlaubt höchstens %3."_s.arg(
            Druckbar(nummer), QString::number(teile.size()), QString::number(GaebStufenHoechstens));
    if (!lv)
        return {};
    if (const LvPosition* p = PositionSuchen(*lv, nummer))
        return u"Die Position %1 gibt es schon%2. Bitte eine andere Nummer wählen."_s.arg(
            Druckbar(p->Oz), p->VonHand ? QString() : u" im Leistungsverzeichnis"_s);
    const auto gleicheTiefe = [&teile](const LvPosition& p) {
        return !p.VonHand && p.Teile.size() == teile.size();
    };
    const auto beispiel = std::find_if(lv->Positionen.begin(), lv->Positionen.end(),
                                       [](const LvPosition& p) { return !p.VonHand; });
    // Only positions from the tender count for depth. A tender holding only hand positions
    // constrains nothing.
    if (beispiel != lv->Positionen.end() &&
        std::none_of(lv->Positionen.begin(), lv->Positionen.end(), gleicheTiefe))
        return u"Die Positionsnummer „%1“ passt nicht zum Leistungsverzeichnis: Seine "
               "Positionen haben %2 Stufen (%3)."_s.arg(Druckbar(nummer),
                                                        QString::number(beispiel->Teile.size()),
                                                        Druckbar(beispiel->Oz));
    return {};
}

// The first position equal by OzGleich. The pointer goes into lv.Positionen and is valid only
// while that vector is unchanged.
const LvPosition* PositionSuchen(const Leistungsverzeichnis& lv, const QString& oz) {
    for (const LvPosition& p : lv.Positionen) {
        if (OzGleich(p.Oz, oz))
            return &p;
    }
    return nullptr;
}
