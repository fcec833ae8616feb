// The currency service's reply is outside input: a rate taken from it is a positive, finite
// number for the currency asked; anything else is refused with a reason, never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/core/web/DovikCurrencyService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const std::optional<double> rate = Quenmark::DovikCurrencyService::ReadRate(reply, "EUR", problem);
    if (rate && (!std::isfinite(*rate) || *rate <= 0)) std::abort();
    if (!rate && problem.empty()) std::abort();
    return 0;
}
