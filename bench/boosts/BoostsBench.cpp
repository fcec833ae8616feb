// What boosted parameters cost the battle: a warm getter read, the recompute of one unit's battle
// getters after a level changes, and a steady frame of the per-frame evaluators.
//
// Targets: a warm boosted getter read at most 5 ns; one unit's 11 battle getters recomputed after a
// level change, with 100 rows x 20 writers on every marker, at most 50 us; a steady frame allocates
// nothing (tests/allocations checks it; "allocs_per_frame" shows it here).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/support/Bench.h"
#include "tests/allocations/BoostsFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace bench = hm::bench;
using hm::test::frames::BoostsFrameResult;
using hm::test::frames::BoostsSteadyFrame;
using hm::test::frames::UnitGetters;

// Target: at most 5 ns.
void BM_WarmBoostedGetterRead(benchmark::State& state) {
    UnitGetters unit(42);
    const auto& damage = unit.getters[0];
    const float expected = damage.Value();
    long long same = 0;
    for (auto _ : state) {
        const float value = damage.Value();
        same += value == expected;
        bench::Keep(value);
    }
    bench::Require(state, same == static_cast<long long>(state.iterations()) && expected > 10,
                   "the boosted value was not read");
}
BENCHMARK(BM_WarmBoostedGetterRead);

// Target: at most 50 us. One writer's level changes (as an upgrade is bought); the 11 getters of
// one unit are read again. 15 markers x 100 rows x 20 writers = 30000 boosts.
void BM_RecomputeUnitGettersAfterLevelChange(benchmark::State& state) {
    UnitGetters unit(42);
    std::int32_t level = 1;
    // The getters' sums at levels 2 and 1: every read must give the one of its level.
    unit.levels[7].SetValue(2);
    const float atTwo = unit.ReadAll();
    unit.levels[7].SetValue(1);
    const float atOne = unit.ReadAll();
    long long right = 0;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        unit.levels[7].SetValue(level);
        const float sum = unit.ReadAll();
        right += sum == (level == 2 ? atTwo : atOne);
        bench::Keep(sum);
    }
    bench::Report(state, "boosts",
                  UnitGetters::kMarkers * hm::test::frames::boosted::kRows * hm::test::frames::boosted::kWriters);
    bench::Require(state, atTwo != atOne && right == static_cast<long long>(state.iterations()),
                   "the getters were not recomputed after the level change");
}
BENCHMARK(BM_RecomputeUnitGettersAfterLevelChange)->Unit(benchmark::kMicrosecond);

// The evaluators of a battle frame: bone collector (count 1), offline bank (5 rows), advert-offer
// gates (10 offers, 2 gates each), and the battle getters of 50 units read warm.
void BM_SteadyFrame(benchmark::State& state) {
    BoostsSteadyFrame frame;
    const BoostsFrameResult first = frame.Frame();
    long long same = 0;
    const long long before = hm::test::Allocations();
    for (auto _ : state) {
        const BoostsFrameResult result = frame.Frame();
        same += result.getters == first.getters && result.visibleOffers == first.visibleOffers;
        bench::Keep(result);
    }
    bench::Report(state, "allocs_per_frame",
                  static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(state.iterations()));
    bench::Report(state, "visible_offers", first.visibleOffers);
    bench::Require(state, same == static_cast<long long>(state.iterations()) && std::isfinite(first.getters),
                   "a frame computed something else than the first");
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
