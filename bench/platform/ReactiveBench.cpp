// Reactive graph costs that battle systems and screens pay every frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/Bench.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "platform/reactive/Reaction.h"
#include "platform/reactive/Runtime.h"

namespace {

namespace bench = hm::bench;
using namespace hm::reactive;

// Target: at most 5 ns per read when nothing changed.
void BM_WarmComputedRead(benchmark::State& state) {
    Atom<float> base("Base", 10.0f);
    Computed<float> damage(
        Lifetime::Eternal(), [&] { return base.Value() * 1.5f; }, "Bench::Damage");
    long long right = 0;
    for (auto _ : state) {
        const float value = damage.Value();
        right += value == 15.0f;
        bench::Keep(value);
    }
    bench::Require(state, right == static_cast<long long>(state.iterations()), "a read gave a wrong value");
}
BENCHMARK(BM_WarmComputedRead);

// Dozens of warm reads, as a battle system reading unit parameters each frame.
void BM_WarmComputedReadMany(benchmark::State& state) {
    constexpr int kValues = 64;
    Atom<float> base("Base", 10.0f);
    std::vector<Computed<float>> values;
    for (int i = 0; i < kValues; ++i) {
        values.emplace_back(Lifetime::Eternal(), [&base, i] { return base.Value() + static_cast<float>(i); });
        (void)values.back().Value();
    }
    constexpr float kSum = kValues * 10.0f + kValues * (kValues - 1) / 2.0f;
    long long right = 0;
    for (auto _ : state) {
        float sum = 0;
        for (const auto& v : values) sum += v.Value();
        right += sum == kSum;
        bench::Keep(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
    bench::Require(state, right == static_cast<long long>(state.iterations()), "a pass summed wrong values");
}
BENCHMARK(BM_WarmComputedReadMany);

// An atom write, then the recompute of its one dependent on the next read.
void BM_AtomWriteAndRecomputeOneDependent(benchmark::State& state) {
    Atom<int> level("Level", 0);
    Computed<int> amount(Lifetime::Eternal(), [&] { return level.Value() * 3; });
    (void)amount.Value();
    int i = 0;
    long long right = 0;
    for (auto _ : state) {
        level.SetValue(++i);
        const int value = amount.Value();
        right += value == 3 * i;
        bench::Keep(value);
    }
    bench::Require(state, right == static_cast<long long>(state.iterations()), "a read missed the write before it");
}
BENCHMARK(BM_AtomWriteAndRecomputeOneDependent);

// The same through a reaction and the per-frame recompute.
void BM_AtomWriteAndReactionRecompute(benchmark::State& state) {
    Atom<int> gems("Gems", 0);
    int shown = 0;
    LifetimeController controller;
    Reaction::Create(controller.Lifetime(), [&] { shown = gems.Value(); });
    int i = 0;
    long long right = 0;
    for (auto _ : state) {
        gems.SetValue(++i);
        Recompute();
        right += shown == i;
    }
    bench::Require(state, right == static_cast<long long>(state.iterations()), "the reaction missed a write");
}
BENCHMARK(BM_AtomWriteAndReactionRecompute);

}  // namespace
