#pragma once
// The display form of a big number: at most two decimals below 1000 ("12.3", "999", "0"),
// from 1000 on three significant digits and a suffix for the power of a thousand ("1.23K",
// "45.6M", "789aa"; "1000K" when rounding carries), then generated letter pairs from 10^93
// ("1.00AA"). Fixed-point texts from 1000 on use the current culture's decimal separator
// (`hm::core::Culture::Current()`), so they may read "1,23K"; texts below 1000 never do.
// Stateless; safe for any value, including ones not in normal form.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/numeric/BigDouble.h"

namespace Skerrow::Numeric {

class BigString {
public:
    // Suffix of 10^(3 i): "", "K", "M", "B", "T", then "aa" (10^15) to "zz" (10^90).
    static const std::array<std::string_view, 31> Names;
    static constexpr std::array<int, 3> MultiplierExponents{1, 10, 100};
    static constexpr std::array<std::string_view, 3> Formats{"F0", "F1", "F2"};
    // The first power of ten without an entry in `Names`.
    static constexpr std::int32_t MaxExponent = static_cast<std::int32_t>(31 * 3);

    static std::string ToString(const BigDouble& d);
    // Capital-letter suffix for the power 10^exp, exp >= MaxExponent: "AA" for 10^93, "AB" for
    // 10^96, ... "ZZ", then "AAA".
    static std::string GenerateCurrency(std::int64_t exp);
};

}  // namespace Skerrow::Numeric
