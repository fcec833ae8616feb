// What the unit model's boosted getters cost the battle, through the real UnitsModel.
//
// Targets: a warm boosted getter read at most 5 ns; with 100 unit rows and 20 level-driven
// writers at every row of every battle marker (15), the recompute of one unit's battle getters after
// one writer's level changes at most 50 us; a warm read of every battle getter allocates nothing
// (tests/allocations checks it; "allocs_per_frame" shows it here).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "bench/support/Bench.h"
#include "tests/allocations/UnitModelFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace bench = hm::bench;
using hm::test::frames::UnitModelFrame;
using hm::test::frames::unit_model::UnitModel;

// Reads `read` of the model of unit row 42 once per iteration; every read must give the first value.
template <class Read>
void WarmRead(benchmark::State& state, Read read) {
    UnitModelFrame battle;
    const UnitModel& unit = *battle.units->Values()[42];
    const float expected = read(unit);
    long long same = 0;
    for (auto _ : state) {
        const float value = read(unit);
        same += value == expected;
        bench::Keep(value);
    }
    bench::Require(state, same == static_cast<long long>(state.iterations()) && expected > 0,
                   "a read gave another value");
}

// Target: at most 5 ns.
void BM_WarmUnitDamageRead(benchmark::State& state) {
    WarmRead(state, [](const UnitModel& unit) { return unit.Damage(); });
}
BENCHMARK(BM_WarmUnitDamageRead);

// The floor: a plain row field of the same model, read the same way.
void BM_FloorUnitRowFieldRead(benchmark::State& state) {
    WarmRead(state, [](const UnitModel& unit) { return unit.BaseSpeed(); });
}
BENCHMARK(BM_FloorUnitRowFieldRead);

// Target: at most 50 us. One writer's level changes; one unit's 11 battle getters are read
// again (15 markers x 100 rows x 20 writers = 30000 boosts).
void BM_RecomputeOneUnitAfterLevelChange(benchmark::State& state) {
    UnitModelFrame battle;
    const UnitModel& unit = *battle.units->Values()[42];
    // The getters' sums at levels 2 and 1: every read must give the one of its level.
    battle.levels[7].SetValue(2);
    const float atTwo = UnitModelFrame::BattleGetters(unit);
    battle.levels[7].SetValue(1);
    const float atOne = UnitModelFrame::BattleGetters(unit);
    std::int32_t level = 1;
    long long right = 0;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        battle.levels[7].SetValue(level);
        const float sum = UnitModelFrame::BattleGetters(unit);
        right += sum == (level == 2 ? atTwo : atOne);
        bench::Keep(sum);
    }
    bench::Report(state, "boosts",
                  UnitModelFrame::kMarkers * hm::test::frames::boosted::kRows * hm::test::frames::boosted::kWriters);
    bench::Require(state, atTwo != atOne && right == static_cast<long long>(state.iterations()),
                   "the getters were not recomputed after the level change");
}
BENCHMARK(BM_RecomputeOneUnitAfterLevelChange)->Unit(benchmark::kMicrosecond);

// A battle frame's warm reads: every getter of all 100 unit types.
void BM_WarmFrameOfAllUnitTypes(benchmark::State& state) {
    UnitModelFrame battle;
    const float expected = battle.WarmFrame();
    long long same = 0;
    const long long before = hm::test::Allocations();
    for (auto _ : state) {
        const float sum = battle.WarmFrame();
        same += sum == expected;
        bench::Keep(sum);
    }
    bench::Report(state, "allocs_per_frame",
                  static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(state.iterations()));
    bench::Require(state, same == static_cast<long long>(state.iterations()) && std::isfinite(expected),
                   "a frame read other values");
}
BENCHMARK(BM_WarmFrameOfAllUnitTypes)->Unit(benchmark::kMicrosecond);

}  // namespace
