#pragma once
// Thrown by `DropController::BuildDrop` when the definition has no drop at the moment (an
// exhausted bag without auto reset, a selector with no matching band): "No drop at '{0}'".

#include "foundation/drops/IDropDefinition.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem {

class NoDropException : public hm::core::Exception {
public:
    explicit NoDropException(const IDropDefinition& definition)
        : hm::core::Exception("No drop at '" + definition.ToString() + "'") {}
};

}  // namespace Velloran::DropSystem
