#pragma once
// The values the publisher's property set holds: bool, 16-, 32- and 64-bit integers, float,
// double and text, with the short type names the kit logs and stores ("Boolean", "Int16",
// "Int32", "Int64", "Single", "Double", "String").
//
//   PropertyValue value = std::int32_t{3};
//   ShortTypeName(value);            // "Int32"
//   ToText(value);                   // "3"; floats in their shortest invariant form, bools "True"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Quenmark {

using PropertyValue = std::variant<bool, std::int16_t, std::int32_t, std::int64_t, float, double, std::string>;
// Properties by snake-case key, as the event bus hands them to trackers.
using PropertyMap = std::map<std::string, PropertyValue>;

template <class T>
inline constexpr bool kIsPropertyType =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string>;

template <class T>
constexpr std::string_view ShortTypeNameOf() {
    static_assert(kIsPropertyType<T>, "not a property type");
    if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return "Int16";
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return "Int32";
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, float>)
        return "Single";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else
        return "String";
}

std::string_view ShortTypeName(const PropertyValue& value);
// The value as text: "True" / "False", decimal integers, shortest invariant floats, the text.
std::string ToText(const PropertyValue& value);
// Equal type and value; NaN equals NaN, so re-setting NaN is no change.
bool SameValue(const PropertyValue& a, const PropertyValue& b);

}  // namespace Quenmark
