/*
 * Builds a boost-heavy battle state once, then repeats a frame over it that reads and recalculates
 * without registering anything new. `BattleBoostWriters` fills the boost registries, `UnitGetters`
 * adds reactive getters that read them, and `BoostsSteadyFrame` adds the evaluators for bones,
 * bank and offers. The registries are reached through static calls, so they are state shared by
 * every instance, and both building and destroying a writer set resets them. Keep one set alive at
 * a time, and finish registering before the first read or `Create`.
 */
#pragma once
// Boosted battle parameters, shared by the steady-frame allocation test and the boosts benchmark:
// one unit's 11 battle getters over 15 markers with 100 rows x 20 writers on every marker, and a
// steady frame of the per-frame evaluators (bone collector, offline bank, advert-offer gates, the
// getters of 50 units read warm). Once the lists are evaluated, a frame allocates nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/BoolBoost.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/ecs/World.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"

namespace hm::test::frames {

namespace boosted {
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

// Boosts exist on rows 0 to 99. A getter for a row outside that range would find none of these
// writers, so `BoostsSteadyFrame::kUnits` has to stay within it.
constexpr int kRows = 100;
constexpr int kWriters = 20;

// The list holds a single formula text. One shared list then serves every registration it is
// passed to.
inline std::shared_ptr<FormulaFloatList> List(const char* text) {
    return std::make_shared<FormulaFloatList>(std::vector<std::string>{text});
}

// Every writer registers a level-driven boost at every row of each marker.
template <class... TMarkers>
void RegisterEverywhere(const std::vector<Atom<std::int32_t>>& levels, const std::shared_ptr<FormulaFloatList>& list) {
    // The fold over the comma operator makes one registration per marker for each level and row.
    // The additive call below makes 11 x 20 x 100 = 22,000 registrations, the percent call 4 x 20
    // x 100 = 8,000.
    for (const auto& level : levels)
        for (int row = 0; row < kRows; ++row) (FloatBoost::Register<TMarkers>(row, level, list), ...);
}

// 20 level-driven writers (upgrade ranks) at every row of the 15 markers the battle's 11 unit
// getters read: "n * 0.5" on the additive ones, "n * 2" on the percent ones.
struct BattleBoostWriters {
    // 11 additive markers plus 4 percent ones. The number is not derived from the two lists in the
    // constructor, so change it along with them.
    static constexpr int kMarkers = 15;
    std::vector<Atom<std::int32_t>> levels;

    // The reset comes first so that boosts left by an earlier user of the registries do not add to
    // this set.
    BattleBoostWriters() {
        Boosts::ResetBoostRegistriesForTests();
        for (int w = 0; w < kWriters; ++w) levels.emplace_back("Rank" + std::to_string(w), 1);
        RegisterEverywhere<UnitDamageAdditiveBoostMarker, UnitSpeedAdditiveBoostMarker,
                           UnitAttackSpeedAdditiveBoostMarker, UnitAttackRangeAdditiveBoostMarker,
                           UnitVisionRangeAdditiveBoostMarker, UnitMeleeAttackResistAdditiveBoostMarker,
                           UnitRangeAttackResistAdditiveBoostMarker, UnitExplosionAttackResistAdditiveBoostMarker,
                           UnitFireAttackResistAdditiveBoostMarker, UnitPoisonAttackResistAdditiveBoostMarker,
                           UnitFreezeAttackResistAdditiveBoostMarker>(levels, List("n * 0.5"));
        RegisterEverywhere<UnitDamagePercentBoostMarker, UnitSpeedPercentBoostMarker, UnitAttackSpeedPercentBoostMarker,
                           UnitAttackRangePercentBoostMarker>(levels, List("n * 2"));
    }
    // The body runs before `levels` is destroyed, so the registries are emptied while the atoms
    // registered in them still exist.
    ~BattleBoostWriters() { Boosts::ResetBoostRegistriesForTests(); }
    // A copy's destructor would reset the registries while the original still reads them.
    BattleBoostWriters(const BattleBoostWriters&) = delete;
    BattleBoostWriters& operator=(const BattleBoostWriters&) = delete;
};

// The additive boosts go in first, so the percent boosts scale the base and the additions
// together; swapping the two calls changes the result. `row` and `base` are captured by value
// because the lambda outlives this call.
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
// vision range and six attack resists.
struct UnitGetters : BattleBoostWriters {
    std::vector<Computed<float>> getters;

    // The base class has registered all its boosts by the time this body runs. The closing
    // `ReadAll` makes the first evaluation happen here, so later reads are warm.
    explicit UnitGetters(std::int32_t row) {
        getters.push_back(AddThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(row, 10));
        getters.push_back(AddThenPercent<UnitSpeedAdditiveBoostMarker, UnitSpeedPercentBoostMarker>(row, 3));
        getters.push_back(
            AddThenPercent<UnitAttackSpeedAdditiveBoostMarker, UnitAttackSpeedPercentBoostMarker>(row, 1));
        getters.push_back(
            AddThenPercent<UnitAttackRangeAdditiveBoostMarker, UnitAttackRangePercentBoostMarker>(row, 2));
        getters.push_back(Additive<UnitVisionRangeAdditiveBoostMarker>(row, 8));
        // The resists start from 0, so whatever they return comes from the boosts alone.
        getters.push_back(Additive<UnitMeleeAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitRangeAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitExplosionAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitFireAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitPoisonAttackResistAdditiveBoostMarker>(row, 0));
        getters.push_back(Additive<UnitFreezeAttackResistAdditiveBoostMarker>(row, 0));
        ReadAll();
    }
    // The getters go before the base destructor resets the registries they read.
    ~UnitGetters() { getters.clear(); }
    float ReadAll() const {
        float sum = 0;
        for (const auto& getter : getters) sum += getter.Value();
        return sum;
    }
};

// What one steady frame computed, for a check that it did its work.
struct BoostsFrameResult {
    // The damage of 50 units plus the 11 getters of row 0, so row 0's damage is counted twice.
    float getters = 0;
    float nonConsumable = 0;
    BigDouble bones;
    BigDouble bank;
    int visibleOffers = 0;
};

// Member order matters here. `unit` resets the registries as it is built, so it must precede
// everything that registers; `capacity` is initialized through `Registered()`, which uses `units`,
// `rank`, `world`, `falseThenTrue` and `on`, so those must be declared above it. The other
// evaluators follow it and find their boosts in place.
struct BoostsSteadyFrame {
    static constexpr int kUnits = 50;
    static constexpr int kBanks = 5;
    static constexpr int kOffers = 10;

    UnitGetters unit{0};
    std::vector<Computed<float>> units;
    Atom<std::int32_t> rank{"CollectorRank", 3};
    hm::ecs::World world;
    Skerrow::Globals::GlobalVariableListBool falseThenTrue{
        {.name = "Gate", .customKey = "", .defaultValue = {false, true}}};
    Skerrow::Globals::GlobalVariableInt on{{.name = "On", .customKey = "", .defaultValue = 1}};
    BigDoubleBoost capacity;
    FloatBoost nonConsumable;
    BigDoubleBoost rate;
    BigDoubleBoost limit;
    BoolBoost visibility;

    BoostsSteadyFrame()
        : capacity(Registered()),
          nonConsumable(FloatBoost::Create<Core::Components::BoneCollectorNonConsumableCountBoostComponent>()),
          rate(BigDoubleBoost::Create<OfflineBank::Components::OfflineRewardRatePercentBoostMarker>()),
          limit(BigDoubleBoost::Create<OfflineBank::Components::OfflineRewardLimitPercentBoostMarker>()),
          visibility(BoolBoost::Create<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(
              world, hm::jobs::Allocator::Persistent)) {
        Frame();  // the first reads compute and evaluate the lists
    }
    // `visibility` was created with the persistent allocator and is disposed by hand, while
    // `world` is still alive.
    ~BoostsSteadyFrame() { visibility.Dispose(); }
    BoostsSteadyFrame(const BoostsSteadyFrame&) = delete;
    BoostsSteadyFrame& operator=(const BoostsSteadyFrame&) = delete;

    BoostsFrameResult Frame() {
        BoostsFrameResult result;
        for (const auto& getter : units) result.getters += getter.Value();
        result.getters += unit.ReadAll();
        // Each evaluator is calculated for its number of rows before a row is applied: one row
        // here, `kBanks` and `kOffers` below. Raising a row count in a loop means raising it in
        // the matching call too.
        capacity.Calculate(1);
        result.bones = BigDouble(50);
        capacity.ApplyAdditive(0, result.bones);
        nonConsumable.Calculate(1);
        result.nonConsumable = 1;
        nonConsumable.ApplyAdditive(0, result.nonConsumable);
        rate.Calculate(kBanks);
        limit.Calculate(kBanks);
        result.bank = BigDouble::Zero;
        for (int bank = 0; bank < kBanks; ++bank) {
            // Applying a boost changes its argument in place, so every bank starts from fresh
            // values. Without boosts the five banks would sum to 5 x (2 + 100) = 510.
            BigDouble r(2), l(100);
            rate.ApplyMultiplicativePercent(bank, r);
            limit.ApplyMultiplicativePercent(bank, l);
            result.bank = result.bank + r + l;
        }
        visibility.CalculateMul(kOffers);
        for (int offer = 0; offer < kOffers; ++offer) {
            // Starts as true, the neutral value for a multiplying boost; each offer that stays
            // visible adds 1 to the count.
            bool shown = true;
            visibility.ApplyMul(offer, shown);
            result.visibleOffers += shown;
        }
        return result;
    }

private:
    // Registers every boost the frame's evaluators read; returns the first evaluator, so the
    // registrations come before any evaluator is made.
    BigDoubleBoost Registered() {
        // Rows 0 to 49 all lie below `kRows`, so each getter has 20 additive and 20 percent
        // writers behind it.
        for (int row = 0; row < kUnits; ++row) {
            units.push_back(AddThenPercent<UnitDamageAdditiveBoostMarker, UnitDamagePercentBoostMarker>(row, 10));
        }
        // One list serves 11 registrations, one for the collector's capacity and two for each of
        // the five banks, all driven by `rank`.
        auto bigList = std::make_shared<FormulaBigDoubleList>(std::vector<std::string>{"10 * n"});
        BigDoubleBoost::Register<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>(0, rank, bigList);
        FloatBoost::Register<Core::Components::BoneCollectorNonConsumableCountBoostComponent>(0, rank, List("n"));
        for (int bank = 0; bank < kBanks; ++bank) {
            BigDoubleBoost::Register<OfflineBank::Components::OfflineRewardRatePercentBoostMarker>(bank, rank, bigList);
            BigDoubleBoost::Register<OfflineBank::Components::OfflineRewardLimitPercentBoostMarker>(bank, rank,
                                                                                                    bigList);
        }
        for (int offer = 0; offer < kOffers; ++offer) {
            // Each offer gets the same boost twice, 20 registrations in all, so an offer's
            // visibility rests on two equal factors.
            BoolBoost::Register<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(world, offer, on,
                                                                                         falseThenTrue);
            BoolBoost::Register<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>(world, offer, on,
                                                                                         falseThenTrue);
        }
        // Comes after the last registration that is given the world and before `visibility` is
        // created on it.
        world.Refresh();
        return BigDoubleBoost::Create<Core::Components::BoneCollectorCapacityAdditiveBoostComponent>();
    }
};

}  // namespace boosted

using boosted::BoostsFrameResult;
using boosted::BoostsSteadyFrame;
using boosted::UnitGetters;

}  // namespace hm::test::frames
