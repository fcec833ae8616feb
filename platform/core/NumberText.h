#pragma once
// Culture-neutral number text: what the game writes to saved data and logs, independent of the
// C++ locale. Formatting follows the invariant forms the game's saved texts use:
// - `FormatShortest`: the shortest text that reads back to the same value; scientific
//   ("1E+15", "1E-05", "1.5E+20") once the decimal point would sit more than 15 places
//   (7 for float) to the right or more than 3 zeros to the left; "NaN", "Infinity", "-Infinity".
// - `FormatGeneral`: at most `significantDigits` digits (the exact value rounded to nearest,
//   ties to even), trailing zeros dropped; plain while the decimal exponent lies above -5 and
//   below `significantDigits`, else scientific ("1.234568E+07", "1E-05"). Zero of either sign
//   is "0". The saved forms of floats (7 digits) and of big numbers (15 digits).
// - `FormatFixed`: a fixed number of decimals, ties rounded away from zero on the exact value.
// Parsing accepts an optional sign, digits with one '.', and an optional exponent; no spaces,
// no thousands separators, no hex. Out-of-range integers fail rather than wrap.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hm::core {

std::string FormatShortest(double value);
std::string FormatShortest(float value);
std::string FormatGeneral(double value, int significantDigits);
std::string FormatFixed(double value, int decimals);
std::string FormatInt(long long value);

std::optional<int> ParseInt(std::string_view text);
std::optional<long long> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

// Replaces the '.' of an invariant number text with `separator` (for display cultures).
std::string WithDecimalSeparator(std::string text, std::string_view separator);

}  // namespace hm::core
