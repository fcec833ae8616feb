#pragma once
// A description of a reward in game data, turned into a `Drop` by the builder registered for its
// exact type (DropController.h). Definitions are read-only while the game runs.
//
// Two storage kinds: assets (ScriptableDropDefinition.h), shared by name, and inline definitions,
// held by the asset, row or entry that contains them (DropDefinitionTypes.h reads both).

#include <string>
#include <vector>

namespace Velloran::DropSystem {

class IDropDefinition {
public:
    virtual ~IDropDefinition() = default;

    // Normalises the definition's data, recursing into the inline definitions it holds. Data
    // tooling calls it; definitions read from JSON are normalised as they are read.
    virtual void OnValidate() = 0;
    // The draw-counter keys this definition and the definitions inside it use, in order.
    virtual std::vector<std::string> EnumerateUsedGuids() const = 0;
    // The definition as messages name it; the full type name unless a kind says more.
    virtual std::string ToString() const;
};

}  // namespace Velloran::DropSystem
