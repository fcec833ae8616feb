#pragma once
// The daily-mission trackers of meta events (DailyMissionsUpdateSystem.h). Each asset names the
// event it reads ("event") and, for the keyed kinds, what it counts:
//
//   {"type": "DailyMissionsCollectCurrencySystem", "event": "globals/CurrencyAddEvent", "currency": "Blood"}
//   {"type": "DailyMissionsCompleteLevelSystem", "event": "globals/LevelCompletedEvent"}
//   {"type": "DailyMissionsPurchaseUpgradeSystem", "event": "globals/UpgradePurchasedEvent", "upgradeType": "Brains"}
//   {"type": "DailyMissionsGrabFreeItemsSystem", "event": "globals/AllFreeStoreItemsGrabbedEvent"}
//   {"type": "DailyMissionsOpenChestSystem", "event": "globals/OpenChestEvent", "itemKey": ""}
//
// Collect counts the amount (rounded to an int) of additions of its currency from normal
// gameplay; the chest tracker with an empty item key counts every chest; the others count one per
// event that matches.

#include <string>

#include "meta/chests/OpenChestEvent.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/store/CurrenciesStoreEvents.h"
#include "meta/missions/DailyMissionsUpdateSystem.h"
#include "meta/upgrades/UpgradeEvents.h"
#include "meta/world/LevelMapEvents.h"

namespace BWK::Hollowmere::ECS::Code::DailyMissions {

class DailyMissionsCollectCurrencySystem final : public DailyMissionsEventSystem<Currencies::CurrencyAddEvent> {
public:
    DailyMissionsCollectCurrencySystem() = default;
    DailyMissionsCollectCurrencySystem(Currencies::CurrencyAddEvent* event, std::string currency)
        : DailyMissionsEventSystem(event), currency_(std::move(currency)) {}

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;
    std::int32_t Amount(const Args& args) override;

private:
    std::string currency_;
};

class DailyMissionsCompleteLevelSystem final : public DailyMissionsEventSystem<LevelMap::LevelCompletedEvent> {
public:
    using DailyMissionsEventSystem::DailyMissionsEventSystem;
};

class DailyMissionsPurchaseUpgradeSystem final : public DailyMissionsEventSystem<Upgrades::UpgradePurchasedEvent> {
public:
    DailyMissionsPurchaseUpgradeSystem() = default;
    DailyMissionsPurchaseUpgradeSystem(Upgrades::UpgradePurchasedEvent* event, std::string upgradeType)
        : DailyMissionsEventSystem(event), upgradeType_(std::move(upgradeType)) {}

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;
    std::int32_t Amount(const Args& args) override { return args.upgradeType == upgradeType_ ? 1 : 0; }

private:
    std::string upgradeType_;
};

class DailyMissionsGrabFreeItemsSystem final
    : public DailyMissionsEventSystem<CurrenciesStore::AllFreeStoreItemsGrabbedEvent> {
public:
    using DailyMissionsEventSystem::DailyMissionsEventSystem;
};

class DailyMissionsOpenChestSystem final : public DailyMissionsEventSystem<Chests::OpenChestEvent> {
public:
    DailyMissionsOpenChestSystem() = default;
    DailyMissionsOpenChestSystem(Chests::OpenChestEvent* event, std::string itemKey)
        : DailyMissionsEventSystem(event), itemKey_(std::move(itemKey)) {}

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;
    std::int32_t Amount(const Args& args) override { return itemKey_.empty() || itemKey_ == args.itemKey ? 1 : 0; }

private:
    std::string itemKey_;
};

}  // namespace BWK::Hollowmere::ECS::Code::DailyMissions
