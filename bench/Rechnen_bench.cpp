// The measurement tree and the formula evaluator: absolute times per call.

#include <benchmark/benchmark.h>

#include "Vollausbau.h"
#include "quantities/Aufmass.h"
#include "quantities/Formel.h"

namespace {

void Aufmass_AufmassBerechnen(benchmark::State& state) {
    // The sketch is built once, outside the loop; each iteration builds the measurement tree anew
    // from it.
    const TZazore z = VollerZazore(true);
    for (auto _ : state) {
        auto baum = AufmassBerechnen(z, BenchNachKomma);
        benchmark::DoNotOptimize(baum);
    }
}
BENCHMARK(Aufmass_AufmassBerechnen);

void Formel_FormelAuswerten(benchmark::State& state) {
    const QString formel = FormelMitVierzigOperationen();
    // The formula is checked once before timing, so the loop never measures an evaluation that
    // ends in the error value.
    if (FormelAuswerten(formel, BenchNachKomma) == FormelFehlerWert) {
        state.SkipWithError("Die Formel ergibt den Fehlerwert.");
        return;
    }
    for (auto _ : state) {
        Extended wert = FormelAuswerten(formel, BenchNachKomma);
        benchmark::DoNotOptimize(wert);
    }
}
BENCHMARK(Formel_FormelAuswerten);

} // namespace
