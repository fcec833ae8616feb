// The shipped economy and campaign: the tuning row, the currencies, chances, flags and drop
// rows, the ten campaign levels with their rising defenders, a new player's energy budget, and
// the logic scene running the economy's systems frame by frame.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <map>
#include <vector>

#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/FoundationComponents.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyDropDefinition.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/OfflineRewardDefComponent.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/rewards/CurrencyDropDefinitions.h"
#include "meta/rewards/ManualChestDropDefinition.h"
#include "meta/rewards/ZombieCardDropDefinitions.h"
#include "meta/world/Chances.h"
#include "meta/world/CoreConstants.h"
#include "meta/world/Flags.h"
#include "meta/world/LocationDefInitializer.h"
#include "meta/world/LocationLoadedEvent.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "meta/champion/MegaKnightInventorySystems.h"
#include "meta/champion/MegaKnightSystems.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/reactive/Runtime.h"
#include "tests/meta/models/ShippedModelsKit.h"
#include "tests/support/MemoryAssets.h"
#include "tests/support/TempDir.h"

namespace BWK::Hollowmere::ECS::Code {
namespace {

using Locations::LocationDefComponent;
using Skerrow::Numeric::BigDouble;
using namespace Skerrow::Globals;

// The number of levels the campaign row must describe. The per-level columns are checked against
// it and the loops run to it, so adding a level to the row means changing it here too.
constexpr int kLevels = 10;

// Cuts at commas and keeps spaces and empty middle items as they are: "A,,B" gives "A", "" and
// "B". An empty list gives no items at all, because the first getline already fails, and the enemy
// test relies on this to catch a level with no new enemies.
std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

// Reads the shipped assets rather than made-up ones, so a failure here can mean a bad row in the
// data as well as a bug in the code. The campaign's level is a shared variable: tests pick a level
// by setting currentIndex and then reading the models that depend on it.
class ShippedWorld : public testing::ShippedModelsTest {
protected:
    // Finds the row by its key, not by its position, so rows can be added or reordered freely. A
    // missing row throws, which gtest reports as a failure of the calling test; the ASSERT macros
    // can't be used here, since they return from a void function only.
    const LocationDefComponent& Campaign() {
        const auto& rows =
            Asset<Skerrow::TabrelEditorV2::TabrelTableAsset<Locations::LocationDataTable>>("tables/Locations")
                .Table()
                .Items();
        for (const LocationDefComponent& row : rows)
            if (row.key == CoreConstants::Locations::LOCATION) return row;
        throw std::runtime_error("no campaign row");
    }
    // Shares its name with the namespace. Currencies::CurrencyModel still compiles inside the
    // fixture, because a name before :: is looked up among namespaces and types only, never
    // functions.
    Currencies::CurrenciesModel& Currencies() { return Asset<Currencies::CurrenciesModel>("models/Currencies"); }
};

// Covers two models: the four currencies with a limit and a refill rate, and the hard currencies,
// which are held in a model of their own.
TEST_F(ShippedWorld, TheFiveCurrenciesHaveTheirLimitsAndRates) {
    for (const char* key : {"Energy", "Blood", "Brains", "Bones"}) {
        const Currencies::CurrencyModel& currency = Currencies().Get(key);
        EXPECT_EQ(currency.Type(), key);
        EXPECT_TRUE(currency.HasLimit()) << key;
        // HasLimit alone would not rule out a limit of zero, so the size of the limit is checked
        // as well.
        EXPECT_GT(currency.Limit(), BigDouble::Zero) << key;
        EXPECT_GT(currency.Rate(), BigDouble::Zero) << key;
        EXPECT_TRUE(currency.Visible()) << key;
        EXPECT_TRUE(currency.Def().amount->AutoSave()) << key << " is progress";
    }
    auto& hard = Asset<Currencies::HardCurrenciesModel>("models/HardCurrencies");
    // Compares the whole list, so an extra key, a missing one or a changed order fails.
    EXPECT_EQ(hard.Keys(), (std::vector<std::string>{CoreConstants::HardCurrencies::GEMS,
                                                     CoreConstants::HardCurrencies::KEY_WOOD_CHEST}));
    EXPECT_GT(hard.GemsAmount(), 0) << "a new player holds a few gems";
    EXPECT_TRUE(hard.Gems().Def().amountReadonlyInternal->AutoSave());
    // The two analytics amounts need keys of their own; an entry copied without changing its key
    // is caught here.
    EXPECT_NE(hard.Gems().Def().forAnalyticsAmountAds->Key(), hard.Gems().Def().forAnalyticsAmountIap->Key());
}

// Both ends of the 0 to 100 scale are excluded, so neither chance may be impossible or certain.
TEST_F(ShippedWorld, TheBattlesChancesArePercents) {
    auto& chances = Asset<Chances::ChancesModel>("models/Chances");
    for (const char* key : {CoreConstants::Chances::BRAINS_RECOVER, CoreConstants::Chances::ZOMBIE_BECOME}) {
        EXPECT_GT(chances.Get(key).ChanceValue(), 0.0f) << key;
        EXPECT_LT(chances.Get(key).ChanceValue(), 100.0f) << key;
    }
}

TEST_F(ShippedWorld, TheCampaignHasTenLevelsOnTheirOwnScenesAndTowns) {
    const LocationDefComponent& campaign = Campaign();
    // The columns are parallel lists indexed by the zero-based level, so each needs one entry per
    // level. They are checked in groups because a braced list of pointers must have a single
    // element type; the two columns of other types are checked alone.
    for (const auto* list : {&campaign.scenes, &campaign.controlRoots, &campaign.drops, &campaign.newEnemyTypes})
        EXPECT_EQ(list->size(), static_cast<size_t>(kLevels));
    for (const auto* list : {&campaign.timeLimitSeconds, &campaign.timeExtraSeconds, &campaign.timeExtraGemsSeconds})
        EXPECT_EQ(list->size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(campaign.hasBoss.size(), static_cast<size_t>(kLevels));
    EXPECT_EQ(campaign.brainMultipliers.size(), static_cast<size_t>(kLevels));
    for (int level = 0; level < kLevels; ++level) {
        char scene[32];
        // Scene names count from one and have two digits: index 0 expects Location_01 and index 9
        // expects Location_10. That is 11 characters and the terminator, well within the buffer.
        std::snprintf(scene, sizeof scene, "Location_%02d", level + 1);
        EXPECT_EQ(campaign.scenes[static_cast<size_t>(level)], scene);
    }
    // A set drops duplicates, so its size reaches ten only when all the names differ.
    EXPECT_EQ(std::set<std::string>(campaign.controlRoots.begin(), campaign.controlRoots.end()).size(),
              static_cast<size_t>(kLevels))
        << "each level has its own town";
    // Starts at the second level because each one is compared with the level before it. Equal
    // neighbours pass; only a fall fails. The messages print the level counted from one.
    for (int level = 1; level < kLevels; ++level) {
        const auto at = static_cast<size_t>(level);
        EXPECT_GE(campaign.timeLimitSeconds[at], campaign.timeLimitSeconds[at - 1]) << "level " << level + 1;
        EXPECT_GE(campaign.brainMultipliers[at], campaign.brainMultipliers[at - 1]) << "level " << level + 1;
    }
    // Ten equal zeros would pass the comparison above, so the sign is checked separately.
    for (int seconds : campaign.timeLimitSeconds) EXPECT_GT(seconds, 0) << "every campaign level is timed";
    for (int seconds : campaign.timeExtraGemsSeconds) EXPECT_GT(seconds, 0);
    EXPECT_TRUE(campaign.hasBoss.back()) << "the campaign ends on a boss";
    // Must be an ASSERT: the next line dereferences the pointer, and going on with a null one
    // would crash the whole run instead of failing this test.
    ASSERT_NE(campaign.currentIndex, nullptr);
    EXPECT_TRUE(campaign.currentIndex->AutoSave());
    // The row refers to currencies by key text, so a misspelt key would show up only when it is
    // looked up. This loop follows each of the four links.
    for (const std::string* key : {&campaign.bloodKey, &campaign.brainsKey, &campaign.bonesKey, &campaign.energyKey})
        EXPECT_TRUE(Currencies().Has(*key)) << *key;
    // Has only proves that the key exists; this proves that the energy slot does not point at one
    // of the other currencies.
    EXPECT_EQ(Currencies().Get(campaign.energyKey).Type(), CoreConstants::Currencies::ENERGY);
}

// Walks the levels in order and gathers in one set every unit introduced so far, then uses that
// set to check the boost columns.
TEST_F(ShippedWorld, NewEnemiesArriveOneLevelAtATimeAndEveryDefenderComes) {
    auto& units = Asset<Units::UnitsModel>("models/Units");
    std::set<std::string> met;
    for (const std::string& list : Campaign().newEnemyTypes) {
        const std::vector<std::string> keys = Split(list);
        EXPECT_FALSE(keys.empty());
        EXPECT_LE(keys.size(), 3u) << list << ": a few at a time";
        for (const std::string& key : keys) {
            // Stops the test on an unknown key, so that Get below is called only for units the
            // model has.
            ASSERT_TRUE(units.Has(key)) << key;
            EXPECT_NE(units.Get(key).Category(), CoreConstants::UnitCategories::ZOMBIE) << key;
            // The set spans all levels, so insert reports false for a repeat within one level as
            // well as for a unit that an earlier level introduced.
            EXPECT_TRUE(met.insert(key).second) << key << " is new only once";
        }
    }
    // Checks one direction only: a unit with a boost column must be introduced by some level,
    // while a unit that is introduced without a boost column passes.
    for (const LocationDefComponent::BoostField& field : LocationDefComponent::BoostFields())
        EXPECT_TRUE(met.contains(std::string(field.unit))) << field.unit << " is boosted but never met";
}

TEST_F(ShippedWorld, EveryChestTheCampaignNamesIsAChestOfGemsCurrencyAndCards) {
    auto& drops = Asset<Drops::DropsModel>("models/Drops");
    int chests = 0;
    // Starting from zero, the first chest must hold at least one gem and each later one strictly
    // more than the chest before it.
    std::int32_t lastGems = 0;
    for (int level = 0; level < kLevels; ++level) {
        // TryGetDrop takes no level, so the level is chosen through currentIndex. A level that
        // names no drop is skipped and not counted.
        Campaign().currentIndex->SetValue(level);
        std::string key;
        if (!Campaign().TryGetDrop(key)) continue;
        ++chests;
        SCOPED_TRACE(key);
        ASSERT_TRUE(drops.Has(key));
        // A cast of a pointer gives null for a drop of another type, so the ASSERT below fails
        // with the key from the trace instead of an exception.
        const auto* chest = dynamic_cast<const Rewards::ManualChestDropDefinition*>(&drops.Get(key).Definition());
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(chest->dropType, Rewards::DropType::Chest);
        EXPECT_FALSE(chest->chestKey.empty());
        std::int32_t gems = 0;
        bool cards = false, currency = false;
        for (const auto& inner : chest->drops) {
            ASSERT_NE(inner, nullptr);
            if (const auto* hard = dynamic_cast<const Currencies::HardCurrencyDropDefinition*>(inner.get())) {
                EXPECT_EQ(hard->hardCurrencyKey, CoreConstants::HardCurrencies::GEMS);
                // A chest may list several gem drops, so they are summed before the comparison
                // with the previous chest.
                gems += hard->amount;
            }
            // The |= keeps an earlier find: one card drop anywhere in the chest is enough,
            // whatever comes after it.
            cards |= dynamic_cast<const Rewards::WoodChestZombieCardDropDefinition*>(inner.get()) != nullptr;
            if (const auto* linear = dynamic_cast<const Rewards::LinearCurrencyDropDefinition*>(inner.get())) {
                currency = true;
                EXPECT_TRUE(Currencies().Has(linear->currencyKey)) << linear->currencyKey;
                ASSERT_NE(linear->n, nullptr);
                // Compares pointers, not numbers. The formula must read the campaign's own level
                // variable; another variable that happens to hold the same level would pass a
                // comparison of values but would not move with the campaign.
                EXPECT_EQ(linear->n, Campaign().currentIndex) << "the amount grows with the level";
            }
        }
        EXPECT_GT(gems, lastGems) << "a later chest holds more gems";
        lastGems = gems;
        EXPECT_TRUE(cards);
        EXPECT_TRUE(currency);
    }
    EXPECT_GE(chests, 3);
    // The gems rise strictly, so two levels cannot share one chest. Equal counts therefore mean
    // that each drop row is named by exactly one level.
    EXPECT_EQ(static_cast<size_t>(chests), drops.Keys().size()) << "no drop row is left unnamed";
}

// Measures the boosted defenders as one total per level and limits how far that total may move
// from one level to the next.
TEST_F(ShippedWorld, TheDefendersGrowSmoothlyLevelByLevel) {
    auto& units = Asset<Units::UnitsModel>("models/Units");
    const LocationDefComponent& campaign = Campaign();
    // The list field is a pointer to a member, so .* picks that unit's boost column out of the
    // row. The null test comes first, because IsValid may be called only on a column that is
    // there.
    for (const LocationDefComponent::BoostField& field : LocationDefComponent::BoostFields())
        ASSERT_TRUE(campaign.*(field.list) && (campaign.*(field.list))->IsValid()) << field.unit;
    // Has to run before the first measurement. The totals rise only through these boosts; without
    // them each level would measure the same and the first comparison would fail.
    Locations::LocationDefInitializer::RegisterBoosts(campaign, units);
    // The strength of the whole roster: every boosted defender's health and damage.
    const auto strength = [&](int level) {
        // Moves the campaign to the level and then reads the units, whose health and damage follow
        // the current level. The index stays at the last level measured.
        campaign.currentIndex->SetValue(level);
        float total = 0;
        for (const LocationDefComponent::BoostField& field : LocationDefComponent::BoostFields()) {
            const Units::UnitModel& unit = units.Get(std::string(field.unit));
            total += unit.Health() + unit.Damage();
        }
        return total;
    };
    float previous = strength(0);
    for (int level = 1; level < kLevels; ++level) {
        const float now = strength(level);
        // Together the two bounds allow a rise of more than nothing and less than a tenth: after a
        // total of 1000, the next must lie above 1000 and below 1100. Over nine steps the last
        // level stays below about 2.36 times the first.
        EXPECT_GT(now, previous) << "level " << level + 1 << " is harder";
        EXPECT_LT(now, previous * 1.1f) << "level " << level + 1 << " is not a wall";
        previous = now;
    }
}

// Turns the energy numbers into counts of zombies by dividing by the price of one, so the limit,
// the rate and the price can be retuned together as long as the ratios hold.
TEST_F(ShippedWorld, ANewPlayerCanRaiseAHordeInTheFirstMinute) {
    auto tuning =
        Asset<Skerrow::TabrelEditorV2::TabrelTableAsset<TREVariables::TREVariablesDataTable>>("tables/TREVariables")
            .Table()
            .Items();
    ASSERT_EQ(tuning.size(), 1u);
    const double cost = tuning[0].srcEnergyForSpawnZombie.ToDoubleUnsafe();
    const Currencies::CurrencyModel& energy = Currencies().Get(Campaign().energyKey);
    const double limit = energy.Limit().ToDoubleUnsafe();
    const double rate = energy.Rate().ToDoubleUnsafe();
    // With a price of 10, for example, the limit must be at least 100.
    EXPECT_GE(limit / cost, 10) << "a full bar, as each level starts, raises a pack at once";
    // Adds a full minute of refill to the starting bar. With a price of 10 and a limit of 100, the
    // rate must be about 3.34 a second or more, since (100 + 60 x 3.34) / 10 is just over 30. The
    // sum assumes that the player spends as the energy comes, so that no refill is lost at the
    // limit.
    EXPECT_GE((limit + 60 * rate) / cost, 30) << "and the refill keeps the taps coming for a minute";
    EXPECT_GE(Campaign().timeLimitSeconds[0], 90) << "with time to spare";

    // A basic zombie against the first level's defenders.
    auto& units = Asset<Units::UnitsModel>("models/Units");
    const Units::UnitModel& zombie = units.Get(CoreConstants::Units::ZOMBIE);
    // Health divided by damage is the number of hits needed, before rounding up. Health 30 against
    // damage 10 gives 3.0 and passes; health 31 gives 3.1, a fourth bite, and fails.
    EXPECT_LE(units.Get("Civilian").Health() / zombie.Damage(), 3.0f) << "a civilian falls in three bites";
    EXPECT_LE(units.Get("Torchbearer").Health() / zombie.Damage(), 6.0f);
    // The same ratio with the roles swapped, and a lower bound this time, because the zombie is
    // the one that has to last.
    EXPECT_GE(zombie.Health() / units.Get("Torchbearer").Damage(), 8.0f) << "a torchbearer needs many swings";
}

// Follows the keys in the tuning row to the units, store rows and products they name. These are
// links by text, which the compiler cannot check.
TEST_F(ShippedWorld, TheTuningRowNamesWhatExists) {
    auto rows =
        Asset<Skerrow::TabrelEditorV2::TabrelTableAsset<TREVariables::TREVariablesDataTable>>("tables/TREVariables")
            .Table()
            .Items();
    ASSERT_EQ(rows.size(), 1u);
    const TREVariables::TREVariablesComponent& tuning = rows[0];
    // Checks only that filling in the values raises no exception. Two of the resulting values are
    // compared with their source numbers in the logic scene test below.
    for (const auto& variable : tuning.Variables()) EXPECT_NO_THROW(variable->SetValueIfUndefined());
    auto& units = Asset<Units::UnitsModel>("models/Units");
    // A defender's key would also be found among the units, so the category is what shows that the
    // deck holds zombies.
    for (const std::string& key : tuning.customZombieDeck)
        EXPECT_EQ(units.Get(key).Category(), CoreConstants::UnitCategories::ZOMBIE) << key;
    // Gem packs and the membership take two steps: the tuning row names a store row, and that row
    // lists product ids of the catalogue. The no-ads key skips the store and must be a product
    // itself.
    std::set<std::string> products;
    const nlohmann::json catalogue = testing::ReadShippedJson("tables/Products");
    for (const auto& item : catalogue["items"]) products.insert(item["key"]);
    // The gem packs and the membership are store rows, each selling products of the catalogue.
    std::map<std::string, std::vector<std::string>> storeRows;
    const nlohmann::json store = testing::ReadShippedJson("tables/Store");
    for (const auto& row : store["items"])
        storeRows[row["key"]] = row["productIds"].get<std::vector<std::string>>();
    std::vector<std::string> storeKeys = tuning.gemPurchaseKeys;
    // Appended to a copy of the gem pack keys, so the membership goes through the same loop while
    // the tuning row keeps its own list.
    storeKeys.push_back(tuning.vipMembershipPurchaseKey);
    for (const std::string& key : storeKeys) {
        // Has to come before the uses of storeRows[key], because operator[] on a map inserts an
        // empty row for a missing key.
        ASSERT_TRUE(storeRows.contains(key)) << key;
        EXPECT_FALSE(storeRows[key].empty()) << key;
        for (const std::string& product : storeRows[key]) EXPECT_TRUE(products.contains(product)) << key << ": " << product;
    }
    EXPECT_EQ(storeRows[tuning.vipMembershipPurchaseKey].size(), 3u) << "the membership's week, month and year";
    EXPECT_TRUE(products.contains(tuning.noAdsPurchaseKey));
    EXPECT_GT(tuning.srcBuildersCount, 0);
}

TEST_F(ShippedWorld, TheChampionFlagOpensWithTheFifthLevel) {
    auto& flags = Asset<Flags::FlagsModel>("models/Flags");
    // A reference to the live variable, so the second read sees the change without looking the
    // flag up again.
    GlobalVariableBool& enabled = *flags.Get("Mega_Knight_Enabled").Def().boolValue;
    EXPECT_FALSE(enabled.Value());
    // Levels count from zero, so 4 is the fifth level.
    Campaign().currentIndex->SetValue(4);
    // No frame runs in this test, so the pending reactive work is run by hand before the flag is
    // read again.
    hm::reactive::Recompute();
    EXPECT_TRUE(enabled.Value());
}

// The logic scene as the boot loads it: its installer finds the systems in the installer's
// asset set, and the frames run them.
class ShippedLogicScene : public ShippedWorld {
protected:
    // Builds on the base set-up: an engine without a display takes the shipped assets and a
    // temporary data path, learns the component types, and only then loads the scene that uses
    // them.
    void SetUp() override {
        ShippedWorld::SetUp();
        hm::engine::EngineOptions options;
        options.assetsDir = testing::kShippedAssets;
        options.application.persistentDataPath = dataDir.Path();
        engine = std::make_unique<hm::engine::Engine>(options, std::make_unique<hm::engine::HeadlessBackend>());
        BWK::Foundation::RegisterFoundationComponents(engine->Components());
        auto load = engine->Scenes().LoadSceneAsync("Logic");
        // The load moves on with the engine's frames, so frames are run until it is done. The cap
        // of 30 makes a stuck load fail at the ASSERT below instead of hanging the run.
        for (int i = 0; i < 30 && !load->IsDone(); ++i) engine->RunFrame();
        ASSERT_TRUE(load->Succeeded()) << load->ErrorMessage();
    }
    // The engine goes first, while the default world its scene filled is still there, and the
    // assets are let go after both. The world and the preload are shared by the whole process, so
    // leaving either behind would carry state into the next test.
    void TearDown() override {
        engine.reset();
        hm::ecs::World::ResetDefault();
        Velloran::Install::MainInstallerPreload::ResetForTests();
        ShippedWorld::TearDown();
    }
    // Served as the boot serves it: through the installer's preload, under an empty root.
    std::shared_ptr<Velloran::Install::ScriptableAssetSet> CreateAssets() override {
        // The in-memory document replaces only the composition root, with an empty list of
        // modules; everything else is read from the shipped assets.
        documents = hm::test::MemoryAssets(
            {{"CompositionRoot", {{"type", "ScriptableCompositionRoot"}, {"modules", nlohmann::json::array()}}}},
            testing::kShippedAssets);
        // The assets must be set before the root is loaded from them.
        Velloran::Install::MainInstallerPreload::SetAssets(documents.get());
        Velloran::Install::MainInstallerPreload::LoadCompositionRoot();
        return Velloran::Install::MainInstallerPreload::Assets();
    }
    // One frame of the default world, then the frame end.
    void Frame(float dt = 1.0f / 60.0f) {
        // Tests that raise an event run this at least twice afterwards, because an event sent with
        // NextFrame is queued rather than handled at once.
        hm::ecs::World::Default().Update(dt);
        hm::ecs::World::Default().LateUpdate(dt);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    Currencies::CurrencyModel& Energy() { return Currencies().Get("Energy"); }
    // Errors other than the advert-support systems' own: under an empty root they find no
    // advertising module, and say so.
    size_t Errors() const {
        size_t count = 0;
        // Adds each comparison as 0 or 1. Only this exact wording is excused, so a change to the
        // module's error text would make the tests that expect no errors fail.
        for (const hm::core::LogRecord& record : log->Records())
            count += record.level == hm::core::LogLevel::Error &&
                     record.message.find("Module of type 'AdvertisingModule' not installed") == std::string::npos;
        return count;
    }

    // Owned by the fixture because the preload is handed only a raw pointer; it has to live for as
    // long as assets may be read through the preload.
    std::unique_ptr<hm::engine::Assets> documents;  // the shipped assets, under an empty root
    // Declared before the engine and so destroyed after it, which keeps the directory in place
    // while the engine may still write to it.
    hm::test::TempDir dataDir;
    std::unique_ptr<hm::engine::Engine> engine;
};

TEST_F(ShippedLogicScene, TheTuningRowAndTheLocationsAreInTheWorld) {
    Frame();
    // The streamed text is evaluated only when the check fails. At least one record exists by
    // then, so back() is not called on an empty log.
    EXPECT_EQ(Errors(), 0u) << log->Records().back().message;
    auto tuning =
        Skerrow::SkerrowExtensions::FilterSingleton<TREVariables::TREVariablesComponent>(hm::ecs::World::Default());
    ASSERT_TRUE(tuning.IsValid());
    // One frame must have copied the row's source numbers into the live variables that the game
    // reads.
    EXPECT_EQ(tuning.Instance().buildersCount->Value(), tuning.Instance().srcBuildersCount);
    EXPECT_EQ(tuning.Instance().baseEnergyForSpawnZombie->Value(), tuning.Instance().srcEnergyForSpawnZombie);
    auto locations = Skerrow::LookupExtensions::FilterLookup<LocationDefComponent>(hm::ecs::World::Default());
    EXPECT_EQ(locations.GetData(CoreConstants::Locations::LOCATION).index, 0);

    auto& units = Asset<Units::UnitsModel>("models/Units");
    const float civilian = units.Get("Civilian").Health();
    // Index 5 is the sixth level. This test never calls RegisterBoosts, so the rise in health
    // shows that the scene's own systems registered the boosts.
    Campaign().currentIndex->SetValue(5);
    EXPECT_GT(units.Get("Civilian").Health(), civilian) << "the campaign's boosts are registered";
    // Compared with the unit's base value rather than an earlier reading, since the card's boosts
    // were already in place after the first frame.
    EXPECT_GT(units.Get("Zombie").Health(), units.Get("Zombie").Def().baseHealth)
        << "the starter card's boosts are registered";
}

TEST_F(ShippedLogicScene, TheConstructionsReadTheCampaignAndACompletedRankOpensItsBank) {
    Frame();
    auto& constructions = Asset<Construction::ConstructionsModel>("models/Constructions");
    Construction::ConstructionModel& bloodBank = constructions.Get("Blood_Bank");
    // Compares addresses: the construction must refer to the very row stored in the world. An
    // equal copy would fail.
    EXPECT_EQ(&bloodBank.Location(),
              &Skerrow::LookupExtensions::FilterLookup<LocationDefComponent>(hm::ecs::World::Default())
                   .GetDataRef(CoreConstants::Locations::LOCATION)
                   .Value());
    // Gives the player some of each currency first, so that an empty purse does not decide whether
    // building can begin.
    for (const char* key : {"Energy", "Blood", "Brains", "Bones"}) Currencies().Get(key).SetAmount(BigDouble(100));
    EXPECT_TRUE(bloodBank.CanBeginConstruction(true)) << "a first building on the first level";
    EXPECT_TRUE(constructions.Get("Graveyard").IsConstructionLevelLocked()) << "grows with the campaign";

    auto banks =
        Skerrow::LookupExtensions::FilterLookup<OfflineBank::OfflineRewardDefComponent>(hm::ecs::World::Default());
    // The bank must start closed, or the check after the event would prove nothing.
    EXPECT_FALSE(banks.GetData("Blood_Bank").isAvailable->Value());
    auto& completed = Asset<Skerrow::Globals::ScriptableGlobal<Construction::ConstructionCompletedEvent>>(
                          "globals/ConstructionCompletedEvent")
                          .Global();
    // The event is queued for the next frame, hence the two frames before the bank is read.
    completed.NextFrame({.constructionKey = "Blood_Bank", .constructionLevel = 1});
    Frame();
    Frame();
    EXPECT_TRUE(banks.GetData("Blood_Bank").isAvailable->Value());
    // At the first rank the bank holds one unit of its count and accumulates at exactly the base
    // rate.
    EXPECT_EQ(banks.GetData("Blood_Bank").bankCount->Value(), 1);
    EXPECT_EQ(banks.GetData("Blood_Bank").currentAccumulationRate->Value(),
              banks.GetData("Blood_Bank").baseAccumulationRate);
    // This scene runs under an empty composition root: the completion's notifications have no
    // module to cancel with, and say so.
    ASSERT_EQ(Errors(), 1u);
    EXPECT_TRUE(log->ContainsFragment("[ConstructionGameNotificationSystem] Cannot cancel the build of 'Blood_Bank'"));
}

TEST_F(ShippedLogicScene, EnergyRefillsFrameByFrameAcrossSceneLoadsAndALoadedLocationFillsIt) {
    Frame();
    // Starts low on purpose: the amount has to stay under the limit for five seconds, or the
    // refill would be cut off and the samples would flatten.
    Energy().SetAmount(BigDouble(20));
    std::vector<double> seen;
    for (int second = 0; second < 5; ++second) {
        // Sixty frames of a sixtieth of a second make one second, and the amount is sampled after
        // each.
        for (int frame = 0; frame < 60; ++frame) Frame();
        seen.push_back(Energy().Amount().ToDoubleUnsafe());
    }
    const double rate = Energy().Rate().ToDoubleUnsafe();
    // Sample i is taken after i + 1 seconds: with a rate of 2 the samples would be 22, 24, 26, 28
    // and 30. The tolerance absorbs the rounding of many small steps.
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], 20 + rate * static_cast<double>(i + 1), 1e-3) << "after " << i + 1 << " s";

    auto& loaded =
        Asset<Skerrow::Globals::ScriptableGlobal<Locations::LocationLoadedEvent>>("globals/LocationLoadedEvent")
            .Global();
    loaded.NextFrame({});
    Frame();
    Frame();
    // Five seconds of refill and two more frames do not explain a full bar; the loaded location
    // has to fill it.
    EXPECT_EQ(Energy().Amount(), Energy().Limit());

    auto& add =
        Asset<Skerrow::Globals::ScriptableGlobal<Currencies::CurrencyAddEvent>>("globals/CurrencyAddEvent").Global();
    add.NextFrame({.currencyKey = "Brains", .amount = BigDouble(3), .showEffect = true, .fromNormalGameplay = true});
    Frame();
    Frame();
    // The comparison is exact, so Brains must still have been at zero before the event, although
    // several seconds had passed and it has a rate of its own.
    EXPECT_EQ(Currencies().Get("Brains").Amount(), BigDouble(3));
    EXPECT_EQ(Errors(), 0u);
}

// The champion's rows as the logic scene makes them: a hero for the champion unit, a first set
// that dresses every slot, and equipment that boosts only while worn.
TEST_F(ShippedLogicScene, TheChampionIsDressedByItsWornItems) {
    using namespace MegaKnight;
    Frame();
    EXPECT_EQ(Errors(), 0u) << log->Records().back().message;
    hm::ecs::World& world = hm::ecs::World::Default();
    auto heroes = Skerrow::LookupExtensions::FilterLookup<MegaKnightDefComponent>(world);
    // A copy of the row, but its rank and points are pointers, so setting the rank through the
    // copy changes the shared variable.
    const MegaKnightDefComponent hero = heroes.GetData(CoreConstants::MegaKnights::MEGA_KNIGHT);
    auto& units = Asset<Units::UnitsModel>("models/Units");
    const Units::UnitModel& knight = units.Get(hero.key);
    EXPECT_EQ(knight.Behaviour(), kMegaKnightBehaviour);
    EXPECT_TRUE(hero.rank->AutoSave() && hero.points->AutoSave()) << "rank and points are progress";
    // GetTotalPoints takes no rank, so the rank is set before the cost is read.
    hero.rank->SetValue(1);
    EXPECT_GT(hero.GetTotalPoints(), BigDouble::Zero) << "leaving the first rank costs points";

    // Collects categories, not pieces, so two pieces for the same slot count once and six means
    // six different slots.
    std::set<MegaKnightItemCategory> firstSet;
    std::vector<std::string> keys;
    for (hm::ecs::Entity e : world.With<MegaKnightInventoryItemDefComponent>().Build()) {
        const auto& row = e.Get<MegaKnightInventoryItemDefComponent>();
        keys.push_back(row.key);
        if (row.collection == "Iron") firstSet.insert(row.category);
        // Merging raises a piece's rank, so a piece that ended at the first rank would have
        // nowhere to go.
        EXPECT_GE(row.maxRank, 2) << row.key << " can be merged";
    }
    EXPECT_EQ(firstSet.size(), 6u) << "the first set has a piece for every slot";

    auto& cards = Asset<Skerrow::Globals::ScriptableGlobal<GlobalVariableMegaKnightCards>>("globals/MegaKnightCards").Global();
    auto& worn = Asset<Skerrow::Globals::ScriptableGlobal<GlobalVariableMegaKnightEquipment>>("globals/MegaKnightEquipment").Global();
    // Read before the player owns anything, as the baseline for both the owned and the worn
    // checks.
    const float health = knight.Health(), damage = knight.Damage(), speed = knight.Speed();
    for (const std::string& key : keys) cards.Add(key, 3, 0);
    Frame();
    // Exact equality is right here: with no boost at work the number must not be touched at all.
    EXPECT_EQ(knight.Damage(), damage) << "owned pieces that are not worn give nothing";
    EXPECT_EQ(knight.Health(), health);
    // Puts on the pieces of the first set only. Each goes into the slot of its own category and is
    // named by cardId, which stands for one owned piece, while cardKey leads to its row.
    for (const auto& piece : cards.Value())
        if (piece.cardKey.ends_with("_Iron"))
            worn.SetCard(Skerrow::LookupExtensions::FilterLookup<MegaKnightInventoryItemDefComponent>(world).GetData(piece.cardKey).category,
                         piece.cardId);
    Frame();
    EXPECT_GT(knight.Damage(), damage);
    EXPECT_GT(knight.Health(), health);
    EXPECT_GT(knight.Speed(), speed);
    EXPECT_EQ(Errors(), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code
