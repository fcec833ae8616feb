#pragma once
// What a table needs of its variant global: the name of the variant in force right now.
//
// The string global variable that the A/B testing module writes implements this; tests use a
// plain holder. Read afresh on every `VariantApi` call, never cached by the table.

#include <optional>
#include <string>

namespace Skerrow::TabrelEditorV2 {

class IVariantNameSource {
public:
    virtual ~IVariantNameSource() = default;
    // The current value; nullopt when the global holds no value at all (which matches no
    // variant, unlike the empty string).
    virtual std::optional<std::string> CurrentVariantName() const = 0;
};

}  // namespace Skerrow::TabrelEditorV2
