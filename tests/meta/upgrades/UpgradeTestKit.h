/*
 * Builds a small upgrade world in memory and runs the real upgrade systems over it, so a test can
 * set ranks, advance a frame and read back prices, flags and boosts. SetUp makes the tables and
 * the models that point into them, and Start turns a test's rows into entities and adds the
 * systems. Those systems share the row components, the purchase system and the fixture's global
 * flags. Call Start before Get or RankOf, since both go through the purchase system it creates,
 * and advance a frame before relying on a computed price or visibility.
 */
#pragma once
// Upgrade tests: the construction fixture (currencies Energy 50, Blood 500, Brains 300, Bones 400,
// 100 gems, the campaign location row, a world of the test's own) plus unit, group, buff and
// chance models, an offline-bank row with its lookup, the construction "Graveyard" (rank 0 of
// 10), and the upgrade rows with their four systems in one group of that world.

#include <memory>
#include <string>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/upgrades/CacheForUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeDefInitializer.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "meta/world/Chances.h"
#include "tests/meta/economy/ConstructionTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

// Holds everything the systems point to, such as models, event and flags, as members, so that the
// addresses handed out in Start stay good for the whole test.
class UpgradeTest : public ConstructionTest {
protected:
    using UpgradeDefComponent = Upgrades::UpgradeDefComponent;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;
    using FloatList = Brindlewick::QVF::FormulaFloatList;

    // Row indices the tests look boosts up at.
    static constexpr std::int32_t kZombie = 0, kToxic = 1, kCivilian = 2;
    // Position of "Zombie_Toxic" in the buff table, after "Bonus". It has the same key as a unit
    // but its own index, so the two must not be mixed up.
    static constexpr std::int32_t kToxicBuff = 1;
    // Positions in the chance table built in SetUp, where "Necromancer_Reborn" takes index 0.
    // Reordering those rows means changing these numbers.
    static constexpr std::int32_t kBrainsRecover = 1, kZombieBecome = 2;
    // Not a row position but the index written by hand into the bank component. A boost is found
    // at 3 only if the initializer took the index from that component.
    static constexpr std::int32_t kBloodBank = 3;

    // The base class goes first because the world, the currencies and the variant that the models
    // refer to come from it. The parse cache is cleared here as well as in TearDown, so a test
    // that counts its entries starts from zero.
    void SetUp() override {
        ConstructionTest::SetUp();
        Upgrades::CacheForUpgradeDefComponent::ResetForTests();
        // Each table is stored in a member before its model is made, because the model is given
        // the table's address and not a copy.
        unitTable_ =
            TableOf<Units::UnitDataTable>("Units", {{.key = "Zombie"}, {.key = "Zombie_Toxic"}, {.key = "Civilian"}});
        units_ = Model<Units::UnitsModel>(*unitTable_, "Units");
        groupTable_ =
            TableOf<Units::UnitGroupsDataTable>("UnitGroups", {{.key = "Horde", .units = {"Zombie", "Zombie_Toxic"}}});
        groups_ = Model<Units::UnitGroupsModel>(*groupTable_, "UnitGroups");
        buffTable_ = TableOf<Units::UnitBuffDataTable>("UnitBuffs", {{.key = "Bonus"}, {.key = "Zombie_Toxic"}});
        buffs_ = Model<Units::UnitBuffsModel>(*buffTable_, "UnitBuffs");
        chanceTable_ = TableOf<Chances::ChanceDataTable>(
            "Chances",
            {{.key = "Necromancer_Reborn"}, {.key = "Brains_Recover", .baseChance = 10}, {.key = "Zombie_Become"}});
        // This model takes the table pointer directly, so it can't go through the Model helper,
        // and its name and initialization are done by hand.
        chances_ = std::make_unique<Chances::ChancesModel>(chanceTable_.get());
        chances_->SetName("Chances");
        chances_->Initialize();

        // Stands in for the offline reward initializer: one entity carries the bank, and a second
        // carries the dictionary by which upgrade rows find it. Without the lookup, a row naming
        // "Blood_Bank" could not be resolved.
        auto banks = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity bank = world.CreateEntity();
        bank.Set(OfflineBank::OfflineRewardDefComponent{.key = "Blood_Bank", .index = kBloodBank});
        banks->Add("Blood_Bank", bank);
        world.CreateEntity().Set(Skerrow::LookupComponent<OfflineBank::OfflineRewardDefComponent>{banks});
        world.Refresh();
        constructionsModel_ = &BuildConstructions({Row("Graveyard", {"10"}, 10)});
    }
    void TearDown() override {
        Upgrades::CacheForUpgradeDefComponent::ResetForTests();
        ConstructionTest::TearDown();
    }

    // A Blood row of `maxRank` ranks priced 10, 20, 30 ... by rank, visible, shown in battle.
    static UpgradeDefComponent Upgrade(std::string key, std::string type = "Blood", std::int32_t maxRank = 5,
                                       std::vector<std::string> prices = {"10 * (n + 1)"}) {
        // The fields that the compute system fills, such as valid, currentPrice and
        // currentVisible, are left at their defaults, so a row can't be bought until a frame has
        // run. The key is copied here because the saved variable's name needs it again below.
        UpgradeDefComponent row{
            .key = key, .baseVisible = true, .visibleInBattle = true, .maxRank = maxRank, .type = std::move(type)};
        row.rank = std::make_shared<Skerrow::SavedVariableInt>("Upgrades." + key + ".rank", 0);
        row.basePrices = std::make_shared<BigDoubleList>(std::move(prices));
        return row;
    }
    // The texts are formulas by level, with n as the level, and the last one serves the levels
    // after it. With "100" and "2 * n", level 0 gives 100 and level 3 gives 6.
    static std::shared_ptr<FloatList> Floats(std::vector<std::string> texts) {
        return std::make_shared<FloatList>(std::move(texts));
    }
    static std::shared_ptr<BigDoubleList> Bigs(std::vector<std::string> texts) {
        return std::make_shared<BigDoubleList>(std::move(texts));
    }

    // The rows, their initializer and the four systems (compute, purchase, availability, auto);
    // a second start forgets the first one's rows and boosts.
    void Start(std::vector<UpgradeDefComponent> rows) {
        // The old group has to go before the table is replaced in the next step, because its
        // initializer was given the old table's address.
        if (group_ != nullptr) Stop();
        upgradeTable_ = TableOf<Upgrades::UpgradeDataTable>("Upgrades", std::move(rows));
        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        group_ = &group;
        // Added first, since the systems after it work on the entities it makes. It receives each
        // model that a row's keys may refer to.
        group.Add<Upgrades::UpgradeDefInitializer>(
            Models::TableProperty<Upgrades::UpgradeDataTable>(upgradeTable_.get(), &abVariant, {}),
            Upgrades::UpgradeDefInitializer::Setup{.unitGroups = groups_.get(),
                                                   .currencies = &Currencies(),
                                                   .units = units_.get(),
                                                   .buffs = buffs_.get(),
                                                   .chances = chances_.get()});
        // Comes before the purchase, availability and automatic purchase systems, which depend on
        // the validity, price and visibility it computes for the frame.
        compute = group.Add<Upgrades::UpgradeDefComputeSystem>(&Constructions());
        // Kept in a member because tests call it directly, and because the next two systems are
        // handed its raw pointer.
        purchase = group.Add<Upgrades::UpgradePurchaseSystem>(
            Upgrades::UpgradePurchaseSystem::Setup{.currencies = &Currencies(),
                                                   .constructions = &Constructions(),
                                                   .locationKey = &locationKey,
                                                   .upgradePurchasedEvent = &purchased});
        group.Add<Upgrades::UpgradeAvailabilitySystem>(
            Upgrades::UpgradeAvailabilitySystem::Setup{.upgradePurchaseSystem = purchase.get(),
                                                       .anyUpgradeAvailable = &anyAvailable,
                                                       .anyBloodUpgradeAvailable = &bloodAvailable,
                                                       .anyBrainsUpgradeAvailable = &brainsAvailable,
                                                       .anyBonesUpgradeAvailable = &bonesAvailable});
        group.Add<Upgrades::UpgradeAutoPurchaseSystem>(
            Upgrades::UpgradeAutoPurchaseSystem::Setup{.upgradePurchaseSystem = purchase.get(),
                                                       .upgradesAutoPurchaseBloodFeatureFlag = &autoBlood,
                                                       .upgradesAutoPurchaseBrainsFeatureFlag = &autoBrains,
                                                       .upgradesAutoPurchaseBonesFeatureFlag = &autoBones});
    }

    // Needs a started group. It removes the systems first, then the row entities and their lookup,
    // and finally the static boost registries, which would otherwise still hold the previous rows'
    // boosts. The bank and its lookup from SetUp match neither query and remain for the next
    // start.
    void Stop() {
        world.RemoveSystemsGroup(*group_);
        group_ = nullptr;
        for (hm::ecs::Entity e : world.With<UpgradeDefComponent>().Build()) e.Destroy();
        for (hm::ecs::Entity e : world.With<Skerrow::LookupComponent<UpgradeDefComponent>>().Build()) e.Destroy();
        world.Refresh();
        Boosts::ResetBoostRegistriesForTests();
    }

    // Returns the live component by reference, so a test can change the row in place. A computed
    // field changed this way lasts until the next recompute.
    UpgradeDefComponent& Get(const std::string& key) { return purchase->GetUpgrade(key); }
    std::int32_t RankOf(const std::string& key) { return Get(key).rank->Value(); }
    Construction::ConstructionsModel& Constructions() { return *constructionsModel_; }
    const Units::UnitGroupsModel& Groups() const { return *groups_; }
    // Writes the rank directly, so no currency is spent. Visibility that depends on it follows at
    // the next frame.
    void SetGraveyard(std::int32_t rank) { Constructions().Get("Graveyard").Def().rank->SetValue(rank); }

    // Reads the combined boost for one marker at one row index. With nothing registered for that
    // index the result is 0, which tests use to show that a boost did not reach a row.
    template <class TMarker>
    static float FloatAt(std::int32_t index) {
        return Boosts::FloatBoost::GetResultValue<TMarker>(index);
    }
    // Adds the boosts onto zero, which leaves their bare sum. For percent markers that is the
    // percentage itself, so 20 means 20 percent and not a factor.
    template <class TMarker>
    static BigDouble BigAt(std::int32_t index) {
        BigDouble sum = BigDouble::Zero;
        Boosts::BigDoubleBoost::ApplyAdditive<TMarker>(index, sum);
        return sum;
    }

    Upgrades::UpgradePurchasedEvent purchased{"UpgradePurchasedEvent"};
    Skerrow::Globals::GlobalVariableBool anyAvailable{{.name = "AnyUpgradeAvailable", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool bloodAvailable{{.name = "AnyBloodUpgradeAvailable", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool brainsAvailable{{.name = "AnyBrainsUpgradeAvailable", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool bonesAvailable{{.name = "AnyBonesUpgradeAvailable", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool autoBlood{{.name = "UpgradesAutoPurchaseBlood", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool autoBrains{{.name = "UpgradesAutoPurchaseBrains", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBool autoBones{{.name = "UpgradesAutoPurchaseBones", .customKey = ""}};
    // Start replaces both pointers. After Stop they still refer to the systems of the removed
    // group, so they should not be used again until the next start.
    std::shared_ptr<Upgrades::UpgradeDefComputeSystem> compute;
    std::shared_ptr<Upgrades::UpgradePurchaseSystem> purchase;

private:
    // Covers the models that read their table through a TableProperty. The property holds the
    // table's address, so the table must live at least as long as the model.
    template <class TModel, class TTable>
    std::unique_ptr<TModel> Model(const TTable& table, std::string name) {
        auto model = std::make_unique<TModel>(Models::TableProperty<TTable>(&table, &abVariant, {}));
        model->SetName(std::move(name));
        model->Initialize();
        return model;
    }

    // Not owned here: it points to the model that BuildConstructions returned by reference.
    Construction::ConstructionsModel* constructionsModel_ = nullptr;
    // Owned by the world. Null means that no rows are started, which is how Start knows whether
    // there is anything to stop.
    hm::ecs::SystemsGroup* group_ = nullptr;
    // Each table is declared before the model that reads it. Members are destroyed in reverse
    // order, so a model goes before its table.
    std::unique_ptr<Units::UnitDataTable> unitTable_;
    std::unique_ptr<Units::UnitsModel> units_;
    std::unique_ptr<Units::UnitGroupsDataTable> groupTable_;
    std::unique_ptr<Units::UnitGroupsModel> groups_;
    std::unique_ptr<Units::UnitBuffDataTable> buffTable_;
    std::unique_ptr<Units::UnitBuffsModel> buffs_;
    std::unique_ptr<Chances::ChanceDataTable> chanceTable_;
    std::unique_ptr<Chances::ChancesModel> chances_;
    std::unique_ptr<Upgrades::UpgradeDataTable> upgradeTable_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
