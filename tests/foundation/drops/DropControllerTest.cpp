/*
 * Drops are built from definitions and then opened by handlers, with the controller standing
 * between the two. A definition's exact runtime type picks its builder, which is asked whether a
 * drop exists before it is told to build one. Opening flattens nested loot boxes into leaves and
 * matches each leaf to a handler. All leaves are checked before the first is opened, so a failed
 * check credits nothing and the same drop can be tried again. Builders count their calls and
 * handlers write to one shared journal, which lets the tests see what was called and in which
 * order.
 */
#include <gtest/gtest.h>

#include "foundation/drops/DropController.h"
#include "foundation/drops/NoDropException.h"
#include "platform/core/Exceptions.h"
#include "tests/foundation/drops/DropTestKit.h"

namespace Velloran::DropSystem {
namespace ControllerTesting {

// A definition type derived from a registered one: it has no builder of its own.
class DerivedFixedDefinition : public Testing::FixedDropDefinition {};

// A builder for another definition type, to be handed the wrong one.
class OtherDefinition : public ScriptableDropDefinition {};
// Both methods would succeed for any input that reached them, so an error seen when it is handed a
// foreign definition comes from the type check in the base class.
class OtherBuilder : public DropBuilder<OtherDefinition> {
protected:
    bool HasDrop(const OtherDefinition&) override { return true; }
    Drop Build(const OtherDefinition&) override { return Drop::Int("x", "x", 0); }
};

}  // namespace ControllerTesting

namespace {

using ControllerTesting::DerivedFixedDefinition;
using ControllerTesting::OtherBuilder;
using ControllerTesting::OtherDefinition;

using Testing::Fixed;
using Testing::FixedDropBuilder;
using Testing::FixedDropDefinition;
using Testing::MessageOf;
using Testing::OpenedDrop;
using Testing::RecordingHandler;

struct DropControllerTest : ::testing::Test {
    DropController controller;
    // Shared with the controller, so tests can read the call counters of the very builder the
    // controller uses.
    std::shared_ptr<FixedDropBuilder> builder = std::make_shared<FixedDropBuilder>();
    std::vector<OpenedDrop> opened;

    void SetUp() override { controller.RegisterBuilder(builder); }
    // Every handler added here writes to the same journal, so the journal shows the order of
    // openings across handlers. The name tells two handlers of one item type apart; when left
    // empty it falls back to the item type.
    std::shared_ptr<RecordingHandler> AddHandler(const std::string& type, const std::string& name = "") {
        auto handler = std::make_shared<RecordingHandler>(type, opened, name);
        controller.RegisterHandler(handler);
        return handler;
    }
};

TEST_F(DropControllerTest, BuildsThroughTheBuilderOfTheExactTypeOnly) {
    auto gems = Fixed(Drop::Int("hard_currency", "Gems", 50), "drops/Gems50");
    EXPECT_TRUE(controller.HasDrop(gems.get()));
    EXPECT_EQ(controller.BuildDrop(gems.get()), Drop::Int("hard_currency", "Gems", 50));

    // It is a FixedDropDefinition by inheritance, and a builder for that type is registered, yet
    // the lookup does not fall back to the base class. Each new definition type needs a builder of
    // its own.
    DerivedFixedDefinition derived;
    EXPECT_EQ(MessageOf<hm::core::InvalidOperationException>([&] { controller.HasDrop(&derived); }),
              "No DropBuilder for Velloran.DropSystem.ControllerTesting.DerivedFixedDefinition");
    EXPECT_EQ(MessageOf<hm::core::InvalidOperationException>([&] { controller.BuildDrop(&derived); }),
              "No DropBuilder for Velloran.DropSystem.ControllerTesting.DerivedFixedDefinition");
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] { controller.HasDrop(nullptr); }), "definition");
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] { controller.BuildDrop(nullptr); }), "definition");
}

TEST_F(DropControllerTest, BuildingADefinitionWithoutADropThrowsWithoutCallingBuild) {
    auto gems = Fixed(Drop::Int("hard_currency", "Gems", 50), "drops/Gems50");
    gems->available = false;
    EXPECT_FALSE(controller.HasDrop(gems.get()));
    EXPECT_EQ(MessageOf<NoDropException>([&] { controller.BuildDrop(gems.get()); }),
              "No drop at 'drops/Gems50 (FixedDropDefinition)'");
    EXPECT_EQ(builder->buildCalls, 0);
    // One call is the direct question above, the other comes from inside BuildDrop, which asks
    // first and throws NoDropException before reaching Build.
    EXPECT_EQ(builder->hasDropCalls, 2);
}

TEST_F(DropControllerTest, RegistrationRefusesNullsAndASecondBuilderForOneType) {
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] { controller.RegisterBuilder(nullptr); }), "builder");
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] { controller.RegisterHandler(nullptr); }), "handler");
    // A different object for the same definition type: what clashes is the type it builds, not the
    // instance.
    auto second = std::make_shared<FixedDropBuilder>();
    EXPECT_THROW(controller.RegisterBuilder(second), hm::core::ArgumentException);
    auto gems = Fixed(Drop::Int("hard_currency", "Gems", 1));
    controller.BuildDrop(gems.get());
    EXPECT_EQ(builder->buildCalls, 1) << "the first builder stays in use";
    EXPECT_EQ(second->buildCalls, 0);
}

TEST_F(DropControllerTest, ABuilderHandedAnotherDefinitionTypeNamesBoth) {
    OtherBuilder other;
    FixedDropDefinition fixed;
    // The typed overrides are protected and accept only OtherDefinition. The interface takes any
    // definition pointer, so the type can only be checked at run time, and this is the route on
    // which a mismatch can occur.
    IDropBuilder& asInterface = other;
    EXPECT_EQ(MessageOf<hm::core::InvalidOperationException>([&] { asInterface.HasDrop(&fixed); }),
              "Cannot call 'OtherBuilder' handler with 'FixedDropDefinition' definition");
    EXPECT_EQ(MessageOf<hm::core::InvalidOperationException>([&] { asInterface.Build(&fixed); }),
              "Cannot call 'OtherBuilder' handler with 'FixedDropDefinition' definition");
    // A null has no type to name, so it gets the argument error instead of the mismatch message.
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] { asInterface.Build(nullptr); }), "definition");
    EXPECT_EQ(other.DropDefinitionType(), std::type_index(typeid(OtherDefinition)));
}

TEST_F(DropControllerTest, EachLeafGoesInOrderToTheFirstHandlerThatAcceptsIt) {
    AddHandler("currency", "first currency");
    AddHandler("hard_currency");
    AddHandler("currency", "second currency");
    const Drop a = Drop::BigDouble("currency", "bones", 10);
    const Drop b = Drop::BigDouble("currency", "blood", 20);
    const Drop gems = Drop::Int("hard_currency", "Gems", 5);
    // Two levels deep, so the expected order is depth first: the inner chest yields bones and
    // blood before the outer one goes on to the gems.
    const Drop chest = Drop::LootBox("chest", "wood",
                                     std::vector<Drop>{Drop::LootBox("chest", "inner", std::vector<Drop>{a, b}), gems});

    controller.OpenDrop(chest, DropSourceType::Iap, "store", "pack_small");

    ASSERT_EQ(opened.size(), 3u) << "the chests themselves reach no handler";
    EXPECT_EQ(opened[0].drop, a);
    EXPECT_EQ(opened[1].drop, b);
    EXPECT_EQ(opened[2].drop, gems);
    // Both currency handlers accept bones and blood, but registration order decides: the first
    // takes them and the second gets nothing.
    EXPECT_EQ(opened[0].handler, "first currency");
    EXPECT_EQ(opened[1].handler, "first currency");
    EXPECT_EQ(opened[2].handler, "hard_currency");
    // The source belongs to the whole opening, so leaves inside nested chests carry the same type,
    // name and key as the outermost drop.
    for (const OpenedDrop& o : opened) {
        EXPECT_EQ(o.sourceType, DropSourceType::Iap);
        EXPECT_EQ(o.sourceName, "store");
        EXPECT_EQ(o.sourceKey, "pack_small");
    }
}

TEST_F(DropControllerTest, ANullSourceKeyReachesTheHandlersAsNone) {
    AddHandler("hard_currency");
    controller.OpenDrop(Drop::Int("hard_currency", "Gems", 5), DropSourceType::Ads, "unit_drop", std::nullopt);
    ASSERT_EQ(opened.size(), 1u);
    // A missing key is legal and stays missing; it is not turned into an empty string. A missing
    // source name, by contrast, is an error.
    EXPECT_FALSE(opened[0].sourceKey.has_value());
}

TEST_F(DropControllerTest, ANullSourceNameFailsBeforeAnyHandlerIsAsked) {
    auto handler = AddHandler("hard_currency");
    EXPECT_EQ(MessageOf<hm::core::ArgumentNullException>([&] {
                  controller.OpenDrop(Drop::Int("hard_currency", "Gems", 5), DropSourceType::InGame, std::nullopt,
                                      "key");
              }),
              "sourceName");
    // Not even CanOpenDrop was called, so the source name is checked before the search for a
    // handler begins.
    EXPECT_EQ(handler->canOpenCalls, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DropControllerTest, ALeafWithoutAHandlerOpensNothingSoARetryOpensEachLeafOnce) {
    AddHandler("hard_currency");
    const Drop gems = Drop::Int("hard_currency", "Gems", 5);
    const Drop card = Drop::Int("zombie_card", "Walker", 2);
    // Bundles a drop with its source so that one object can be opened again later. The gems come
    // first and have a handler; the card after them has none.
    const PendingDrop pending{.dropSourceType = DropSourceType::InGame,
                              .dropSourceName = "level_completion_chest",
                              .dropSourceKey = std::nullopt,
                              .drop = Drop::LootBox("chest", "wood", std::vector<Drop>{gems, card})};

    EXPECT_EQ(MessageOf<hm::core::InvalidOperationException>([&] { controller.OpenDrop(pending); }),
              "No DropHandler for [Drop: type=zombie_card, key=Walker, intAmount=2]");
    EXPECT_TRUE(opened.empty()) << "the gems before the card must not be credited yet";

    AddHandler("zombie_card");
    // The same pending drop, now with both handlers present. Two journal entries in total, not
    // three, prove that the failed attempt had not already paid out the gems.
    controller.OpenDrop(pending);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].drop, gems);
    EXPECT_EQ(opened[1].drop, card);
    EXPECT_EQ(opened[0].sourceName, "level_completion_chest");
    EXPECT_FALSE(opened[0].sourceKey.has_value());
}

TEST_F(DropControllerTest, ALeafItsHandlerRefusesOpensNothing) {
    // The handler still claims every hard_currency drop by its type, but its CheckDrop throws for
    // a key outside this list. The refusal of "Rubies" therefore comes from the handler's check,
    // not from a missing handler.
    AddHandler("hard_currency")->knownKeys = {"Gems"};
    const Drop chest = Drop::LootBox("chest", "wood", std::vector<Drop>{Drop::Int("hard_currency", "Gems", 5),
                                                                        Drop::Int("hard_currency", "Rubies", 1)});

    EXPECT_EQ(MessageOf<hm::core::KeyNotFoundException>([&] { controller.CheckDrop(chest); }),
              "No hard_currency 'Rubies'");
    // OpenDrop runs the same check by itself, so a caller need not call CheckDrop first to be
    // protected from a half-opened chest.
    EXPECT_EQ(MessageOf<hm::core::KeyNotFoundException>(
                  [&] { controller.OpenDrop(chest, DropSourceType::InGame, "level_completion_chest", {}); }),
              "No hard_currency 'Rubies'");
    EXPECT_TRUE(opened.empty()) << "the gems before the unknown key must not be credited";
}

TEST_F(DropControllerTest, AnEmptyCombinedListOpensNothingAndSucceeds) {
    auto handler = AddHandler("hard_currency");
    // With no leaves there is nothing to find a handler for, so this is a success and not a "No
    // DropHandler" error.
    controller.OpenDrop(Drop::LootBox("list", "list", std::vector<Drop>{}), DropSourceType::InGame, "store", {});
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(handler->canOpenCalls, 0);
}

}  // namespace
}  // namespace Velloran::DropSystem
