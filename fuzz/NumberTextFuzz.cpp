// Number readers get outside text (saved games, remote values): none may crash, what the game
// writes must read back to the same value, and the strict and the lenient reader must agree
// wherever the strict one accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/core/NumberStyles.h"
#include "platform/core/NumberText.h"

namespace {

bool SameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool SameBits(double a, double b) {
    if (std::isnan(a)) return std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void CheckWrittenForms(double value) {
    const auto shortest = hm::core::ParseDouble(hm::core::FormatShortest(value));
    if (!shortest || !SameBits(*shortest, value)) std::abort();
    // 17 digits carry every double; the general form drops the sign of zero by design.
    const auto general = hm::core::ParseDouble(hm::core::FormatGeneral(value, 17), hm::core::NumberStyles::Float);
    if (!general.Ok() || !SameDouble(general.value, value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto strictInt = hm::core::ParseInt(text);
    const auto strictInt64 = hm::core::ParseInt64(text);
    if (strictInt64) {
        const auto lenient = hm::core::ParseInt64(text, hm::core::NumberStyles::Integer);
        if (!lenient.Ok() || lenient.value != *strictInt64) std::abort();
        if (strictInt.has_value() != (*strictInt64 == static_cast<int>(*strictInt64))) std::abort();
    }
    if (auto d = hm::core::ParseDouble(text)) {
        CheckWrittenForms(*d);
        const auto lenient = hm::core::ParseDouble(text, hm::core::NumberStyles::Float);
        if (std::isfinite(*d) && (!lenient.Ok() || !SameDouble(lenient.value, *d))) std::abort();
    }
    if (auto f = hm::core::ParseFloat(text)) {
        const auto shortest = hm::core::ParseFloat(hm::core::FormatShortest(*f));
        if (!shortest || !SameBits(*shortest, *f)) std::abort();
        (void)hm::core::FormatFixed(*f, 2);
    }
    for (const auto styles : {hm::core::NumberStyles::Any, hm::core::NumberStyles::Float, hm::core::NumberStyles::Integer}) {
        const auto d = hm::core::ParseDouble(text, styles);
        if (d.Ok()) CheckWrittenForms(d.value);
        (void)hm::core::ParseFloat(text, styles);
        (void)hm::core::ParseInt64(text, styles);
        (void)hm::core::ParseInt32(text, styles);
    }
    return 0;
}
