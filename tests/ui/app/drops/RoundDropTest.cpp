/*
 * Checks that a round number picks its drop from a list that repeats, and that an empty list gives
 * no drop but a warning.
 */
#include "ui/app/drops/RoundDrop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Log.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Velloran::DropSystem::Drop;

TEST(RoundDrop, EachRoundTakesTheNextDropAndAnEmptyListGrantsNothing) {
    const std::vector<Drop> drops{Drop::Int("hard_currency", "Gems", 10), Drop::Int("hard_currency", "Gems", 20),
                                  Drop::Int("hard_currency", "Gems", 30)};
    // With three drops, round 7 wraps to index 1 and gives 20. Round -1 wraps to the last drop,
    // where a plain C++ remainder would give -1.
    const struct {
        int round;
        int amount;
    } cases[] = {{0, 10}, {1, 20}, {2, 30}, {3, 10}, {7, 20}, {-1, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.round);
        EXPECT_EQ(RoundDrop::Pick(drops, c.round, "Gem_Pack")->IntAmount(), c.amount);
    }

    hm::core::ScopedLogCapture log;
    EXPECT_FALSE(RoundDrop::Pick({}, 4, "Starter_Pack").has_value());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Warning, "[Drops] 'Starter_Pack' has no drops for round 4: nothing is granted"));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
