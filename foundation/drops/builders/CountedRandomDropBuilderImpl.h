#pragma once
// Builds `CountedRandomDropDefinition`s, the bag kept as an asset: the same draw as
// BagRandomDropBuilder (RandomDropBag.h), with definition assets as entries.

#include <string>

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/CountedRandomDropDefinition.h"
#include "foundation/drops/builders/DropCounters.h"
#include "foundation/drops/builders/RandomDropBag.h"

namespace Velloran::DropSystem::DropBuilders {

class CountedRandomDropBuilderImpl : public DropBuilder<CountedRandomDropDefinition> {
public:
    using WeightedEntry = RandomDropBag<CountedRandomDropDefinition::Entry>::WeightedEntry;

    // `prefs` holds the counters; null: the running engine's preferences.
    explicit CountedRandomDropBuilderImpl(DropController& controller, hm::engine::Preferences* prefs = nullptr)
        : controller_(controller), counters_(prefs) {}

    int GetDropCount(const std::string& guid) const { return counters_.Get(guid); }
    void SetDropCount(const std::string& guid, int value) const { counters_.Set(guid, value); }

protected:
    bool HasDrop(const CountedRandomDropDefinition& definition) override;
    Drop Build(const CountedRandomDropDefinition& definition) override;

private:
    RandomDropBag<CountedRandomDropDefinition::Entry> Bag() const { return {controller_, counters_}; }

    DropController& controller_;
    DropCounters counters_;
};

}  // namespace Velloran::DropSystem::DropBuilders
