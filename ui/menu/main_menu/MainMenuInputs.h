#pragma once
// What the main menu's states read of the game side, gathered once by MainMenuModule from its
// asset (assets/modules/MainMenu.json) and handed to the state factories. Members marked
// optional may be null (or empty): the element that reads them then stays hidden or inert, as
// noted; every other member is required and checked by `Require`.

#include <functional>
#include <string>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Computed.h"
#include "platform/ui/views/ViewReference.h"
#include "ui/app/modules/GameState.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {
class AdChestEvent;
}

namespace BWK::Hollowmere::ECS::Code::LevelMap {
class LevelMapSystem;
class LevelMapStartLevelEvent;
}
namespace BWK::Hollowmere::ECS::Code::Progression {
class RankUpSystem;
class RankUpEvent;
}
namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {
class ZombieTypeSystem;
class ZombieSpawnRejectedEvent;
class AutoSpawnZombiesSystem;
}
namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
class ZombieCardsModel;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

struct MainMenuInputs {
    using GlobalBool = Skerrow::Globals::GlobalVariableBool;
    using GlobalInt = Skerrow::Globals::GlobalVariableInt;
    using GlobalString = Skerrow::Globals::GlobalVariableString;
    using GlobalStrings = Skerrow::Globals::GlobalVariableListString;
    using GlobalInts = Skerrow::Globals::GlobalVariableListInt;

    // ---- Shared ----
    const hm::reactive::Computed<ECS::Code::GameState>* gameState = nullptr;
    GlobalBool* levelRunning = nullptr;
    GlobalBool* cityLoaded = nullptr;
    ECS::Code::LevelMap::LevelMapSystem* levelMapSystem = nullptr;
    GlobalString* location = nullptr;  // the key of the location now loaded
    // The soft currencies; read when a state needs them (the currencies module installs later).
    std::function<ECS::Code::Currencies::CurrenciesModel*()> currencies{};

    // ---- Play button and read-outs ----
    ECS::Code::LevelMap::LevelMapStartLevelEvent* startLevelEvent = nullptr;
    Skerrow::Globals::GlobalEvent* startAutoPlayEvent = nullptr;  // optional: no autoplay
    ECS::Code::AdOffers::AdChestEvent* adChestEvent = nullptr;  // optional: no bonus chest animation
    GlobalInt* levelCurrentHumansCount = nullptr;
    GlobalInt* levelTotalHumansCount = nullptr;
    GlobalInt* levelCurrentZombieCount = nullptr;
    GlobalInt* levelCurrentBonesCount = nullptr;
    GlobalInt* secondsLeft = nullptr;
    GlobalInt* secondsTotal = nullptr;
    GlobalInt* zombieLeft = nullptr;   // optional: the counter stays hidden
    GlobalInt* zombieTotal = nullptr;  // optional
    ECS::Code::Progression::RankUpSystem* rankUpSystem = nullptr;
    ECS::Code::Progression::RankUpEvent* rankUpEvent = nullptr;

    // ---- Menu buttons ----
    GlobalBool* megaKnightEnabled = nullptr;  // optional: no champion button
    // The champion's status marker: all three, or the marker is a placeholder.
    ECS::Code::Units::UnitsModel* units = nullptr;
    GlobalString* megaKnightHeroKey = nullptr;
    hm::ui::ViewReference megaKnightStatusView{};
    ECS::Code::ZombieCollection::ZombieCardsModel* zombieCards = nullptr;
    GlobalBool* storeNotify = nullptr;            // optional: no badge from the store offers
    GlobalBool* currenciesStoreNotify = nullptr;  // optional
    GlobalBool* anyUpgradeAvailable = nullptr;
    GlobalString* displayName = nullptr;
    GlobalString* playerId = nullptr;
    // The features whose models come later; empty reads as false (not working, nothing to claim).
    std::function<bool()> megaKnightNotify{};
    std::function<bool()> dailyMissionsWorking{};
    std::function<bool()> dailyMissionsToClaim{};
    std::function<bool()> leaderboardWorking{};
    std::function<bool()> leaderboardToClaim{};
    // Whether the subscription store item of that key is enabled and not bought; empty: hidden.
    std::function<bool(const std::string& storeItemKey)> subscriptionOffered{};

    // ---- Toast and zombie selector ----
    ECS::Code::ZombieSpawn::ZombieTypeSystem* zombieTypeSystem = nullptr;
    ECS::Code::ZombieSpawn::ZombieSpawnRejectedEvent* zombieSpawnRejectedEvent = nullptr;
    GlobalBool* showTapToSpawnZombieTutorial = nullptr;  // optional: no hint
    GlobalInt* actionOnClickType = nullptr;

    // ---- World-anchored layers ----
    GlobalStrings* constructionKeys = nullptr;
    GlobalStrings* dropGuids = nullptr;
    GlobalStrings* locationDropGuids = nullptr;
    GlobalInts* levelMapHashList = nullptr;
    GlobalInts* levelMapPlaneList = nullptr;
    GlobalStrings* unitKeyList = nullptr;
    GlobalBool* canAutoSpawnDog = nullptr;  // optional: no ring
    ECS::Code::ZombieSpawn::AutoSpawnZombiesSystem* autoSpawnSystem = nullptr;

    // ---- View templates ----
    hm::ui::ViewReference mainMenuView{};
    hm::ui::ViewReference headerView{};
    hm::ui::ViewReference zombieTypeView{};
    hm::ui::ViewReference levelMapLabelView{};
    hm::ui::ViewReference unitNameView{};
    hm::ui::ViewReference bonusChestView{};  // optional: no bonus chest animation

    // Throws hm::core::InvalidOperationException "MainMenuInputs needs <member>" for the first
    // required member missing.
    void Require() const;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
