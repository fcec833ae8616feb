#pragma once
// The upgrade rows' four systems (assets/systems/...), in the logic scene's order:
//
//   UpgradeDefComputeSystem     {"constructions"}
//   UpgradePurchaseSystem       {"currencies", "constructions", "locationKey", "upgradePurchasedEvent"}
//   UpgradeAvailabilitySystem   {"upgradePurchaseSystem", "anyUpgradeAvailable", "anyBloodUpgradeAvailable",
//                                "anyBrainsUpgradeAvailable", "anyBonesUpgradeAvailable"}
//   UpgradeAutoPurchaseSystem   {"upgradePurchaseSystem", "upgradesAutoPurchaseBloodFeatureFlag",
//                                "upgradesAutoPurchaseBrainsFeatureFlag", "upgradesAutoPurchaseBonesFeatureFlag"}
//
// Compute, every frame, for the Blood, then Brains, then Bones rows (untagged rows never):
// visible = baseVisible and the required construction built (a blank key counts as built);
// price = basePrices[rank]; each written only when it changed; the row becomes valid.
//
// Purchase (the shop's service; its frame step does nothing): a row can be bought when it is
// valid, visible, below maxRank, its currency (the type resolved by GetCurrencyType) holds at
// least the price, and the required construction's rank reaches the level the current rank
// needs (CacheForUpgradeDefComponent.h). A purchase not allowed logs "Failed to purchase upgrade"
// and changes nothing. Otherwise the row turns invalid until the next compute and the price is
// taken; when the currency then does not hold exactly its amount less the price (a price that is
// not a number, say), the amount is put back, "Failed to subtract currency for upgrade" is logged
// and the rank stays: the player never pays for nothing. Else the rank rises by one (saved with
// the next save; nothing here requests one) and UpgradePurchasedEvent is raised.
//
// Availability, every frame: per kind, whether some row with visibleInBattle can be bought (the
// scan stops at the first); then anyUpgradeAvailable and the three per-kind variables, each
// written only when it changed.
//
// Auto purchase, every frame, per kind whose feature flag is on: buys the cheapest row that can
// be bought (on equal prices the last one scanned); visibleInBattle plays no part. At most one
// row per kind and frame.
//
// A location, currency or construction key without its row throws the lookup's or model's
// missing-key error. Main thread only; a steady frame allocates nothing.

#include <array>
#include <memory>
#include <string>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/upgrades/UpgradeDefComponent.h"
#include "meta/upgrades/UpgradeEvents.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

// The Blood, Brains and Bones rows, in that order, and the type each kind's rows have.
using UpgradeKindFilters = std::array<hm::ecs::Filter*, 3>;
inline constexpr std::array<const char*, 3> kUpgradeKindTypes{
    UpgradeDefComponent::kBloodType, UpgradeDefComponent::kBrainsType, UpgradeDefComponent::kBonesType};
UpgradeKindFilters FilterUpgradeKinds(hm::ecs::World& world);

// Whether a row's required construction counts as built for visibility: a blank key does;
// otherwise its rank must not be 0 (throws the missing-key error for an unknown one, and
// InvalidOperationException when a construction is required but none are wired).
bool IsRequiredConstructionPresent(const std::string& requiredConstruction,
                                   const Currencies::IConstructionRanks* constructions);

class UpgradeDefComputeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    UpgradeDefComputeSystem() = default;
    // Built in code; `constructions` may be null while no row requires a construction.
    explicit UpgradeDefComputeSystem(const Currencies::IConstructionRanks* constructions)
        : constructions_(constructions) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    void Recompute(UpgradeDefComponent& row) const;

private:
    const Currencies::IConstructionRanks* constructions_ = nullptr;
    UpgradeKindFilters kinds_{};
};

class UpgradePurchaseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Currencies::IConstructionRanks* constructions = nullptr;  // null while no row requires one
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
        UpgradePurchasedEvent* upgradePurchasedEvent = nullptr;
    };

    UpgradePurchaseSystem() = default;
    explicit UpgradePurchaseSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float) override {}

    // The row's component on its entity; throws the lookup's missing-item error.
    UpgradeDefComponent& GetUpgrade(const std::string& upgradeKey) const;
    bool CanPurchase(const std::string& upgradeKey) const;
    bool CanPurchase(const UpgradeDefComponent& row) const;
    void Purchase(const std::string& upgradeKey);
    void Purchase(UpgradeDefComponent& row);
    // The currency key paying for `type` at the current location: "Blood", "Brains", "Bones" and
    // "Energy" give the location row's keys; any other text is returned as it is.
    std::string GetCurrencyType(const std::string& type) const { return CurrencyKeyOf(type); }

    // For scans over many rows of one type: the paying currency resolved once, and CanPurchase
    // with it (`currency` must be CurrencyOf(row.type)).
    const Currencies::CurrencyModel& CurrencyOf(const std::string& type) const;
    bool CanPurchase(const UpgradeDefComponent& row, const Currencies::CurrencyModel& currency) const;

private:
    // As GetCurrencyType, without a copy: the location row's field or `type` itself.
    const std::string& CurrencyKeyOf(const std::string& type) const;

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<UpgradeDefComponent>> upgradeLookup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locationLookup_;
};

class UpgradeAvailabilitySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const UpgradePurchaseSystem* upgradePurchaseSystem = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyUpgradeAvailable = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyBloodUpgradeAvailable = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyBrainsUpgradeAvailable = nullptr;
        Skerrow::Globals::GlobalVariableBool* anyBonesUpgradeAvailable = nullptr;
    };

    UpgradeAvailabilitySystem() = default;
    explicit UpgradeAvailabilitySystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    bool AnyAvailable(std::size_t kind) const;

    Setup setup_;
    UpgradeKindFilters kinds_{};
};

class UpgradeAutoPurchaseSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        UpgradePurchaseSystem* upgradePurchaseSystem = nullptr;
        Skerrow::Globals::GlobalVariableBool* upgradesAutoPurchaseBloodFeatureFlag = nullptr;
        Skerrow::Globals::GlobalVariableBool* upgradesAutoPurchaseBrainsFeatureFlag = nullptr;
        Skerrow::Globals::GlobalVariableBool* upgradesAutoPurchaseBonesFeatureFlag = nullptr;
    };

    UpgradeAutoPurchaseSystem() = default;
    explicit UpgradeAutoPurchaseSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void PurchaseCheapest(std::size_t kind);

    Setup setup_;
    UpgradeKindFilters kinds_{};
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
