#pragma once
// The gem-upgrade rows' two systems (assets/systems/...):
//
//   HardUpgradeDefComputeSystem   {"constructions"}
//   HardUpgradePurchaseSystem     {"hardCurrencies", "constructions", "hardUpgradePurchasedEvent"}
//
// Compute, every frame, for every row: visible = baseVisible and the required construction built
// (a blank key counts as built); price = price[rank]; both saved variables written only when
// they changed; the row becomes valid.
//
// Purchase (the gem shop's service; its frame step does nothing): a row can be bought when it is
// valid, below maxRank, the gem currency `type` names holds its price at the current rank, and
// the required construction's rank reaches the level the current rank needs. Visibility is not
// part of it: the shop tests that itself. A purchase not allowed logs "Failed to purchase hard
// upgrade" and changes nothing; otherwise the row turns invalid until the next compute,
// `currentPrice` gems are spent ("hard_upgrade", the row's key), the rank rises by one and
// HardUpgradePurchasedEvent is raised. Nothing here requests a save (the purchase flow does).
//
// A gem currency or construction key without its row throws the model's missing-key error.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/upgrades/HardUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeEvents.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

class HardUpgradeDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    HardUpgradeDefComputeSystem() = default;
    // Built in code; `constructions` may be null while no row requires a construction.
    explicit HardUpgradeDefComputeSystem(const Currencies::IConstructionRanks* constructions)
        : constructions_(constructions) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    const Currencies::IConstructionRanks* constructions_ = nullptr;
    hm::ecs::Filter* hardUpgrades_ = nullptr;
};

class HardUpgradePurchaseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        const Currencies::IConstructionRanks* constructions = nullptr;  // null while no row requires one
        HardUpgradePurchasedEvent* hardUpgradePurchasedEvent = nullptr;
    };

    HardUpgradePurchaseSystem() = default;
    explicit HardUpgradePurchaseSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}

    // The row's component on its entity; throws the lookup's missing-item error.
    HardUpgradeDefComponent& GetUpgrade(const std::string& key) const;
    // `price` at the current rank.
    std::int32_t GetUpgradePrice(const std::string& hardUpgradeKey) const {
        return GetUpgradePrice(GetUpgrade(hardUpgradeKey));
    }
    std::int32_t GetUpgradePrice(const HardUpgradeDefComponent& row) const;
    bool CanPurchase(const std::string& hardUpgradeKey) const { return CanPurchase(GetUpgrade(hardUpgradeKey)); }
    bool CanPurchase(const HardUpgradeDefComponent& row) const;
    void PurchaseUpgrade(const std::string& hardUpgradeKey) { PurchaseUpgrade(GetUpgrade(hardUpgradeKey)); }
    void PurchaseUpgrade(HardUpgradeDefComponent& row);

private:
    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<HardUpgradeDefComponent>> hardUpgradeLookup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
