#pragma once
// The currency shop's rules: how an item can be bought now, and the purchase itself.
//
//   assets/systems/CurrenciesStorePurchaseSystem.json:
//   {"type": "CurrenciesStorePurchaseSystem", "hardCurrencies": "models/HardCurrencies",
//    "pendingDrops": "globals/PendingDrops", "purchasedEvent": "globals/CurrenciesStorePurchasedEvent"}
//   ("constructions" names the construction table model; items that require constructions need it)
//
// The shop clock `CurrentTime()` is the device's local time, stamped when the system starts and
// then once per second of scaled game time (so screens showing availability re-evaluate each
// second, and the slots stand still while an advert stops game time). Before the system has
// started there is no clock, and the free and advert slots are then never offered.
//
// Availability, first match wins: Locked (a required construction has rank 0); one key of
// `keyHardCurrency` while at least one is held; the free slot once the clock reached
// `nextFreeTime`; the advert slot once it reached `nextVideoTime`; else `price` of `type`, as
// HardCurrency when held or NoEnoughHardCurrency. `currentEnabled` is not part of the rule.
//
// Purchase: a Locked or NoEnoughHardCurrency item logs "Failed to purchase currencies store
// item: <Type>" and changes nothing. Otherwise a slot moves its next time to the clock plus its
// period and schedules its reminder (a reminder that cannot be scheduled is logged; the purchase
// goes on), a price is paid through the hard currency ("currency_store", the item's key); the
// drop is queued as pending (source Ads for the advert slot, else InGame; "currencies_store",
// the item's key), a save is requested and CurrenciesStorePurchasedEvent is raised. A currency or
// construction key without a model throws the table model's missing-key error, before anything
// changed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/economy/store/CurrenciesStoreEvents.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "meta/economy/store/CurrenciesStorePurchaseAvailability.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

class CurrenciesStorePurchaseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float kClockPeriodSeconds = 1.0f;  // scaled game time between clock updates
    // Schedules the local notification `key` at a device local time.
    using ScheduleNotification = std::function<void(const std::string& key, hm::core::DateTime deliveryTime)>;

    struct Setup {
        const Currencies::IConstructionRanks* constructions = nullptr;  // needed by items with requirements
        const Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        Velloran::DropSystem::GlobalVariableListPendingDrop* pendingDrops = nullptr;
        CurrenciesStorePurchasedEvent* purchasedEvent = nullptr;
        ScheduleNotification scheduleNotification{};  // empty: the game's notifications module
    };

    CurrenciesStorePurchaseSystem() = default;
    explicit CurrenciesStorePurchaseSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // The item's row component on its entity; throws the lookup's missing-item error.
    CurrenciesStoreItemDefComponent& GetItem(const std::string& itemKey) const;
    CurrenciesStorePurchaseAvailability GetAvailability(const std::string& itemKey) const;
    CurrenciesStorePurchaseAvailability GetAvailability(const CurrenciesStoreItemDefComponent& itemDef) const;
    void Purchase(const std::string& itemKey, Velloran::DropSystem::Drop drop);
    void Purchase(const CurrenciesStoreItemDefComponent& itemDef, Velloran::DropSystem::Drop drop);

    // The shop clock (a reactive read); nullopt before the system has started.
    std::optional<hm::core::DateTime> CurrentTime() const;

private:
    void Schedule(const std::string& key, hm::core::DateTime at) const;

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<CurrenciesStoreItemDefComponent>> currenciesStoreItemLookupFilter_;
    std::unique_ptr<Skerrow::Globals::GlobalVariableDateTime> currentTime_;
    float currentTimeTick_ = 0.0f;  // seconds of game time towards the next clock update
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
