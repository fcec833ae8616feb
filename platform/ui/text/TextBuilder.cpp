/*
 * Formats numbers into the shared text buffer. AppendFloat gets its digits and exponent from a
 * scientific-notation string, places the decimal point by hand, then cuts or pads the fraction and
 * adds the sign last.
 */
#include "platform/ui/text/TextBuilder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace hm::ui {

TextBuilder& TextBuilder::AppendInt(long long value) {
    // A 64-bit value needs at most 20 characters with its sign, plus the terminator.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", value);
    text_.append(buffer);
    return *this;
}

TextBuilder& TextBuilder::AppendFloat(float value, int fractionDigits, bool keepTrailingZeros) {
    if (std::isnan(value)) return Append("NaN");
    if (std::isinf(value)) return Append(value < 0 ? "-Infinity" : "Infinity");
    if (fractionDigits < 0) fractionDigits = 0;

    // Seven significant digits, rounded once from the exact float value: "d.dddddde±x".
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", static_cast<double>(std::fabs(value)));
    std::string digits;
    for (const char* p = scientific; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    // The "e" is sure to be there because NaN and infinity have already returned.
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);

    std::string integer;
    std::string fraction;
    // 1234.5 prints as "1.234500e+03": digits "1234500", pointAt 4, so "1234" and "500". For 0.05
    // pointAt is -1, which puts one zero before the digits; for 1.5e9 it is 10, which adds three
    // zeros after them.
    const int pointAt = exponent + 1;  // digits before the decimal point
    if (pointAt <= 0) {
        integer = "0";
        fraction.assign(static_cast<size_t>(-pointAt), '0');
        fraction += digits;
    } else if (pointAt >= static_cast<int>(digits.size())) {
        integer = digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
    } else {
        integer = digits.substr(0, static_cast<size_t>(pointAt));
        fraction = digits.substr(static_cast<size_t>(pointAt));
    }
    // Digits are dropped without rounding: 1.99 with one decimal gives "1.9".
    if (static_cast<int>(fraction.size()) > fractionDigits) fraction.resize(static_cast<size_t>(fractionDigits));
    if (keepTrailingZeros) {
        fraction.append(static_cast<size_t>(fractionDigits) - fraction.size(), '0');
    } else {
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    }

    // Tested after the cut, so -0.004 with two decimals is written "0.00" without a minus sign.
    const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !zero) text_.push_back('-');
    text_ += integer;
    if (!fraction.empty()) {
        text_.push_back('.');
        text_ += fraction;
    }
    return *this;
}

}  // namespace hm::ui
