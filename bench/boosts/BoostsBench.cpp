// What boosted parameters cost the battle: a warm getter read, the recompute of one unit's battle
// getters after a level changes, and a steady frame of the per-frame evaluators.
//
// Targets: a warm boosted getter read at most 5 ns; one unit's 11 battle getters recomputed after a
// level change, with 100 rows x 20 writers on every marker, at most 50 us; a steady frame allocates
// nothing.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "boosts/BigDoubleBoost.h"
#include "boosts/BoolBoost.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/World.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"

namespace {

using namespace BWK::Hollowmere::ECS::Code;
using namespace BWK::Hollowmere::ECS::Code::Units::Components;
using Boosts::BigDoubleBoost;
using Boosts::BoolBoost;
using Boosts::FloatBoost;
using Brindlewick::QVF::FormulaBigDoubleList;
using Brindlewick::QVF::FormulaFloatList;
using hm::reactive::Atom;
using hm::reactive::Computed;
using hm::reactive::Lifetime;
using Skerrow::Numeric::BigDouble;

constexpr int kRows = 100;
constexpr int kWriters = 20;

std::shared_ptr<FormulaFloatList> List(const char* text) {
    return std::make_shared<FormulaFloatList>(std::vector<std::string>{text});
}

// Every writer registers a level-driven boost at every row of the marker.
template <class TMarker>
void RegisterEverywhere(const std::vector<Atom<std::int32_t>>& levels, const std::shared_ptr<FormulaFloatList>& list) {
    for (const auto& level : levels) {
        for (int row = 0; row < kRows; ++row) FloatBoost::Register<TMarker>(row, level, list);
    }
}

template <class TAdditive, class TPercent>
Computed<float> AddThenPercent(std::int32_t row, float base) {
    return Computed<float>(Lifetime::Eternal(), [row, base] {
        float value = base;
        FloatBoost::ApplyAdditive<TAdditive>(row, value);
        FloatBoost::ApplyMultiplicativePercent<TPercent>(row, value);
        return value;
    });
}

template <class TAdditive>
Computed<float> Additive(std::int32_t row, float base) {
    return Computed<float>(Lifetime::Eternal(), [row, base] {
        float value = base;
        FloatBoost::ApplyAdditive<TAdditive>(row, value);
        return value;
    });
}

// The battle reads 11 getters of a unit model: damage, speed, attack speed, attack range,
// vision range and six attack resists, over 16 markers.
struct UnitGetters {
    std::vector<Atom<std::int32_t>> levels;
    std::vector<Computed<float>> getters;

    explicit UnitGetters(std::int32_t row) {
        Boosts::ResetBoostRegistriesForTests();
        for (int w = 0; w < kWriters; ++w) levels.emplace_back("Rank" + std::to_string(w), 1);
        const auto add = List("n * 0.5");
        const auto pct = List("n * 2");
        RegisterEverywhere<UnitDamageAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitDamagePercentBoostMarker>(levels, pct);
        RegisterEverywhere<UnitSpeedAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitSpeedPercentBoostMarker>(levels, pct);
        RegisterEverywhere<UnitAttackSpeedAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitAttackSpeedPercentBoostMarker>(levels, pct);
        RegisterEverywhere<UnitAttackRangeAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitAttackRangePercentBoostMarker>(levels, pct);
        RegisterEverywhere<UnitVisionRangeAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitMeleeAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitRangeAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitExplosionAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitFireAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitPoisonAttackResistAdditiveBoostMarker>(levels, add);
        RegisterEverywhere<UnitFreezeAttackResistAdditiveBoostMarker>(levels, add);
        getters.push_back(AddThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(row, 10));
        getters.push_back(AddThenPercent<UnitSpeedAdditiveBoostMarker, UnitSpeedPercentBoostMarker>(row, 3));
        getters.push_back(
            AddThenPercent<UnitAttackSpeedAdditiveBoostMarker, UnitAttackSpeedPercentBoostMarker>(row, 1));
        getters.push_back(
            AddThenPercent<UnitAttackRangeAdditiveBoostMarker, UnitAttackRangePercentBoostMarker>(row, 2));
        getters.push_back(Additive<UnitVisionRangeAdditiveBoostMarker>(row, 8));
        getters.push_back(Additive<UnitMeleeAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitRangeAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitExplosionAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitFireAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitPoisonAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitFreezeAttackResistAdditiveBoostMarker>(row, 0));
        ReadAll();
    }
    ~UnitGetters() {
        getters.clear();
        Boosts::ResetBoostRegistriesForTests();
    }
    float ReadAll() const {
        float sum = 0;
        for (const auto& getter : getters) sum += getter.Value();
        return sum;
    }
};

// Target: at most 5 ns.
void BM_WarmBoostedGetterRead(benchmark::State& state) {
    UnitGetters unit(42);
    const Computed<float>& damage = unit.getters[0];
    for (auto _ : state) benchmark::DoNotOptimize(damage.Value());
}
BENCHMARK(BM_WarmBoostedGetterRead);

// Target: at most 50 us. One writer's level changes (as an upgrade is bought); the 11 getters of
// one unit are read again. 16 markers x 100 rows x 20 writers = 32000 boosts.
void BM_RecomputeUnitGettersAfterLevelChange(benchmark::State& state) {
    UnitGetters unit(42);
    std::int32_t level = 1;
    for (auto _ : state) {
        level = level == 1 ? 2 : 1;
        unit.levels[7].SetValue(level);
        benchmark::DoNotOptimize(unit.ReadAll());
    }
    state.counters["boosts"] = 16.0 * kRows * kWriters;
}
BENCHMARK(BM_RecomputeUnitGettersAfterLevelChange)->Unit(benchmark::kMicrosecond);

// The evaluators of a battle frame: bone collector (count 1), offline bank (5 rows), advert-offer
// gates (10 offers, 2 gates each), and the battle getters of 50 units read warm. Target: no
// allocation.
void BM_SteadyFrame(benchmark::State& state) {
    UnitGetters unit(0);
    std::vector<Computed<float>> units;
    for (int row = 0; row < 50; ++row) {
        units.push_back(AddThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(row, 10));
    }
    Atom<std::int32_t> rank("CollectorRank", 3);
    auto bigList = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"10 * n"});
    BigDoubleBoost::Register<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>(0, rank, bigList);
    FloatBoost::Register<Core::Components::BoneCollectorNonConsumableCountBoostComponent>(0, rank, List("n"));
    for (int bank = 0; bank < 5; ++bank) {
        BigDoubleBoost::Register<OfflineBank::Components::OfflineRewardRatePercentBoostMarker>(bank, rank, bigList);
        BigDoubleBoost::Register<OfflineBank::Components::OfflineRewardLimitPercentBoostMarker>(bank, rank, bigList);
    }
    hm::ecs::World world;
    Skerrow::Globals::GlobalVariableListBool falseThenTrue(
        {.name = "Gate", .customKey = "", .defaultValue = {false, true}});
    Skerrow::Globals::GlobalVariableInt on({.name = "On", .customKey = "", .defaultValue = 1});
    for (int offer = 0; offer < 10; ++offer) {
        BoolBoost::Register<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(world, offer, on, falseThenTrue);
        BoolBoost::Register<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(world, offer, on, falseThenTrue);
    }
    world.Refresh();

    auto capacity = BigDoubleBoost::Create<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>();
    auto nonConsumable = FloatBoost::Create<Core::Components::BoneCollectorNonConsumableCountBoostComponent>();
    auto rate = BigDoubleBoost::Create<OfflineBank::Components::OfflineRewardRatePercentBoostMarker>();
    auto limit = BigDoubleBoost::Create<OfflineBank::Components::OfflineRewardLimitPercentBoostMarker>();
    auto visibility = BoolBoost::Create<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(
        world, hm::jobs::Allocator::Persistent);

    auto frame = [&] {
        float sum = 0;
        for (const auto& getter : units) sum += getter.Value();
        sum += unit.ReadAll();
        capacity.Calculate(1);
        BigDouble bones(50);
        capacity.ApplyAdditive(0, bones);
        nonConsumable.Calculate(1);
        float count = 1;
        nonConsumable.ApplyAdditive(0, count);
        rate.Calculate(5);
        limit.Calculate(5);
        BigDouble total = BigDouble::Zero;
        for (int bank = 0; bank < 5; ++bank) {
            BigDouble r(2), l(100);
            rate.ApplyMultiplicativePercent(bank, r);
            limit.ApplyMultiplicativePercent(bank, l);
            total = total + r + l;
        }
        visibility.CalculateMul(10);
        int visible = 0;
        for (int offer = 0; offer < 10; ++offer) {
            bool shown = true;
            visibility.ApplyMul(offer, shown);
            visible += shown;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bones);
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(visible);
        benchmark::DoNotOptimize(count);
    };
    frame();  // first reads compute and evaluate the lists
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = hm::bench::Allocations();
        frame();
        allocations += hm::bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    if (allocations != 0) state.SkipWithError("a steady frame allocated");
    visibility.Dispose();
}
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
