/*
 * Answers whether a sequence has anything to give, and serves it by building a fresh list and
 * picking one drop from it with a cursor that outlives the call.
 */
#include "foundation/drops/builders/SequenceDropBuilder.h"

#include <vector>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using Velloran::DropSystem::Drop;

bool SequenceDropBuilder::HasDrop(const SequenceDropDefinition& definition) {
    for (const auto& drop : definition.drops)
        if (controller_.HasDrop(drop.get())) return true;
    return false;
}

Drop SequenceDropBuilder::Build(const SequenceDropDefinition& definition) {
    std::vector<Drop> built;
    for (const auto& drop : definition.drops)
        if (controller_.HasDrop(drop.get())) built.push_back(controller_.BuildDrop(drop.get()));
    if (built.empty()) throw hm::core::ArgumentOutOfRangeException("index");
    int i = dropIndex_;
    // The index counts built drops, not definitions. With three built, calls give 0, 1, 2; then 3
    // is out of range and wraps to 0.
    if (i < 0 || static_cast<size_t>(i) >= built.size()) i = 0;
    dropIndex_ = i + 1;
    return built[static_cast<size_t>(i)];
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
