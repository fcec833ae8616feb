#pragma once
// The leaderboard challenge trackers of meta events (PostToLeaderboardSystem.h):
//
//   {"type": "CompleteLevelsChallengeSystem", "event": "globals/LevelCompletedEvent"}
//       one per level won; posts in the same frame
//   {"type": "CollectCurrencyChallengeSystem", "event": "globals/CurrencyAddEvent", "currency": "Brains",
//    "levelCompletedEvent": "globals/LevelCompletedEvent", "backToCityEvent": "globals/BackToCityEvent"}
//       the amount (rounded to an int) of every addition of that currency from normal gameplay;
//       posts when a level is won or left
//   {"type": "OpenChestsChallengeSystem", "event": "globals/OpenChestEvent"}
//       one per opened chest; posts in the same frame
//   {"type": "PurchaseUpgradesChallengeSystem", "event": "globals/UpgradePurchasedEvent"}
//       one per upgrade bought, of any kind; posts in the same frame
//
// The kill tracker reads battle events and lives in battle/field/leaderboard.

#include <string>

#include "meta/chests/OpenChestEvent.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/leaderboard/PostToLeaderboardSystem.h"
#include "meta/upgrades/UpgradeEvents.h"
#include "meta/world/LevelMapEvents.h"

namespace BWK::Hollowmere::ECS::Code::Leaderboard {

class CompleteLevelsChallengeSystem final : public CountingChallengeSystem<LevelMap::LevelCompletedEvent> {
public:
    CompleteLevelsChallengeSystem() = default;
    explicit CompleteLevelsChallengeSystem(LevelMap::LevelCompletedEvent* event) : CountingChallengeSystem(event, false) {}
};

class CollectCurrencyChallengeSystem final : public CountingChallengeSystem<Currencies::CurrencyAddEvent> {
public:
    CollectCurrencyChallengeSystem() : CountingChallengeSystem(/*postsAtLevelEnd=*/true) {}
    CollectCurrencyChallengeSystem(Currencies::CurrencyAddEvent* event, std::string currency, LevelMap::LevelCompletedEvent* levelCompleted,
                                   LevelMap::BackToCityEvent* backToCity)
        : CountingChallengeSystem(event, true, levelCompleted, backToCity), currency_(std::move(currency)) {}

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;
    std::int32_t Amount(const Args& args) override;

private:
    std::string currency_;
};

class OpenChestsChallengeSystem final : public CountingChallengeSystem<Chests::OpenChestEvent> {
public:
    OpenChestsChallengeSystem() = default;
    explicit OpenChestsChallengeSystem(Chests::OpenChestEvent* event) : CountingChallengeSystem(event, false) {}
};

class PurchaseUpgradesChallengeSystem final : public CountingChallengeSystem<Upgrades::UpgradePurchasedEvent> {
public:
    PurchaseUpgradesChallengeSystem() = default;
    explicit PurchaseUpgradesChallengeSystem(Upgrades::UpgradePurchasedEvent* event) : CountingChallengeSystem(event, false) {}
};

}  // namespace BWK::Hollowmere::ECS::Code::Leaderboard
