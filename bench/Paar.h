#pragma once
// A benchmark and its floor measured by turns in every iteration, so that
// both see the same load on a shared machine. The benchmark's time is the
// reported time; the floor's mean time per iteration is the counter "Boden"
// (seconds). Register with ->UseManualTime().

#include <benchmark/benchmark.h>

#include <chrono>

template <typename Produkt, typename Boden>
void paarMessen(benchmark::State& state, Produkt&& produkt, Boden&& boden) {
    using Uhr = std::chrono::steady_clock;
    const auto sekunden = [](Uhr::duration d) { return std::chrono::duration<double>(d).count(); };
    double bodenSumme = 0;
    bool bodenZuerst = false;
    for (auto _ : state) {
        // Each goes first every other time: neither always finds the caches warm.
        const auto t0 = Uhr::now();
        if (bodenZuerst)
            boden();
        const auto t1 = Uhr::now();
        produkt();
        const auto t2 = Uhr::now();
        if (!bodenZuerst)
            boden();
        const auto t3 = Uhr::now();
        state.SetIterationTime(sekunden(t2 - t1));
        bodenSumme += sekunden(bodenZuerst ? t1 - t0 : t3 - t2);
        bodenZuerst = !bodenZuerst;
    }
    state.counters["Boden"] = benchmark::Counter(bodenSumme, benchmark::Counter::kAvgIterations);
}
