#pragma once
// The draw shared by the two random bag builders (BagRandomDropBuilder, CountedRandomDropBuilderImpl):
// entries drawn without replacement, each at most `count` times per cycle, with probability
// proportional to its remaining draws. An entry is droppable while its counter is below its count
// and its nested definition has a drop now; entries are tested in array order.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/DropCounters.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace Velloran::DropSystem::DropBuilders {

// TEntry has `guid`, `count` and `drop` (a smart pointer to a definition).
template <class TEntry>
class RandomDropBag {
public:
    struct WeightedEntry {
        float Weight;
        const TEntry* Drop;
    };

    RandomDropBag(DropController& controller, const DropCounters& counters)
        : controller_(controller), counters_(counters) {}

    bool IsDroppable(const TEntry& entry) const {
        return counters_.Get(entry.guid) < entry.count && controller_.HasDrop(entry.drop.get());
    }

    // Resets the cycle inside the query when nothing is droppable and `autoReset` is set.
    bool HasDrop(const std::vector<TEntry>& entries, bool autoReset) const {
        if (AnyDroppable(entries)) return true;
        if (!autoReset) return false;
        for (const TEntry& entry : entries) counters_.Set(entry.guid, 0);
        return AnyDroppable(entries);
    }

    Drop Build(const std::vector<TEntry>& entries, std::string_view failureMessage) const {
        std::vector<WeightedEntry> candidates;
        for (const TEntry& entry : entries) {
            if (!IsDroppable(entry)) continue;
            // In 64 bits: a counter tampered negative must not overflow count - counter.
            const std::int64_t left = static_cast<std::int64_t>(entry.count) - counters_.Get(entry.guid);
            candidates.push_back({static_cast<float>(std::max<std::int64_t>(0, left)), &entry});
        }
        float total = 0.0f;
        for (const WeightedEntry& candidate : candidates) total += candidate.Weight;
        const float r = hm::core::Rng().Range(0.0f, total);
        float sum = 0.0f;
        for (const WeightedEntry& candidate : candidates) {
            sum += candidate.Weight;
            if (sum >= r) {
                const TEntry& chosen = *candidate.Drop;
                counters_.Set(chosen.guid, counters_.Get(chosen.guid) + 1);
                return controller_.BuildDrop(chosen.drop.get());
            }
        }
        hm::core::Log::Error(failureMessage);
        if (candidates.empty()) throw hm::core::ArgumentOutOfRangeException("index");
        return controller_.BuildDrop(candidates.front().Drop->drop.get());
    }

private:
    bool AnyDroppable(const std::vector<TEntry>& entries) const {
        return std::any_of(entries.begin(), entries.end(), [this](const TEntry& e) { return IsDroppable(e); });
    }

    DropController& controller_;
    const DropCounters& counters_;
};

}  // namespace Velloran::DropSystem::DropBuilders
