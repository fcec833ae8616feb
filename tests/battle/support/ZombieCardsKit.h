#pragma once
// The zombie cards a tap spends energy on, for tests of the tap and of the bot on the battle
// bench: the deck, type and cost globals, a card table of the test's rows (rank 1, visible from
// level 1) over the shipped rarities, the cards model over it, and the zombie type system that
// reads them. Build the cards from the type system's factory: the model reads the cards' saved
// ranks, which the bench loads first.
//
//   struct MyKit : ZombieCardsKit { ... };
//   systems.push_back(kit->TypeSystem({{"Zombie", 5}}));

#include <memory>
#include <string>
#include <vector>

#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "battle/field/spawn/ZombieTypeSystem.h"
#include "data/tabrel/TabrelField.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/progression/ZombieCardsModel.h"
#include "tests/battle/support/BattleBench.h"
#include "tests/battle/support/LevelKit.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Testing {

struct ZombieCardsKit {
    struct Card {
        std::string key;
        double cost = 5;  // energy
    };

    Skerrow::Globals::GlobalVariableListString deck{{.name = "ZombieCardsDeck", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString zombieType{{.name = "ZombieType", .customKey = ""}};
    Skerrow::Globals::GlobalVariableBigDouble spawnCost{{.name = "SpawnCost", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = ""}};
    ZombieSpawn::ChangeActionOnClickTypeEvent changeActionOnClickType{"ChangeActionOnClickTypeEvent"};
    ZombieSpawn::ZombieSpawnRejectedEvent rejected{"ZombieSpawnRejectedEvent"};
    ZombieCollection::ZombieCardsDataTable cardTable;
    ZombieCollection::ZombieCardRarityDataTable rarityTable;
    std::unique_ptr<ZombieCollection::ZombieCardsModel> cards;

    void BuildCards(const std::vector<Card>& rows) {
        for (const auto& [name, rarity] : Skerrow::TabrelEditorV2::TabrelEnumNames<ZombieCollection::ZombieCardRarity>::values)
            rarityTable.MutableItems().push_back({.key = std::string(name), .baseRank = 1, .maxRank = 5});
        for (const Card& card : rows) {
            ZombieCollection::ZombieCardDef row{.key = card.key,
                                                .baseVisible = true,
                                                .requiredLevel = 1,
                                                .baseEnergyCost = Skerrow::Numeric::BigDouble(card.cost)};
            row.rank = std::make_shared<Skerrow::SavedVariableInt>("Cards." + card.key + ".rank", 1);
            row.points = std::make_shared<Skerrow::SavedVariableInt>("Cards." + card.key + ".points", 0);
            cardTable.MutableItems().push_back(row);
        }
        cards = std::make_unique<ZombieCollection::ZombieCardsModel>(ZombieCollection::ZombieCardsModel::Setup{
            .dataTable = Models::TableProperty<ZombieCollection::ZombieCardsDataTable>(&cardTable, &abVariant, {}),
            .rarityDataTable = Models::TableProperty<ZombieCollection::ZombieCardRarityDataTable>(&rarityTable, &abVariant, {}),
            .zombieCardsDeck = &deck,
            .locationIndex = &Level::Testing::Globals().locationIndex});
        cards->SetName("ZombieCards");
        cards->Initialize();
    }

    // The zombie type system over cards of `rows`, built when the bench makes its systems.
    BattleBench::SystemFactory TypeSystem(std::vector<Card> rows) {
        return [this, rows = std::move(rows)](BattleBench&) {
            BuildCards(rows);
            return std::make_shared<ZombieSpawn::ZombieTypeSystem>(
                ZombieSpawn::ZombieTypeSystem::Setup{.zombieCardsModel = cards.get(),
                                                     .zombieDeck = &deck,
                                                     .zombieType = &zombieType,
                                                     .spawnCost = &spawnCost,
                                                     .changeActionOnClickTypeEvent = &changeActionOnClickType});
        };
    }

    // The tap's set-up on the bench; a test adds what it needs (a spawn lock) before making it.
    ZombieSpawn::ZombieSpawnOnClickSystem::Setup TapSetup(BattleBench& bench) {
        return {.currencies = bench.Economy().currencies,
                .quadrantSystem = &bench.Field(),
                .zombieTypeSystem = &bench.System<ZombieSpawn::ZombieTypeSystem>(),
                .levelRunning = &Level::Testing::Globals().levelRunning,
                .unitSpawnRequestedEvent = &bench.EventSet().spawnRequested,
                .zombieSpawnRejectedEvent = &rejected,
                .locationKey = &bench.Economy().locationKey};
    }
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Testing
