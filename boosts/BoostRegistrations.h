#pragma once
// The boosts one owner registered, taken back out of their registries when the owner goes.
//
//   BoostRegistrations kept;
//   kept.Keep<UnitDamageAdditiveBoostMarker>(FloatBoost::Register<UnitDamageAdditiveBoostMarker>(row, amount));
//   kept.KeepAdded<UnitDamageAdditiveBoostMarker, FloatBoostHandle>(
//       [&] { FloatBoost::Register<UnitDamageAdditiveBoostMarker>(row, level, list); });
//   // ~BoostRegistrations (or RemoveAll) removes every kept handle; readers recompute
//
// The registries live for the process, so a writer whose amounts read objects of one run (its
// models, its cards) keeps them here: a later run then neither sums those stale amounts nor
// recomputes one over freed objects. A null handle (nothing registered) is ignored. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "boosts/BoostHandle.h"
#include "boosts/BoostRegistry.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

class BoostRegistrations {
public:
    BoostRegistrations() = default;
    BoostRegistrations(const BoostRegistrations&) = delete;
    BoostRegistrations& operator=(const BoostRegistrations&) = delete;
    ~BoostRegistrations() { RemoveAll(); }

    template <class TBoostMarker, class THandle>
    void Keep(std::shared_ptr<THandle> handle) {
        if (!handle) return;
        removals_.push_back([handle = std::move(handle)] { BoostRegistry<THandle, TBoostMarker>::Remove(handle); });
    }

    // Runs `registration` (one Register call for TBoostMarker, whose forms may register nothing)
    // and keeps the handle it added.
    template <class TBoostMarker, class THandle, class TRegistration>
    void KeepAdded(TRegistration&& registration) {
        const auto& list = BoostRegistry<THandle, TBoostMarker>::BoostsAtom().UntrackedValue();
        const std::size_t before = list.size();
        std::forward<TRegistration>(registration)();
        if (list.size() > before) Keep<TBoostMarker>(list.back());
    }

    void RemoveAll() {
        std::vector<std::function<void()>> removals = std::move(removals_);
        removals_.clear();
        for (const auto& removal : removals) removal();
    }

    std::size_t Count() const { return removals_.size(); }

private:
    std::vector<std::function<void()>> removals_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
