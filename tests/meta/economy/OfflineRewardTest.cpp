// The offline bank: rows into entities, the boosted rate and limit, opening by constructions
// and kills, the once-per-run accrual on the wall clock, the popup flag and the pay-out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/OfflineRewardDefInitializer.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "tests/meta/economy/ConstructionTestKit.h"

namespace BWK::Hollowmere::ECS::Code::OfflineBank {
namespace {

using Skerrow::Numeric::BigDouble;

// A row's saved variables are held by pointer, so the test's copy of the rows, the table and the
// entities all work on the same values. A test can therefore set a reward through `Row(i)` before
// a step and read the system's result the same way after it.
class OfflineRewardTest : public testing::ConstructionTest {
protected:
    OfflineRewardDefComponent Bank(std::string key, std::string currency, double rate, double limit,
                                   std::string eventKey = "") {
        // The bank's key goes into each saved key, which keeps two banks in one test from sharing
        // a key.
        const std::string prefix = "OfflineBanks." + key + ".";
        // The construction key equals the bank's own key, so a completion event naming the bank
        // opens it. `unitKey` and `hardCurrency` keep their defaults, and tests that need them set
        // them on the returned row.
        return {.key = key,
                .currency = std::move(currency),
                .constructionKey = key,
                .eventKey = std::move(eventKey),
                .baseAccumulationRate = BigDouble(rate),
                .baseLimit = BigDouble(limit),
                .currentAccumulationRate = Saved<Skerrow::SavedVariableBigDouble>(prefix + "currentAccumulationRate"),
                .currentLimit = Saved<Skerrow::SavedVariableBigDouble>(prefix + "currentLimit"),
                .offlineTime = Saved<Skerrow::SavedVariableDateTime>(prefix + "offlineTime"),
                .rewardAmount = Saved<Skerrow::SavedVariableBigDouble>(prefix + "rewardAmount"),
                .bankCount = Saved<Skerrow::SavedVariableInt>(prefix + "bankCount"),
                .isAvailable = Saved<Skerrow::SavedVariableBool>(prefix + "isAvailable")};
    }

    // The rows, the initializer, and the two systems in a group of the test's world: one run.
    void Start(std::vector<OfflineRewardDefComponent> rows) {
        // The copy is taken before the rows are moved into the table; the other way round `rows_`
        // would be left with a moved-from vector.
        rows_ = rows;
        table_ = testing::TableOf<OfflineBankDataTable>("OfflineBanks", std::move(rows));
        StartRun();
    }
    // A new run over the same saved variables: fresh entities, `isRewardCalculated` false again.
    void StartRun() {
        // The old systems leave before the entities they work on are destroyed. On the first start
        // there is no group yet.
        if (group_ != nullptr) world.RemoveSystemsGroup(*group_);
        for (hm::ecs::Entity entity : world.With<OfflineRewardDefComponent>().Build()) entity.Destroy();
        // The lookup entities belong to the previous run too, and would otherwise stay beside the
        // ones of the new run.
        for (hm::ecs::Entity entity : world.With<Skerrow::LookupComponent<OfflineRewardDefComponent>>().Build())
            entity.Destroy();
        world.Refresh();
        group_ = &world.AddSystemsGroup(0);
        // The order matters within a single frame: rows become entities, then the current rate and
        // limit are computed, then the bank accrues with them. Several tests take just one `Step`
        // and expect a full accrual, which needs all three in this order.
        group_->Add<OfflineRewardDefInitializer>(Models::TableProperty<OfflineBankDataTable>(table_.get(), &abVariant, {}));
        group_->Add<OfflineRewardComputeSystem>();
        bank = group_->Add<OfflineRewardSystem>(OfflineRewardSystem::Setup{.hardCurrencies = &HardCurrencies(),
                                                                            .hasOfflineReward = &hasOfflineReward,
                                                                            .currencyAddEvent = &currencyAdd,
                                                                            .constructionCompletedEvent = &completed,
                                                                            .locationKey = &locationKey});
    }

    // One frame with the wall clock standing still.
    void Step() {
        // The world gets a frame's delta, but the wall clock stays put, so tests can compare
        // `offlineTime` with `DateTime::Now()` for exact equality.
        world.Update(1.0f / 60.0f);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }

    // The row is const but the variables it points to are not, so tests write saved values through
    // it.
    const OfflineRewardDefComponent& Row(size_t i) const { return rows_[i]; }
    BigDouble Reward(size_t i) const { return rows_[i].rewardAmount->Value(); }
    // Opens bank i as if its construction had completed in an earlier run, counted from `hoursAgo`.
    void OpenedEarlier(size_t i, double hoursAgo, std::int32_t count = 1) {
        // These three values are what an earlier run would have left behind: the bank open, its
        // count, and the moment it was last counted. Call it before the first `Step`, because
        // accrual happens once per run.
        rows_[i].isAvailable->SetValue(true);
        rows_[i].bankCount->SetValue(count);
        rows_[i].offlineTime->SetValue(
            DateTime(DateTime::Now().Ticks() - static_cast<std::int64_t>(hoursAgo * DateTime::TicksPerHour),
                     hm::core::DateTimeKind::Local));
    }

    Skerrow::Globals::GlobalVariableBool hasOfflineReward{{.name = "HasOfflineReward", .customKey = ""}};
    Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    std::shared_ptr<OfflineRewardSystem> bank;

private:
    std::vector<OfflineRewardDefComponent> rows_;
    std::unique_ptr<OfflineBankDataTable> table_;
    hm::ecs::SystemsGroup* group_ = nullptr;
};

// The gain is hours x rate x count, and the total stops at limit x count. Two hours give 2 x 50 x
// 3 = 300; ten would give 1500 but stop at 200 x 3 = 600. Nine minutes would be worth 22.5, yet so
// short an absence pays nothing.
TEST_F(OfflineRewardTest, TheTimeAwayAccruesAtTheRateTimesTheCountUpToTheCap) {
    struct Case {
        const char* name;
        double hoursAway;
        double heldBefore;
        double expected;
    };
    const Case cases[] = {
        {"9 minutes accrue nothing", 9.0 / 60, 0, 0},
        {"2 hours at 50 x 3", 2, 0, 300},
        {"10 hours stop at 200 x 3", 10, 0, 600},
        {"a held 500 over a cap dropped to 400 (count 2)", 0.1, 500, 400},
    };
    for (const Case& c : cases) {
        // Each case builds its bank anew, with new saved variables, so no reward or time carries
        // over from the case before.
        Start({Bank("Blood_Bank", "Blood", 50, 200)});
        // The held case uses count 2, which puts the cap at 200 x 2 = 400. Its 500 is cut to that
        // even though 6 minutes away is too short to earn anything.
        const std::int32_t count = c.heldBefore > 0 ? 2 : 3;
        OpenedEarlier(0, c.hoursAway, count);
        Row(0).rewardAmount->SetValue(BigDouble(c.heldBefore));
        Step();
        EXPECT_EQ(Reward(0), BigDouble(c.expected)) << c.name;
        // The time moves up even when nothing was earned, so nine minutes now are not added to the
        // next absence.
        EXPECT_EQ(Row(0).offlineTime->Value(), DateTime::Now()) << c.name << ": counted up to now";
    }
}

TEST_F(OfflineRewardTest, ABankAccruesOncePerRunAndTimePlayedIsNotTimeAway) {
    Start({Bank("Blood_Bank", "Blood", 60, 1000)});
    // One hour at 60 with a count of 1 gives the 60 expected after the first step.
    OpenedEarlier(0, 1.0);
    Step();
    EXPECT_EQ(Reward(0), BigDouble(60));
    for (int i = 0; i < 10; ++i) Frame(60.0f);  // ten minutes played, the reward unclaimed
    EXPECT_EQ(Reward(0), BigDouble(60)) << "once per run";
    EXPECT_EQ(Row(0).offlineTime->Value(), DateTime::Now()) << "the clock is followed while the game runs";

    // The two hours run from the last frame played. Had the ten minutes counted as well, they
    // would add 10 and the result would be 190.
    Wait(2 * 3600.0);  // closed for two hours
    StartRun();
    Step();
    EXPECT_EQ(Reward(0), BigDouble(180)) << "60 held + 2 h x 60: the ten minutes played pay nothing";
}

TEST_F(OfflineRewardTest, ABankOpenedDuringARunCountsFromThenOn) {
    Start({Bank("Bone_Pit", "Bones", 20, 120)});
    Step();
    EXPECT_FALSE(Row(0).isAvailable->Value());
    // The event is raised for the following frame, so it takes two steps to be published and
    // handled.
    completed.NextFrame({.constructionKey = "Bone_Pit", .constructionLevel = 1});
    Step();
    Step();
    EXPECT_TRUE(Row(0).isAvailable->Value());
    EXPECT_EQ(Row(0).bankCount->Value(), 1);
    // The bank has just opened and has no earlier time to count from. Measuring from an unset
    // `offlineTime` would look like a very long absence and fill it to its cap of 120.
    EXPECT_EQ(Reward(0), BigDouble::Zero) << "no time was counted before";
    // Three hours at 20 with a count of 1 make 60, well under the cap, so the figure shows the
    // time counted and not the limit.
    Wait(3 * 3600.0);
    StartRun();
    Step();
    EXPECT_EQ(Reward(0), BigDouble(60));
}

// The count multiplies both rate and cap. Each matching kill adds one and also opens the bank,
// while a completed construction sets the count to 1 whatever its rank: rank 3 below gives 1, not
// 3 and not 6.
TEST_F(OfflineRewardTest, KillsRaiseTheCountAndACompletedRankSetsItBackToOne) {
    OfflineRewardDefComponent lab = Bank("Brain_Lab", "Brains", 10, 60);
    lab.unitKey = "Vip_Person";
    Start({lab, Bank("Blood_Bank", "Blood", 20, 120)});
    Step();
    for (int i = 0; i < 5; ++i) bank->OpenBanksForKilledUnit("Vip_Person");
    // No bank names this unit, so the count stays at 5. The second bank has no unit key and has to
    // stay closed through all six kills.
    bank->OpenBanksForKilledUnit("Civilian");
    EXPECT_TRUE(Row(0).isAvailable->Value());
    EXPECT_EQ(Row(0).bankCount->Value(), 5);
    EXPECT_FALSE(Row(1).isAvailable->Value());
    completed.NextFrame({.constructionKey = "Brain_Lab", .constructionLevel = 3});
    Step();
    Step();
    EXPECT_EQ(Row(0).bankCount->Value(), 1);
}

TEST_F(OfflineRewardTest, TheFlagCountsOnlyTheCurrentLocationsBanks) {
    Start({Bank("Blood_Bank", "Blood", 50, 200), Bank("Pumpkin_Patch", "Blood", 50, 200, "Halloween")});
    // The reward is set on a bank that was never opened: the flag goes by the held reward and the
    // location, not by `isAvailable`.
    Row(1).rewardAmount->SetValue(BigDouble(30));
    Step();
    EXPECT_FALSE(hasOfflineReward.Value()) << "the campaign's banks are empty";
    EXPECT_EQ(bank->EventKey(), "");
    // Only the location changes here, not the rewards; the next step has to follow it and raise
    // the flag.
    locationKey.SetValue("Halloween");
    Step();
    EXPECT_EQ(bank->EventKey(), "Halloween");
    EXPECT_TRUE(hasOfflineReward.Value());
    EXPECT_TRUE(bank->IsCurrentEvent("Pumpkin_Patch", "Halloween"));
    EXPECT_TRUE(bank->HasReward("Pumpkin_Patch"));
    EXPECT_FALSE(bank->HasReward("Blood_Bank"));
    // An unknown key is an error, kept apart from a known bank with nothing in it, which answers
    // false.
    EXPECT_THROW((void)bank->HasReward("Nowhere"), hm::core::InvalidOperationException);
}

// Five banks cover the ways a pay-out can go: soft currency, two gem amounts that end in a half, a
// bank with no currency at all, and one of another location.
TEST_F(OfflineRewardTest, ThePayOutRaisesSoftCurrencyPastTheLimitAndRoundsGemsToEven) {
    OfflineRewardDefComponent half = Bank("Crypt", "", 1, 10);
    half.hardCurrency = "Gems";
    OfflineRewardDefComponent threeHalves = Bank("Vault", "", 1, 10);
    threeHalves.hardCurrency = "Gems";
    Start({Bank("Blood_Bank", "Blood", 50, 200), half, threeHalves, Bank("Empty", "", 1, 10),
           Bank("Elsewhere", "Blood", 1, 10, "Halloween")});
    // The 700 is over the base limit of 200, yet the step below leaves it alone because this bank
    // isn't open.
    Row(0).rewardAmount->SetValue(BigDouble(700));
    Row(1).rewardAmount->SetValue(BigDouble(2.5));
    Row(2).rewardAmount->SetValue(BigDouble(3.5));
    Row(3).rewardAmount->SetValue(BigDouble(4));
    Row(4).rewardAmount->SetValue(BigDouble(9));
    Step();
    ASSERT_TRUE(hasOfflineReward.Value());

    bank->ApplyReward("");
    // Halves go to the even neighbour: 2.5 pays 2 and 3.5 pays 4. Rounding halves up would pay 3 +
    // 4 and give 107.
    EXPECT_EQ(gemsAmount.Value(), 100 + 2 + 4);
    EXPECT_FALSE(hasOfflineReward.Value());
    // The bank without a currency is emptied as well, though its 4 is paid to nobody.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Reward(i), BigDouble::Zero) << i;
    EXPECT_EQ(Reward(4), BigDouble(9)) << "another location's bank waits";
    Step();
    ASSERT_TRUE(currencyAdd.IsPublished());
    // Only the soft currency travels by event, and gems were added directly, so four emptied banks
    // leave a single change here.
    ASSERT_EQ(currencyAdd.BatchedChanges().size(), 1u);
    const Currencies::CurrencyAddEvent::Args& paid = currencyAdd.BatchedChanges()[0];
    EXPECT_EQ(paid.currencyKey, "Blood");
    EXPECT_EQ(paid.amount, BigDouble(700));
    EXPECT_EQ(paid.position.y, 0.0f);
    EXPECT_TRUE(paid.allowOverflow) << "a full currency must not swallow the payout";
    EXPECT_FALSE(paid.showEffect);
    EXPECT_FALSE(paid.fromNormalGameplay);
}

TEST_F(OfflineRewardTest, RateAndLimitFollowTheUpgradesPercentBoosts) {
    Start({Bank("Blood_Bank", "Blood", 50, 200), Bank("Bone_Pit", "Bones", 20, 120)});
    Skerrow::Globals::GlobalVariableInt rank{{.name = "Upgrade", .customKey = "", .defaultValue = 1}};
    // The formula list is read by row index: "0" for the first bank and "50 * n" for the second,
    // with `n` the upgrade's rank. Rank 1 gives 20 x 1.5 = 30 and rank 2 gives 20 x 2 = 40.
    Boosts::BigDoubleBoost::Register<Components::OfflineRewardRatePercentBoostMarker>(
        1, rank.AtomValue(), std::make_shared<Brindlewick::QVF::FormulaBigDoubleList>(std::vector<std::string>{"0", "50 * n"}));
    Step();
    EXPECT_EQ(Row(0).currentAccumulationRate->Value(), BigDouble(50));
    EXPECT_EQ(Row(0).currentLimit->Value(), BigDouble(200));
    EXPECT_EQ(Row(1).currentAccumulationRate->Value(), BigDouble(30)) << "+50 % at row index 1";
    // Only a rate boost is registered, so the limit stays at its base value.
    EXPECT_EQ(Row(1).currentLimit->Value(), BigDouble(120));
    // A new rank is picked up by the next step, with no new run, because the current rate is
    // computed again while the run goes on.
    rank.SetValue(2);
    Step();
    EXPECT_EQ(Row(1).currentAccumulationRate->Value(), BigDouble(40));
}

TEST_F(OfflineRewardTest, ARowWithoutItsSavedVariablesIsRefusedByName) {
    OfflineRewardDefComponent broken = Bank("Broken", "Blood", 1, 1);
    // One missing variable is enough to have the row refused, and the message names both the bank
    // and the field.
    broken.rewardAmount.reset();
    Start({broken});
    // The error doesn't reach the test as an exception; it ends up in the log, which is where the
    // next line looks.
    Step();
    EXPECT_TRUE(log->ContainsFragment("Offline bank 'Broken' has no rewardAmount")) << "logged by the group";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::OfflineBank
