#pragma once
// "<name>" placeholders, as the duration formats and time presets use them.
//
//   StringUtils::Replace("<x> and <y>", {"x", "1"})  ->  "1 and <y>"
//
// `args` holds name and value pairs (names at even positions). Each "<" is tried against the
// names in order: the first name followed by ">" is replaced by its value; otherwise the "<" is
// kept and the scan goes on after it. Replaced values are never scanned again. A matching name
// whose value is missing (odd-length `args`) throws hm::core::ArgumentOutOfRangeException.
// One shared buffer serves every call: main thread only.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace BWK::Foundation::Scripts::Styles {

class StringUtils {
public:
    static std::string Replace(std::string_view line, std::span<const std::string> args);
    static std::string Replace(std::string_view line, std::initializer_list<std::string> args) {
        return Replace(line, std::span<const std::string>(args.begin(), args.size()));
    }
};

}  // namespace BWK::Foundation::Scripts::Styles
