// Analytics arguments: typed values and their text, the shared child list of copies, and the
// depth-first walk over argument trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "services/analytics/AnalyticsAdapterEvent.h"
#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsArgTraverse.h"
#include "services/analytics/AnalyticsUntypedEvent.h"

namespace Brindlewick::Modules::Analytics {
namespace {

using ArgType = AnalyticsArg::ArgType;

// Lists the keys of a whole walk; the overload for a single argument goes through its direct
// children alone.
std::vector<std::string> Keys(const AnalyticsArgTraverse::Sequence<AnalyticsArg>& sequence) {
    std::vector<std::string> keys;
    for (const AnalyticsArg& arg : sequence) keys.push_back(arg.Key());
    return keys;
}

std::vector<std::string> Keys(const AnalyticsArg& arg) {
    std::vector<std::string> keys;
    for (const AnalyticsArg& child : arg) keys.push_back(child.Key());
    return keys;
}

TEST(AnalyticsArg, ValuesAsTextAndInTheirOwnType) {
    struct Case {
        AnalyticsArg arg;
        ArgType type;
        std::string text;
        AnalyticsArg::Variant object;
    };
    // A typed variable makes sure the constructor gets a null const char* rather than a bare
    // nullptr; the value is then expected as an empty string.
    const char* noText = nullptr;
    // The rows also pin the choice of constructor. A string literal converts to bool more readily
    // than to std::string, so "shop" has to come out as String. The smallest int is written as
    // -2147483647 - 1 because 2147483648 alone does not fit in an int, and 9000000000 is past that
    // range, so it has to be Long.
    const std::vector<Case> cases = {
        {AnalyticsArg("placement", "shop"), ArgType::String, "shop", std::string("shop")},
        {AnalyticsArg("placement", noText), ArgType::String, "", std::string()},
        {AnalyticsArg("level", 7), ArgType::Int, "7", int32_t{7}},
        {AnalyticsArg("level", -2147483647 - 1), ArgType::Int, "-2147483648", int32_t{-2147483647 - 1}},
        {AnalyticsArg("total", int64_t{9000000000}), ArgType::Long, "9000000000", int64_t{9000000000}},
        {AnalyticsArg("won", true), ArgType::Bool, "true", true},
        {AnalyticsArg("won", false), ArgType::Bool, "false", false},
        {AnalyticsArg(), ArgType::String, "", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg.Key() + " = " + c.text);
        EXPECT_EQ(c.arg.Type(), c.type);
        EXPECT_EQ(c.arg.Value(), c.text);
        // Variants are equal only when they hold the same type as well as the same value, so an
        // int32_t 7 would not match an int64_t 7.
        EXPECT_EQ(c.arg.ObjectValue(), c.object);
    }
    // Only the field of the argument's own type is set.
    const AnalyticsArg total("total", int64_t{5});
    EXPECT_EQ(total.IntValue(), 0);
    EXPECT_EQ(total.StringValue(), "");
    EXPECT_FALSE(total.BoolValue());
}

TEST(AnalyticsArg, NullKeyIsRefusedByName) {
    const char* noKey = nullptr;
    try {
        AnalyticsArg arg(noKey, 5);
        FAIL() << "no exception";
    } catch (const hm::core::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "key");
    }
}

TEST(AnalyticsArg, CopiesShareTheChildListOnceItExists) {
    AnalyticsArg parent("current_location", "Farm");
    const AnalyticsArg before = parent;  // taken before the first Add
    parent.Add(AnalyticsArg("seconds", 30));
    // The first Add gave parent its list, so this copy shares it and also sees minutes, added
    // later. The earlier copy was made when there was no list to share and stays empty.
    const AnalyticsArg after = parent;
    parent.Add(AnalyticsArg("minutes", 0));

    EXPECT_EQ(before.InnerArgs(), nullptr);
    EXPECT_TRUE(Keys(before).empty());
    EXPECT_EQ(Keys(after), (std::vector<std::string>{"seconds", "minutes"}));

    // A child is copied in: changing the local afterwards does not reach the parent.
    AnalyticsArg child("extra_tries", 1);
    parent.Add(child);
    // Creates a list in the local alone. Had the child owned a list before parent.Add, the stored
    // copy would have shared it.
    child.Add(AnalyticsArg("humansDied", 4));
    EXPECT_EQ((*parent.InnerArgs())[2].InnerArgs(), nullptr);
}

TEST(AnalyticsArg, WithoutChildrenEnumeratesNothingAndStaysWithoutList) {
    const AnalyticsArg leaf("placement", "shop");
    EXPECT_TRUE(Keys(leaf).empty());
    EXPECT_EQ(leaf.InnerArgs(), nullptr);
}

class AnalyticsArgTraverseTest : public ::testing::Test {
protected:
    // [A(B, C(D)), E]
    static AnalyticsArgArray Tree() {
        AnalyticsArg a("A", 1), c("C", 3);
        // D goes in before c is added to a: the stored copy shares only a list that already
        // exists, so a later Add would leave D out of the tree.
        c.Add(AnalyticsArg("D", 4));
        a.Add(AnalyticsArg("B", 2));
        a.Add(c);
        return MakeArgs({a, AnalyticsArg("E", 5)});
    }
};

TEST_F(AnalyticsArgTraverseTest, WalksDepthFirstParentsBeforeChildren) {
    const AnalyticsUntypedEvent source("click", Tree());
    const AnalyticsAdapterEvent evt(source, "click", source.Args());
    EXPECT_EQ(Keys(evt.EnumerateArgs()), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(evt.GetArgsTree(), source.Args());

    // Copied out by value, because the array returned by Tree may be gone after this statement.
    // The walk below starts with the root itself, giving 1, and leaves out E, its sibling.
    const AnalyticsArg root = (*Tree())[0];
    auto fromOne = AnalyticsArgTraverse::Linear<std::string>(root, [](const AnalyticsArg& a) { return a.Value(); });
    EXPECT_EQ(std::vector<std::string>(fromOne.begin(), fromOne.end()), (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(AnalyticsArgTraverseTest, EmptyAndNullArraysYieldNothing) {
    const AnalyticsUntypedEvent source("click", MakeArgs({}));
    const AnalyticsAdapterEvent evt(source, "click", source.Args());
    EXPECT_TRUE(Keys(evt.EnumerateArgs()).empty());
    // A default-built array is null, unlike the empty one above, and the walk must accept both.
    auto none = AnalyticsArgTraverse::Linear<int>(AnalyticsArgArray(), [](const AnalyticsArg&) { return 1; });
    EXPECT_EQ(none.begin(), none.end());
}

TEST_F(AnalyticsArgTraverseTest, LazyAndWalkedAfreshEachTime) {
    int calls = 0;
    auto sequence = AnalyticsArgTraverse::Linear<std::string>(Tree(), [&calls](const AnalyticsArg& arg) {
        ++calls;
        return arg.Key();
    });
    // Building the sequence runs nothing; the callback is called during a walk, and a second walk
    // calls it anew instead of reusing results.
    EXPECT_EQ(calls, 0);
    for (int walk = 0; walk < 2; ++walk)
        for (const std::string& key : sequence) EXPECT_FALSE(key.empty());
    EXPECT_EQ(calls, 10);  // five arguments, twice
}

}  // namespace
}  // namespace Brindlewick::Modules::Analytics
