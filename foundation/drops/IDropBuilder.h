#pragma once
// Builds drops for one concrete definition type. Derive from `DropBuilder<TDefinition>`
// (DropBuilder.h) rather than from this interface.

#include <typeindex>

#include "foundation/drops/Drop.h"
#include "foundation/drops/IDropDefinition.h"

namespace Velloran::DropSystem {

class IDropBuilder {
public:
    virtual ~IDropBuilder() = default;

    // The exact definition type the controller hands to this builder.
    virtual std::type_index DropDefinitionType() const = 0;
    // Whether a drop can be built now. May change state (a bag resets an exhausted cycle).
    virtual bool HasDrop(const IDropDefinition* definition) = 0;
    // Only called by the controller after `HasDrop` said true in the same call.
    virtual Drop Build(const IDropDefinition* definition) = 0;
};

}  // namespace Velloran::DropSystem
