// The shipped constructions and offline banks: every rank priced within the currencies' limits,
// build times from seconds to hours, a first building a new player can afford, the build-end
// notification rows and texts, bank rows that name real constructions and currencies, and the
// logic scene's order (bank rows before the upgrades that boost them).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "meta/economy/ConstructionContext.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "data/tabrel/TabrelTableAsset.h"
#include "tests/meta/models/ShippedModelsKit.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

using Construction::ConstructionDef;
using Skerrow::Numeric::BigDouble;

// These tests read the game's own data files, so a failure here usually calls for a change to a
// table or scene rather than to code.
class ShippedConstructions : public testing::ShippedModelsTest {
protected:
    Construction::ConstructionsModel& Constructions() {
        return Asset<Construction::ConstructionsModel>("models/Constructions");
    }
    Currencies::CurrenciesModel& Currencies() { return Asset<Currencies::CurrenciesModel>("models/Currencies"); }
    const std::vector<OfflineBank::OfflineRewardDefComponent>& Banks() {
        return Asset<Skerrow::TabrelEditorV2::TabrelTableAsset<OfflineBank::OfflineBankDataTable>>("tables/OfflineBanks")
            .Table()
            .Items();
    }
    // The keys of a shipped table's rows.
    static std::set<std::string> KeysOf(const std::string& table) {
        // The keys come from the raw JSON, not from a loaded model. A set drops duplicates, so
        // these checks can tell that a key is missing but not that it appears twice.
        std::set<std::string> keys;
        const nlohmann::json document = testing::ReadShippedJson(table);
        for (const auto& row : document["items"]) keys.insert(row["key"].get<std::string>());
        return keys;
    }
};

TEST_F(ShippedConstructions, EveryRankIsPricedWithinTheLimitsAndTakesSecondsFirstAndHoursLast) {
    const auto& models = Constructions().Values();
    // This keeps the loop below from passing on an empty or badly shortened table.
    ASSERT_GE(models.size(), 8u);
    // The campaign's purses (the current location's keys).
    const char* purses[] = {"Energy", "Blood", "Brains", "Bones"};
    for (const Construction::ConstructionModel* model : models) {
        const ConstructionDef& row = model->Def();
        SCOPED_TRACE(row.key);
        // Fatal on purpose: the top rank is read at index `maxRank - 1`, which needs at least one
        // rank.
        ASSERT_GT(row.maxRank, 0);
        EXPECT_TRUE(row.rank->AutoSave()) << "the rank is progress";
        // The per-rank lists start at 0, so index 0 is rank 1; the messages below print `r + 1`
        // for the same reason.
        EXPECT_LT((*row.baseBuildTimes)[0], 60) << "rank 1 takes seconds";
        EXPECT_GE((*row.baseBuildTimes)[row.maxRank - 1], 3600) << "the top rank takes an hour or more";
        // The starting values are lower bounds for rank 1: its build time has to be above 0 and
        // its level lock at least 1.
        std::int32_t previousTime = 0, previousLock = 1;
        for (std::int32_t r = 0; r < row.maxRank; ++r) {
            // The prices stand in the same order as `purses`, because index `i` pairs the two.
            // Adding a currency means extending both arrays and the loop's bound of 4.
            const BigDouble prices[] = {(*row.basePricesEnergy)[r], (*row.basePricesBlood)[r],
                                        (*row.basePricesBrains)[r], (*row.basePricesBones)[r]};
            for (size_t i = 0; i < 4; ++i) {
                EXPECT_GE(prices[i], BigDouble::Zero) << "rank " << r + 1 << " " << purses[i];
                // A player can't save up more than the currency's limit, so a price above it could
                // never be paid. A price equal to the limit is allowed.
                EXPECT_LE(prices[i], Currencies().Get(purses[i]).Limit()) << "rank " << r + 1 << " " << purses[i];
            }
            // Times have to grow strictly while locks may repeat: build times of 30 and 30 fail,
            // level locks of 2 and 2 pass.
            EXPECT_GT((*row.baseBuildTimes)[r], previousTime) << "rank " << r + 1 << " builds longer";
            EXPECT_GE((*row.levelLocks)[r], previousLock) << "rank " << r + 1 << " unlocks no earlier";
            previousTime = (*row.baseBuildTimes)[r];
            previousLock = (*row.levelLocks)[r];
        }
    }
}

TEST_F(ShippedConstructions, ANewPlayerCanAffordAFirstBuildingAfterTheFirstLevels) {
    // What two or three early levels pay, by the campaign's tuning: a modest purse.
    const double earlyPurse = 100;
    int affordable = 0;
    for (const Construction::ConstructionModel* model : Constructions().Values()) {
        const ConstructionDef& row = model->Def();
        // A building locked beyond level 2 at its first rank is not within a new player's reach,
        // so its price doesn't matter here.
        if ((*row.levelLocks)[0] > 2) continue;
        // Each price is held against the purse on its own, not as a sum: 100 of each of the four
        // currencies still counts as cheap, while 101 of any one does not.
        const bool cheap = (*row.basePricesEnergy)[0] <= BigDouble(earlyPurse) &&
                           (*row.basePricesBlood)[0] <= BigDouble(earlyPurse) &&
                           (*row.basePricesBrains)[0] <= BigDouble(earlyPurse) &&
                           (*row.basePricesBones)[0] <= BigDouble(earlyPurse);
        if (cheap) ++affordable;
    }
    EXPECT_GE(affordable, 2);
    // Exactly one: a second building with this battle location fails the test just as having none
    // does.
    EXPECT_EQ(std::count_if(Constructions().Values().begin(), Constructions().Values().end(),
                            [](const auto* model) { return model->BattleLocation() == "Location"; }),
              1)
        << "one building grows with the campaign's won levels";
}

TEST_F(ShippedConstructions, EveryConstructionHasItsTwoNotificationsWithTexts) {
    (void)Asset<Construction::ConstructionContext>("contexts/Construction");
    // Both key sets are read once, before the loop, and then searched for every construction.
    const std::set<std::string> notifications = KeysOf("tables/GameNotifications");
    const std::set<std::string> texts = KeysOf("tables/Localization");
    for (const std::string& key : Constructions().Keys()) {
        for (const char* suffix : {"_Built", "_Upgrade"}) {
            // The construction's key has to be the stem of all the names. A key "Crypt" needs the
            // rows "Crypt_Built" and "Crypt_Upgrade", each with a title and a body text such as
            // "Notification_Title_Crypt_Built".
            const std::string notification = key + suffix;
            EXPECT_TRUE(notifications.contains(notification)) << notification;
            EXPECT_TRUE(texts.contains("Notification_Title_" + notification)) << notification;
            EXPECT_TRUE(texts.contains("Notification_Body_" + notification)) << notification;
        }
    }
}

TEST_F(ShippedConstructions, TheBanksNameRealConstructionsCurrenciesAndUnits) {
    const auto& banks = Banks();
    ASSERT_GE(banks.size(), 3u);
    auto& hard = Asset<Currencies::HardCurrenciesModel>("models/HardCurrencies");
    auto& units = Asset<Units::UnitsModel>("models/Units");
    // Kept outside the loop so that saved keys are compared across all banks, not just within one.
    std::set<std::string> savedKeys;
    for (const OfflineBank::OfflineRewardDefComponent& bank : banks) {
        SCOPED_TRACE(bank.key);
        EXPECT_TRUE(Constructions().Has(bank.constructionKey));
        // A bank pays in soft currency, or, when that key is empty, in a hard one. A row with
        // neither fails in the second branch, unless a hard currency had an empty key.
        if (!bank.currency.empty()) {
            EXPECT_TRUE(Currencies().Has(bank.currency));
        } else {
            EXPECT_TRUE(hard.Has(bank.hardCurrency));
        }
        // The unit is optional: a bank without one opens through its construction alone.
        if (!bank.unitKey.empty()) {
            EXPECT_TRUE(units.Has(bank.unitKey));
        }
        EXPECT_GT(bank.baseAccumulationRate, BigDouble::Zero);
        // The rate is per hour, so a limit of 200 at a rate of 50 fills in four hours, while a
        // limit of 50 would be full after one and fails.
        EXPECT_GT(bank.baseLimit, bank.baseAccumulationRate) << "a cap of more than one hour";
        EXPECT_TRUE(bank.eventKey.empty()) << "campaign banks";
        // Each bank brings six saved keys. `insert` reports false for a key already in the set,
        // and two variables under one key would share a single saved value.
        for (const std::string& key : {bank.currentAccumulationRate->Key(), bank.currentLimit->Key(),
                                       bank.offlineTime->Key(), bank.rewardAmount->Key(), bank.bankCount->Key(),
                                       bank.isAvailable->Key()})
            EXPECT_TRUE(savedKeys.insert(key).second) << key << " is used twice";
    }
}

TEST_F(ShippedConstructions, TheBankRowsBecomeEntitiesBeforeTheUpgradesThatBoostThem) {
    // The order is read from the scene's JSON because it is the list order there that is being
    // checked. Names from every `SceneInstaller` are joined in the order they appear in the scene.
    const nlohmann::json logic = testing::ReadShippedJson("scenes/Logic");
    std::vector<std::string> initializers;
    for (const auto& object : logic["objects"])
        for (const auto& component : object["components"])
            if (component["type"] == "SceneInstaller")
                for (const auto& name : component["initializers"]) initializers.push_back(name.get<std::string>());
    const auto bank = std::find(initializers.begin(), initializers.end(), "systems/OfflineRewardDefInitializer");
    // Fatal, because without the bank initializer the loop below would run over the whole list and
    // report every upgrade as standing too early.
    ASSERT_NE(bank, initializers.end());
    // Only the names before the bank initializer are checked, and any that contains "Upgrade"
    // fails. Upgrades boost bank entities, so those have to exist by the time an upgrade
    // initializer runs.
    for (auto it = initializers.begin(); it != bank; ++it)
        EXPECT_EQ(it->find("Upgrade"), std::string::npos) << *it << " stands before the bank rows";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code
