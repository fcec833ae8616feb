// Number readers get outside text (saved games, remote values): none may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/NumberStyles.h"
#include "platform/core/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)hm::core::ParseInt(text);
    (void)hm::core::ParseInt64(text);
    if (auto d = hm::core::ParseDouble(text)) (void)hm::core::FormatShortest(*d);
    if (auto f = hm::core::ParseFloat(text)) (void)hm::core::FormatFixed(*f, 2);
    for (const auto styles : {hm::core::NumberStyles::Any, hm::core::NumberStyles::Float, hm::core::NumberStyles::Integer}) {
        const auto d = hm::core::ParseDouble(text, styles);
        if (d.Ok()) (void)hm::core::FormatGeneral(d.value, 15);
        (void)hm::core::ParseFloat(text, styles);
        (void)hm::core::ParseInt64(text, styles);
        (void)hm::core::ParseInt32(text, styles);
    }
    return 0;
}
