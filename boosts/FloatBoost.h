#pragma once
// Float boosts: registering them against a float marker and combining the boosts of one row.
//
//   // start-up, by a writer (level 0 or less contributes 0):
//   FloatBoost::Register<UnitDamageAdditiveBoostMarker>(unitRow, upgradeRank.AtomValue(), damageList);
//   // a reader, inside a computed getter (it then follows levels and registrations):
//   float damage = row.damage;
//   FloatBoost::ApplyAdditive<UnitDamageAdditiveBoostMarker>(unitRow, damage);
//   FloatBoost::ApplyMultiplicativePercent<UnitDamagePercentBoostMarker>(unitRow, damage);
//   // a per-frame system: one scan per frame for all rows
//   FloatBoost capacity = FloatBoost::Create<BoneCollectorNonConsumableCountBoostComponent>();
//   capacity.Calculate(1); capacity.ApplyAdditive(0, value);
//
// Arithmetic is single precision, rounded after every step (the build never contracts to a fused
// multiply-add): the row sum S adds the amounts of the row's handles in registration order;
// additive is S + value; percent is p = S * value, p = p * 0.01f, value + p, so the percents of a
// row add up and apply once (two +10 give +20 %, not +21 %).
//
// Static operations accept any index (a row without boosts sums to 0) and read only the amounts
// of their own row. Registration forms with a formula list or formula register nothing when it is
// not valid; a null list is an ArgumentNullException. A formula that fails to evaluate throws
// from the reader. Main thread only; register only at start-up, never during a scan.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "boosts/BoostHandle.h"
#include "boosts/BoostRegistry.h"
#include "boosts/IBoostMarker.h"
#include "boosts/ReactiveValue.h"
#include "boosts/detail/CachedBoostSums.h"
#include "data/formulas/FormulaLists.h"
#include "data/formulas/SimpleFormulaFloat.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Computed.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

class FloatBoost {
public:
    // The percent factor, exactly the single-precision 0.01 (bits 3C23D70A).
    static constexpr float PercentFactor = 0.01f;

    template <class TBoostMarker>
    using Registry = BoostRegistry<FloatBoostHandle, TBoostMarker>;

    // ---- Registration ----

    // The amount is `boost` as a computed value (eternal, kept alive): it runs again only when a
    // reactive value it read changes. Always registered.
    template <RegisteredFloatBoostMarker TBoostMarker>
    static std::shared_ptr<FloatBoostHandle> Register(std::int32_t index, std::function<float()> boost) {
        auto handle = std::make_shared<FloatBoostHandle>(
            index, hm::reactive::Computed<float>(hm::reactive::Lifetime::Eternal(), std::move(boost), std::string(),
                                                 /*keepAlive=*/true));
        return Registry<TBoostMarker>::Add(handle);
    }

    // Level-driven: 0 while the level is 0 or less, else `boosts[level]`.
    template <RegisteredFloatBoostMarker TBoostMarker, ReactiveValueOf<std::int32_t> TLevel>
    static void Register(std::int32_t index, TLevel boostIndex,
                         std::shared_ptr<Brindlewick::QVF::FormulaFloatList> boosts) {
        if (!boosts) throw hm::core::ArgumentNullException("boosts");
        if (!boosts->IsValid()) return;
        Register<TBoostMarker>(index, [boostIndex = std::move(boostIndex), boosts = std::move(boosts)] {
            const std::int32_t level = boostIndex.Value();
            return level <= 0 ? 0.0f : (*boosts)[level];
        });
    }

    // The level-driven form over the variable's reactive value.
    template <RegisteredFloatBoostMarker TBoostMarker>
    static void Register(std::int32_t index, Skerrow::Globals::GlobalVariableInt& boostIndex,
                         std::shared_ptr<Brindlewick::QVF::FormulaFloatList> boosts) {
        Register<TBoostMarker>(index, boostIndex.AtomValue(), std::move(boosts));
    }

    // Key-driven: `boosts[key]` for every key, 0 and negative ones included.
    template <RegisteredFloatBoostMarker TBoostMarker, ReactiveValueOf<float> TKey>
    static void Register(std::int32_t index, TKey boostIndex,
                         std::shared_ptr<Brindlewick::QVF::SimpleFormulaFloat> boosts) {
        if (!boosts) throw hm::core::ArgumentNullException("boosts");
        if (!boosts->IsValid()) return;
        Register<TBoostMarker>(index, [boostIndex = std::move(boostIndex), boosts = std::move(boosts)] {
            return (*boosts)[boostIndex.Value()];
        });
    }

    // ---- Combination (tracked: call them inside computed getters) ----

    // S: the plain sum of the row's amounts.
    template <RegisteredFloatBoostMarker TBoostMarker>
    static float GetResultValue(std::int32_t index) {
        (void)Registry<TBoostMarker>::Boosts();  // the dependency on later registrations
        float sum = 0.0f;
        for (const FloatBoostHandle* handle : Registry<TBoostMarker>::BoostsAt(index))
            sum = sum + handle->boost.Value();
        return sum;
    }

    template <RegisteredFloatBoostMarker TBoostMarker>
    static void ApplyAdditive(std::int32_t index, float& value) {
        value = GetResultValue<TBoostMarker>(index) + value;
    }

    template <RegisteredFloatBoostMarker TBoostMarker>
    static void ApplyMultiplicativePercent(std::int32_t index, float& value) {
        value = Percent(GetResultValue<TBoostMarker>(index), value);
    }

    // ---- Cached evaluator ----

    // Bound to the marker's registry; sees handles registered later.
    template <RegisteredFloatBoostMarker TBoostMarker>
    static FloatBoost Create() {
        return FloatBoost(Registry<TBoostMarker>::BoostsAtom().UntrackedValue());
    }

    // Recomputes the sums of rows 0 .. maxCount-1. Entries never shrink: rows kept from a larger
    // earlier call are recomputed too. Negative indexes are skipped; a handle at or past the entry
    // count throws ArgumentOutOfRangeException, leaving the sums partial.
    void Calculate(std::int32_t maxCount) { sums_.Calculate(maxCount, 0.0f); }
    // These throw ArgumentOutOfRangeException for a row outside the entries.
    void ApplyAdditive(std::int32_t index, float& value) const { value = value + sums_.At(index); }
    void ApplyMultiplicativePercent(std::int32_t index, float& value) const { value = Percent(sums_.At(index), value); }
    float GetResultValue(std::int32_t index) const { return sums_.At(index); }

    // Rows held since the largest Calculate, and the room reserved for them.
    std::size_t Count() const { return sums_.Count(); }
    std::size_t Capacity() const { return sums_.Capacity(); }

private:
    explicit FloatBoost(const detail::CachedBoostSums<float>::List& boosts) : sums_(boosts) {}

    // Three single-precision steps; see the header.
    static float Percent(float sum, float value) {
        float p = sum * value;
        p = p * PercentFactor;
        return value + p;
    }

    detail::CachedBoostSums<float> sums_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
