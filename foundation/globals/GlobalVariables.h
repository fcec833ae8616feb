#pragma once
// The global variable kinds, one per value type, each with the text form of its type, and
// `VariableProperty`, whose selector is a string variable. A string variable is also the variant
// global of game-data tables.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/globals/BaseGlobalVariable.h"
#include "foundation/globals/IVariantNameSource.h"
#include "foundation/globals/VariableProperty.h"
#include "foundation/globals/VariableTextForm.h"

namespace Skerrow::Globals {

// A kind whose text form is `VariableTextForm<TData>`.
template <typename TData>
class GlobalVariable : public BaseGlobalVariable<TData> {
public:
    using BaseGlobalVariable<TData>::BaseGlobalVariable;
    TData Deserialize(const std::string& text) const override { return VariableTextForm<TData>::Deserialize(text); }
    std::string Serialize(const TData& value) const override { return VariableTextForm<TData>::Serialize(value); }
};

#define HM_GLOBAL_VARIABLE_KIND(Name, Type)                  \
    class Name : public GlobalVariable<Type> {               \
    public:                                                  \
        using GlobalVariable<Type>::GlobalVariable;          \
    }

HM_GLOBAL_VARIABLE_KIND(GlobalVariableBool, bool);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableInt, std::int32_t);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableFloat, float);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableBigDouble, Skerrow::Numeric::BigDouble);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableListBool, std::vector<bool>);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableListInt, std::vector<std::int32_t>);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableListString, std::vector<std::string>);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableListFloat, std::vector<float>);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableListBigDouble, std::vector<Skerrow::Numeric::BigDouble>);
HM_GLOBAL_VARIABLE_KIND(GlobalVariableColor, hm::core::Color);

#undef HM_GLOBAL_VARIABLE_KIND

// A table that names this variable in "variantName" uses the variant its value names.
class GlobalVariableString : public GlobalVariable<std::string>, public IVariantNameSource {
public:
    using GlobalVariable<std::string>::GlobalVariable;
    // The value as `Value()` reads it (loaded at its first read, tracked by computed values).
    std::optional<std::string> CurrentVariantName() const override {
        // The first read only fills the lazily loaded value: nothing anyone sees changes.
        return const_cast<GlobalVariableString*>(this)->Value();
    }
};

// Its default is kept as text, read back with the kind's form.
class GlobalVariableDateTime : public GlobalVariable<hm::core::DateTime> {
public:
    using GlobalVariable<hm::core::DateTime>::GlobalVariable;
    // The ticks of the current value.
    std::int64_t View() { return Value().Ticks(); }
};

}  // namespace Skerrow::Globals

namespace Skerrow {
template <typename TValue>
using VariableProperty = BasicVariableProperty<Skerrow::Globals::GlobalVariableString, TValue>;
}  // namespace Skerrow
