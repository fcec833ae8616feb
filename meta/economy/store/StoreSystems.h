#pragma once
// The live state of the store's rows (StoreItemDefComponent.h), kept by four systems of the logic
// scene:
//
//   StoreItemDefComputeSystem    every frame: currentEnabled := baseEnabled, and no infinity row of
//                                the row's sub-category claimed (purchaseCount other than 0), and no
//                                row of hideIfPurchased owned or claimed. Written only on change.
//   StorePurchaseSyncInitializer at start and on every initialization-succeeded, purchase-finished
//                                and purchase-restored notification of the purchasing facade: a row
//                                with product ids is currentPurchased while the facade owns any
//                                (no purchasing module installed: warned, nothing owned).
//   StoreNotifySystem            every frame: a row's notify := currentEnabled, listed (a limited
//                                offer within its reveal), not an unowned subscription, not in a
//                                break ending after now, breakCount not 0 and purchaseCount below
//                                it; storeNotify := any row's notify.
//   StoreBreakSystem             once per installation (preference "store_initial_break_timeouts"
//                                not 1) arms the rows' initial breaks; every frame ends the breaks
//                                whose end has come (count back to 0); `CanPurchase`, `BreakIfNeed`.
//
//   assets/systems/StoreNotifySystem.json: {"type": "StoreNotifySystem", "storeNotify": "globals/StoreNotify"}
//
// "now" is the device's local clock, read when needed: a clock set forward ends a break at once,
// one set back lengthens it. A key with no row (in the two operations, in hideIfPurchased) fails
// with the lookup's error. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "platform/core/Connection.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/System.h"

namespace hm::engine {
class Preferences;
}
namespace Brindlewick::Modules::Purchasing {
class Purchasing;
}

namespace BWK::Hollowmere::ECS::Code::Store {

// `minutes` after `time`, held at the calendar's end rather than wrapping.
hm::core::DateTime AddMinutes(hm::core::DateTime time, std::int32_t minutes);

class StoreItemDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

private:
    void BuildInfinityProducts();
    bool Claimed(const std::string& key) const;

    std::unique_ptr<Skerrow::LookupFilter<StoreItemDefComponent>> storeItems_;
    std::map<std::string, std::vector<std::string>> infinityProducts_;  // sub-category -> keys, table order
    bool built_ = false;
};

class StorePurchaseSyncInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    StorePurchaseSyncInitializer() = default;
    // Null: the purchasing module's facade.
    explicit StorePurchaseSyncInitializer(Brindlewick::Modules::Purchasing::Purchasing* purchasing) : purchasing_(purchasing) {}

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void Dispose() override;
    void Refresh();

private:
    Brindlewick::Modules::Purchasing::Purchasing* purchasing_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<StoreItemDefComponent>> storeItems_;
    std::vector<hm::core::Connection> connections_;
};

class StoreNotifySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    StoreNotifySystem() = default;
    explicit StoreNotifySystem(Skerrow::Globals::GlobalVariableBool* storeNotify) : storeNotify_(storeNotify) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override { storeItems_.reset(); }

    // The badge rule for one row at `now`.
    static bool Notify(const StoreItemDefComponent& row, hm::core::DateTime now);

private:
    Skerrow::Globals::GlobalVariableBool* storeNotify_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<StoreItemDefComponent>> storeItems_;
};

class StoreBreakSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kInitialBreakTimeoutsKey = "store_initial_break_timeouts";
    using ScheduleNotification = std::function<void(const std::string& key, hm::core::DateTime deliveryTime)>;

    struct Setup {
        hm::engine::Preferences* prefs = nullptr;     // null: the engine's
        ScheduleNotification scheduleNotification{};  // empty: the game's notifications module
    };

    StoreBreakSystem() = default;
    explicit StoreBreakSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader&) override {}
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override { storeItems_.reset(); }

    // No break is running for the row.
    bool CanPurchase(const std::string& storeItemKey) const;
    // Right after a claim was counted: starts the break once the claims reached breakCount.
    void BreakIfNeed(const std::string& storeItemKey);

private:
    StoreItemDefComponent& Row(const std::string& key) const;
    void ArmInitialBreaks();
    void Schedule(const std::string& key, hm::core::DateTime at) const;

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<StoreItemDefComponent>> storeItems_;
    bool started_ = false;
};

}  // namespace BWK::Hollowmere::ECS::Code::Store
