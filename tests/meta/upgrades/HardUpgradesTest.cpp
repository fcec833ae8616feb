// Gem upgrades: their boosts on currencies and zombie cards, the saved recompute, and buying for
// gems (refused purchases change nothing; visibility is the shop's test, not the purchase's).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/progression/ZombieCardsModel.h"
#include "meta/upgrades/HardUpgradeDefInitializer.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "tests/meta/upgrades/UpgradeTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
namespace {

using Skerrow::Numeric::BigDouble;
using ZombieCollection::ZombieCardsModel;

// Adds gem upgrades and a small card collection to the common upgrade fixture. A test describes
// its rows with Gem, passes them to StartGems, and runs Frame so that the systems set the rows up
// and compute prices and visibility. Purchases then go through gems, and their effects are read
// from the rows, the currencies and the cards.
class HardUpgradesTest : public testing::UpgradeTest {
protected:
    // The base set-up runs first. Tables are then built before the card model, because the model
    // is given raw pointers to them.
    void SetUp() override {
        UpgradeTest::SetUp();
        deck_ = std::make_unique<Skerrow::Globals::GlobalVariableListString>(
            Skerrow::Globals::GlobalVariableListString::Setup{.name = "ZombieCardsDeck", .customKey = ""});
        rarityTable_ = testing::TableOf<ZombieCollection::ZombieCardRarityDataTable>(
            "ZombieCardRarities",
            {{.key = "Common",
              .baseRank = 1,
              .maxRank = 5,
              .points = std::make_shared<Brindlewick::QVF::FormulaProtectedIntList>(std::vector<std::string>{"10"})}});
        std::vector<ZombieCollection::ZombieCardDef> cards;
        // Both cards start at rank 1 with an energy cost of 5, the base that the spawn cost boosts
        // are measured against.
        for (const char* key : {"Zombie", "Zombie_Toxic"}) {
            ZombieCollection::ZombieCardDef card{.key = key, .baseEnergyCost = BigDouble(5)};
            card.rank = std::make_shared<Skerrow::SavedVariableInt>(std::string("Cards.") + key + ".rank", 1);
            card.points = std::make_shared<Skerrow::SavedVariableInt>(std::string("Cards.") + key + ".points", 0);
            cards.push_back(std::move(card));
        }
        cardTable_ = testing::TableOf<ZombieCollection::ZombieCardsDataTable>("ZombieCards", std::move(cards));
        cards_ = std::make_unique<ZombieCardsModel>(ZombieCardsModel::Setup{
            .dataTable =
                Models::TableProperty<ZombieCollection::ZombieCardsDataTable>(cardTable_.get(), &abVariant, {}),
            .rarityDataTable =
                Models::TableProperty<ZombieCollection::ZombieCardRarityDataTable>(rarityTable_.get(), &abVariant, {}),
            .zombieCardsDeck = deck_.get(),
            .locationIndex = &levelIndex});
        // The name is set before Initialize and appears in the model's messages; the test with an
        // unknown unit key looks for it in the log.
        cards_->SetName("ZombieCards");
        cards_->Initialize();
    }
    void TearDown() override {
        // The model holds pointers to the deck and the tables, but is declared before them and
        // would be destroyed after them. Releasing it here keeps it from outliving what it points
        // to.
        cards_.reset();
        UpgradeTest::TearDown();
    }

    // A gem upgrade of `maxRank` ranks costing 10, 20, 30 ... gems.
    static HardUpgradeDefComponent Gem(std::string key, std::int32_t maxRank = 3) {
        HardUpgradeDefComponent row{
            .key = key, .maxRank = maxRank, .baseVisible = true, .type = "Gems", .visibleInHardShop = true};
        // n is the current rank, so the ranks 0, 1 and 2 cost 10, 20 and 30.
        row.price = std::make_shared<HardUpgradeDefComponent::PriceList>(std::vector<std::string>{"10 + 10 * n"});
        row.rank = std::make_shared<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".rank", 0);
        row.currentVisible =
            std::make_shared<Skerrow::SavedVariableBool>("HardUpgrades." + key + ".currentVisible", false);
        // The price starts at 0 and the visible flag above at false; the first recompute replaces
        // them with real values.
        row.currentPrice = std::make_shared<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".currentPrice", 0);
        return row;
    }

    // Sets up the three systems in working order: the first turns table rows into entities with
    // their boosts, the second computes price and visibility, and the third sells. The table is
    // stored in the fixture because the initializer receives a pointer to it. Nothing can be
    // bought until a Frame has run.
    void StartGems(std::vector<HardUpgradeDefComponent> rows) {
        hardTable_ = testing::TableOf<HardUpgradeDataTable>("HardUpgrades", std::move(rows));
        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(1);
        group.Add<HardUpgradeDefInitializer>(
            Models::TableProperty<HardUpgradeDataTable>(hardTable_.get(), &abVariant, {}),
            HardUpgradeDefInitializer::Setup{
                .currencies = &Currencies(), .zombieCards = cards_.get(), .unitGroups = &Groups()});
        group.Add<HardUpgradeDefComputeSystem>(&Constructions());
        gems = group.Add<HardUpgradePurchaseSystem>(
            HardUpgradePurchaseSystem::Setup{.hardCurrencies = &HardCurrencies(),
                                             .constructions = &Constructions(),
                                             .hardUpgradePurchasedEvent = &gemPurchased});
    }
    // Returns the live row, so tests can also change it in place.
    HardUpgradeDefComponent& GemRow(const std::string& key) { return gems->GetUpgrade(key); }

    HardUpgradePurchasedEvent gemPurchased{"HardUpgradePurchasedEvent"};
    std::shared_ptr<HardUpgradePurchaseSystem> gems;
    std::unique_ptr<ZombieCardsModel> cards_;

private:
    std::unique_ptr<Skerrow::Globals::GlobalVariableListString> deck_;
    std::unique_ptr<ZombieCollection::ZombieCardRarityDataTable> rarityTable_;
    std::unique_ptr<ZombieCollection::ZombieCardsDataTable> cardTable_;
    std::unique_ptr<HardUpgradeDataTable> hardTable_;
};

TEST_F(HardUpgradesTest, BuyingForGemsRaisesTheRankAndItsBoostsAtOnce) {
    HardUpgradeDefComponent veins = Gem("Deep_Veins");
    veins.currencyKey = "Blood";
    veins.requiredConstruction = "Graveyard";
    veins.boostCurrencyLimitPercent = Bigs({"10 * n"});
    veins.boostCurrencyRatePercent = Bigs({"5 * n"});
    HardUpgradeDefComponent cheap = Gem("Cheap_Horde");
    // A group key instead of a card key: the boost has to reach both cards in the group, 5 - 1 = 4
    // each.
    cheap.unitKey = "GROUP:Horde";
    cheap.boostUnitSpawnCost = Bigs({"-1 * n"});
    // The rank is a shared pointer, so the copy of the row passed to StartGems sees this value as
    // well.
    cheap.rank->SetValue(1);
    StartGems({veins, cheap});
    SetGraveyard(1);
    Frame();

    EXPECT_EQ(cards_->Get("Zombie").EnergyCost(), BigDouble(4));
    EXPECT_EQ(cards_->Get("Zombie_Toxic").EnergyCost(), BigDouble(4)) << "the group expands";
    EXPECT_EQ(Currencies().Get("Blood").Limit(), BigDouble(1000)) << "rank 0 boosts nothing";
    EXPECT_EQ(GemRow("Deep_Veins").currentPrice->Value(), 10);
    EXPECT_TRUE(GemRow("Deep_Veins").currentVisible->Value());
    EXPECT_EQ(GemRow("Deep_Veins").index, 0);
    EXPECT_EQ(GemRow("Cheap_Horde").index, 1);

    // Costs 10 of the 100 gems. The limit follows the rank without a recompute: 10 percent on top
    // of 1000 is 1100.
    gems->PurchaseUpgrade("Deep_Veins");
    EXPECT_EQ(gemsAmount.Value(), 90);
    EXPECT_EQ(GemRow("Deep_Veins").rank->Value(), 1);
    EXPECT_EQ(Currencies().Get("Blood").Limit(), BigDouble(1100));
    // The stored price is still that of rank 0. Refusing until the recompute prevents a second
    // rank from being sold for 10 gems instead of 20.
    EXPECT_FALSE(gems->CanPurchase("Deep_Veins")) << "invalid until the next recompute";
    // This frame does two things: it publishes the purchase event, and it recomputes the row for
    // the next rank.
    Frame();
    ASSERT_TRUE(gemPurchased.IsPublished());
    ASSERT_EQ(gemPurchased.BatchedChanges().size(), 1u);
    const HardUpgradePurchasedEvent::Args& args = gemPurchased.BatchedChanges()[0];
    EXPECT_EQ(args.hardUpgradeKey, "Deep_Veins");
    EXPECT_EQ(args.hardUpgradeLevel, 1);
    EXPECT_EQ(args.hardUpgradeType, "Gems");
    EXPECT_EQ(args.hardUpgradeConstruction, "Graveyard");
    EXPECT_EQ(GemRow("Deep_Veins").currentPrice->Value(), 20);
    EXPECT_EQ(gems->GetUpgradePrice("Deep_Veins"), 20);
}

TEST_F(HardUpgradesTest, APurchaseIgnoresVisibilityButRefusesWhatItCannotPay) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool canPurchase;
    };
    // Each arrange step spoils one condition of a row that could otherwise be bought. The first
    // runs a Frame so that currentVisible follows baseVisible. The one that clears valid must not,
    // because the recompute would make the row valid again.
    const Case cases[] = {
        {"hidden by baseVisible",
         [this] {
             GemRow("Row").baseVisible = false;
             Frame();
         },
         true},
        {"not enough gems", [this] { gemsAmount.SetValue(9); }, false},
        {"before the recompute", [this] { GemRow("Row").valid = false; }, false},
        {"bought out", [this] { GemRow("Row").rank->SetValue(3); }, false},
        {"the construction a rank short", [this] { SetGraveyard(1); }, false},
    };
    HardUpgradeDefComponent row = Gem("Row");
    row.requiredConstruction = "Graveyard";
    // Pairs upgrade rank 0 with construction rank 2, so a Graveyard at 1 blocks the first purchase
    // and one at 2 allows it.
    row.requiredConstructionLevels = "0:2";
    row.boostCurrencyRatePercent = Bigs({"n"});
    StartGems({row});
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the row back to a purchasable state: enough gems, the required construction,
        // visible and unranked. The Frame must come after these changes so that price and validity
        // are computed from them.
        gemsAmount.SetValue(100);
        SetGraveyard(2);
        GemRow("Row").baseVisible = true;
        GemRow("Row").rank->SetValue(0);
        Frame();
        c.arrange();
        EXPECT_EQ(gems->CanPurchase("Row"), c.canPurchase);
        if (c.canPurchase) {
            EXPECT_FALSE(GemRow("Row").currentVisible->Value());
            continue;
        }
        // Read after arrange, which may itself have changed the rank or the gems, so the
        // comparison shows just what the refused purchase did.
        const std::int32_t rank = GemRow("Row").rank->Value(), held = gemsAmount.Value();
        log.Sink().Clear();
        gems->PurchaseUpgrade("Row");
        EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Failed to purchase hard upgrade"));
        EXPECT_EQ(GemRow("Row").rank->Value(), rank);
        EXPECT_EQ(gemsAmount.Value(), held);
    }
}

TEST_F(HardUpgradesTest, TheDescriptionValueTakesTheFirstValidListAndHasNoFloatLists) {
    HardUpgradeDefComponent both = Gem("Both");
    // Two lists are set and the limit comes first, so the constant 99 of the rate is not used. At
    // rank 2 the current value is 15 * 2 = 30 and the next one 15 * 3 = 45.
    both.boostCurrencyLimitPercent = Bigs({"15 * n"});
    both.boostCurrencyRatePercent = Bigs({"99"});
    StartGems({both, Gem("Nothing")});
    Frame();
    BigDouble current, next;
    EXPECT_TRUE(GemRow("Both").TryGetBoostValue(2, current, next));
    EXPECT_EQ(current, BigDouble(30));
    EXPECT_EQ(next, BigDouble(45));
    EXPECT_TRUE(GemRow("Both").EnumerateAllFloatFormulas().empty());
    // Three lists are reported although this row fills two, so callers must expect lists without a
    // formula.
    EXPECT_EQ(GemRow("Both").EnumerateAllBigDoubleFormulas().size(), 3u);
    // The outputs still hold 30 and 45 from the call above, so the zeros checked below prove that
    // a failed call overwrites them.
    EXPECT_FALSE(GemRow("Nothing").TryGetBoostValue(0, current, next));
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "No boost found for HardUpgradeDefComponent 'Nothing'"));
    EXPECT_EQ(current, BigDouble::Zero);
    EXPECT_EQ(next, BigDouble::Zero);
}

TEST_F(HardUpgradesTest, BadRowsStopTheSetUpAndSavedRanksAreClamped) {
    HardUpgradeDefComponent high = Gem("High", 3);
    // Above the maximum of 3, as an edited save could be. The rank is lowered to 3 and the log
    // names the variable.
    high.rank->SetValue(7);
    HardUpgradeDefComponent noCard = Gem("No_Card");
    noCard.unitKey = "Civilian";
    noCard.boostUnitSpawnCost = Bigs({"-1"});
    // The order matters: the faulty row is in the middle, so "High" is finished before it and
    // "After" is not reached. That is why one entity is expected instead of two.
    StartGems({high, noCard, Gem("After")});
    Frame();
    EXPECT_EQ(world.With<HardUpgradeDefComponent>().Build().Count(), 1u);
    EXPECT_EQ((*world.With<HardUpgradeDefComponent>().Build().begin()).Get<HardUpgradeDefComponent>().rank->Value(), 3);
    EXPECT_TRUE(log->ContainsFragment("HardUpgrades.High.rank"));
    EXPECT_TRUE(log->ContainsFragment("Key 'Civilian' not exist in TabrelTableModel 'ZombieCards'"));
}

TEST_F(HardUpgradesTest, ARowWithoutItsSavedVariablesNamesTheRowAndField) {
    HardUpgradeDefComponent row = Gem("Broken");
    // Without this variable the price could not be stored. The error appears in the log, not as an
    // exception from Frame, and the row leaves no entity behind.
    row.currentPrice.reset();
    StartGems({row});
    Frame();
    EXPECT_TRUE(log->ContainsFragment("Gem upgrade 'Broken' has no currentPrice"));
    EXPECT_EQ(world.With<HardUpgradeDefComponent>().Build().Count(), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
