// The storage form of big numbers: culture-neutral text for saved games and formula literals.
#include "foundation/numeric/BigDouble.h"

#include "platform/core/Culture.h"
#include "platform/core/NumberStyles.h"
#include "platform/core/NumberText.h"

namespace Skerrow::Numeric {

std::string BigDouble::ToString(int startingExponent) const {
    if (*this == Zero) return "0";
    const std::int64_t limit = startingExponent;
    if (-limit < exponent && exponent < limit) return hm::core::FormatGeneral(ToDoubleUnsafe(), 15);
    std::string text = hm::core::FormatGeneral(numerator, 15);
    text += exponent >= 0 ? "E+" : "E";
    text += std::to_string(exponent);
    return text;
}

BigDouble BigDouble::Parse(std::string_view input) {
    // Only an upper-case "E" after the first character splits; "1.5e+40" is one double.
    const size_t split = input.find('E');
    const bool hasExponent = split != std::string_view::npos && split >= 1;
    std::string mantissa(hasExponent ? input.substr(0, split) : input);
    for (char& c : mantissa)
        if (c == ',') c = '.';
    const double numerator = hm::core::ParseDoubleOrThrow(mantissa, hm::core::NumberStyles::Any);
    const std::int64_t exponent =
        hasExponent ? hm::core::ParseInt64OrThrow(input.substr(split + 1), hm::core::NumberStyles::Any) : 0;
    return Create(numerator, exponent);
}

const hm::core::Culture& BigDouble::Culture() {
    static const hm::core::Culture culture{.name = "", .numberDecimalSeparator = "."};
    return culture;
}

}  // namespace Skerrow::Numeric
