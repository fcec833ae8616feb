#pragma once
// Outside text as the publisher layer logs it: replies can be megabytes, so a log line shows
// their start and says how long they were.
//
//   LogText::Bounded(reply);   // the reply, or its first 512 bytes and "... (70000 bytes)"

#include <string>
#include <string_view>

namespace Quenmark::LogText {

inline constexpr size_t kMaxLoggedBytes = 512;

inline std::string Bounded(std::string_view text) {
    if (text.size() <= kMaxLoggedBytes) return std::string(text);
    return std::string(text.substr(0, kMaxLoggedBytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace Quenmark::LogText
