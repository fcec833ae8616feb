#pragma once
// Turns drop definitions into drops ("building") and applies drops to the game ("opening").
//
//   DropController& drops = DropSystemModule::Instance().DropController();
//   if (drops.HasDrop(definition)) queue.Add(drops.BuildDrop(definition), DropSourceType::InGame, "unit_drop", {});
//   drops.OpenDrop(queue.Value().front());
//
// Building goes to the builder registered for the definition's exact type (no search through base
// types). Opening gives every leaf of the drop, in order, to the first handler (in registration
// order) that accepts it. Every leaf must have a handler, and pass that handler's `CheckDrop`,
// before any is opened, so a drop that cannot be opened whole is not opened at all and can be
// retried safely; a handler that throws while opening still leaves the leaves before it opened.
//
// Registration happens while modules install; nothing is unregistered. Every failure throws to
// the caller; the controller never logs. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"
#include "foundation/drops/IDropBuilder.h"
#include "foundation/drops/IDropDefinition.h"
#include "foundation/drops/IDropHandler.h"
#include "foundation/drops/PendingDrop.h"

namespace Velloran::DropSystem {

class DropController {
public:
    // Null: ArgumentNullException "builder". A second builder for a type: ArgumentException, and
    // the first stays.
    void RegisterBuilder(std::shared_ptr<IDropBuilder> builder);
    // Null: ArgumentNullException "handler". The same handler may be registered twice.
    void RegisterHandler(std::shared_ptr<IDropHandler> handler);

    // Null: ArgumentNullException "definition". No builder for the exact type:
    // InvalidOperationException "No DropBuilder for <full type name>".
    bool HasDrop(const IDropDefinition* definition);
    // As HasDrop; asks the builder's HasDrop first and throws NoDropException when it is false.
    Drop BuildDrop(const IDropDefinition* definition);

    // A missing `sourceName`: ArgumentNullException "sourceName", nothing opened. A leaf no handler
    // accepts: InvalidOperationException "No DropHandler for <leaf text>", nothing opened; a leaf
    // its handler's `CheckDrop` refuses: that error, nothing opened.
    void OpenDrop(const Drop& drop, DropSourceType sourceType, const std::optional<std::string>& sourceName,
                  const std::optional<std::string>& sourceKey);
    void OpenDrop(const PendingDrop& pendingDrop);
    // Throws what `OpenDrop` would throw before opening anything; opens nothing.
    void CheckDrop(const Drop& drop) const;

    const std::vector<std::shared_ptr<IDropHandler>>& Handlers() const { return handlers_; }
    // The builder for exactly that definition type; null when none is registered.
    IDropBuilder* FindBuilder(std::type_index definitionType) const;

private:
    IDropBuilder& BuilderFor(const IDropDefinition* definition) const;
    // The handler of each leaf, each leaf checked by it; throws as `CheckDrop`.
    std::vector<IDropHandler*> CheckedHandlers(const std::vector<Drop>& leaves) const;

    std::vector<std::shared_ptr<IDropHandler>> handlers_;
    std::unordered_map<std::type_index, std::shared_ptr<IDropBuilder>> builders_;
};

}  // namespace Velloran::DropSystem
