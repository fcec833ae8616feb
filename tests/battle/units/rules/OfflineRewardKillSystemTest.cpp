// Kills open the offline banks of their unit type, on the battle bench: each kill of a live unit
// counts one more bank; kills of other types and of units already gone count nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/units/rules/OfflineRewardKillSystem.h"
#include "meta/economy/OfflineRewardDefInitializer.h"
#include "meta/economy/OfflineRewardSystems.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {
namespace {

using OfflineBank::OfflineRewardDefComponent;
using OfflineBank::OfflineRewardSystem;

using Code::testing::SavedOf;

// The bank rows and the bank's globals, made before the bench that runs them.
struct Bank {
    // The saved variables are filled in before the row is copied twice, into ransom and into the
    // table. Both copies then refer to the same variables, so what the bank system changes through
    // the table's row can be read back through ransom.
    Bank() {
        // unitKey ties the bank to kills: a killed unit of this type opens it, and a civilian does
        // not.
        OfflineRewardDefComponent row{.key = "Ransom", .currency = "Brains", .unitKey = "Vip_Person"};
        row.currentAccumulationRate = SavedOf<Skerrow::SavedVariableBigDouble>("Ransom.rate");
        row.currentLimit = SavedOf<Skerrow::SavedVariableBigDouble>("Ransom.limit");
        row.offlineTime = SavedOf<Skerrow::SavedVariableDateTime>("Ransom.offlineTime");
        row.rewardAmount = SavedOf<Skerrow::SavedVariableBigDouble>("Ransom.reward");
        row.bankCount = SavedOf<Skerrow::SavedVariableInt>("Ransom.count");
        row.isAvailable = SavedOf<Skerrow::SavedVariableBool>("Ransom.open");
        ransom = row;
        table.SetName("OfflineBanks");
        table.MutableItems() = {row};
    }

    OfflineBank::OfflineBankDataTable table;
    OfflineRewardDefComponent ransom;
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool hasOfflineReward{{.name = "HasOfflineReward", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString locationKey{{.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    Currencies::CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    Construction::ConstructionCompletedEvent completed{"ConstructionCompletedEvent"};
    // Does not own the system. It is null until Options() sets it, and the kill system's factory
    // reads it later, when the bench runs that factory.
    OfflineRewardSystem* system = nullptr;
};

class OfflineRewardKill : public ::testing::Test {
protected:
    // Builds the list of factories that the bench runs: first the bank rows, then the kill system,
    // then the bank system. The factories hold pointers into bank, so bank must exist before this
    // call and outlive the bench.
    BattleBench::Options Options() {
        BattleBench::Options options;
        options.systems.push_back([this](BattleBench&) -> std::shared_ptr<hm::ecs::Initializer> {
            return std::make_shared<OfflineBank::OfflineRewardDefInitializer>(
                Models::TableProperty<OfflineBank::OfflineBankDataTable>(&bank.table, &bank.variant, {}));
        });
        // Made here and not inside its own factory, because the kill system comes earlier in the
        // list and already needs a pointer to it.
        auto system = std::make_shared<OfflineRewardSystem>(
            OfflineRewardSystem::Setup{.hasOfflineReward = &bank.hasOfflineReward,
                                       .currencyAddEvent = &bank.currencyAdd,
                                       .constructionCompletedEvent = &bank.completed,
                                       .locationKey = &bank.locationKey});
        bank.system = system.get();
        options.systems.push_back([this](BattleBench& bench) -> std::shared_ptr<hm::ecs::Initializer> {
            return std::make_shared<Systems::Units::OfflineRewardKillSystem>(
                Systems::Units::OfflineRewardKillSystem::Setup{.unitKilledEvent = &bench.EventSet().killed,
                                                               .offlineBank = bank.system});
        });
        // The lambda holds the shared pointer by value and so keeps the system alive until the
        // bench takes it over; bank.system alone would not.
        options.systems.push_back([system](BattleBench&) -> std::shared_ptr<hm::ecs::Initializer> { return system; });
        return options;
    }

    // Must stay declared before bench. Members are built in order, and Options() writes into bank
    // while bench is being built; they are destroyed in reverse, so the bench goes before the data
    // its systems point to.
    Bank bank;
    BattleBench bench{Options()};
};

TEST_F(OfflineRewardKill, EachKillOfTheBanksUnitTypeOpensItAndCountsOneMore) {
    const EntityID vip = bench.Place("Vip_Person", {0, 0, 0});
    const EntityID second = bench.Place("Vip_Person", {4, 0, 0});
    const EntityID civilian = bench.Place("Civilian", {8, 0, 0});
    ASSERT_TRUE(bench.IsAlive(vip) && bench.IsAlive(second) && bench.IsAlive(civilian));
    // The VIP is named as its own attacker, and the kill must count all the same.
    bench.EventSet().killed.NextFrame({.targetEntityID = vip, .attackerEntityID = vip});
    bench.EventSet().killed.NextFrame({.targetEntityID = civilian, .attackerEntityID = vip});
    bench.Step(2);
    EXPECT_TRUE(bank.ransom.isAvailable->Value());
    // Two kills arrive in one batch, but the civilian's does not match the bank's unitKey, so the
    // count goes from 0 to 1.
    EXPECT_EQ(bank.ransom.bankCount->Value(), 1);

    // Removed before its kill is queued, so the event carries the id of a unit that no longer
    // exists when the system reads it.
    bench.Remove(second);
    bench.EventSet().killed.NextFrame({.targetEntityID = second, .attackerEntityID = vip});
    // The first VIP was never removed, since the killed event does not do that, and so a second
    // event for it counts again: 1 + 0 for the removed unit + 1 = 2.
    bench.EventSet().killed.NextFrame({.targetEntityID = vip, .attackerEntityID = vip});
    bench.Step(2);
    EXPECT_EQ(bank.ransom.bankCount->Value(), 2) << "a unit already gone counts nothing";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
