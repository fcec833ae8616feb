// The time service's reply is outside input: a time it gives is a finite number, and anything
// else is refused, never a crash or an infinite or NaN time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "publisher/core/time/TimeKeeper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> time = Quenmark::TimeKeeper::ParseTimestamp(text);
    if (time && !std::isfinite(*time)) std::abort();
    return 0;
}
