// What the unit model's boosted getters cost the battle, through the real UnitsModel.
//
// Targets: a warm boosted getter read at most 5 ns; with 100 unit rows and 20 level-driven
// writers at every row of every battle marker, the recompute of one unit's battle getters after
// one writer's level changes at most 50 us; a warm read of every battle getter allocates nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/reactive/Atom.h"

namespace {

using namespace BWK::Hollowmere::ECS::Code;
using namespace BWK::Hollowmere::ECS::Code::Units::Components;
using Boosts::FloatBoost;
using Brindlewick::QVF::FormulaFloatList;
using hm::reactive::Atom;
using Units::UnitDef;
using Units::UnitModel;

constexpr int kRows = 100;
constexpr int kWriters = 20;

// Every writer registers a level-driven boost at every row of each marker.
template <class... TMarkers>
void RegisterEverywhere(const std::vector<Atom<std::int32_t>>& levels, const std::shared_ptr<FormulaFloatList>& list) {
    for (const auto& level : levels)
        for (int row = 0; row < kRows; ++row) (FloatBoost::Register<TMarkers>(row, level, list), ...);
}

// 100 unit rows; 20 writers (upgrade ranks) at every row of the 16 markers the battle's getters read.
struct Battle {
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Units::UnitDataTable table;
    std::unique_ptr<Units::UnitsModel> units;
    std::vector<Atom<std::int32_t>> levels;

    Battle() {
        Boosts::ResetBoostRegistriesForTests();
        for (int row = 0; row < kRows; ++row) {
            table.MutableItems().push_back(UnitDef{.key = "Unit" + std::to_string(row), .baseHealth = 40,
                                                   .baseSpeed = 2, .visionRange = 10, .baseAttackRange = 1.2f,
                                                   .baseAttackSpeed = 1, .baseDamage = 8, .fireDamageResist = 10});
        }
        units = std::make_unique<Units::UnitsModel>(Models::TableProperty<Units::UnitDataTable>(&table, &variant, {}));
        units->SetName("Units");
        units->Initialize();
        for (int w = 0; w < kWriters; ++w) levels.emplace_back("Rank" + std::to_string(w), 1);
        const auto add = std::make_shared<FormulaFloatList>(std::vector<std::string>{"n * 0.5"});
        const auto pct = std::make_shared<FormulaFloatList>(std::vector<std::string>{"n * 2"});
        RegisterEverywhere<UnitDamageAdditiveBoostMarker, UnitSpeedAdditiveBoostMarker, UnitAttackSpeedAdditiveBoostMarker,
                           UnitAttackRangeAdditiveBoostMarker, UnitVisionRangeAdditiveBoostMarker,
                           UnitMeleeAttackResistAdditiveBoostMarker, UnitRangeAttackResistAdditiveBoostMarker,
                           UnitExplosionAttackResistAdditiveBoostMarker, UnitFireAttackResistAdditiveBoostMarker,
                           UnitPoisonAttackResistAdditiveBoostMarker, UnitFreezeAttackResistAdditiveBoostMarker>(levels,
                                                                                                                   add);
        RegisterEverywhere<UnitDamagePercentBoostMarker, UnitSpeedPercentBoostMarker, UnitAttackSpeedPercentBoostMarker,
                           UnitAttackRangePercentBoostMarker>(levels, pct);
        for (const UnitModel* unit : units->Values()) benchmark::DoNotOptimize(BattleGetters(*unit));
    }
    ~Battle() {
        units.reset();
        Boosts::ResetBoostRegistriesForTests();
    }

    // The 11 getters the battle's parameter system reads for every unit type each frame.
    static float BattleGetters(const UnitModel& unit) {
        const UnitModel::UnitAttackResist& resist = unit.AttackResist();
        return unit.Damage() + unit.Speed() + unit.AttackSpeed() + unit.AttackRange() + unit.VisionRange() +
               resist.Melee() + resist.Range() + resist.Explosion() + resist.Fire() + resist.Poison() +
               resist.Freeze();
    }
};

// Target: at most 5 ns.
void BM_WarmUnitDamageRead(benchmark::State& state) {
    Battle battle;
    const UnitModel& unit = *battle.units->Values()[42];
    for (auto _ : state) benchmark::DoNotOptimize(unit.Damage());
}
BENCHMARK(BM_WarmUnitDamageRead);

// The floor: a plain row field of the same model, read the same way.
void BM_FloorUnitRowFieldRead(benchmark::State& state) {
    Battle battle;
    const UnitModel& unit = *battle.units->Values()[42];
    for (auto _ : state) benchmark::DoNotOptimize(unit.BaseSpeed());
}
BENCHMARK(BM_FloorUnitRowFieldRead);

// Target: at most 50 us. One writer's level changes; one unit's 11 battle getters are read
// again (16 markers x 100 rows x 20 writers = 32000 boosts).
void BM_RecomputeOneUnitAfterLevelChange(benchmark::State& state) {
    Battle battle;
    const UnitModel& unit = *battle.units->Values()[42];
    std::int32_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        battle.levels[7].SetValue(level);
        benchmark::DoNotOptimize(Battle::BattleGetters(unit));
    }
    state.counters["boosts"] = 16.0 * kRows * kWriters;
}
BENCHMARK(BM_RecomputeOneUnitAfterLevelChange)->Unit(benchmark::kMicrosecond);

// A battle frame's warm reads: every getter of all 100 unit types. Target: no allocation.
void BM_WarmFrameOfAllUnitTypes(benchmark::State& state) {
    Battle battle;
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = hm::bench::Allocations();
        float sum = 0;
        for (const UnitModel* unit : battle.units->Values()) sum += Battle::BattleGetters(*unit);
        benchmark::DoNotOptimize(sum);
        allocations += hm::bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    if (allocations != 0) state.SkipWithError("a warm frame allocated");
}
BENCHMARK(BM_WarmFrameOfAllUnitTypes)->Unit(benchmark::kMicrosecond);

}  // namespace
