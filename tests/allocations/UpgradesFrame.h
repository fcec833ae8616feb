/*
 * Sets up save state, currency, chance and upgrade tables, one location entity and one group of
 * four systems, then drives them all through a single world update per frame. The constructor
 * fills each table before the model or system that takes its address is created, and finishes with
 * three frames of its own, so a caller starts from a settled world. The systems share the
 * currencies model and the same construction ranks, and the availability system reaches the
 * purchase system through a pointer. Save state, caches and registries are reached through static
 * calls, so they are reset on the way in and again on the way out.
 */
#pragma once
// A frame of the upgrade shop's bookkeeping over 200 upgrade rows (a third of each kind): the
// compute system rewrites every row's visibility and price, the availability system asks every
// row whether it can be bought. Every row is affordable and visible, but its construction is one
// rank short, so each check runs to its last step and nothing is ever available: the longest
// scan a frame can take. A steady frame changes nothing and allocates nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boosts/markers/BoostMarkers.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/upgrades/CacheForUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeDefInitializer.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "meta/world/Chances.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/World.h"

namespace hm::test::frames {

struct UpgradesFrame {
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr int kRows = 200;
    // Each name serves both as an upgrade row's type and as a currency key, so the spellings here
    // must match the currencies built in the constructor. With 200 rows the split is 67, 67 and
    // 66.
    static constexpr const char* kKinds[] = {"Blood", "Brains", "Bones"};

    // Construction ranks by key.
    struct Ranks final : BWK::Hollowmere::ECS::Code::Currencies::IConstructionRanks {
        // The transparent std::less<> lets find take the string_view as it is; with the default
        // comparison a std::string would have to be built for each lookup, which could allocate
        // inside a counted frame.
        std::map<std::string, std::int32_t, std::less<>> ranks{{"Graveyard", 1}, {"Blood_Bank", 2}};
        // The key must be one of those in the map, since the result of find is dereferenced
        // directly. A row that requires another construction needs an entry here first.
        std::int32_t ConstructionRank(std::string_view key) const override { return ranks.find(key)->second; }
    };

    // GameSaver is given this object's address, so it has to live until the destructor has reset
    // GameSaver.
    Brindlewick::Modules::SaveGame::MemoryPlayerPrefs prefs;
    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableString locationKey{
        {.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    Skerrow::Globals::GlobalVariableInt levelIndex{{.name = "LocationIndex", .customKey = "", .defaultValue = 0}};
    std::vector<std::unique_ptr<Skerrow::Globals::GlobalVariableBool>> flags;
    // Held by pointer so that each variable keeps its address while the vector grows; the currency
    // rows store those raw addresses. The flags are held the same way.
    std::vector<std::unique_ptr<Skerrow::Globals::GlobalVariableBigDouble>> amounts;
    BWK::Hollowmere::ECS::Code::Currencies::CurrencyDataTable currencyTable;
    std::unique_ptr<BWK::Hollowmere::ECS::Code::Currencies::CurrenciesModel> currencies;
    BWK::Hollowmere::ECS::Code::Chances::ChanceDataTable chanceTable;
    std::unique_ptr<BWK::Hollowmere::ECS::Code::Chances::ChancesModel> chances;
    BWK::Hollowmere::ECS::Code::Upgrades::UpgradeDataTable upgradeTable;
    BWK::Hollowmere::ECS::Code::Upgrades::UpgradePurchasedEvent purchased{"UpgradePurchasedEvent"};
    Ranks constructions;
    // Declared last, so it is the first member destroyed, while the flags, constructions, event
    // and location variables whose addresses its systems were given still exist.
    hm::ecs::World world;

    UpgradesFrame() {
        using namespace BWK::Hollowmere::ECS::Code;
        using namespace BWK::Hollowmere::ECS::Code::Upgrades;
        namespace SaveGame = Brindlewick::Modules::SaveGame;
        // Clears what an earlier test may have left in static state, before any model, saved rank
        // or system is created below.
        Boosts::ResetBoostRegistriesForTests();
        CacheForUpgradeDefComponent::ResetForTests();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        SaveGame::GameSaver::Configure({nullptr, &prefs, {}});
        SaveGame::GameSaver::Load();

        // Energy is no upgrade kind, but the location below names it as its energy key. Every
        // balance starts at 1e6.
        for (const char* key : {"Energy", "Blood", "Brains", "Bones"}) {
            amounts.push_back(std::make_unique<Skerrow::Globals::GlobalVariableBigDouble>(
                Skerrow::Globals::GlobalVariableBigDouble::Setup{.name = key, .customKey = "", .defaultValue = 1e6}));
            currencyTable.MutableItems().push_back(
                {.key = key, .amount = amounts.back().get(), .baseVisible = true, .type = key});
        }
        currencies = std::make_unique<Currencies::CurrenciesModel>(
            Models::TableProperty<Currencies::CurrencyDataTable>(&currencyTable, &variant, {}));
        currencies->SetName("Currencies");
        currencies->Initialize();
        chanceTable.MutableItems() = {{.key = "Brains_Recover", .baseChance = 10},
                                      {.key = "Zombie_Become", .baseChance = 15}};
        chances = std::make_unique<Chances::ChancesModel>(&chanceTable);
        chances->SetName("Chances");
        chances->Initialize();

        for (int i = 0; i < kRows; ++i) {
            const std::string key = "Upgrade_" + std::to_string(i);
            UpgradeDefComponent row{.key = key,
                                    .baseVisible = true,
                                    .visibleInBattle = true,
                                    .maxRank = 10,
                                    .type = kKinds[i % 3],
                                    .requiredConstruction = i % 2 == 0 ? "Graveyard" : "Blood_Bank",
                                    .requiredConstructionLevels = i % 2 == 0 ? "0:2,5:3" : "0:3"};
            // Ranks run from 0 to 4, below the maxRank of 10 and below the 5 that opens the second
            // entry of "0:2,5:3". So even rows need Graveyard at 2 while it stands at 1, and odd
            // rows need Blood_Bank at 3 while it stands at 2.
            row.rank = std::make_shared<Skerrow::SavedVariableInt>("Upgrades." + key + ".rank", i % 5);
            // At n = 0 this gives 10 and at n = 10 it gives 10 + 60 + 200 = 270, so a balance of
            // 1e6 covers any rank's price.
            row.basePrices = std::make_shared<UpgradeDefComponent::BigDoubleList>(
                std::vector<std::string>{"10 + 6 * n + 2 * n ^ 2"});
            upgradeTable.MutableItems().push_back(std::move(row));
        }
        upgradeTable.SetName("Upgrades");

        auto locations = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity location = world.CreateEntity();
        location.Set(Locations::LocationDefComponent{.key = "Location",
                                                     .bloodKey = "Blood",
                                                     .brainsKey = "Brains",
                                                     .bonesKey = "Bones",
                                                     .energyKey = "Energy",
                                                     .currentIndex = &levelIndex});
        // The key has to equal the default value of locationKey, which is how the purchase system
        // is told the current location.
        locations->Add("Location", location);
        world.CreateEntity().Set(Skerrow::LookupComponent<Locations::LocationDefComponent>{locations});
        world.CreateEntity().Set(Skerrow::LookupComponent<OfflineBank::OfflineRewardDefComponent>{});
        world.Refresh();

        for (int i = 0; i < 4; ++i)
            flags.push_back(std::make_unique<Skerrow::Globals::GlobalVariableBool>(
                Skerrow::Globals::GlobalVariableBool::Setup{.name = "Available" + std::to_string(i), .customKey = ""}));
        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        group.Add<UpgradeDefInitializer>(
            Models::TableProperty<UpgradeDataTable>(&upgradeTable, &variant, {}),
            UpgradeDefInitializer::Setup{.currencies = currencies.get(), .chances = chances.get()});
        group.Add<UpgradeDefComputeSystem>(&constructions);
        // Added before the availability system because that one's setup takes the pointer to it.
        auto purchase =
            group.Add<UpgradePurchaseSystem>(UpgradePurchaseSystem::Setup{.currencies = currencies.get(),
                                                                          .constructions = &constructions,
                                                                          .locationKey = &locationKey,
                                                                          .upgradePurchasedEvent = &purchased});
        group.Add<UpgradeAvailabilitySystem>(
            UpgradeAvailabilitySystem::Setup{.upgradePurchaseSystem = purchase.get(),
                                             .anyUpgradeAvailable = flags[0].get(),
                                             .anyBloodUpgradeAvailable = flags[1].get(),
                                             .anyBrainsUpgradeAvailable = flags[2].get(),
                                             .anyBonesUpgradeAvailable = flags[3].get()});
        for (int i = 0; i < 3; ++i) Frame();  // entities made, rows valid, texts parsed and cached
    }
    // The models go first, while the tables and amounts they were built over still exist, and the
    // static pools, caches and registries are reset after them. Members are destroyed only once
    // this body has ended.
    ~UpgradesFrame() {
        chances.reset();
        currencies.reset();
        BWK::Hollowmere::ECS::Code::Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
        BWK::Hollowmere::ECS::Code::Upgrades::CacheForUpgradeDefComponent::ResetForTests();
        BWK::Hollowmere::ECS::Code::Boosts::ResetBoostRegistriesForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
        Skerrow::Globals::GlobalsSaveControl::Reset();
        Brindlewick::Modules::SaveGame::GameSaver::Reset();
    }
    // The models, systems and GameSaver were given addresses of this object's members, so a copy
    // would still refer to the original. Declaring these also keeps the compiler from generating
    // moves.
    UpgradesFrame(const UpgradesFrame&) = delete;
    UpgradesFrame& operator=(const UpgradesFrame&) = delete;

    void Frame() { world.Update(1.0f / 60.0f); }

    // Rows the frame saw as valid (all of them, once the first frame ran).
    int ValidRows() {
        // Equals kRows only if every row has its entity and each is valid; a missing entity lowers
        // the count just as an invalid one does. The query is built anew on each call, so call
        // this outside the counted frames.
        int valid = 0;
        for (hm::ecs::Entity entity : world.With<BWK::Hollowmere::ECS::Code::Upgrades::UpgradeDefComponent>().Build())
            valid += entity.Get<BWK::Hollowmere::ECS::Code::Upgrades::UpgradeDefComponent>().valid ? 1 : 0;
        return valid;
    }
};

}  // namespace hm::test::frames
