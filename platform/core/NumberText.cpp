#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

#include "platform/core/NumberStyles.h"

namespace hm::core {
namespace {

// Digits and decimal exponent of the shortest round-trip form: value = 0.DIGITS x 10^scale.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros, at least one digit
    int scale = 0;       // position of the decimal point relative to the first digit
};

// `digits` < 0: the shortest digits that read back to the value; else exactly that many
// significant digits, correctly rounded.
template <typename T>
Decimal ToDecimal(T value, int digits) {
    char buffer[64];
    auto result = digits < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                             : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                             digits - 1);
    std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    Decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    d.scale = exponent + 1;
    return d;
}

// Plain while the point sits at most `maxDigits` places right of the first digit and at most
// three zeros to its left; otherwise scientific with a sign and at least two exponent digits.
std::string Compose(const Decimal& d, int maxDigits) {
    std::string out = d.negative ? "-" : "";
    if (d.scale > maxDigits || d.scale < -3) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1, std::string::npos);
        }
        const int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        std::string exp = std::to_string(std::abs(exponent));
        if (exp.size() < 2) exp = "0" + exp;
        out += exp;
        return out;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.scale), '0');
        out += d.digits;
    } else if (static_cast<size_t>(d.scale) >= d.digits.size()) {
        out += d.digits;
        out.append(static_cast<size_t>(d.scale) - d.digits.size(), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(d.scale));
        out += '.';
        out.append(d.digits, static_cast<size_t>(d.scale), std::string::npos);
    }
    return out;
}

template <typename T>
std::string FormatShortestImpl(T value, int maxDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return Compose(ToDecimal(value, -1), maxDigits);
}

bool IsPlainNumber(std::string_view text, bool allowFraction) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (allowFraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        size_t expDigits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == text.size();
}

template <typename T>
std::optional<T> ParseIntegral(std::string_view text) {
    if (!IsPlainNumber(text, false)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

template <typename T>
std::optional<T> ParseFloating(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<T>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
    if (!IsPlainNumber(text, true)) return std::nullopt;
    if (text.front() == '+') text.remove_prefix(1);
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ptr != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity and too small as zero, as a round trip of the text implies.
        // Which of the two is the whole number's size, not the exponent's sign: 400 digits
        // "e-5" are huge. The lenient reader, which accepts this text too, tells them apart.
        const bool negative = text.front() == '-';
        bool tiny = false;
        if constexpr (std::is_same_v<T, float>)
            tiny = ParseFloat(text, NumberStyles::Float).Ok();
        else
            tiny = ParseDouble(text, NumberStyles::Float).Ok();
        if (tiny) return negative ? -T(0) : T(0);
        return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    }
    if (ec != std::errc{}) return std::nullopt;
    return value;
}

}  // namespace

std::string FormatShortest(double value) { return FormatShortestImpl(value, 15); }
std::string FormatShortest(float value) { return FormatShortestImpl(value, 7); }

std::string FormatGeneral(double value, int significantDigits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    if (significantDigits < 1) significantDigits = 1;
    if (significantDigits > 17) significantDigits = 17;
    return Compose(ToDecimal(value, significantDigits), significantDigits);
}

std::string FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    // The exact binary value, to more digits than any double carries, then rounded half away
    // from zero by hand: printf would round ties to even.
    char buffer[1200];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed,
                                decimals + 30);
    std::string exact(buffer, result.ptr);
    const size_t dot = exact.find('.');
    std::string intPart = exact.substr(0, dot);
    std::string frac = exact.substr(dot + 1);
    std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept = "1" + kept;
            intPart = "0" + intPart;
        }
    }
    std::string out = kept.substr(0, intPart.size());
    if (decimals > 0) {
        out += '.';
        out += kept.substr(intPart.size());
    }
    const bool allZero = out.find_first_not_of("0.") == std::string::npos;
    if (std::signbit(value) && !allZero) out = "-" + out;
    return out;
}

std::string FormatInt(long long value) { return std::to_string(value); }

std::optional<int> ParseInt(std::string_view text) { return ParseIntegral<int>(text); }
std::optional<long long> ParseInt64(std::string_view text) { return ParseIntegral<long long>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseFloating<double>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseFloating<float>(text); }

std::string WithDecimalSeparator(std::string text, std::string_view separator) {
    const size_t dot = text.find('.');
    if (dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

}  // namespace hm::core
