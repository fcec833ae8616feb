#pragma once
// Lenient number reading with the invariant culture's conventions, under a set of allowed
// styles: what saved texts and formula literals are read with (" +42 ", "1,000.5", "(5)",
// "1.5E+20"). Independent of the C++ locale.
//
// The invariant conventions: "." decimal point, "," thousands separator (accepted anywhere
// after the first digit of the integer part), "+" and "-" signs, "¤" currency symbol, white
// space = space and \t \n \v \f \r. Floating reads also accept "Infinity", "-Infinity" and
// "NaN" with surrounding white space.
//
// Results: `Ok`, `Format` (not a number in the allowed styles) or `Overflow` (a number, but out
// of the type's range; for integers also a number with a non-zero fraction). Doubles round
// correctly; a float is read as a double and then narrowed; values too small underflow to 0.

#include <cstdint>
#include <string_view>

namespace hm::core {

enum class NumberStyles : unsigned {
    None = 0,
    AllowLeadingWhite = 1,
    AllowTrailingWhite = 2,
    AllowLeadingSign = 4,
    AllowTrailingSign = 8,
    AllowParentheses = 16,
    AllowDecimalPoint = 32,
    AllowThousands = 64,
    AllowExponent = 128,
    AllowCurrencySymbol = 256,
    Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign,
    Float = Integer | AllowDecimalPoint | AllowExponent,
    Number = Integer | AllowTrailingSign | AllowDecimalPoint | AllowThousands,
    Any = 511,
};

constexpr NumberStyles operator|(NumberStyles a, NumberStyles b) {
    return static_cast<NumberStyles>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasStyle(NumberStyles styles, NumberStyles flag) {
    return (static_cast<unsigned>(styles) & static_cast<unsigned>(flag)) != 0;
}

enum class NumberParseStatus { Ok, Format, Overflow };

template <typename T>
struct NumberParseResult {
    NumberParseStatus status = NumberParseStatus::Format;
    T value{};
    bool Ok() const { return status == NumberParseStatus::Ok; }
};

NumberParseResult<double> ParseDouble(std::string_view text, NumberStyles styles);
NumberParseResult<float> ParseFloat(std::string_view text, NumberStyles styles);
NumberParseResult<std::int64_t> ParseInt64(std::string_view text, NumberStyles styles);
NumberParseResult<std::int32_t> ParseInt32(std::string_view text, NumberStyles styles);

// The same, throwing `FormatException` ("Input string was not in a correct format.") or
// `OverflowException` ("Value was either too large or too small for a Double." and its kin).
double ParseDoubleOrThrow(std::string_view text, NumberStyles styles);
float ParseFloatOrThrow(std::string_view text, NumberStyles styles);
std::int64_t ParseInt64OrThrow(std::string_view text, NumberStyles styles);
std::int32_t ParseInt32OrThrow(std::string_view text, NumberStyles styles);

}  // namespace hm::core
