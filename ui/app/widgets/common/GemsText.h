#pragma once
// A count of gems as a button reads it: "1 gem", "0 gems", "25 gems".

#include <cstdint>
#include <string>

namespace BWK::Hollowmere::UI::Code::Widgets::Common {

inline std::string GemsText(std::int64_t count) { return std::to_string(count) + (count == 1 ? " gem" : " gems"); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Common
