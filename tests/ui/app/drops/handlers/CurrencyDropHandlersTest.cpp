/*
 * Opens currency and gem drops through the drop controller and looks at what reaches the models
 * behind it. The two kinds take different paths: a currency drop only schedules an add event,
 * while gems change their balance at once and are counted by the source of the drop. Both are
 * checked before anything is credited, so one bad drop in a chest stops the good ones too. Setup
 * boots the analytics module first, then builds the models, then registers the handlers on them.
 */
#include "ui/app/drops/handlers/CurrencyDropHandlers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/drops/DropController.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/economy/CurrencyModel.h"
#include "meta/models/TableProperty.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"
#include "ui/app/drops/RewardDropRegistration.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {
namespace {

using ECS::Code::Currencies::CurrenciesModel;
using ECS::Code::Currencies::CurrencyAddEvent;
using ECS::Code::Currencies::CurrencyDataTable;
using ECS::Code::Currencies::CurrencyDef;
using ECS::Code::Currencies::HardCurrencySource;
using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;

// The currency and gem models over rows made in code, the analytics module for the gems' events,
// and the handlers registered as their modules register them.
class CurrencyDropHandlersTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));

        // The row points at the fixture's `bones` variable instead of holding an amount, so the
        // variable has to outlive the table; it is declared earlier and therefore destroyed later.
        currencyTable_ = ECS::Code::testing::TableOf<CurrencyDataTable>(
            "Currencies", {CurrencyDef{.key = "Bones", .amount = &bones, .baseVisible = true, .hasLimit = true,
                                       .baseLimit = BigDouble(100), .type = "Bones"}});
        // The model gets a raw pointer to the table, which the fixture keeps owning, so the table
        // must live as long as the model.
        currencies_ = std::make_unique<CurrenciesModel>(
            ECS::Code::Models::TableProperty<CurrencyDataTable>(currencyTable_.get(), &abVariant, {}));
        currencies_->SetName("Currencies");
        currencies_->Initialize();

        gems_ = std::make_unique<ECS::Code::testing::GemsKit>(gemsAmount, abVariant);

        // The handler is given the fixture's own event object, which lets a test read the
        // scheduled changes directly.
        RewardDropRegistration::RegisterCurrencies(controller, currencyAddEvent, currencies_.get());
        RewardDropRegistration::RegisterHardCurrencies(controller, gems_->Model());
    }
    // The models go before the modules they were built on, the reverse of SetUp.
    void TearDown() override {
        gems_.reset();
        currencies_.reset();
        ModuleRun::TearDown();
    }
    std::int32_t Iap() { return gems_->Iap(); }
    std::int32_t Ads() { return gems_->Ads(); }

    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = ""}};
    // Starting at 90 under a limit of 100 leaves room for 10, so a drop of 25 has to cross the
    // limit.
    Skerrow::Globals::GlobalVariableBigDouble bones{{.name = "Bones", .customKey = "", .defaultValue = BigDouble(90)}};
    Skerrow::Globals::GlobalVariableInt gemsAmount{{.name = "Gems", .customKey = ""}};
    CurrencyAddEvent currencyAddEvent{"CurrencyAddEvent"};
    Velloran::DropSystem::DropController controller;
    std::unique_ptr<CurrencyDataTable> currencyTable_;
    std::unique_ptr<CurrenciesModel> currencies_;
    std::unique_ptr<ECS::Code::testing::GemsKit> gems_;
};

TEST_F(CurrencyDropHandlersTest, ACurrencyDropOverTheLimitIsAddedInFull) {
    controller.OpenDrop(Drop::BigDouble("currency", "Bones", BigDouble(25)), DropSourceType::Iap, "store", "bone_pack");

    // Opening the drop leaves one scheduled change and nothing else to wait for; the test applies
    // it by hand below, since no currency system runs here.
    ASSERT_EQ(currencyAddEvent.ScheduledChanges().size(), 1u);
    const CurrencyAddEvent::Args& args = currencyAddEvent.ScheduledChanges()[0];
    EXPECT_EQ(args.currencyKey, "Bones");
    EXPECT_EQ(args.amount, BigDouble(25));
    EXPECT_TRUE(args.allowOverflow);
    EXPECT_FALSE(args.showEffect);
    EXPECT_FALSE(args.fromNormalGameplay);
    EXPECT_EQ(args.sourceType, CurrencyAddEvent::SourceType::Default);
    // What the currency system does with it next frame.
    currencies_->Get("Bones").AddAmount(args.amount, args.allowOverflow);
    // 90 + 25 = 115: with overflow allowed the limit of 100 does not cut the amount.
    EXPECT_EQ(currencies_->Get("Bones").Amount(), BigDouble(115));
}

TEST_F(CurrencyDropHandlersTest, GemsCountUnderTheirSource) {
    EXPECT_EQ(HardCurrencyDropHandler::GetSource(DropSourceType::Iap), HardCurrencySource::Iap);
    EXPECT_EQ(HardCurrencyDropHandler::GetSource(DropSourceType::Ads), HardCurrencySource::Ads);
    EXPECT_EQ(HardCurrencyDropHandler::GetSource(DropSourceType::InGame), HardCurrencySource::InGame);
    // 7 stands for a source outside the three named above; such a value counts as in-game instead
    // of failing.
    EXPECT_EQ(HardCurrencyDropHandler::GetSource(static_cast<DropSourceType>(7)), HardCurrencySource::InGame);

    const Drop gems = Drop::Int("hard_currency", "Gems", 40);
    controller.OpenDrop(gems, DropSourceType::Iap, "store", "gems_pile");
    // The balance is already raised when OpenDrop returns, with no event to apply as for
    // currencies.
    EXPECT_EQ(gemsAmount.Value(), 40);
    EXPECT_EQ(Iap(), 40);
    controller.OpenDrop(gems, DropSourceType::Ads, "unit_drop", {});
    EXPECT_EQ(Ads(), 40);
    controller.OpenDrop(gems, DropSourceType::InGame, "level_completion_chest", {});
    // Three drops of 40 give 120 in total, but the in-game one shows only in the balance.
    EXPECT_EQ(gemsAmount.Value(), 120);
    EXPECT_EQ(Iap(), 40) << "a level's gems raise neither counter";
    EXPECT_EQ(Ads(), 40);
}

TEST_F(CurrencyDropHandlersTest, ADropWithAnUnknownKeyOrAmountIsRefusedBeforeAnythingIsCredited) {
    const Drop good = Drop::Int("hard_currency", "Gems", 5);
    // Two of these have an unknown key. The other two have a known key with the wrong kind of
    // number: currencies take a BigDouble, gems an integer.
    for (const Drop& bad : {Drop::BigDouble("currency", "Gold", BigDouble(5)), Drop::Int("hard_currency", "Rubies", 1),
                            Drop::Int("currency", "Bones", 5), Drop::BigDouble("hard_currency", "Gems", BigDouble(5))}) {
        SCOPED_TRACE(bad.ToString());
        // The good drop stands first, so a handler that credited while walking the chest would
        // leave 5 gems behind.
        const Drop chest = Drop::LootBox("chest", "Wood_Chest", std::vector<Drop>{good, bad});
        EXPECT_ANY_THROW(controller.CheckDrop(chest));
        EXPECT_ANY_THROW(controller.OpenDrop(chest, DropSourceType::InGame, "level_completion_chest", {}));
        // The fixture is shared by all rounds of the loop, so anything credited in one round would
        // fail the later ones as well.
        EXPECT_EQ(gemsAmount.Value(), 0);
        EXPECT_TRUE(currencyAddEvent.ScheduledChanges().empty());
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::DropHandlers
