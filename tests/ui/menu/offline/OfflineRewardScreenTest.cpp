// The offline reward popup on the game's templates over banks in a world of the test's own:
// which banks it lists, how amounts read, and the one collection that pays and closes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/LookupExtensions.h"
#include "meta/economy/OfflineRewardDefInitializer.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "tests/meta/economy/ConstructionTestKit.h"
#include "ui/menu/offline/OfflineRewardStates.h"
#include "ui/menu/offline/OfflineRewardViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using ECS::Code::OfflineBank::OfflineRewardDefComponent;
using Skerrow::Numeric::BigDouble;

constexpr float kOfflineFrame = 1.0f / 60.0f;  // seconds
constexpr const char* kLine = Views::RewardCurrencyView::kTemplateName;

// Five banks run the path the game uses: rows go into a table, the initializer and the reward
// system work from it, and the popup's state reads the banks back through a lookup on the world.
// The copies in `rows` share their saved variables with the banks in play, so a test sees a payout
// by looking at its own row.
class OfflineRewardScreenTest : public ECS::Code::testing::ConstructionTest {
protected:
    // A bank of `currency` (soft) or, with `hard`, of that hard currency, holding `reward`.
    OfflineRewardDefComponent Bank(std::string key, std::string currency, double reward, std::string eventKey = "",
                                   bool hard = false) {
        // The key is part of every saved name, so two banks of one currency, such as the two that
        // hold Gems, keep separate amounts.
        const std::string prefix = "OfflineBanks." + key + ".";
        // Only one of the two currency fields is filled, chosen by `hard`; the other stays empty.
        OfflineRewardDefComponent bank{
            .key = key,
            .hardCurrency = hard ? currency : "",
            .currency = hard ? "" : currency,
            .eventKey = std::move(eventKey),
            .baseAccumulationRate = BigDouble(10),
            .baseLimit = BigDouble(1000),
            .currentAccumulationRate = Saved<Skerrow::SavedVariableBigDouble>(prefix + "currentAccumulationRate"),
            .currentLimit = Saved<Skerrow::SavedVariableBigDouble>(prefix + "currentLimit"),
            .offlineTime = Saved<Skerrow::SavedVariableDateTime>(prefix + "offlineTime"),
            .rewardAmount = Saved<Skerrow::SavedVariableBigDouble>(prefix + "rewardAmount"),
            .bankCount = Saved<Skerrow::SavedVariableInt>(prefix + "bankCount"),
            .isAvailable = Saved<Skerrow::SavedVariableBool>(prefix + "isAvailable")};
        bank.rewardAmount->SetValue(BigDouble(reward));
        return bank;
    }

    void SetUp() override {
        ConstructionTest::SetUp();
        hm::ui::StateProvider::Reset();
        // Tests address these banks by position through Held: 0 Blood, 1 Bones, 2 and 4 Gems, 3
        // Brains. A new bank belongs at the end, or those indices shift.
        rows = {Bank("Blood_Bank", "Blood", 30), Bank("Bone_Pit", "Bones", 0), Bank("Crypt", "Gems", 12.6, "", true),
                Bank("Fair_Stall", "Brains", 1500, "Fair"), Bank("Fair_Vault", "Gems", 4, "Fair", true)};
        // The initializer below gets a bare pointer to this table, so the fixture has to own it
        // for as long as the systems run.
        table = ECS::Code::testing::TableOf<ECS::Code::OfflineBank::OfflineBankDataTable>("OfflineBanks", rows);
        auto& group = world.AddSystemsGroup(0);
        group.Add<ECS::Code::OfflineBank::OfflineRewardDefInitializer>(
            ECS::Code::Models::TableProperty<ECS::Code::OfflineBank::OfflineBankDataTable>(table.get(), &abVariant, {}));
        bank = group.Add<ECS::Code::OfflineBank::OfflineRewardSystem>(
            ECS::Code::OfflineBank::OfflineRewardSystem::Setup{.hardCurrencies = &HardCurrencies(),
                                                               .hasOfflineReward = &hasOfflineReward,
                                                               .currencyAddEvent = &currencyAdd,
                                                               .constructionCompletedEvent = &completed,
                                                               .locationKey = &locationKey});
        // The systems need a frame over the table before a popup can find banks to list.
        Frame();

        const auto popup = hm::ui::ViewReference::Of<Views::OfflineRewardView>(views.Get(Views::OfflineRewardView::kTemplateName));
        const auto line = hm::ui::ViewReference::Of<Views::RewardCurrencyView>(views.Get(kLine));
        // The location is read through a callback rather than copied here, so a test can move to
        // another location and open a new popup without registering again. The factory captures
        // the fixture, which is why TearDown has to reset the provider.
        hm::ui::StateProvider::Register<OfflineRewardWidget>([this, popup] {
            return std::make_unique<OfflineRewardState>(popup, *bank, Lookup(), [this] { return locationKey.Value(); });
        });
        hm::ui::StateProvider::Register<RewardCurrencyWidget>(
            [this, line] { return std::make_unique<RewardCurrencyState>(line, Currencies(), Lookup()); });
    }
    // The popup's lifetime ends first and the UI gets a frame to take it down while its factories,
    // banks and world still exist. Only then are the registrations and the world cleared.
    void TearDown() override {
        app.Dispose();
        ui.Frame(kOfflineFrame);
        hm::ui::StateProvider::Reset();
        ConstructionTest::TearDown();
    }

    OfflineRewardLookup Lookup() { return Skerrow::LookupExtensions::FilterLookup<OfflineRewardDefComponent>(world); }
    // The popup lives until `app` is disposed. The single frame draws the list, so Lines can be
    // read straight after.
    void Open() {
        auto popup = std::make_shared<OfflineRewardWidget>();
        popup->OnClose = [this] { ++closes; };
        ui.Panel().RunApp(popup, app.Lifetime());
        ui.Frame(kOfflineFrame);
    }
    // "<currency> <amount text>" of every line shown, top to bottom.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // Views that are hidden or come from another template, the popup itself included, are
        // skipped.
        for (const auto& view : screen.Views())
            if (view.shown && view.templateName == kLine)
                lines.push_back(view.Node("currencyName")->text + " " + view.Node("rewardAmount")->text);
        return lines;
    }
    BigDouble Held(size_t i) const { return rows[i].rewardAmount->Value(); }

    std::vector<OfflineRewardDefComponent> rows;
    std::unique_ptr<ECS::Code::OfflineBank::OfflineBankDataTable> table;
    std::shared_ptr<ECS::Code::OfflineBank::OfflineRewardSystem> bank;
    Skerrow::Globals::GlobalVariableBool hasOfflineReward{{.name = "HasOfflineReward", .customKey = ""}};
    ECS::Code::Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    // The recording backend is built on the runtime, so the runtime has to be declared first; it
    // is then also destroyed after it.
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    hm::reactive::LifetimeController app;
    int closes = 0;
};

TEST_F(OfflineRewardScreenTest, OnlyTheBanksOfTheCurrentLocationThatHoldARewardAreListed) {
    struct Case {
        const char* location;
        std::vector<std::string> lines;
    };
    // Amounts are checked as the player reads them: 12.6 becomes +13 and 1500 becomes +1.50K. No
    // bank carries the Harbour event key, so its list is empty rather than falling back to the
    // city's.
    const Case cases[] = {
        {"Location", {"Blood +30", "Gems +13"}},     // the city: empty event key; the empty pit left out; 12.6 gems as 13
        {"Fair", {"Brains +1.50K", "Gems +4"}},      // an event location: its own banks only
        {"Harbour", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        locationKey.SetValue(c.location);
        // Each case has a popup with a lifetime of its own. Disposing it and running a frame
        // clears its lines, which Lines would otherwise count in the next case.
        hm::reactive::LifetimeController popup;
        auto widget = std::make_shared<OfflineRewardWidget>();
        ui.Panel().RunApp(widget, popup.Lifetime());
        ui.Frame(kOfflineFrame);
        EXPECT_EQ(Lines(), c.lines) << screen.Dump();
        popup.Dispose();
        ui.Frame(kOfflineFrame);
    }
}

TEST_F(OfflineRewardScreenTest, CollectingPaysTheListedBanksOnceThenCloses) {
    Open();
    ASSERT_EQ(Lines().size(), 2u);
    ASSERT_TRUE(hasOfflineReward.Value());
    ASSERT_TRUE(screen.Click(Views::OfflineRewardView::kTemplateName, "collectButton"));
    // No UI frame runs between the presses, so the button is still there and the second click does
    // arrive; the checks below show that it pays nothing more.
    ASSERT_TRUE(screen.Click(Views::OfflineRewardView::kTemplateName, "collectButton"));  // a second press as it fades

    EXPECT_EQ(closes, 1);
    // Hard currency is paid at once and by the rounded amount on screen: 12.6 in the bank adds 13
    // to the 100 already held.
    EXPECT_EQ(gemsAmount.Value(), 100 + 13) << "the gems shown, once";
    EXPECT_EQ(Held(0), BigDouble::Zero);
    EXPECT_EQ(Held(2), BigDouble::Zero);
    EXPECT_EQ(Held(3), BigDouble(1500)) << "another location's banks wait";
    EXPECT_EQ(Held(4), BigDouble(4));
    // The flag drops although banks 3 and 4 still hold 1500 and 4, because they belong to another
    // location.
    EXPECT_FALSE(hasOfflineReward.Value());
    // Soft currency travels as an event, which can be read as published only after a world frame.
    Frame();
    ASSERT_TRUE(currencyAdd.IsPublished());
    // One change means that the second press added nothing and that the gems did not also go
    // through this event.
    ASSERT_EQ(currencyAdd.BatchedChanges().size(), 1u) << "the blood, once";
    EXPECT_EQ(currencyAdd.BatchedChanges()[0].currencyKey, "Blood");
    EXPECT_EQ(currencyAdd.BatchedChanges()[0].amount, BigDouble(30));
    EXPECT_EQ(Lines().size(), 2u) << "the list stays as it came while the popup goes";
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Widgets
