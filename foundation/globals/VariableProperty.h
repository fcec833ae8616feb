#pragma once
// A field with several alternative values, each under a variant name; yields the one named by
// the current value of a string global variable (a tracked read, so computations follow
// variant changes), or the default when none matches. The first entry of a name wins.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Skerrow {

template <typename TVariable, typename TValue>
class BasicVariableProperty {
public:
    struct Variant {
        std::string name;
        TValue value;
    };

    BasicVariableProperty() = default;
    BasicVariableProperty(TValue defaultValue, TVariable* variant, std::vector<Variant> variants)
        : defaultValue_(std::move(defaultValue)), variant_(variant), variants_(std::move(variants)) {}

    const TValue& Value() const {
        if (!variant_) throw hm::core::InvalidOperationException("VariableProperty has no variant variable assigned");
        const std::string& selected = variant_->Value();
        for (const Variant& v : variants_)
            if (v.name == selected) return v.value;
        return defaultValue_;
    }

    const std::vector<Variant>& Variants() const { return variants_; }

private:
    TValue defaultValue_{};
    TVariable* variant_ = nullptr;  // not owned; a global string variable
    std::vector<Variant> variants_;
};

}  // namespace Skerrow
