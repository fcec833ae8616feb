/*
 * Registers the card, upgrade, rank, champion and leaderboard tables, passing the caller's pointer
 * through unchanged so that one list of names serves both the asset registry and the stand-alone
 * loader.
 */
#include "meta/models/MetaRegistrations.h"

#include "meta/champion/MegaKnightDefComponent.h"
#include "meta/champion/MegaKnightInventoryItemDefComponent.h"
#include "meta/leaderboard/LeaderboardRewardsDef.h"
#include "meta/progression/Ranks.h"
#include "meta/progression/ZombieCardsModel.h"
#include "meta/upgrades/HardUpgradeDefInitializer.h"
#include "meta/upgrades/UpgradeDefInitializer.h"

namespace BWK::Hollowmere::ECS::Code::Models {

void RegisterProgressionTables(Skerrow::TabrelEditorV2::TabrelTableTypes* types) {
    RegisterTable<ZombieCollection::ZombieCardsDataTable>("ZombieCardsDataTable", types);
    RegisterTable<ZombieCollection::ZombieCardRarityDataTable>("ZombieCardRarityDataTable", types);
    RegisterTable<Upgrades::UpgradeDataTable>("UpgradeDataTable", types);
    RegisterTable<Upgrades::HardUpgradeDataTable>("HardUpgradeDataTable", types);
    RegisterTable<Progression::RanksDataTable>("RanksDataTable", types);
    // RegisterMegaKnightTypes and RegisterLeaderboardTypes take no type list, so these features'
    // tables are listed here, where AddMetaTableTypes can reach them too.
    RegisterTable<MegaKnight::MegaKnightDataTable>("MegaKnightDataTable", types);
    RegisterTable<MegaKnight::MegaKnightInventoryDataTable>("MegaKnightInventoryDataTable", types);
    RegisterTable<Leaderboard::LeaderboardRewardsDataTable>("LeaderboardRewardsDataTable", types);
}

}  // namespace BWK::Hollowmere::ECS::Code::Models
