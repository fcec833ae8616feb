// Number readers get outside text (saved games, remote values): none may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)hm::core::ParseInt(text);
    (void)hm::core::ParseInt64(text);
    if (auto d = hm::core::ParseDouble(text)) (void)hm::core::FormatShortest(*d);
    if (auto f = hm::core::ParseFloat(text)) (void)hm::core::FormatFixed(*f, 2);
    return 0;
}
