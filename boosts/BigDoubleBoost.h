#pragma once
// Big-number boosts: the float boosts' registration, combination and cached evaluation (see
// FloatBoost.h) over BigDouble, for currency limits and rates, offline-bank rate and limit,
// bone-collector capacity, zombie auto-spawn, card energy cost and bones for death.
//
//   BigDoubleBoost::Register<CurrencyLimitPercentBoostMarker>(currencyRow, rank.AtomValue(), limitList);
//   BigDouble limit = row.limit;
//   BigDoubleBoost::ApplyAdditive<CurrencyLimitAdditiveBoostMarker>(currencyRow, limit);
//   BigDoubleBoost::ApplyMultiplicativePercent<CurrencyLimitPercentBoostMarker>(currencyRow, limit);
//
// Additive is value + S; percent is p = value * S, p = p * OneDiv100, value + p, applied once
// per row. `OneDiv100` is the single-precision 0.01 widened to double, slightly below 0.01, so
// +100 % of 1000 comes out just under 2000. There is no key-driven form, no global-variable form
// and no result value for big numbers. Main thread only.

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
#include "foundation/numeric/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Computed.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

class BigDoubleBoost {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;

    static inline const BigDouble Zero = BigDouble(0.0);
    // double(0.01f) = 0.009999999776482582 (bits 3F847AE140000000), not the double nearest 0.01.
    static inline const BigDouble OneDiv100 = BigDouble(static_cast<double>(0.01f));

    template <class TBoostMarker>
    using Registry = BoostRegistry<BigDoubleBoostHandle, TBoostMarker>;

    // ---- Registration ----

    // The amount is `boost` as a computed value (eternal, kept alive). Always registered.
    template <RegisteredBigDoubleBoostMarker TBoostMarker>
    static std::shared_ptr<BigDoubleBoostHandle> Register(std::int32_t index, std::function<BigDouble()> boost) {
        auto handle = std::make_shared<BigDoubleBoostHandle>(
            index, hm::reactive::Computed<BigDouble>(hm::reactive::Lifetime::Eternal(), std::move(boost), std::string(),
                                                     /*keepAlive=*/true));
        return Registry<TBoostMarker>::Add(handle);
    }

    // Level-driven: zero while the level is 0 or less, else `boosts[level]`. Registers nothing
    // for a list without texts; a null list is an ArgumentNullException.
    template <RegisteredBigDoubleBoostMarker TBoostMarker, ReactiveValueOf<std::int32_t> TLevel>
    static void Register(std::int32_t index, TLevel boostIndex,
                         std::shared_ptr<Brindlewick::QVF::FormulaBigDoubleList> boosts) {
        if (!boosts) throw hm::core::ArgumentNullException("boosts");
        if (!boosts->IsValid()) return;
        Register<TBoostMarker>(index, [boostIndex = std::move(boostIndex), boosts = std::move(boosts)] {
            const std::int32_t level = boostIndex.Value();
            return level <= 0 ? BigDouble::Zero : (*boosts)[level];
        });
    }

    // ---- Combination (tracked: call them inside computed getters) ----

    template <RegisteredBigDoubleBoostMarker TBoostMarker>
    static void ApplyAdditive(std::int32_t index, BigDouble& value) {
        value = value + Sum<TBoostMarker>(index);
    }

    template <RegisteredBigDoubleBoostMarker TBoostMarker>
    static void ApplyMultiplicativePercent(std::int32_t index, BigDouble& value) {
        value = Percent(Sum<TBoostMarker>(index), value);
    }

    // ---- Cached evaluator (see FloatBoost::Create) ----

    template <RegisteredBigDoubleBoostMarker TBoostMarker>
    static BigDoubleBoost Create() {
        return BigDoubleBoost(Registry<TBoostMarker>::BoostsAtom().UntrackedValue());
    }

    void Calculate(std::int32_t maxCount) { sums_.Calculate(maxCount, Zero); }
    void ApplyAdditive(std::int32_t index, BigDouble& value) const { value = value + sums_.At(index); }
    void ApplyMultiplicativePercent(std::int32_t index, BigDouble& value) const {
        value = Percent(sums_.At(index), value);
    }

    std::size_t Count() const { return sums_.Count(); }
    std::size_t Capacity() const { return sums_.Capacity(); }

private:
    // S: the row's amounts in registration order.
    template <RegisteredBigDoubleBoostMarker TBoostMarker>
    static BigDouble Sum(std::int32_t index) {
        (void)Registry<TBoostMarker>::Boosts();  // the dependency on later registrations
        BigDouble sum = BigDouble::Zero;
        for (const BigDoubleBoostHandle* handle : Registry<TBoostMarker>::BoostsAt(index)) {
            sum = sum + handle->boost.Value();
        }
        return sum;
    }

    explicit BigDoubleBoost(const detail::CachedBoostSums<BigDouble>::List& boosts) : sums_(boosts) {}

    static BigDouble Percent(const BigDouble& sum, const BigDouble& value) {
        BigDouble p = value * sum;
        p = p * OneDiv100;
        return value + p;
    }

    detail::CachedBoostSums<BigDouble> sums_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
