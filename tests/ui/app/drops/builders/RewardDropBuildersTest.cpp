/*
 * Writes drop definitions as JSON, loads them through the asset cache and builds them with the
 * reward builders, comparing the finished drops. A definition names its variables and nested
 * definitions by text; resolvers set in SetUp turn the variable names into the fixture's own
 * variables. Build then runs the controller with scripted random numbers, so each amount is exact.
 * Types and resolvers are static and have to be in place before the first load, and are cleared
 * again after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/DropController.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/NoDropException.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/core/Random.h"
#include "platform/engine/assets/AssetException.h"
#include "platform/engine/assets/Assets.h"
#include "tests/foundation/drops/DropAssetsKit.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/support/TempDir.h"
#include "meta/rewards/GameDropDefinitions.h"
#include "ui/app/drops/builders/CurrencyDropBuilders.h"
#include "ui/app/drops/builders/ManualChestDropBuilder.h"
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {
namespace {

using ECS::Code::Rewards::RegisterGameDropDefinitions;
using ECS::Code::Rewards::SetBigDoubleVariableResolver;
using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropDefinitionTypes;
using Velloran::DropSystem::ScriptableDropDefinition;

// The builders registered as the game's modules register them, and definition assets written to
// a fresh folder and read through the engine's asset cache.
struct RewardDropBuilders : ::testing::Test, Velloran::DropSystem::Testing::DropAssets {
    // Definitions refer to this variable by its `name`, as in "n": "globals/Level". Tests set its
    // value before they build.
    Skerrow::Globals::GlobalVariableInt level{{.name = "globals/Level", .customKey = "level"}};
    Skerrow::Globals::GlobalVariableBigDouble rate{{.name = "globals/BloodRate", .customKey = "blood_rate"}};
    Velloran::DropSystem::DropController controller;

    void SetUp() override {
        RegisterGameDropDefinitions();
        DropDefinitionTypes::RegisterAsset<Velloran::DropSystem::Testing::FixedDropDefinition>("FixedDropDefinition");
        // Both resolvers return null for an unknown name, which makes loading the definition fail
        // with that name in the error.
        DropDefinitionTypes::SetIntVariableResolver(
            [this](const std::string& name) { return name == "globals/Level" ? &level : nullptr; });
        SetBigDoubleVariableResolver([this](const std::string& name) { return name == "globals/BloodRate" ? &rate : nullptr; });
        controller.RegisterBuilder(std::make_shared<Velloran::DropSystem::Testing::FixedDropBuilder>());
        // The chest builder gets the controller because the drops inside a chest come from other
        // definitions, each with its own builder. The champion collection builder is missing here,
        // since it needs a champion and is registered by its own test.
        controller.RegisterBuilder(std::make_shared<ManualChestDropBuilder>(controller));
        controller.RegisterBuilder(std::make_shared<BigDoubleVariableCurrencyDropBuilder>());
        controller.RegisterBuilder(std::make_shared<LinearCurrencyDropBuilder>());
        controller.RegisterBuilder(std::make_shared<LinearCurrencyDropBigDoubleBuilder>());
        controller.RegisterBuilder(std::make_shared<HardCurrencyDropBuilder>());
    }
    // The resolvers are static and capture `this`. Left in place, they would point to a destroyed
    // fixture in the next test.
    void TearDown() override {
        DropDefinitionTypes::ResetForTests();
        SetBigDoubleVariableResolver(nullptr);
        Skerrow::Globals::GlobalsUpdater::Reset();
    }
    Drop Build(const std::string& name, std::vector<float> random = {0.5f}) {
        // `scripted` is declared before `scope` so that it outlives it: the scope makes it the
        // current random source until this function returns.
        hm::core::ScriptedRandom scripted(std::move(random));
        hm::core::ScopedRng scope(scripted);
        return controller.BuildDrop(Load(name).get());
    }
};

TEST_F(RewardDropBuilders, ALinearDropIsBasePlusStepTimesTheVariable) {
    Write("drops/Bones", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Bones",
        "baseAmount": 100, "stepAmount": 10, "n": "globals/Level"})");
    level.SetValue(3);
    // 100 + 10 * 3 = 130.
    EXPECT_EQ(Build("drops/Bones"), Drop::BigDouble("currency", "Bones", BigDouble(130)));

    Write("drops/Huge", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropBigDoubleDefinition", "currencyKey": "Bones",
        "baseAmount": "1E+2", "stepAmount": 2, "n": "globals/BloodRate"})");
    rate.SetValue(BigDouble(5));
    // "1E+2" is 100, so the amount is 100 + 2 * 5 = 110.
    EXPECT_EQ(Build("drops/Huge").BigDoubleAmount(), BigDouble(110)) << "a big-number base in its text form";
}

TEST_F(RewardDropBuilders, TheRandomPartIsAMultipleOfTheStepAndReachesTheTopOnlyAtOne) {
    Write("drops/Round5", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Blood",
        "baseAmount": 100, "n": "globals/Level", "randomAmountRange": 5, "randomAmountRound": 5})");
    // A range of 5 in steps of 5 allows -5, 0 and +5 around the base of 100. The two steps split
    // the random number: below 0.5 gives 95, from 0.5 up to but not including 1 gives 100, and
    // only exactly 1 gives 105. No `stepAmount` is written, so the level adds nothing.
    const struct {
        float u;
        double amount;
    } cases[] = {{0.0f, 95}, {0.25f, 95}, {0.4999f, 95}, {0.5f, 100}, {0.75f, 100}, {0.9999f, 100}, {1.0f, 105}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.u);
        EXPECT_EQ(Build("drops/Round5", {c.u}).BigDoubleAmount(), BigDouble(c.amount));
    }
    // A range of 20 in steps of 5: -20, -15 ... +20.
    EXPECT_EQ(LinearRandomPart(BigDouble(20), BigDouble(5), 0.3f), BigDouble(-10));
    // The span from -20 to +20 has 8 steps of 5. In the check before this one, 0.3 * 8 = 2.4 is
    // cut to 2 steps, which gives -20 + 10 = -10; here 0 steps give the low end.
    EXPECT_EQ(LinearRandomPart(BigDouble(20), BigDouble(5), 0.0f), BigDouble(-20));
    EXPECT_EQ(LinearRandomPart(BigDouble::Zero, BigDouble(1), 1.0f), BigDouble::Zero);
}

TEST_F(RewardDropBuilders, ReadingNormalisesAsTheEditorDoesAndNamesBadFields) {
    Write("drops/Odd", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Blood",
        "n": "globals/Level", "randomAmountRange": -3, "randomAmountRound": 0})");
    const auto odd = std::dynamic_pointer_cast<const LinearCurrencyDropDefinition>(Load("drops/Odd"));
    ASSERT_NE(odd, nullptr);
    // A negative range becomes 0 and a rounding step of 0 becomes 1, so the random part stays well
    // defined: it is then 0 whatever number is drawn.
    EXPECT_EQ(odd->randomAmountRange, BigDouble::Zero);
    EXPECT_EQ(odd->randomAmountRound, BigDouble(1));
    // The base and step amounts are left out of the asset and read as 0.
    EXPECT_EQ(odd->HelpText(), "0 + 0 * globals/Level + random(-0, 0, step=1)");

    Write("drops/NoVariable", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Blood",
        "n": "globals/Nothing"})");
    // Bad definitions are refused when they are loaded, before anything is built, and the message
    // names the variable or field so that the asset can be corrected.
    EXPECT_NE(LoadError("drops/NoVariable").find("no GlobalVariableInt named 'globals/Nothing'"), std::string::npos)
        << LoadError("drops/NoVariable");
    Write("drops/BadAmount", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Blood",
        "n": "globals/Level", "baseAmount": true})");
    EXPECT_NE(LoadError("drops/BadAmount").find("baseAmount"), std::string::npos) << LoadError("drops/BadAmount");
    Write("drops/ChestWithoutKey", R"({"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Chest",
        "drops": []})");
    // The key is required for the "Chest" type only; a "Combine" definition loads without one.
    EXPECT_NE(LoadError("drops/ChestWithoutKey").find("chestKey"), std::string::npos);
}

TEST_F(RewardDropBuilders, GemsAndVariableDropsHaveTheirAmounts) {
    Write("drops/Gems25", R"({"kind": "dropDefinition", "type": "HardCurrencyDropDefinition", "hardCurrencyKey": "Gems",
        "amount": 25})");
    EXPECT_EQ(Build("drops/Gems25"), Drop::Int("hard_currency", "Gems", 25));

    Write("drops/BloodHour", R"({"kind": "dropDefinition", "type": "BigDoubleVariableCurrencyDropDefinition",
        "currencyKey": "Blood", "value": "globals/BloodRate", "coefficient": 60})");
    rate.SetValue(BigDouble(2.5));
    // The variable times the coefficient: 2.5 * 60 = 150.
    EXPECT_EQ(Build("drops/BloodHour"), Drop::BigDouble("currency", "Blood", BigDouble(150)));
}

TEST_F(RewardDropBuilders, AManualChestHoldsTheDropsOfTheDefinitionsThatHaveOne) {
    Write("drops/Gems5", R"({"kind": "dropDefinition", "type": "HardCurrencyDropDefinition", "hardCurrencyKey": "Gems",
        "amount": 5})");
    Write("drops/Bones", R"({"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Bones",
        "baseAmount": 40, "n": "globals/Level"})");
    Write("drops/Sold", R"({"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "hard_currency",
        "itemKey": "Key_Wood_Chest", "amount": 1})");
    // The asset cache hands out the same object for the same name, so this change is still seen
    // when a chest that lists "drops/Sold" is built later.
    std::dynamic_pointer_cast<const Velloran::DropSystem::Testing::FixedDropDefinition>(Load("drops/Sold"))->available =
        false;
    Write("drops/Wood", R"({"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Chest",
        "chestKey": "Wood_Chest", "drops": ["drops/Gems5", "drops/Sold", "drops/Bones"]})");
    Write("drops/Pair", R"({"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Combine",
        "drops": ["drops/Gems5", "drops/Bones"]})");
    Write("drops/One", R"({"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Combine",
        "drops": ["drops/Sold", "drops/Gems5"]})");
    Write("drops/Empty", R"({"kind": "dropDefinition", "type": "ManualChestDropDefinition", "dropType": "Chest",
        "chestKey": "Wood_Chest", "drops": ["drops/Sold"]})");

    const Drop gems = Drop::Int("hard_currency", "Gems", 5);
    const Drop bones = Drop::BigDouble("currency", "Bones", BigDouble(40));
    // The unavailable drop is skipped without an error, and the others keep the order in which the
    // definition lists them.
    EXPECT_EQ(Build("drops/Wood"), Drop::LootBox("chest", "Wood_Chest", std::vector<Drop>{gems, bones}));
    EXPECT_EQ(Build("drops/Pair"), Drop::LootBox("list", "list", std::vector<Drop>{gems, bones}));
    EXPECT_EQ(Build("drops/One"), gems) << "one drop combined stays itself";
    // When no listed definition has a drop, the chest has none either. HasDrop says so beforehand,
    // and BuildDrop throws instead of returning an empty chest.
    EXPECT_FALSE(controller.HasDrop(Load("drops/Empty").get()));
    EXPECT_THROW(controller.BuildDrop(Load("drops/Empty").get()), Velloran::DropSystem::NoDropException);
}

// The champion as the collection builder sees it.
struct ChampionStub final : IMegaKnightDropSource {
    // Gates the whole collection: at 0 there is no drop at all.
    std::int32_t rowRank = 1;
    // Gates the body parts only: at 0 they are left out, while other items of the collection stay.
    std::int32_t rank = 1;
    std::vector<InventoryItem> items;
    std::int32_t ChampionRowRank() const override { return rowRank; }
    std::int32_t MegaKnightRank() const override { return rank; }
    std::vector<InventoryItem> InventoryItems() const override { return items; }
};

TEST_F(RewardDropBuilders, AChampionCollectionIsSevenChestsOfOneCardPerItemAndRank) {
    ChampionStub champion;
    // Six items of the wanted collection, in categories 0 to 5. The gold helmet added next must
    // not appear, which the count of 6 cards per chest proves.
    for (int i = 0; i < 6; ++i) champion.items.push_back({.key = "Iron_" + std::to_string(i), .category = i, .collection = "Iron"});
    champion.items.push_back({.key = "Gold_Helmet", .category = 0, .collection = "Gold"});
    controller.RegisterBuilder(std::make_shared<MegaKnightCollectionDropBuilder>(champion));
    Write("drops/IronSet", R"({"kind": "dropDefinition", "type": "MegaKnightCollectionDropDefinition", "collectionKey": "Iron"})");

    const Drop set = Build("drops/IronSet");
    EXPECT_TRUE(set.ItemTypeIs("chest"));
    EXPECT_EQ(set.ItemKey(), "Iron");
    ASSERT_EQ(set.LootBoxDrops().size(), 7u);
    for (int rank = 1; rank <= 7; ++rank) {
        // The chests lie in order of rank from 1 to 7, so rank 1 is at index 0.
        const Drop& chest = set.LootBoxDrops()[static_cast<size_t>(rank - 1)];
        EXPECT_TRUE(chest.ItemTypeIs("chest"));
        EXPECT_EQ(chest.ItemKey(), "Iron");
        ASSERT_EQ(chest.LootBoxDrops().size(), 6u) << "rank " << rank;
        // The rank is part of the card's key: the third item at rank 4 is "Iron_2$4". The amount
        // is 1 at every rank.
        EXPECT_EQ(chest.LootBoxDrops()[2], Drop::Int("mega_knight_card", "Iron_2$" + std::to_string(rank), 1));
    }

    // The stub is changed after the builder was registered, and the next build follows it, so the
    // champion is read at each build and not copied at registration.
    champion.rank = 0;  // body parts wait for the champion's first rank
    champion.items.push_back({.key = "Iron_Banner", .category = 9, .collection = "Iron"});
    // The items in categories 0 to 5 drop out at rank 0, and only the banner in category 9 is left
    // in the first chest.
    EXPECT_EQ(Build("drops/IronSet").LootBoxDrops()[0].LootBoxDrops(),
              std::vector<Drop>{Drop::Int("mega_knight_card", "Iron_Banner$1", 1)});
    champion.rowRank = 0;
    EXPECT_FALSE(controller.HasDrop(Load("drops/IronSet").get())) << "no collection while the champion is locked";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
