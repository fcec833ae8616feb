/*
 * Drives SequenceDropBuilder through a real DropController, with fixed one-drop leaves as the
 * elements of each sequence. The controller finds the builder for a definition, and the sequence
 * builder in turn asks the controller for its elements, so both builders have to be registered
 * before the first build. The position in a sequence lives in the builder and not in the
 * definition, so the tests depend on the order of the BuildDrop calls.
 */
#include <gtest/gtest.h>

#include "foundation/drops/builders/SequenceDropBuilder.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {
namespace {

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropController;
using Velloran::DropSystem::Testing::Fixed;
using Velloran::DropSystem::Testing::FixedDropBuilder;

struct SequenceDrops : ::testing::Test {
    DropController controller;
    std::shared_ptr<FixedDropBuilder> leaves = std::make_shared<FixedDropBuilder>();
    std::shared_ptr<SequenceDropBuilder> sequences = std::make_shared<SequenceDropBuilder>(controller);

    void SetUp() override {
        controller.RegisterBuilder(leaves);
        controller.RegisterBuilder(sequences);
    }
};

TEST_F(SequenceDrops, OneIndexServesEverySequenceInTurn) {
    SequenceDropDefinition first;
    for (const char* key : {"A", "B", "C"}) first.drops.push_back(Fixed(Drop::Int("hard_currency", key, 1), key));
    SequenceDropDefinition second;
    for (const char* key : {"P", "Q", "R"}) second.drops.push_back(Fixed(Drop::Int("hard_currency", key, 1), key));

    // The index runs 0, 1, 2, 0, 1 over the five calls: A and B from the first, R at 2 from the
    // second, then A and Q after the wrap.
    std::string keys;
    keys += controller.BuildDrop(&first).ItemKey();
    keys += controller.BuildDrop(&first).ItemKey();
    keys += controller.BuildDrop(&second).ItemKey();
    keys += controller.BuildDrop(&first).ItemKey();
    keys += controller.BuildDrop(&second).ItemKey();
    EXPECT_EQ(keys, "ABRAQ") << "the second sequence continues from the shared index, which wraps";
    // Five builds of three elements each make 15 leaf builds, although one drop is returned per
    // call.
    EXPECT_EQ(leaves->buildCalls, 15) << "every available element is built each time";
}

TEST_F(SequenceDrops, ElementsWithoutADropAreLeftOut) {
    auto a = Fixed(Drop::Int("hard_currency", "A", 1), "A");
    auto b = Fixed(Drop::Int("hard_currency", "B", 1), "B");
    SequenceDropDefinition sequence;
    sequence.drops = {a, b};
    // Changing the leaf after it was put in the sequence still counts, because the definition
    // shares the pointer and availability is asked for at build time.
    a->available = false;
    EXPECT_TRUE(controller.HasDrop(&sequence));
    EXPECT_EQ(controller.BuildDrop(&sequence).ItemKey(), "B");
    EXPECT_EQ(controller.BuildDrop(&sequence).ItemKey(), "B") << "index 1 is past the one built drop: back to 0";
    // With both leaves unavailable no element is left to give, so the sequence itself reports no
    // drop.
    b->available = false;
    EXPECT_FALSE(controller.HasDrop(&sequence));
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
