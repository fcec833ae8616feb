/*
 * Pins placeholder replacement. The arguments form one flat list of name, value, name, value, and
 * a <name> in the line gives way to the value that follows its name. Whatever matches no listed
 * name is copied as it stands, brackets included.
 */
#include "foundation/styles/StringUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Exceptions.h"

namespace BWK::Foundation::Scripts::Styles {
namespace {

TEST(StringUtils, ReplacesListedPlaceholdersOnly) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"<x> and <y>", {"x", "1"}, "1 and <y>"},
        {"a<b", {"b", "2"}, "a<b"},  // no closing ">"
        {"<d>D <h>H", {"d", "2", "h", "5"}, "2D 5H"},
        {"<<x>>", {"x", "1"}, "<1>"},
        {"<x>", {"x", "<x>"}, "<x>"},  // replaced values are not scanned again
        {"<xy> <x>", {"x", "1", "xy", "2"}, "2 1"},
        {"<x>", {"x", "first", "x", "second"}, "first"},  // the first listed name wins
        {"<X>", {"x", "1"}, "<X>"},                       // case-sensitive
        {"plain", {}, "plain"},
        {"", {"x", "1"}, ""},
        {"end <", {"x", "1"}, "end <"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::Replace(c.line, c.args), c.expected) << c.line;
}

TEST(StringUtils, AMatchingNameWithoutValueIsOutOfRange) {
    // The name sits at index 0 and its value would be at index 1, past the end. The list is not
    // checked up front, so the same list is harmless for a line without <x>.
    EXPECT_THROW(StringUtils::Replace("<x>", {"x"}), hm::core::ArgumentOutOfRangeException);
    EXPECT_EQ(StringUtils::Replace("<y>", {"x"}), "<y>") << "only a match needs the value";
}

}  // namespace
}  // namespace BWK::Foundation::Scripts::Styles
