// The shipped upgrades and gem upgrades: rows that name real units, buffs, currencies, banks and
// constructions, prices that grow smoothly within the purses, first ranks a new player can buy,
// and every row turned into an entity by the logic scene's own initializers without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/tabrel/TabrelTableAsset.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitGroupsModel.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/upgrades/CacheForUpgradeDefComponent.h"
#include "meta/upgrades/HardUpgradeDefComponent.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "platform/ecs/World.h"
#include "tests/meta/models/ShippedModelsKit.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
namespace {

using Skerrow::Numeric::BigDouble;
using Skerrow::TabrelEditorV2::TabrelTableAsset;

// Runs the checks on the shipped assets instead of rows built by hand. The first tests read the
// tables and models directly, and the last one loads the real systems by name and lets them work
// on the same assets. The helpers report failures through gtest expectations, so one bad row
// doesn't hide the others unless an ASSERT in the test body stops the test.
class ShippedUpgrades : public testing::ShippedModelsTest {
protected:
    // The parse cache is static and outlives the fixture, so texts parsed here would still be
    // counted in the next test. The fixture lets go of its own share of the asset set before the
    // base class takes its part down.
    void TearDown() override {
        CacheForUpgradeDefComponent::ResetForTests();
        set_.reset();
        ShippedModelsTest::TearDown();
    }
    // Keeps a second shared owner of the set the base class asked for, because System() has to
    // look up assets by name after the base has finished its setup.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> CreateAssets() override {
        set_ = ShippedModelsTest::CreateAssets();
        return set_;
    }

    const std::vector<UpgradeDefComponent>& Rows() {
        return Asset<TabrelTableAsset<UpgradeDataTable>>("tables/Upgrades").Table().Items();
    }
    const std::vector<HardUpgradeDefComponent>& GemRows() {
        return Asset<TabrelTableAsset<HardUpgradeDataTable>>("tables/HardUpgrades").Table().Items();
    }
    Construction::ConstructionsModel& Constructions() {
        return Asset<Construction::ConstructionsModel>("models/Constructions");
    }
    Currencies::CurrenciesModel& Currencies() { return Asset<Currencies::CurrenciesModel>("models/Currencies"); }

    // Every unit a unit key names exists.
    void ExpectUnits(const std::string& unitKey) {
        // An empty key means the row is not tied to a unit, which is allowed, so the count check
        // below must not run for it.
        if (unitKey.empty()) return;
        auto& units = Asset<Units::UnitsModel>("models/Units");
        // Counts the expanded units because a group that expands to nothing would skip the loop
        // and pass without checking anything.
        int count = 0;
        for (const std::string& unit :
             Asset<Units::UnitGroupsModel>("models/UnitGroups").EnumerateUnitsFromFormattedString(unitKey)) {
            EXPECT_TRUE(units.Has(unit)) << unit;
            ++count;
        }
        EXPECT_GT(count, 0);
    }
    // The construction exists and every level its text asks for can be built.
    void ExpectConstruction(const std::string& key, const std::string& levels, const std::string& row) {
        if (key.empty()) return;
        // An ASSERT in a helper leaves only the helper. The test goes on to the next check, but
        // Get below is not reached with a key the model lacks.
        ASSERT_TRUE(Constructions().Has(key)) << key;
        // Each parsed entry pairs an upgrade rank with a construction level. For "0:1,5:2" the
        // levels checked are 1 and 2, and both must lie between 1 and the construction's maxRank,
        // or some upgrade rank could not be reached.
        for (const auto& level : CacheForUpgradeDefComponent::Parse(levels, row)) {
            EXPECT_LE(level.constructionLevel, Constructions().Get(key).Def().maxRank) << levels;
            EXPECT_GE(level.constructionLevel, 1) << levels;
        }
    }

    // Throws on a missing asset instead of returning null, so callers can add the system to a
    // group or dereference it without a check of their own.
    template <class T>
    std::shared_ptr<T> System(const std::string& name) {
        auto system = set_->TryLoad<T>(name);
        if (!system) throw std::runtime_error("no system " + name);
        return system;
    }

    std::shared_ptr<Velloran::Install::ScriptableAssetSet> set_;
};

// Walks the table once and checks each row's references, then its price curve. It uses ASSERT
// where a later line would dereference or loop over the value, and EXPECT elsewhere so that one
// run reports as many faults as possible.
TEST_F(ShippedUpgrades, EveryRowNamesRealRowsAndGrowsSmoothlyWithinItsPurse) {
    const auto& rows = Rows();
    ASSERT_GE(rows.size(), 20u);
    // Inserting into a set fails on a repeat, which is how duplicates are found. The saved keys
    // are checked apart from the row keys, because two rows with different keys but one saved key
    // would share a stored rank.
    std::set<std::string> keys, savedKeys, kinds;
    auto& buffs = Asset<Units::UnitBuffsModel>("models/UnitBuffs");
    const auto& banks =
        Asset<TabrelTableAsset<OfflineBank::OfflineBankDataTable>>("tables/OfflineBanks").Table().Items();
    for (const UpgradeDefComponent& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(keys.insert(row.key).second);
        ASSERT_NE(row.rank, nullptr);
        EXPECT_TRUE(savedKeys.insert(row.rank->Key()).second) << row.rank->Key();
        EXPECT_TRUE(row.type == "Blood" || row.type == "Brains" || row.type == "Bones") << row.type;
        kinds.insert(row.type);
        EXPECT_TRUE(row.baseVisible && row.visibleInBattle);
        // With a maxRank of zero the price loop below would not run and the row would pass with
        // its prices unread.
        ASSERT_GT(row.maxRank, 0);
        ExpectUnits(row.unitKey);
        if (!row.buffKey.empty()) {
            EXPECT_TRUE(buffs.Has(row.buffKey));
        }
        if (!row.currencyKey.empty()) {
            EXPECT_TRUE(Currencies().Has(row.currencyKey));
        }
        if (!row.offlineRewardCurrencyKey.empty()) {
            EXPECT_TRUE(std::any_of(banks.begin(), banks.end(),
                                    [&](const auto& bank) { return bank.key == row.offlineRewardCurrencyKey; }));
        }
        ExpectConstruction(row.requiredConstruction, row.requiredConstructionLevels, row.key);
        BigDouble current, next;
        EXPECT_TRUE(row.TryGetBoostValue(0, current, next)) << "the shop can describe it";
        EXPECT_NE(row.boostDescriptionFormat, UpgradeBoostDescriptionFormat::Empty);

        // The campaign pays with the currency of the type's own name.
        const BigDouble limit = Currencies().Get(row.type).Limit();
        // Starting from zero makes the first comparison demand a price above zero, so a free first
        // rank fails as well as a falling curve.
        BigDouble previous = BigDouble::Zero;
        // The price at index rank is what it costs to go from that rank to the next, so the last
        // one needed is at maxRank - 1 and the bound is exclusive.
        for (std::int32_t rank = 0; rank < row.maxRank; ++rank) {
            const BigDouble price = (*row.basePrices)[rank];
            EXPECT_GT(price, previous) << "rank " << rank << " costs more than the one before";
            EXPECT_LE(price, limit) << "rank " << rank << " fits the purse";
            previous = price;
        }
    }
    // The type check above admits three names, so a set of three means that each of them occurs at
    // least once.
    EXPECT_EQ(kinds.size(), 3u) << "blood, brains and bones each buy upgrades";
}

TEST_F(ShippedUpgrades, ANewPlayerCanBuyAFirstUpgradeOfEachKindEarly) {
    for (const char* kind : {"Blood", "Brains", "Bones"}) {
        // The large start value doubles as the failure case: if a kind has no row free of a
        // construction requirement, it stays at 1e9 and the limit of 15 fails.
        BigDouble cheapest = BigDouble(1e9);
        for (const UpgradeDefComponent& row : Rows())
            if (row.type == kind && row.requiredConstruction.empty())
                cheapest = BigDouble::Min(cheapest, (*row.basePrices)[0]);
        EXPECT_LE(cheapest, BigDouble(15)) << kind;
    }
    // Horde_Claws, the first upgrade a player meets: the curve by rank.
    const auto claws = std::find_if(Rows().begin(), Rows().end(), [](const auto& r) { return r.key == "Horde_Claws"; });
    // Stops the test before the iterator is dereferenced if the row has been renamed or removed.
    ASSERT_NE(claws, Rows().end());
    // The index is the rank already held, so these are the costs of the first, third and eleventh
    // purchase. A straight line through 10 and 30 would give 110 at index 10, so the value 270
    // pins the steeper part of the curve.
    EXPECT_EQ((*claws->basePrices)[0], BigDouble(10));
    EXPECT_EQ((*claws->basePrices)[2], BigDouble(30));
    EXPECT_EQ((*claws->basePrices)[10], BigDouble(270));
}

// Applies the same kind of checks to the gem table, with two differences: the type names a hard
// currency, and the units are looked up among the zombie cards.
TEST_F(ShippedUpgrades, EveryGemUpgradeIsPaidInGemsAndBoostsARealRow) {
    const auto& rows = GemRows();
    ASSERT_GE(rows.size(), 4u);
    auto& hard = Asset<Currencies::HardCurrenciesModel>("models/HardCurrencies");
    auto& cards = Asset<ZombieCollection::ZombieCardsModel>("models/ZombieCards");
    for (const HardUpgradeDefComponent& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(hard.Has(row.type));
        // In these rows the rank, visibility and price are held by pointer, and the systems need
        // all three, so a row without one of them ends the test.
        ASSERT_TRUE(row.rank && row.currentVisible && row.currentPrice);
        if (!row.currencyKey.empty()) {
            EXPECT_TRUE(Currencies().Has(row.currencyKey));
        }
        if (!row.unitKey.empty()) {
            for (const std::string& unit :
                 Asset<Units::UnitGroupsModel>("models/UnitGroups").EnumerateUnitsFromFormattedString(row.unitKey)) {
                EXPECT_TRUE(cards.Has(unit)) << unit;
            }
        }
        ExpectConstruction(row.requiredConstruction, row.requiredConstructionLevels, row.key);
        BigDouble current, next;
        EXPECT_TRUE(row.TryGetBoostValue(0, current, next));
        // Gem prices are whole numbers. Starting from zero means the first rank costs at least one
        // gem, and each later rank must cost more than the one before.
        std::int32_t previous = 0;
        for (std::int32_t rank = 0; rank < row.maxRank; ++rank) {
            EXPECT_GT((*row.price)[rank], previous);
            previous = (*row.price)[rank];
        }
        EXPECT_LE((*row.price)[0], 30) << "the first rank is within the starting gems";
    }
}

// Wires the shipped system assets into one group, as far as the upgrades need them, and runs a few
// frames. Any broken reference between the assets shows up as a logged error or as a missing
// entity.
TEST_F(ShippedUpgrades, TheLogicScenesInitializersMakeEveryRowWithoutAnError) {
    hm::ecs::World world;
    hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
    // Locations and offline rewards come before the upgrades because upgrade rows refer to them: a
    // row that names a bank needs that bank's lookup to exist already.
    for (const char* name : {"systems/LocationDefInitializer", "systems/OfflineRewardDefInitializer",
                             "systems/UpgradeDefInitializer", "systems/HardUpgradeDefInitializer"})
        group.Add(System<hm::ecs::Initializer>(name));
    group.Add(System<hm::ecs::UpdateSystem>("systems/UpgradeDefComputeSystem"));
    // Held by its concrete type as well as added to the group, because the checks at the end call
    // its own methods.
    auto purchase = System<UpgradePurchaseSystem>("systems/UpgradePurchaseSystem");
    group.Add(purchase);
    group.Add(System<hm::ecs::UpdateSystem>("systems/UpgradeAvailabilitySystem"));
    group.Add(System<hm::ecs::UpdateSystem>("systems/UpgradeAutoPurchaseSystem"));
    group.Add(System<hm::ecs::UpdateSystem>("systems/HardUpgradeDefComputeSystem"));
    auto gems = System<HardUpgradePurchaseSystem>("systems/HardUpgradePurchaseSystem");
    group.Add(gems);
    // Runs past the first frame so that errors logged by the later updates are caught too, not
    // just those from the initializers.
    for (int i = 0; i < 3; ++i) world.Update(1.0f / 60.0f);

    for (const hm::core::LogRecord& record : log->Records())
        EXPECT_NE(record.level, hm::core::LogLevel::Error) << record.message;
    // An initializer that meets a bad row leaves out the rows after it, so comparing the entity
    // count with the table size also catches a load that stopped halfway.
    EXPECT_EQ(world.With<UpgradeDefComponent>().Build().Count(), Rows().size());
    EXPECT_EQ(world.With<HardUpgradeDefComponent>().Build().Count(), GemRows().size());
    EXPECT_TRUE(purchase->GetUpgrade("Horde_Claws").currentVisible.Value());
    EXPECT_EQ(purchase->GetCurrencyType("Blood"), "Blood");
    EXPECT_FALSE(gems->GetUpgrade(GemRows()[0].key).currentVisible->Value()) << "its construction is not built yet";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
