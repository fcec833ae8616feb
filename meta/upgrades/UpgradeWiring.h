#pragma once
// What the upgrade initializers and systems share in wiring themselves up and in describing a
// row: the checks of what an asset or a code-built instance was given, and the description
// lookup's failure.

#include <string>
#include <string_view>

#include "foundation/install/ScriptableReferences.h"
#include "foundation/numeric/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades::detail {

// `*value`; InvalidOperationException "<owner> has no <what>" for an instance built without it.
template <class T>
T& Require(T* value, const char* owner, const char* what) {
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string(owner) + " has no " + what);
    return *value;
}

// The model asset the field names; a null reference fails naming the field.
template <class T>
T* ReadModel(const hm::engine::AssetReader& reader, std::string_view key) {
    T* model = Velloran::Install::ReadReference<T>(reader, key);
    if (model == nullptr) reader.Fail(key, "needs a model asset");
    return model;
}

// A row without any valid boost list: logs "No boost found for <type> '<key>'", zeros, false.
inline bool NoBoostFound(const char* type, const std::string& key, Skerrow::Numeric::BigDouble& current,
                         Skerrow::Numeric::BigDouble& next) {
    hm::core::Log::Error(std::string("No boost found for ") + type + " '" + key + "'");
    current = Skerrow::Numeric::BigDouble::Zero;
    next = Skerrow::Numeric::BigDouble::Zero;
    return false;
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades::detail
