// Buying a gem upgrade through its flow: behind the processing popup when it can be bought, the
// not-enough-gems popup for its whole price when gems are short, nothing for another currency,
// and no purchase when the balance changed while the popup showed.
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/ui/app/flow/FlowFixture.h"
#include "tests/ui/app/gems/NotEnoughGemsStub.h"
#include "ui/app/upgrades/HardUpgradeRoutes.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using ECS::Code::Upgrades::HardUpgradeDefComponent;
using hm::core::LogLevel;
using Testing::kNotEnoughGemsStub;

constexpr const char* kProcessing = Views::ProcessingView::kTemplateName;

class HardUpgradePurchaseFlowTest : public Testing::FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The kit works over the fixture's own variables, so a test sets a balance with SetValue
        // and reads the result from the same variable. The wood keys are passed under the name
        // that Wood_Hoard uses as its currency.
        gems = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant,
                                                             ECS::Code::testing::GemsKit::Others{{"Key_Wood_Chest", &woodKeys}});
        auto rows = std::make_shared<Skerrow::KeyToEntityDictionary>();
        // Each row is taken by value so it can be moved into its entity, after its key has gone
        // into the lookup. Grave_Riches costs 10 at rank 0, which is 10 + 10 * 0.
        for (HardUpgradeDefComponent row : {Upgrade("Grave_Riches", "Gems", "10 + 10 * n"),
                                            Upgrade("Wood_Hoard", "Key_Wood_Chest", "5")}) {
            hm::ecs::Entity entity = world.CreateEntity();
            rows->Add(row.key, entity);
            entity.Set(std::move(row));
        }
        world.CreateEntity().Set(Skerrow::LookupComponent<HardUpgradeDefComponent>{rows});
        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        group.Add<ECS::Code::Upgrades::HardUpgradeDefComputeSystem>(nullptr);
        // The pointer is kept so that the flow and the rank checks use the same system instance
        // that the world updates.
        purchase = group.Add<ECS::Code::Upgrades::HardUpgradePurchaseSystem>(
            ECS::Code::Upgrades::HardUpgradePurchaseSystem::Setup{.hardCurrencies = &gems->Model(),
                                                                  .hardUpgradePurchasedEvent = &purchased});

        Testing::RegisterNotEnoughGemsStub();
        // The flow state gets a plain pointer to the system and does not keep it alive, hence the
        // order in TearDown.
        hm::ui::StateProvider::Register<Widgets::HardUpgradePurchaseFlow>(
            [this] { return std::make_unique<Widgets::HardUpgradePurchaseFlowState>(purchase.get()); });
        Skerrow::Globals::GlobalsSaveControl::SaveRequested().Subscribe([this] { ++saves; });
        // Lets the systems run over the new rows before a test pushes a flow.
        Frames(2);
    }
    void TearDown() override {
        app.Dispose();  // the flow goes before the system it holds
        FlowFixture::TearDown();
    }
    // Steps the fixture's own `world`, where the upgrade systems live, rather than the default
    // world.
    void UpdateWorlds(float deltaTime) override { world.Update(deltaTime); }

    // `maxRank` 3, at rank 0.
    static HardUpgradeDefComponent Upgrade(std::string key, std::string type, std::string price) {
        // The key is copied, not moved, because the three saved variable names below are still
        // built from it, such as "HardUpgrades.Grave_Riches.rank".
        HardUpgradeDefComponent row{.key = key, .maxRank = 3, .baseVisible = true, .type = std::move(type)};
        row.price = std::make_shared<HardUpgradeDefComponent::PriceList>(std::vector<std::string>{std::move(price)});
        row.rank = ECS::Code::testing::SavedOf<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".rank");
        row.currentVisible = ECS::Code::testing::SavedOf<Skerrow::SavedVariableBool>("HardUpgrades." + key + ".currentVisible");
        row.currentPrice = ECS::Code::testing::SavedOf<Skerrow::SavedVariableInt>("HardUpgrades." + key + ".currentPrice");
        return row;
    }
    std::int32_t RankOf(const std::string& key) const { return purchase->GetUpgrade(key).rank->Value(); }

    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = "", .defaultValue = 100}};
    Skerrow::Globals::GlobalVariableInt woodKeys{{.name = "Key_Wood_Chest", .customKey = "", .defaultValue = 0}};
    ECS::Code::Upgrades::HardUpgradePurchasedEvent purchased{"HardUpgradePurchasedEvent"};
    // Members are destroyed in reverse order, so this kit has to come after the variables it works
    // over and before `world`, whose purchase system points into the kit's model.
    std::unique_ptr<ECS::Code::testing::GemsKit> gems;
    hm::ecs::World world;
    std::shared_ptr<ECS::Code::Upgrades::HardUpgradePurchaseSystem> purchase;
    int saves = 0;
};

TEST_F(HardUpgradePurchaseFlowTest, EachPathBuysShowsOrEndsAsItsBalanceAllows) {
    struct Case {
        const char* name;
        const char* key;
        std::int32_t gems;
        std::function<void()> whileProcessing;  // empty: nothing
        bool processing;
        const char* requiredShown;  // the not-enough-gems popup's amount; null: no popup
        std::int32_t rank, gemsAfter, saves;
    };
    // Affordable: 100 - 10 leaves 90 gems, rank 1 and one save. Short by one: the popup asks for
    // the whole price of 10, not for the missing 1. Keys short: 0 wood keys against a price of 5
    // ends the flow with no popup, however many gems there are. Spent during the popup: 100 gems
    // are enough to start, but only 5 are left when the purchase is made, so nothing is bought and
    // the 5 stay.
    const Case cases[] = {
        {"affordable", "Grave_Riches", 100, {}, true, nullptr, 1, 90, 1},
        {"gems short by one", "Grave_Riches", 9, {}, false, "10", 0, 9, 0},
        {"keys short", "Wood_Hoard", 100, {}, false, nullptr, 0, 100, 0},
        {"spent during the popup", "Grave_Riches", 100,
         [this] { gemsAmount.SetValue(5); }, true, nullptr, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gemsAmount.SetValue(c.gems);
        // Cleared for every case, so the count covers this case alone.
        saves = 0;
        Root().Push(HardUpgradeRoutes::BuildHardUpgradePurchaseFlow(c.key)).Forget();
        // Long enough for the flow to have picked its path, short enough that the processing popup
        // is still up and nothing is bought yet.
        RunFor(0.25);
        ASSERT_EQ(screen.Shows(kProcessing), c.processing) << screen.Dump();
        EXPECT_EQ(RankOf(c.key), 0) << "nothing bought while the popup shows";
        if (c.whileProcessing) c.whileProcessing();
        if (c.requiredShown) {
            EXPECT_EQ(screen.Text(kNotEnoughGemsStub, "required"), c.requiredShown);
            // The flow waits for this popup, so it has to be closed before the route can go away.
            ASSERT_TRUE(screen.Click(kNotEnoughGemsStub, "closeGems"));
        } else {
            EXPECT_FALSE(screen.Shows(kNotEnoughGemsStub));
        }
        RunFor(0.5);

        EXPECT_FALSE(screen.Shows(kProcessing));
        EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"})) << "the flow closed itself";
        EXPECT_EQ(RankOf(c.key), c.rank);
        EXPECT_EQ(gemsAmount.Value(), c.gemsAfter);
        // A save is requested only after a delay, so the wait is needed both to see the one save
        // and to prove there is none. The last case sets the gems by hand and still expects 0: a
        // changed balance alone asks for no save.
        RunFor(Skerrow::Globals::GlobalsSaveControl::kSaveDelaySeconds + 0.1);
        EXPECT_EQ(saves, c.saves);
        // Being short of a currency is an ordinary outcome and logs no error, unlike the unknown
        // key in the next test.
        EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
        // The cases share one world, and each expects to start at rank 0 with a price of 10.
        purchase->GetUpgrade(c.key).rank->SetValue(0);
    }
}

TEST_F(HardUpgradePurchaseFlowTest, AnUnknownUpgradeClosesTheFlowWithTheErrorLogged) {
    // No row has this key, so the flow fails with an error. The failure must still take the route
    // off the stack and leave the default 100 gems alone.
    Root().Push(HardUpgradeRoutes::BuildHardUpgradePurchaseFlow("Nowhere")).Forget();
    RunFor(0.5);

    EXPECT_EQ(Root().RouteNames(), (std::vector<std::string>{"home"}));
    EXPECT_NE(Errors().find("Flow 'HardUpgradePurchaseFlowState' execution failed"), std::string::npos) << Errors();
    EXPECT_EQ(gemsAmount.Value(), 100);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code
