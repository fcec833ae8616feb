#pragma once
// An asset whose identity is its name: two ScriptableID assets with the same name are equal,
// wherever they were loaded. Register derived types in ModuleRegistry to list them in assets.

#include <cstddef>
#include <string>

#include "foundation/install/ScriptableAsset.h"

namespace Velloran {

class ScriptableID : public Install::ScriptableAsset {
public:
    ScriptableID() = default;
    explicit ScriptableID(std::string name) { SetName(std::move(name)); }

    // False for null, true for the same object, else ordinal equality of the names.
    bool Equals(const ScriptableID* other) const;
    std::size_t GetHashCode() const;
    std::string ToString() const { return Name(); }

    // Null equals only null.
    static bool AreEqual(const ScriptableID* a, const ScriptableID* b);

    friend bool operator==(const ScriptableID& a, const ScriptableID& b) { return AreEqual(&a, &b); }
};

}  // namespace Velloran

template <>
struct std::hash<Velloran::ScriptableID> {
    std::size_t operator()(const Velloran::ScriptableID& id) const { return id.GetHashCode(); }
};
