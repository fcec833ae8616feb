/*
 * Visits the variant to name, print and compare property values, choosing the branch for the held
 * type at compile time.
 */
#include "publisher/core/properties/PropertyValue.h"

#include <cmath>

#include "platform/core/NumberText.h"

namespace Quenmark {

std::string_view ShortTypeName(const PropertyValue& value) {
    return std::visit([](const auto& v) { return ShortTypeNameOf<std::decay_t<decltype(v)>>(); }, value);
}

std::string ToText(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // Must come before the last branch, which would otherwise take bool for an integer and
            // print a number.
            if constexpr (std::is_same_v<T, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_floating_point_v<T>)
                return hm::core::FormatShortest(v);
            else
                return hm::core::FormatInt(v);
        },
        value);
}

bool SameValue(const PropertyValue& a, const PropertyValue& b) {
    // Guards the std::get below, which throws when b holds another alternative.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(b);
            // NaN compares unequal to itself, so without this SetValue would report it on every
            // call. Zero and minus zero count as equal.
            if constexpr (std::is_floating_point_v<T>)
                if (std::isnan(left) && std::isnan(right)) return true;
            return left == right;
        },
        a);
}

}  // namespace Quenmark
