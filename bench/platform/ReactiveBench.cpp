// Reactive graph costs that battle systems and screens pay every frame.

#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hm::reactive;

// Target: at most 5 ns per read when nothing changed.
void BM_WarmComputedRead(benchmark::State& state) {
    Atom<float> base("Base", 10.0f);
    Computed<float> damage(
        Lifetime::Eternal(), [&] { return base.Value() * 1.5f; }, "Bench::Damage");
    benchmark::DoNotOptimize(damage.Value());
    for (auto _ : state) benchmark::DoNotOptimize(damage.Value());
}
BENCHMARK(BM_WarmComputedRead);

// Dozens of warm reads, as a battle system reading unit parameters each frame.
void BM_WarmComputedReadMany(benchmark::State& state) {
    Atom<float> base("Base", 10.0f);
    std::vector<Computed<float>> values;
    for (int i = 0; i < 64; ++i) {
        values.emplace_back(Lifetime::Eternal(), [&base, i] { return base.Value() + static_cast<float>(i); });
        (void)values.back().Value();
    }
    for (auto _ : state) {
        float sum = 0;
        for (const auto& v : values) sum += v.Value();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_WarmComputedReadMany);

// An atom write, then the recompute of its one dependent on the next read.
void BM_AtomWriteAndRecomputeOneDependent(benchmark::State& state) {
    Atom<int> level("Level", 0);
    Computed<int> amount(Lifetime::Eternal(), [&] { return level.Value() * 3; });
    (void)amount.Value();
    int i = 0;
    for (auto _ : state) {
        level.SetValue(++i);
        benchmark::DoNotOptimize(amount.Value());
    }
}
BENCHMARK(BM_AtomWriteAndRecomputeOneDependent);

// The same through a reaction and the per-frame recompute.
void BM_AtomWriteAndReactionRecompute(benchmark::State& state) {
    Atom<int> gems("Gems", 0);
    int shown = 0;
    LifetimeController controller;
    Reaction::Create(controller.Lifetime(), [&] { shown = gems.Value(); });
    int i = 0;
    for (auto _ : state) {
        gems.SetValue(++i);
        Recompute();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_AtomWriteAndReactionRecompute);

}  // namespace
