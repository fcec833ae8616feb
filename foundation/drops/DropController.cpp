/*
 * Turns drop definitions into drops and hands finished drops to the handlers that grant them.
 * Building looks up one builder by the definition's runtime type; opening flattens the drop into
 * leaves and finds a handler for each by asking them in registration order. Builders and handlers
 * must therefore be registered before the definitions and drops that need them arrive. Opening
 * runs in two passes, first choosing and checking for every leaf, then granting.
 */
#include "foundation/drops/DropController.h"

#include <utility>

#include "foundation/drops/DropTypeName.h"
#include "foundation/drops/DropUtils.h"
#include "foundation/drops/NoDropException.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

void DropController::RegisterBuilder(std::shared_ptr<IDropBuilder> builder) {
    if (!builder) throw hm::core::ArgumentNullException("builder");
    // Read before the builder is moved into the map, because the pointer is empty after the move.
    const std::type_index type = builder->DropDefinitionType();
    if (builders_.contains(type))
        throw hm::core::ArgumentException("An item with the same key has already been added. Key: " +
                                          FullTypeName(type));
    builders_.emplace(type, std::move(builder));
}

void DropController::RegisterHandler(std::shared_ptr<IDropHandler> handler) {
    if (!handler) throw hm::core::ArgumentNullException("handler");
    handlers_.push_back(std::move(handler));
}

// Returns null for an unknown type and leaves the error to the caller; the pointer is borrowed
// from the map's shared pointer.
IDropBuilder* DropController::FindBuilder(std::type_index definitionType) const {
    const auto it = builders_.find(definitionType);
    return it == builders_.end() ? nullptr : it->second.get();
}

IDropBuilder& DropController::BuilderFor(const IDropDefinition* definition) const {
    if (definition == nullptr) throw hm::core::ArgumentNullException("definition");
    // The lookup uses the exact runtime type, so a definition class derived from a registered one
    // needs a builder of its own.
    IDropBuilder* builder = FindBuilder(typeid(*definition));
    if (builder == nullptr)
        throw hm::core::InvalidOperationException("No DropBuilder for " + FullTypeName(typeid(*definition)));
    return *builder;
}

bool DropController::HasDrop(const IDropDefinition* definition) { return BuilderFor(definition).HasDrop(definition); }

Drop DropController::BuildDrop(const IDropDefinition* definition) {
    IDropBuilder& builder = BuilderFor(definition);
    // The builder is asked first, so Build is never called from here for a definition that
    // currently yields nothing.
    if (!builder.HasDrop(definition)) throw NoDropException(*definition);
    return builder.Build(definition);
}

// The result runs parallel to the leaves: entry i is the handler for leaf i. An exception from a
// missing handler or a failed check leaves before any drop is opened.
std::vector<IDropHandler*> DropController::CheckedHandlers(const std::vector<Drop>& leaves) const {
    std::vector<IDropHandler*> chosen;
    chosen.reserve(leaves.size());
    for (const Drop& leaf : leaves) {
        IDropHandler* handler = nullptr;
        for (const auto& candidate : handlers_) {
            // The first handler that accepts the leaf wins, so where two accept the same drop the
            // one registered earlier gets it.
            if (candidate->CanOpenDrop(leaf)) {
                handler = candidate.get();
                break;
            }
        }
        if (handler == nullptr) throw hm::core::InvalidOperationException("No DropHandler for " + leaf.ToString());
        handler->CheckDrop(leaf);
        chosen.push_back(handler);
    }
    return chosen;
}

// A dry run of opening: the chosen handlers are discarded and only a possible exception matters.
void DropController::CheckDrop(const Drop& drop) const { CheckedHandlers(DropUtils::GetAllDrops(drop)); }

void DropController::OpenDrop(const Drop& drop, DropSourceType sourceType, const std::optional<std::string>& sourceName,
                              const std::optional<std::string>& sourceKey) {
    // The source name is required although its type is optional; the source key may be empty and
    // is passed on as it is.
    if (!sourceName) throw hm::core::ArgumentNullException("sourceName");
    const std::vector<Drop> leaves = DropUtils::GetAllDrops(drop);
    // Every leaf's handler and check first: opening half a drop and failing would open that half
    // again when the caller retries (the unlocking flow keeps a failed entry at the front of the queue).
    const std::vector<IDropHandler*> chosen = CheckedHandlers(leaves);
    for (size_t i = 0; i < leaves.size(); ++i) chosen[i]->OpenDrop(leaves[i], sourceType, *sourceName, sourceKey);
}

void DropController::OpenDrop(const PendingDrop& pendingDrop) {
    OpenDrop(pendingDrop.drop, pendingDrop.dropSourceType, pendingDrop.dropSourceName, pendingDrop.dropSourceKey);
}

}  // namespace Velloran::DropSystem
