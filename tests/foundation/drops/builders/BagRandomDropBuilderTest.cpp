// Both random bags: the inline BagRandomDropDefinition and the asset CountedRandomDropDefinition
// share one draw, so every case runs on both.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "foundation/drops/NoDropException.h"
#include "foundation/drops/builders/BagRandomDropBuilder.h"
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace Velloran::DropSystem::DropBuilders {
namespace {

using Testing::Fixed;
using Testing::FixedDropBuilder;
using Testing::FixedDropDefinition;

// A neutral form of one bag entry, so a test can state its contents once and have them turned into
// either definition type. The drop may be null, which one test uses.
struct EntrySpec {
    std::string guid;
    int count;
    std::shared_ptr<FixedDropDefinition> drop;
};

// The parameter of the suite: how to build this kind of bag, and the log text in which the two
// kinds differ. The name becomes part of the generated test name.
struct BagKind {
    const char* name;
    std::function<std::shared_ptr<IDropDefinition>(const std::vector<EntrySpec>&, bool autoReset)> make;
    const char* failureLog;
};

// The entry order is kept when copying, and tests rely on it: the draw walks the entries in that
// order when it compares running sums.
const BagKind kBag{"Bag",
                   [](const std::vector<EntrySpec>& entries, bool autoReset) {
                       auto bag = std::make_shared<BagRandomDropDefinition>();
                       bag->autoReset = autoReset;
                       for (const EntrySpec& e : entries) bag->drops.push_back({e.guid, e.count, e.drop});
                       return std::shared_ptr<IDropDefinition>(bag);
                   },
                   "BagRandomDropDefinition failed to calculate next drop"};
const BagKind kCounted{"Counted",
                       [](const std::vector<EntrySpec>& entries, bool autoReset) {
                           auto bag = std::make_shared<CountedRandomDropDefinition>();
                           bag->autoReset = autoReset;
                           for (const EntrySpec& e : entries) bag->drops.push_back({e.guid, e.count, e.drop});
                           return std::shared_ptr<IDropDefinition>(bag);
                       },
                       "CountedRandomDropDefinition failed to calculate next drop"};

const Drop kA = Drop::Int("zombie_card", "A", 1);
const Drop kB = Drop::Int("zombie_card", "B", 1);

// Runs each case against one controller holding builders for both bag types and for the fixed
// leaves. The bag under test draws a leaf definition through that same controller, and both bag
// builders count in the same preferences.
struct RandomBag : ::testing::TestWithParam<BagKind> {
    // Declared ahead of the builders because they are given its address. Members are destroyed in
    // reverse order, so it is still alive when the fixture lets go of them.
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
    DropController controller;
    std::shared_ptr<FixedDropBuilder> leaves = std::make_shared<FixedDropBuilder>();
    // Kept as a member because the tests read and set counters through it, even when the bag under
    // test is of the counted kind. That works since the counters sit in the shared preferences.
    std::shared_ptr<BagRandomDropBuilder> bagBuilder = std::make_shared<BagRandomDropBuilder>(controller, &prefs);
    std::shared_ptr<FixedDropDefinition> a = Fixed(kA, "A");
    std::shared_ptr<FixedDropDefinition> b = Fixed(kB, "B");

    void SetUp() override {
        controller.RegisterBuilder(leaves);
        controller.RegisterBuilder(bagBuilder);
        controller.RegisterBuilder(std::make_shared<CountedRandomDropBuilderImpl>(controller, &prefs));
    }
    std::shared_ptr<IDropDefinition> Make(const std::vector<EntrySpec>& entries, bool autoReset = true) {
        return GetParam().make(entries, autoReset);
    }
    int Counter(const std::string& guid) { return bagBuilder->GetDropCount(guid); }
};

TEST_P(RandomBag, AutoResetDrawsEachEntryItsCountThenRefillsInTheQuery) {
    // The order of draws depends on the seed, but the set of three must not, so several seeds are
    // tried, each from empty counters.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        prefs.DeleteAll();
        hm::core::MersenneRandom random(seed);
        hm::core::ScopedRng scoped(random);
        auto bag = Make({{"guid-a", 2, a}, {"guid-b", 1, b}});
        std::vector<std::string> keys;
        for (int i = 0; i < 3; ++i) keys.push_back(controller.BuildDrop(bag.get()).ItemKey());
        // Sorting removes the random order and leaves just the number of times each entry came up:
        // A twice, B once.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"A", "A", "B"})) << "seed " << seed;
        EXPECT_EQ(Counter("guid-a"), 2);
        EXPECT_EQ(Counter("guid-b"), 1);

        // HasDrop is not a pure query for an auto-reset bag. It finds both entries used up and
        // sets their counters to 0, so asking alone can change saved state.
        EXPECT_TRUE(controller.HasDrop(bag.get()));
        EXPECT_EQ(Counter("guid-a"), 0) << "the fourth query starts a new cycle";
        EXPECT_EQ(Counter("guid-b"), 0);
    }
}

TEST_P(RandomBag, WithoutAutoResetAnExhaustedBagHasNoDrop) {
    auto bag = Make({{"guid-a", 2, a}, {"guid-b", 1, b}}, /*autoReset=*/false);
    // Three draws use up 2 + 1, whichever order they come in, so no random source has to be
    // scripted.
    for (int i = 0; i < 3; ++i) controller.BuildDrop(bag.get());
    EXPECT_FALSE(controller.HasDrop(bag.get()));
    EXPECT_THROW(controller.BuildDrop(bag.get()), NoDropException);
    // Neither the failed query nor the failed build may touch the counters.
    EXPECT_EQ(Counter("guid-a"), 2);
    EXPECT_EQ(Counter("guid-b"), 1);
}

// Candidates A (2 draws left) and B (1 left): r = 3 * value; the first whose running sum reaches r.
TEST_P(RandomBag, TheRandomNumberPicksByRemainingDraws) {
    // The total is 2 + 1 = 3. The value 2/3 gives r = 2, which A's sum of 2 just reaches; 0.7
    // gives r = 2.1, which passes A and is reached by B's sum of 3. The ends 0 and 1 are both
    // valid and pick the first and the last candidate.
    const struct {
        float value;
        const char* chosen;
    } cases[] = {{0.0f, "A"}, {0.5f, "A"}, {2.0f / 3.0f, "A"}, {0.7f, "B"}, {1.0f, "B"}};
    for (const auto& c : cases) {
        // Without this the draws of the previous case would lower the remaining counts and shift
        // the boundary between A and B.
        prefs.DeleteAll();
        hm::core::ScriptedRandom random({c.value});
        hm::core::ScopedRng scoped(random);
        auto bag = Make({{"guid-a", 2, a}, {"guid-b", 1, b}});
        EXPECT_EQ(controller.BuildDrop(bag.get()).ItemKey(), c.chosen) << "value " << c.value;
    }
}

TEST_P(RandomBag, ASingleDroppableEntryIsChosenWhateverTheNumber) {
    for (float value : {0.0f, 0.3f, 1.0f}) {
        prefs.DeleteAll();
        hm::core::ScriptedRandom random({value});
        hm::core::ScopedRng scoped(random);
        auto bag = Make({{"guid-a", 3, a}, {"guid-b", 1, b}});
        // An unavailable entry drops out of the weights. The total is then A's 3, not 4, so even
        // the value 1 gives r = 3 and stays with A.
        b->available = false;
        EXPECT_EQ(controller.BuildDrop(bag.get()), kA);
        // The leaf belongs to the fixture and is reused by the next pass, so its state is put
        // back.
        b->available = true;
    }
}

TEST_P(RandomBag, AnEntryWithoutADropKeepsItsDrawsAndTheCycleResetsAroundIt) {
    // The highest valid number selects the last candidate. Since A is blocked, B is the sole
    // candidate with total 1, and r = 1 reaches it.
    hm::core::ScriptedRandom random({1.0f});
    hm::core::ScopedRng scoped(random);
    auto bag = Make({{"guid-a", 1, a}, {"guid-b", 1, b}});
    a->available = false;
    EXPECT_EQ(controller.BuildDrop(bag.get()), kB) << "never A, even with the highest number";
    EXPECT_EQ(Counter("guid-a"), 0);

    // A still has its draw but cannot give a drop, and B has used its own. Waiting for A would
    // block the bag, so the cycle restarts and B becomes available again.
    EXPECT_TRUE(controller.HasDrop(bag.get())) << "only the blocked entry has draws left: a new cycle";
    EXPECT_EQ(Counter("guid-b"), 0);

    b->available = false;
    EXPECT_FALSE(controller.HasDrop(bag.get())) << "after the reset nothing is droppable either";
}

TEST_P(RandomBag, CountersLiveInThePreferencesUnderTheEntryGuidAndAreShared) {
    // Both entries use one guid and so one counter. Either may be picked, yet the counter goes 0,
    // 1, 2 and then meets the limit of both at once.
    auto bag = Make({{"shared", 2, a}, {"shared", 2, b}}, /*autoReset=*/false);
    controller.BuildDrop(bag.get());
    EXPECT_EQ(prefs.GetInt("shared"), 1);
    controller.BuildDrop(bag.get());
    EXPECT_FALSE(controller.HasDrop(bag.get())) << "two draws of one shared counter exhaust both entries";
    // Putting the counter back by hand is the way out here, as this bag does not refill itself.
    bagBuilder->SetDropCount("shared", 0);
    EXPECT_TRUE(controller.HasDrop(bag.get()));
}

TEST_P(RandomBag, AnEmptyBagHasNoDrop) {
    // Auto-reset is on by default in Make, so this also shows that a reset cannot conjure a drop
    // out of no entries.
    auto bag = Make({});
    EXPECT_FALSE(controller.HasDrop(bag.get()));
    EXPECT_THROW(controller.BuildDrop(bag.get()), NoDropException);
}

TEST_P(RandomBag, ANumberBeyondTheTotalLogsAndBuildsTheFirstCandidateWithoutCounting) {
    // The value 2 lies outside the 0 to 1 range used elsewhere: r = 6 is above the total of 3, so
    // no running sum reaches it. The first candidate is still built, but its counter stays 0 and
    // the draw costs nothing.
    hm::core::ScriptedRandom random({2.0f});
    hm::core::ScopedRng scoped(random);
    hm::core::ScopedLogCapture log;
    auto bag = Make({{"guid-a", 2, a}, {"guid-b", 1, b}});
    EXPECT_EQ(controller.BuildDrop(bag.get()), kA);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, GetParam().failureLog));
    EXPECT_EQ(Counter("guid-a"), 0);
}

TEST_P(RandomBag, ATamperedCounterDoesNotOverflowTheWeight) {
    // The remaining draws are the limit minus the counter: INT_MAX - INT_MIN is 4294967295 for a
    // 32-bit int, far beyond that type. The entry must still be drawn and its negative counter
    // raised by exactly one.
    bagBuilder->SetDropCount("guid-a", INT_MIN);
    auto bag = Make({{"guid-a", INT_MAX, a}});
    EXPECT_EQ(controller.BuildDrop(bag.get()), kA);
    EXPECT_EQ(Counter("guid-a"), INT_MIN + 1);
}

TEST_P(RandomBag, AMissingNestedDefinitionIsTheControllersNullError) {
    // The null is not filtered out by the bag. It reaches the controller, whose exception carries
    // the argument name "definition".
    auto bag = Make({{"guid-a", 1, nullptr}});
    EXPECT_EQ(Testing::MessageOf<hm::core::ArgumentNullException>([&] { controller.HasDrop(bag.get()); }),
              "definition");
}

// Every TEST_P above runs once per kind, and the generator names the runs Bag and Counted instead
// of numbering them.
INSTANTIATE_TEST_SUITE_P(BothBags, RandomBag, ::testing::Values(kBag, kCounted),
                         [](const auto& info) { return std::string(info.param.name); });

// The two types clamp differently: a bag entry may have count 0 and so never be drawn, whereas a
// counted entry is raised to at least 1. Empty guids are filled in, also in bags nested below, but
// existing text such as "kept" is left alone because saved counters are stored under it.
TEST(RandomBagDefinition, NormalisingFixesCountsAndGuidsAndRecurses) {
    BagRandomDropDefinition nested;
    auto inner = std::make_shared<BagRandomDropDefinition>();
    inner->drops.push_back({.guid = "", .count = -1, .drop = nullptr});
    nested.drops.push_back({.guid = "", .count = -3, .drop = inner});
    nested.OnValidate();
    EXPECT_EQ(nested.drops[0].count, 0);
    EXPECT_TRUE(hm::core::IsGuidText(nested.drops[0].guid));
    EXPECT_EQ(inner->drops[0].count, 0);
    EXPECT_TRUE(hm::core::IsGuidText(inner->drops[0].guid));

    CountedRandomDropDefinition counted;
    counted.drops.push_back({.guid = "kept", .count = 0, .drop = nullptr});
    counted.OnValidate();
    EXPECT_EQ(counted.drops[0].count, 1);
    EXPECT_EQ(counted.drops[0].guid, "kept");

    EXPECT_EQ(BagRandomDropDefinition::Entry{}.count, 1) << "a new entry draws once";
    EXPECT_TRUE(hm::core::IsGuidText(BagRandomDropDefinition::Entry{}.guid));
}

// Guids are collected depth first: g1, then g2 from the bag inside that entry, then g3. The title
// adds up just the bag's own counts, 2 + 1 = 3, and leaves out the nested entry's 1.
TEST(RandomBagDefinition, UsedGuidsAndTitle) {
    auto inner = std::make_shared<BagRandomDropDefinition>();
    inner->drops.push_back({.guid = "g2", .count = 1, .drop = nullptr});
    BagRandomDropDefinition bag;
    bag.drops.push_back({.guid = "g1", .count = 2, .drop = inner});
    bag.drops.push_back({.guid = "g3", .count = 1, .drop = nullptr});
    EXPECT_EQ(bag.EnumerateUsedGuids(), (std::vector<std::string>{"g1", "g2", "g3"}));
    EXPECT_EQ(bag.Title(), "Bag Drops (x3)");
    EXPECT_EQ(BagRandomDropDefinition{}.Title(), "Bag Drops (x0)");

    CountedRandomDropDefinition counted;
    counted.drops.push_back({.guid = "c1", .count = 4, .drop = Fixed(kA)});
    EXPECT_EQ(counted.EnumerateUsedGuids(), (std::vector<std::string>{"c1"}));
    EXPECT_EQ(counted.Title(), "Bag Drops (x4)");
}

}  // namespace
}  // namespace Velloran::DropSystem::DropBuilders
