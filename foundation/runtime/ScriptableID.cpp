/*
 * Compares and hashes by name alone, so equal ids have equal hashes. AreEqual settles a null first
 * argument itself and leaves the rest to Equals.
 */
#include "foundation/runtime/ScriptableID.h"

#include <functional>

namespace Velloran {

bool ScriptableID::Equals(const ScriptableID* other) const {
    if (other == nullptr) return false;
    if (other == this) return true;
    return Name() == other->Name();
}

std::size_t ScriptableID::GetHashCode() const { return std::hash<std::string>{}(Name()); }

bool ScriptableID::AreEqual(const ScriptableID* a, const ScriptableID* b) {
    if (a == nullptr) return b == nullptr;
    return a->Equals(b);
}

}  // namespace Velloran
