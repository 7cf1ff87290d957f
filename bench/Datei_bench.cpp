// Sketch files and the project folder against the floor of moving the same
// bytes or names with no parsing.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamReader>

#include "Paar.h"
#include "Vollausbau.h"
#include "sketch/Ablage.h"
#include "sketch/ZazoreDatei.h"
#include "tender/Leistungsverzeichnis.h"

namespace {

const QString& vollePfad() {
    static const QString pfad = [] {
        const QString p = ArbeitsOrdner() + QStringLiteral("0030#Vollausbau.skz");
        ZazoreSpeichern(p, VollerZazore(true));
        return p;
    }();
    return pfad;
}

void Datei_ZazoreLaden(benchmark::State& state) {
    const QString& pfad = vollePfad();
    paarMessen(
        state,
        [&] {
            TZazore z;
            benchmark::DoNotOptimize(ZazoreLaden(pfad, z));
            benchmark::DoNotOptimize(z);
        },
        [&] {
            QFile datei(pfad);
            if (!datei.open(QIODevice::ReadOnly))
                qFatal("Die Datei lässt sich nicht öffnen.");
            QByteArray bytes = datei.readAll();
            benchmark::DoNotOptimize(bytes);
        });
}
BENCHMARK(Datei_ZazoreLaden)->UseManualTime();

// The floor writes the same bytes the same safe way: through a temporary
// file that replaces the old one once it is complete and on disk.
void Datei_ZazoreSpeichern(benchmark::State& state) {
    const TZazore z = VollerZazore(true);
    const QByteArray bytes = ZazoreBytes(z);
    const QString pfad = ArbeitsOrdner() + QStringLiteral("0040#Speichern.skz");
    const QString bodenPfad = ArbeitsOrdner() + QStringLiteral("0050#Bytes.skz");
    paarMessen(
        state, [&] { ZazoreSpeichern(pfad, z); },
        [&] {
            QSaveFile datei(bodenPfad);
            if (!datei.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
                datei.write(bytes) != bytes.size() || !datei.commit())
                qFatal("Die Datei lässt sich nicht schreiben.");
        });
}
BENCHMARK(Datei_ZazoreSpeichern)->UseManualTime();

const QString& projektOrdner() {
    static const QString ordner = [] {
        const QString o = ArbeitsOrdner() + QStringLiteral("Projekt/");
        QDir().mkpath(o);
        for (const QString& name : ZazorenDateinamen(10000)) {
            QFile datei(o + name);
            if (!datei.open(QIODevice::WriteOnly))
                qFatal("Die Skizzendateien lassen sich nicht anlegen.");
        }
        return o;
    }();
    return ordner;
}

// The floor lists the same folder's names without looking at the entries.
void Ablage_ZazorenListe(benchmark::State& state) {
    const QString& ordner = projektOrdner();
    if (ZazorenListe(ordner).size() != 10000) {
        state.SkipWithError("Die Liste hat nicht 10000 Zeilen.");
        return;
    }
    paarMessen(
        state,
        [&] {
            auto zeilen = ZazorenListe(ordner);
            benchmark::DoNotOptimize(zeilen);
        },
        [&] {
            QStringList namen = QDir(ordner).entryList(
                QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
            benchmark::DoNotOptimize(namen);
        });
}
BENCHMARK(Ablage_ZazorenListe)->UseManualTime()->Unit(benchmark::kMillisecond);

// A tender whose one short text is 15.9 MiB: read, its text kept to what a
// screen shows. The floor only walks the same bytes' XML to the end.
void Datei_LvRiesigerKurztext(benchmark::State& state) {
    const QByteArray bytes =
        "<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart='10'><QU>m2</QU><Description>"
        "<OutlTxt>" +
        QByteArray(15 * 1024 * 1024 + 900 * 1024, 'w') +
        "</OutlTxt></Description></Item></Itemlist></BoQBody></BoQ></Award></GAEB>";
    paarMessen(
        state,
        [&] {
            Leistungsverzeichnis lv = LvAusBytes(bytes, QStringLiteral("riesig.x83"));
            benchmark::DoNotOptimize(lv);
        },
        [&] {
            QXmlStreamReader r(bytes);
            while (!r.atEnd())
                r.readNext();
            benchmark::DoNotOptimize(r.hasError());
        });
}
BENCHMARK(Datei_LvRiesigerKurztext)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
