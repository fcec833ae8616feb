#pragma once
// Builds `BagRandomDropDefinition`s: draws one entry, moves its counter and builds the entry's
// nested definition through the controller (RandomDropBag.h has the rules). An empty bag has no
// drop; an exhausted one without auto reset has none either, so BuildDrop throws NoDropException.

#include <string>

#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/builders/BagRandomDropDefinition.h"
#include "foundation/drops/builders/DropCounters.h"
#include "foundation/drops/builders/RandomDropBag.h"

namespace Velloran::DropSystem::DropBuilders {

class BagRandomDropBuilder : public DropBuilder<BagRandomDropDefinition> {
public:
    using WeightedEntry = RandomDropBag<BagRandomDropDefinition::Entry>::WeightedEntry;

    // `prefs` holds the counters; null: the running engine's preferences.
    explicit BagRandomDropBuilder(DropController& controller, hm::engine::Preferences* prefs = nullptr)
        : controller_(controller), counters_(prefs) {}

    int GetDropCount(const std::string& guid) const { return counters_.Get(guid); }
    void SetDropCount(const std::string& guid, int value) const { counters_.Set(guid, value); }

protected:
    bool HasDrop(const BagRandomDropDefinition& definition) override;
    Drop Build(const BagRandomDropDefinition& definition) override;

private:
    RandomDropBag<BagRandomDropDefinition::Entry> Bag() const { return {controller_, counters_}; }

    DropController& controller_;
    DropCounters counters_;
};

}  // namespace Velloran::DropSystem::DropBuilders
