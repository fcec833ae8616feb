/*
 * Connects saved variables to the shared text forms: SavedVariable answers the base class's
 * Serialize and Deserialize by delegating to the VariableTextForm of its type. The macro then
 * derives one named class per type, whose constructor turns an initial value into the default text
 * that the base stores.
 */
#pragma once
// The saved variable kinds, each with the text form of its type.

#include <cstdint>
#include <string>

#include "foundation/globals/BaseSavedVariable.h"
#include "foundation/globals/VariableTextForm.h"

namespace Skerrow {

template <typename TData>
class SavedVariable : public BaseSavedVariable<TData> {
public:
    SavedVariable() = default;
    // Takes the default as text already in the type's form, unlike the named kinds below, which
    // take a value and convert it.
    SavedVariable(std::string key, std::string defaultText) : BaseSavedVariable<TData>(std::move(key), std::move(defaultText)) {}
    // A key and an initial value, stored as its text.
    static std::string TextOf(const TData& value) { return Skerrow::Globals::VariableTextForm<TData>::Serialize(value); }
    TData Deserialize(const std::string& text) const override {
        return Skerrow::Globals::VariableTextForm<TData>::Deserialize(text);
    }
    std::string Serialize(const TData& value) const override { return TextOf(value); }
};

// The constructor converts through the static TextOf because its argument is evaluated before the
// base exists, when the virtual Serialize cannot be called yet.
#define HM_SAVED_VARIABLE_KIND(Name, Type)                                                      \
    class Name : public SavedVariable<Type> {                                                   \
    public:                                                                                     \
        Name() = default;                                                                       \
        Name(std::string key, const Type& initial) : SavedVariable<Type>(std::move(key), TextOf(initial)) {} \
    }

HM_SAVED_VARIABLE_KIND(SavedVariableBool, bool);
HM_SAVED_VARIABLE_KIND(SavedVariableInt, std::int32_t);
HM_SAVED_VARIABLE_KIND(SavedVariableFloat, float);
HM_SAVED_VARIABLE_KIND(SavedVariableBigDouble, Skerrow::Numeric::BigDouble);
HM_SAVED_VARIABLE_KIND(SavedVariableDateTime, hm::core::DateTime);

#undef HM_SAVED_VARIABLE_KIND

}  // namespace Skerrow
