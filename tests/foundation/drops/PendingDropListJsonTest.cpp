/*
 * Fixes the saved text form of a pending drop list, in both directions. Valid lists must survive a
 * write and a read unchanged, and the hand-written text output is compared with what the JSON
 * library produces. Failures come in two grades: text that is not a list at all throws, while one
 * malformed entry is logged and left out and its neighbours are kept. Most cases go through the
 * Read helper, which fixes the list name that appears in the log messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/drops/DropJson.h"
#include "foundation/drops/PendingDropListJson.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace Velloran::DropSystem {
namespace {

using Skerrow::Numeric::BigDouble;

// This is the exact output form, including the fields an integer drop does not use: the zero
// bigDoubleAmount and the null lootBoxDrops. Field order and the 0.0 count too, because the test
// compares the text and not the parsed values.
constexpr const char* kGemsExample =
    R"({"list":[{"dropSourceType":0,"dropSourceName":"unit_drop","dropSourceKey":null,"drop":{"itemType":"hard_currency","itemKey":"Gems","amountType":0,"intAmount":50,"bigDoubleAmount":{"N":0.0,"E":0},"lootBoxDrops":null}}]})";

std::vector<PendingDrop> Read(std::string_view text) { return PendingDropListJson::Deserialize(text, "PendingDrops"); }

TEST(PendingDropListJson, TheGemsExampleRoundTripsByteForByte) {
    const std::vector<PendingDrop> list = Read(kGemsExample);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].dropSourceType, DropSourceType::InGame);
    EXPECT_EQ(list[0].dropSourceName, "unit_drop");
    EXPECT_FALSE(list[0].dropSourceKey.has_value());
    EXPECT_EQ(list[0].drop, Drop::Int("hard_currency", "Gems", 50));
    EXPECT_EQ(PendingDropListJson::Serialize(list), kGemsExample);
}

// The save writes the text itself; it must be what the JSON library writes and reads back.
TEST(PendingDropListJson, TextsAndNumbersAreWrittenAsTheLibraryWritesThem) {
    // The samples cover quotes, backslashes, control characters, a two-byte letter and bytes that
    // are not UTF-8. The literal with the two-byte letter is split because the c of "chel" is a
    // hex digit and would otherwise be swallowed by the escape before it.
    for (const char* text : {"Gems", "", "say \"hi\"", "back\\slash", "tab\tand\nnew line", "\x01\x1f\x7f",
                             "Kn\xc3\xb6" "chel", "broken\xff\xfe"}) {
        std::string written;
        DropJson::WriteText(text, written);
        // The replace handler makes the library substitute invalid bytes. Its default handler
        // would throw on the last sample instead of giving a text to compare with.
        EXPECT_EQ(written, nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
            << text;
    }
    // The values mix whole numbers, long fractions, small and large exponents and a negative, so
    // that a writer with too few digits fails the exact comparison. Negative zero equals zero
    // here, so its sign is not checked.
    for (const double value : {0.0, -0.0, 1.0, 1.5, 2.501000000000001, 9.999999999, 1e-4, 1.5e-7, 123456.789, 1e15, 1e300,
                               -3.25}) {
        std::string written;
        DropJson::WriteNumber(value, written);
        const nlohmann::json back = nlohmann::json::parse(written);
        // Text such as 5 without a point would parse as an integer, so the type is checked besides
        // the value.
        ASSERT_TRUE(back.is_number_float()) << written;
        EXPECT_EQ(back.get<double>(), value) << written;
    }
    std::string whole;
    DropJson::WriteNumber(5.0, whole);
    EXPECT_EQ(whole, "5.0") << "a whole double keeps its decimal point";
}

TEST(PendingDropListJson, EmptyAndMissingListsReadAsEmpty) {
    EXPECT_EQ(PendingDropListJson::Serialize({}), R"({"list":[]})");
    EXPECT_TRUE(Read("{}").empty());
    EXPECT_TRUE(Read(R"({"list":null})").empty());
    EXPECT_TRUE(Read(R"({"list":[],"version":3})").empty()) << "unknown keys are ignored";
}

TEST(PendingDropListJson, ALootBoxKeepsItsChildrenAmountsAndSource) {
    // Covers the three amount kinds in one tree: a big number with a large exponent, integers
    // including a negative one, and a list nested inside a chest.
    const Drop chest = Drop::LootBox(
        "chest", "wood",
        std::vector<Drop>{Drop::BigDouble("currency", "bones", BigDouble(1.25, 42)),
                          Drop::Int("zombie_card", "Walker", 3),
                          Drop::LootBox("list", "list", std::vector<Drop>{Drop::Int("hard_currency", "Gems", -2)})});
    const std::vector<PendingDrop> list{{.dropSourceType = DropSourceType::Iap,
                                         .dropSourceName = "store",
                                         .dropSourceKey = "starter_pack",
                                         .drop = chest},
                                        {.dropSourceType = DropSourceType::Ads,
                                         .dropSourceName = "unit_drop",
                                         .dropSourceKey = std::nullopt,
                                         .drop = Drop::BigDouble("currency", "blood", BigDouble::Zero)}};

    const std::string text = PendingDropListJson::Serialize(list);
    const std::vector<PendingDrop> back = Read(text);
    EXPECT_EQ(back, list);
    // The exponent is checked by itself, so that zero comes back with the same stored exponent and
    // not just as a value that compares equal.
    EXPECT_EQ(back[1].drop.BigDoubleAmount().exponent, BigDouble::Zero.exponent);
    EXPECT_FALSE(back[1].dropSourceKey.has_value()) << "a null key stays null, not empty";
    // Writing the list read back must give the same text, so repeated saving and loading does not
    // drift.
    EXPECT_EQ(PendingDropListJson::Serialize(back), text);
}

// Broken UTF-8 in a key from game data must not make the save fail.
TEST(PendingDropListJson, BrokenTextInADropStillSaves) {
    const std::vector<PendingDrop> list{{.dropSourceType = DropSourceType::InGame,
                                         .dropSourceName = "store",
                                         .dropSourceKey = "pack\xff",
                                         .drop = Drop::Int("hard_currency", "Gems", 1)}};
    std::string text;
    ASSERT_NO_THROW(text = PendingDropListJson::Serialize(list));
    // The text must also be readable again: invalid bytes written through unchanged would make the
    // parse fail and lose the whole list.
    const std::vector<PendingDrop> back = Read(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].dropSourceKey, "pack\xef\xbf\xbd") << "the broken byte becomes U+FFFD";
}

TEST(PendingDropListJson, TextThatIsNotTheListFormThrows) {
    // These fail as a whole: text that does not parse, a root that is not an object, and a list
    // that is neither an array nor null. A null or absent list is different and reads as empty.
    for (const char* text : {"", "not json", "[]", "5", R"({"list":{}})", R"({"list":"x"})", "{\"list\":[", "\xff"}) {
        EXPECT_THROW(Read(text), hm::core::FormatException) << text;
    }
}

// One bad entry of a saved list must not cost the player the other rewards.
TEST(PendingDropListJson, AMalformedEntryIsSkippedWithAnErrorAndTheRestKept) {
    // The same valid entry is placed on both sides of the bad one. Two survivors show that reading
    // goes on after the fault, and the bad entry has index 1 in the log.
    const std::string good =
        R"({"dropSourceType":1,"dropSourceName":"store","dropSourceKey":"k","drop":{"itemType":"hard_currency","itemKey":"Gems","amountType":0,"intAmount":7}})";
    // Each fault text names the path to the offending field, down to an array index such as
    // lootBoxDrops[0]. The number limits are probed one step outside: 2147483648 is one more than
    // a 32-bit int holds, and 9223372036854775808 one more than a signed 64-bit exponent holds. A
    // fault in a nested drop discards the whole entry, not just that child.
    const struct {
        const char* entry;
        const char* fault;
    } cases[] = {
        {R"(5)", "expected an object"},
        {R"({"dropSourceType":3,"dropSourceName":"store","drop":{"itemType":"a"}})",
         "dropSourceType: expected 0, 1 or 2"},
        {R"({"dropSourceType":"Ads","dropSourceName":"store","drop":{"itemType":"a"}})",
         "dropSourceType: expected 0, 1 or 2"},
        {R"({"dropSourceType":0,"dropSourceName":7,"drop":{"itemType":"a"}})",
         "dropSourceName: expected a string or null"},
        {R"({"dropSourceType":0,"dropSourceName":"store","dropSourceKey":[],"drop":{"itemType":"a"}})",
         "dropSourceKey: expected a string or null"},
        {R"({"dropSourceType":0,"dropSourceName":"store"})", "drop: missing"},
        {R"({"dropSourceType":0,"dropSourceName":"store","drop":null})", "drop: missing"},
        {R"({"dropSourceType":0,"dropSourceName":"store","drop":"gems"})", "drop: expected a drop object"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":5}})",
         "drop.amountType: whole number out of range"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":0,"intAmount":2147483648}})",
         "drop.intAmount: whole number out of range"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":0,"intAmount":1.5}})",
         "drop.intAmount: expected a whole number"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":1,"bigDoubleAmount":{"N":"1","E":0}}})",
         "drop.bigDoubleAmount.N: expected a number"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":1,"bigDoubleAmount":{"N":1,"E":9223372036854775808}}})",
         "drop.bigDoubleAmount.E: whole number out of range"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":2,"lootBoxDrops":{}}})",
         "drop.lootBoxDrops: expected an array of drops or null"},
        {R"({"dropSourceType":0,"dropSourceName":"s","drop":{"itemType":"a","amountType":2,"lootBoxDrops":[{"itemType":"b","amountType":-1}]}})",
         "drop.lootBoxDrops[0].amountType: whole number out of range"},
    };
    // The capture is created anew per case, so a message of an earlier case cannot satisfy this
    // one.
    for (const auto& c : cases) {
        hm::core::ScopedLogCapture log;
        const std::vector<PendingDrop> list = Read(R"({"list":[)" + good + "," + c.entry + "," + good + "]}");
        EXPECT_EQ(list.size(), 2u) << c.entry;
        // On failure the first record is printed beside the entry, which shows whether the wording
        // differs or nothing was logged.
        EXPECT_TRUE(log->Contains(
            hm::core::LogLevel::Error,
            std::string("[GlobalVariableListPendingDrop] Skipped pending drop 1 of 'PendingDrops': ") + c.fault))
            << c.entry << "\n"
            << (log->Records().empty() ? "<no log>" : log->Records()[0].message);
    }
}

TEST(PendingDropListJson, LootBoxesNestedTooDeepAreMalformed) {
    // Wraps one Gems drop in the given number of chests. For depth 2 the text opens two chests,
    // writes the leaf and closes both with "]}" twice, so the JSON is valid at any depth and only
    // the nesting limit can reject it.
    auto nested = [](int depth) {
        std::string text = R"({"list":[{"dropSourceType":0,"dropSourceName":"s","drop":)";
        for (int i = 0; i < depth; ++i) text += R"({"itemType":"chest","itemKey":"c","amountType":2,"lootBoxDrops":[)";
        text += R"({"itemType":"hard_currency","itemKey":"Gems","amountType":0,"intAmount":1})";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "}]}";
    };
    // The limit is inclusive: exactly kMaxDepth chests around a leaf are accepted, and one more is
    // refused.
    EXPECT_EQ(Read(nested(DropJson::kMaxDepth)).size(), 1u);
    hm::core::ScopedLogCapture log;
    // Excess depth counts as a malformed entry, so the list comes back empty with a log message
    // and no exception.
    EXPECT_TRUE(Read(nested(DropJson::kMaxDepth + 1)).empty());
    EXPECT_TRUE(log->ContainsFragment("loot boxes nested too deep"));
    // At this depth a reader that recursed without a limit could exhaust the call stack, which no
    // exception handler would catch.
    EXPECT_TRUE(Read(nested(20000)).empty()) << "no stack exhaustion on hostile input";
}

TEST(PendingDropListJson, MissingFieldsKeepTheirDefaults) {
    // The entry gives little more than the item type and the loot box amount type. The source
    // falls back to InGame with an empty name and a null key, and the absent lootBoxDrops reads as
    // an empty box.
    const std::vector<PendingDrop> list = Read(R"({"list":[{"drop":{"itemType":"chest","amountType":2}}]})");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].dropSourceType, DropSourceType::InGame);
    EXPECT_EQ(list[0].dropSourceName, "");
    EXPECT_FALSE(list[0].dropSourceKey.has_value());
    EXPECT_EQ(list[0].drop, Drop::LootBox("chest", "", std::vector<Drop>{}));
}

}  // namespace
}  // namespace Velloran::DropSystem
