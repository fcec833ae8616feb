/*
 * Checks a drop that is selected by the current value of an integer variable. The selector holds
 * entries with a lower bound, and the last listed entry whose bound the value reaches supplies the
 * drop. Tests set the variable, then ask the controller, which passes the question on to the
 * chosen leaf.
 */
#include <gtest/gtest.h>

#include "foundation/drops/NoDropException.h"
#include "foundation/drops/builders/IntVariableSelectorDropBuilder.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace Velloran::DropSystem::DropBuilders {
namespace {

using Testing::Fixed;
using Testing::FixedDropBuilder;
using Testing::FixedDropDefinition;

struct IntVariableSelector : ::testing::Test {
    DropController controller;
    // The selector keeps a plain pointer to this variable, set in SetUp, so both live in the
    // fixture for the whole test.
    Skerrow::Globals::GlobalVariableInt level{{.name = "Level", .customKey = "level"}};
    std::shared_ptr<FixedDropDefinition> x = Fixed(Drop::Int("hard_currency", "X", 1), "X");
    std::shared_ptr<FixedDropDefinition> y = Fixed(Drop::Int("hard_currency", "Y", 1), "Y");
    IntVariableSelectorDropDefinition selector;

    void SetUp() override {
        controller.RegisterBuilder(std::make_shared<FixedDropBuilder>());
        controller.RegisterBuilder(std::make_shared<IntVariableSelectorDropBuilder>(controller));
        selector.variable = &level;
    }
    // The updater is static and outlives the fixture, so it is cleared while the variable still
    // exists.
    void TearDown() override { Skerrow::Globals::GlobalsUpdater::Reset(); }
};

TEST_F(IntVariableSelector, TheBandOfTheValueDecides) {
    selector.entries = {{.fromValue = 0, .drop = x}, {.fromValue = 10, .drop = y}};
    // Each pair sits on an edge: 9 is the last value of the first band and 10 the first of the
    // second, which has no upper end.
    const struct {
        int value;
        const char* key;
    } cases[] = {{0, "X"}, {9, "X"}, {10, "Y"}, {2'000'000'000, "Y"}};
    for (const auto& c : cases) {
        level.SetValue(c.value);
        ASSERT_TRUE(controller.HasDrop(&selector)) << c.value;
        EXPECT_EQ(controller.BuildDrop(&selector).ItemKey(), c.key) << c.value;
    }
}

TEST_F(IntVariableSelector, AValueBelowEveryBandHasNoDrop) {
    selector.entries = {{.fromValue = 0, .drop = x}, {.fromValue = 10, .drop = y}};
    level.SetValue(-1);
    EXPECT_FALSE(controller.HasDrop(&selector));
    EXPECT_EQ(Testing::MessageOf<NoDropException>([&] { controller.BuildDrop(&selector); }),
              "No drop at 'Velloran.DropSystem.DropBuilders.IntVariableSelectorDropDefinition'");
}

TEST_F(IntVariableSelector, WithUnsortedEntriesTheLaterMatchWins) {
    // The value 15 reaches both bounds. X wins because it is listed later, although 10 is the
    // closer bound, so the order of entries matters.
    selector.entries = {{.fromValue = 10, .drop = y}, {.fromValue = 0, .drop = x}};
    level.SetValue(15);
    EXPECT_EQ(controller.BuildDrop(&selector).ItemKey(), "X");
}

TEST_F(IntVariableSelector, ASelectedEntryWithoutADropHasNone) {
    selector.entries = {{.fromValue = 0, .drop = x}, {.fromValue = 10, .drop = y}};
    // The value 12 selects Y, and X must not step in when Y is unavailable.
    level.SetValue(12);
    y->available = false;
    EXPECT_FALSE(controller.HasDrop(&selector)) << "no fall back to an earlier band";
}

}  // namespace
}  // namespace Velloran::DropSystem::DropBuilders
