#include "platform/core/NumberStyles.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

#include "platform/core/Exceptions.h"

namespace hm::core {
namespace {

constexpr std::string_view kCurrencySymbol = "\xC2\xA4";  // U+00A4, the invariant currency sign
// Digits kept for the conversion; more can never change a correctly rounded double.
constexpr size_t kMaxDigits = 800;
// An exponent part beyond this reads as this; the value then over- or underflows anyway.
constexpr std::int64_t kExponentCap = 9999;

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number read: 0.`digits` x 10^`scale`, `digits` without leading or trailing zeros.
struct NumberBuffer {
    bool negative = false;
    std::string digits;
    // Where the decimal point stands relative to the first kept digit: "1250" gives digits "125"
    // and scale 4, "0.05" gives "5" and scale -1.
    std::int64_t scale = 0;
};

// True only when the whole text was consumed. The buffer must come in fresh, since digits and
// scale are added to rather than reset, and after a false return it may be half filled.
bool ReadNumber(std::string_view text, NumberStyles styles, NumberBuffer& number) {
    // Sign also blocks a second sign, Parens stays set while a parenthesis is open, and Currency
    // records a leading symbol only.
    enum : unsigned { Sign = 1, Parens = 2, Digits = 4, NonZero = 8, Decimal = 16, Currency = 32 };
    const auto allows = [styles](NumberStyles flag) { return HasStyle(styles, flag); };
    const size_t n = text.size();
    // Reads past the end give a null character, so the exponent look-ahead needs no bounds checks.
    const auto at = [&](size_t i) { return i < n ? text[i] : '\0'; };
    const auto isCurrency = [&](size_t i) { return text.substr(i).starts_with(kCurrencySymbol); };
    // Cleared by the first symbol, so one currency symbol is accepted in the whole text, before or
    // after the digits.
    bool currencyOpen = allows(NumberStyles::AllowCurrencySymbol);
    unsigned state = 0;
    size_t p = 0;

    // Leading white space, sign or opening parenthesis, currency symbol. White space may not
    // follow a sign unless a currency symbol came between.
    for (; p < n; ++p) {
        const char ch = text[p];
        // With all styles allowed, "- 5" stops here and fails for lack of digits, while "-¤ 5"
        // goes on.
        if (IsWhite(ch) && allows(NumberStyles::AllowLeadingWhite) && (!(state & Sign) || (state & Currency))) continue;
        if (allows(NumberStyles::AllowLeadingSign) && !(state & Sign) && (ch == '+' || ch == '-')) {
            state |= Sign;
            number.negative = ch == '-';
        } else if (ch == '(' && allows(NumberStyles::AllowParentheses) && !(state & Sign)) {
            // An opening parenthesis counts as the sign, so "(-5)" and "(5)-" are refused.
            state |= Sign | Parens;
            number.negative = true;
        } else if (currencyOpen && isCurrency(p)) {
            state |= Currency;
            currencyOpen = false;
            // Skips all but the symbol's last byte; the loop's own step takes that one.
            p += kCurrencySymbol.size() - 1;
        } else {
            break;
        }
    }

    size_t significant = 0;  // digits up to the last non-zero one
    for (; p < n; ++p) {
        const char ch = text[p];
        if (IsDigit(ch)) {
            state |= Digits;
            // Leading zeros are not stored; after the decimal point each one lowers the scale
            // instead.
            if (ch != '0' || (state & NonZero)) {
                if (number.digits.size() < kMaxDigits) {
                    number.digits.push_back(ch);
                    if (ch != '0') significant = number.digits.size();
                }
                // Counted even when the digit was dropped at the storage limit, so a very long
                // integer keeps its size.
                if (!(state & Decimal)) ++number.scale;
                state |= NonZero;
            } else if (state & Decimal) {
                --number.scale;
            }
        } else if (ch == '.' && allows(NumberStyles::AllowDecimalPoint) && !(state & Decimal)) {
            state |= Decimal;
        } else if (ch == ',' && allows(NumberStyles::AllowThousands) && (state & Digits) && !(state & Decimal)) {
            // Group separators are skipped wherever they stand in the integer part.
        } else {
            break;
        }
    }
    // Cuts trailing zeros without touching the scale, which still holds the number's size.
    number.digits.resize(significant);
    if (!(state & Digits)) return false;

    if ((at(p) == 'E' || at(p) == 'e') && allows(NumberStyles::AllowExponent)) {
        const size_t mark = p++;
        bool negativeExponent = false;
        if (at(p) == '+') {
            ++p;
        } else if (at(p) == '-') {
            ++p;
            negativeExponent = true;
        }
        if (IsDigit(at(p))) {
            std::int64_t exponent = 0;
            while (IsDigit(at(p))) {
                // Growth stops once the cap is passed, so the exponent cannot overflow, but the
                // remaining digits are still consumed.
                if (exponent <= kExponentCap) exponent = exponent * 10 + (text[p] - '0');
                ++p;
            }
            if (exponent > kExponentCap) exponent = kExponentCap;
            // "1.5E+20" has digits "15" and scale 1, which becomes 21 here: 0.15 x 10^21.
            number.scale += negativeExponent ? -exponent : exponent;
        } else {
            // With the position back on the "E", the trailing loop stops at once and the text is
            // refused, so "5E" does not read as 5.
            p = mark;  // an "E" without digits is not an exponent part
        }
    }

    // Trailing white space, sign, closing parenthesis, currency symbol.
    for (; p < n; ++p) {
        const char ch = text[p];
        if (IsWhite(ch) && allows(NumberStyles::AllowTrailingWhite)) continue;
        // Accepts "5-" as -5, but not "-5-", since one sign was already taken.
        if (allows(NumberStyles::AllowTrailingSign) && !(state & Sign) && (ch == '+' || ch == '-')) {
            state |= Sign;
            number.negative = ch == '-';
        } else if (ch == ')' && (state & Parens)) {
            // Clearing the bit makes a second closing parenthesis end the loop and fail the text.
            state &= ~Parens;
        } else if (currencyOpen && isCurrency(p)) {
            currencyOpen = false;
            p += kCurrencySymbol.size() - 1;
        } else {
            break;
        }
    }
    if (state & Parens) return false;
    // The scale of a zero must be reset: "0.00" leaves it at -2, which ParseInt64 would take for a
    // fraction and report as Overflow.
    if (!(state & NonZero)) {
        number.scale = 0;
        if (!(state & Decimal)) number.negative = false;  // "-0" is zero, "-0.0" keeps its sign
    }
    return p == n;
}

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

NumberParseResult<double> ToDouble(const NumberBuffer& number) {
    const double sign = number.negative ? -1.0 : 1.0;
    if (number.digits.empty()) return {NumberParseStatus::Ok, sign * 0.0};
    // Outside these scales the value is certainly beyond a double or below its smallest step.
    if (number.scale > 310) return {NumberParseStatus::Overflow, 0.0};
    if (number.scale < -400) return {NumberParseStatus::Ok, sign * 0.0};
    std::string text = "0." + number.digits + "e" + std::to_string(number.scale);
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports too large and too small with the same error. The first digit is not zero,
    // so the sign of the scale tells them apart.
    if (ec == std::errc::result_out_of_range) {
        if (number.scale > 0) return {NumberParseStatus::Overflow, 0.0};
        return {NumberParseStatus::Ok, sign * 0.0};
    }
    if (ec != std::errc{} || ptr != text.data() + text.size() || std::isinf(value))
        return {NumberParseStatus::Overflow, 0.0};
    return {NumberParseStatus::Ok, sign * value};
}

// Tried only after ReadNumber has refused the text. The styles play no part here, and the spelling
// must match in case.
NumberParseResult<double> SpecialValue(std::string_view text) {
    const std::string_view trimmed = TrimWhite(text);
    if (trimmed == "Infinity") return {NumberParseStatus::Ok, std::numeric_limits<double>::infinity()};
    if (trimmed == "-Infinity") return {NumberParseStatus::Ok, -std::numeric_limits<double>::infinity()};
    if (trimmed == "NaN") return {NumberParseStatus::Ok, std::numeric_limits<double>::quiet_NaN()};
    return {NumberParseStatus::Format, 0.0};
}

[[noreturn]] void ThrowFor(NumberParseStatus status, const char* typeName) {
    if (status == NumberParseStatus::Overflow)
        throw OverflowException(std::string("Value was either too large or too small for ") + typeName + ".");
    throw FormatException("Input string was not in a correct format.");
}

template <typename T>
T OrThrow(const NumberParseResult<T>& result, const char* typeName) {
    if (!result.Ok()) ThrowFor(result.status, typeName);
    return result.value;
}

}  // namespace

NumberParseResult<double> ParseDouble(std::string_view text, NumberStyles styles) {
    NumberBuffer number;
    if (!ReadNumber(text, styles, number)) return SpecialValue(text);
    return ToDouble(number);
}

NumberParseResult<float> ParseFloat(std::string_view text, NumberStyles styles) {
    const NumberParseResult<double> wide = ParseDouble(text, styles);
    if (!wide.Ok()) return {wide.status, 0.0f};
    const auto narrow = static_cast<float>(wide.value);
    // An infinity created by the narrowing is an overflow, as with "1E39"; one that was already
    // infinite, from "Infinity", passes through.
    if (std::isinf(narrow) && !std::isinf(wide.value)) return {NumberParseStatus::Overflow, 0.0f};
    return {NumberParseStatus::Ok, narrow};
}

NumberParseResult<std::int64_t> ParseInt64(std::string_view text, NumberStyles styles) {
    NumberBuffer number;
    if (!ReadNumber(text, styles, number)) return {NumberParseStatus::Format, 0};
    const auto precision = static_cast<std::int64_t>(number.digits.size());
    // A fraction that is not zero, or more than 19 integer digits, cannot be an Int64.
    if (number.scale > 19 || number.scale < precision) return {NumberParseStatus::Overflow, 0};
    std::uint64_t magnitude = 0;
    for (std::int64_t i = 0; i < number.scale; ++i) {
        // Positions past the stored digits are the trailing zeros that ReadNumber cut, so "125"
        // with scale 4 gives 1250 again.
        const unsigned digit = i < precision ? static_cast<unsigned>(number.digits[static_cast<size_t>(i)] - '0') : 0u;
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return {NumberParseStatus::Overflow, 0};
        magnitude = magnitude * 10 + digit;
    }
    constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (number.negative) {
        // The negative side reaches one further: -9223372036854775808 is accepted, the same number
        // without its sign is not.
        if (magnitude > kMaxPositive + 1) return {NumberParseStatus::Overflow, 0};
        // Negated while unsigned, because 2^63 has no positive Int64 form to negate.
        return {NumberParseStatus::Ok, static_cast<std::int64_t>(0 - magnitude)};
    }
    if (magnitude > kMaxPositive) return {NumberParseStatus::Overflow, 0};
    return {NumberParseStatus::Ok, static_cast<std::int64_t>(magnitude)};
}

NumberParseResult<std::int32_t> ParseInt32(std::string_view text, NumberStyles styles) {
    const NumberParseResult<std::int64_t> wide = ParseInt64(text, styles);
    if (!wide.Ok()) return {wide.status, 0};
    // Compared at full width before the cast, so 3000000000 is reported as Overflow instead of
    // wrapping.
    if (wide.value < std::numeric_limits<std::int32_t>::min() || wide.value > std::numeric_limits<std::int32_t>::max())
        return {NumberParseStatus::Overflow, 0};
    return {NumberParseStatus::Ok, static_cast<std::int32_t>(wide.value)};
}

double ParseDoubleOrThrow(std::string_view text, NumberStyles styles) {
    // The type name carries its article because ThrowFor puts it straight into the message.
    return OrThrow(ParseDouble(text, styles), "a Double");
}
float ParseFloatOrThrow(std::string_view text, NumberStyles styles) {
    return OrThrow(ParseFloat(text, styles), "a Single");
}
std::int64_t ParseInt64OrThrow(std::string_view text, NumberStyles styles) {
    return OrThrow(ParseInt64(text, styles), "an Int64");
}
std::int32_t ParseInt32OrThrow(std::string_view text, NumberStyles styles) {
    return OrThrow(ParseInt32(text, styles), "an Int32");
}

}  // namespace hm::core
