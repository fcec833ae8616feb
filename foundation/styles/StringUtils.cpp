/*
 * Fills "<name>" placeholders in one pass from left to right, building the result in a static
 * buffer that is cleared before each scan and copied out on return.
 */
#include "foundation/styles/StringUtils.h"

#include "platform/core/Exceptions.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

std::string& SharedBuilder() {
    static std::string builder;
    return builder;
}

}  // namespace

std::string StringUtils::Replace(std::string_view line, std::span<const std::string> args) {
    if (line.empty()) return {};
    if (args.empty()) return std::string(line);
    std::string& builder = SharedBuilder();
    builder.clear();
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t open = line.find('<', pos);
        if (open == std::string_view::npos) break;
        builder.append(line.substr(pos, open - pos));
        const std::string_view rest = line.substr(open + 1);
        bool matched = false;
        for (size_t i = 0; i < args.size(); i += 2) {
            const std::string& name = args[i];
            // The size test comes first so that rest[name.size()] stays inside the line; a name at
            // the very end without ">" is no match.
            if (rest.size() <= name.size() || rest.compare(0, name.size(), name) != 0 || rest[name.size()] != '>')
                continue;
            if (i + 1 >= args.size())
                throw hm::core::ArgumentOutOfRangeException("The placeholder '<" + name + ">' has no value");
            builder.append(args[i + 1]);
            // Steps over "<", the name and ">": for "<x>" at position 0 this gives 0 + 1 + 1 + 1 =
            // 3.
            pos = open + 1 + name.size() + 1;
            matched = true;
            break;
        }
        if (!matched) {
            builder.push_back('<');
            pos = open + 1;
        }
    }
    if (pos < line.size()) builder.append(line.substr(pos));
    return builder;
}

}  // namespace BWK::Foundation::Scripts::Styles
