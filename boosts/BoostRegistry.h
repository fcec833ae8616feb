#pragma once
// Every boost ever registered for one marker: one independent registry per pair of handle type
// and marker type, alive for the run.
//
//   auto handle = BoostRegistry<FloatBoostHandle, UnitDamageAdditiveBoostMarker>::Add(
//       std::make_shared<FloatBoostHandle>(row, amount));
//   for (const auto& boost : BoostRegistry<FloatBoostHandle, M>::Boosts()) ...  // tracked read
//
// - The list keeps registration order; a handle added twice counts twice; handles of one row are
//   summed by the readers; negative indexes are kept as given.
// - Reading `Boosts()` inside a computed value makes it depend on the registry: it recomputes
//   after every later `Add` or successful `Remove`, whichever row the handle belongs to.
// - The list object is never replaced, only changed in place, so a reader that took a reference
//   to it once sees later additions.
// - `BoostsAt(index)` gives the handles of one row in registration order, so a row sum does not
//   scan the other rows; it is not tracked (read `Boosts()` first).
// Main thread only; never add or remove while a reader of the same registry is enumerating.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "boosts/BoostHandle.h"
#include "boosts/IBoostMarker.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/ComponentType.h"
#include "platform/reactive/Atom.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {

template <class TBoostType, class TBoostMarker>
concept BoostRegistryPair = (std::same_as<TBoostType, FloatBoostHandle> && RegisteredFloatBoostMarker<TBoostMarker>) ||
                            (std::same_as<TBoostType, BigDoubleBoostHandle> &&
                             RegisteredBigDoubleBoostMarker<TBoostMarker>);

template <class TBoostType, class TBoostMarker>
requires BoostRegistryPair<TBoostType, TBoostMarker>
class BoostRegistry {
public:
    using List = std::vector<std::shared_ptr<TBoostType>>;

    BoostRegistry() = delete;

    static const hm::reactive::Atom<List>& BoostsAtom() { return State().atom; }

    // The handles in registration order; a tracked read.
    static const List& Boosts() { return State().atom.Value(); }

    // Appends `boost` and invalidates the registry's readers. Throws ArgumentNullException for
    // an empty handle (a reader could not read its amount).
    static const std::shared_ptr<TBoostType>& Add(const std::shared_ptr<TBoostType>& boost) {
        if (!boost) throw hm::core::ArgumentNullException("boost");
        Storage& state = State();
        state.atom.MutableValue().push_back(boost);
        state.rows[boost->index].push_back(boost.get());
        state.atom.Invalidate();
        return boost;
    }

    // Removes the first occurrence of this very handle; false (and nothing invalidated) when it
    // is not in the list.
    static bool Remove(const std::shared_ptr<TBoostType>& boost) {
        Storage& state = State();
        List& list = state.atom.MutableValue();
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() != boost.get()) continue;
            // The first occurrence in the list is the first in its row: a handle's row is fixed.
            auto& row = state.rows[boost->index];
            for (auto at = row.begin(); at != row.end(); ++at) {
                if (*at == boost.get()) {
                    row.erase(at);
                    break;
                }
            }
            list.erase(it);
            state.atom.Invalidate();
            return true;
        }
        return false;
    }

    // The handles whose index is `index`, in registration order. Untracked.
    static std::span<TBoostType* const> BoostsAt(std::int32_t index) {
        const auto& rows = State().rows;
        auto row = rows.find(index);
        if (row == rows.end()) return {};
        return row->second;
    }

    // Tests: forgets every handle and invalidates the readers; the list object stays.
    static void ResetForTests() {
        Storage& state = State();
        state.atom.MutableValue().clear();
        state.rows.clear();
        state.atom.Invalidate();
    }

private:
    struct Storage {
        hm::reactive::Atom<List> atom{"BoostRegistry<" + hm::ecs::ShortTypeName<TBoostType>() + ", " +
                                      hm::ecs::ShortTypeName<TBoostMarker>() + ">::BoostsAtom"};
        std::unordered_map<std::int32_t, std::vector<TBoostType*>> rows;
    };

    static Storage& State() {
        // Never destroyed: amounts and readers held by other statics may unlink after main returns.
        static Storage* storage = new Storage;
        return *storage;
    }
};

}  // namespace BWK::Hollowmere::ECS::Code::Boosts
