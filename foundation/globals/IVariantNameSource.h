#pragma once
// What a game-data table needs of its variant global: the name of the variant in force right now.
//
// The string global variable (GlobalVariableString, which the A/B testing module writes) is one;
// tests use a plain holder. Read afresh on every `VariantApi` call, never cached by the table.

#include <optional>
#include <string>

namespace Skerrow::Globals {

class IVariantNameSource {
public:
    virtual ~IVariantNameSource() = default;
    // The current value; nullopt when the source holds no value at all (which matches no
    // variant, unlike the empty string).
    virtual std::optional<std::string> CurrentVariantName() const = 0;
};

}  // namespace Skerrow::Globals
