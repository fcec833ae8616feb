/*
 * Keeps the price and visibility of gem upgrades current and sells their ranks. Both systems work
 * on the same components and meet in the row's `valid` flag: the compute step sets it and a
 * purchase clears it. A row can therefore be bought at most once between two computes, and a
 * second purchase cannot spend the price of the rank before. OnAwake must run before the frame
 * updates and the calls by key, since it builds the filter and the lookup they use.
 */
#include "meta/upgrades/HardUpgradeSystems.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/upgrades/UpgradeSystems.h"
#include "meta/upgrades/UpgradeWiring.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

constexpr const char* kSpendCategory = "hard_upgrade";

template <class T>
T& Require(T* value, const char* what) {
    return detail::Require(value, "gem-upgrade system", what);
}

}  // namespace

// ---- HardUpgradeDefComputeSystem ----

void HardUpgradeDefComputeSystem::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ =
        Velloran::Install::ReadOptionalReference<Construction::ConstructionsModel>(reader, "constructions");
}

void HardUpgradeDefComputeSystem::OnAwake() { hardUpgrades_ = &World().With<HardUpgradeDefComponent>().Build(); }

void HardUpgradeDefComputeSystem::OnUpdate(float) {
    hardUpgrades_->ForEach<HardUpgradeDefComponent>([this](HardUpgradeDefComponent& row) {
        const bool visible = row.baseVisible && IsRequiredConstructionPresent(row.requiredConstruction, constructions_);
        Skerrow::SetIfChanged(*row.currentVisible, visible);
        // Indexed by the current rank, so this is the price of the step to the next one: "20 + 20
        // * n" gives 20 at rank 0 and 60 at rank 2.
        Skerrow::SetIfChanged(*row.currentPrice, (*row.price)[row.rank->Value()]);
        // Set last, so a row only becomes purchasable once its saved price has been brought up to
        // date.
        row.valid = true;
    });
}

// ---- HardUpgradePurchaseSystem ----

void HardUpgradePurchaseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.hardCurrencies = Velloran::Install::ReadReference<Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    // A missing currency model stops the loading here instead of at the first purchase.
    // Constructions stay optional, as a row that requires none never asks for them.
    if (setup_.hardCurrencies == nullptr) reader.Fail("hardCurrencies", "needs the hard-currency table model");
    setup_.constructions =
        Velloran::Install::ReadOptionalReference<Construction::ConstructionsModel>(reader, "constructions");
    setup_.hardUpgradePurchasedEvent =
        &Skerrow::Globals::ScriptableGlobal<HardUpgradePurchasedEvent>::Read(reader, "hardUpgradePurchasedEvent");
}

void HardUpgradePurchaseSystem::OnAwake() {
    hardUpgradeLookup_ = std::make_unique<Skerrow::LookupFilter<HardUpgradeDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<HardUpgradeDefComponent>(World()));
}

// Gives the component itself and not a copy, so a purchase made by key changes the row that the
// compute system sees.
HardUpgradeDefComponent& HardUpgradePurchaseSystem::GetUpgrade(const std::string& key) const {
    return Require(hardUpgradeLookup_.get(), "gem-upgrade lookup (not awake)").GetDataRef(key).Value();
}

// Evaluates the formula at each call, so unlike `currentPrice` it does not wait for the next
// compute.
std::int32_t HardUpgradePurchaseSystem::GetUpgradePrice(const HardUpgradeDefComponent& row) const {
    return (*row.price)[row.rank->Value()];
}

bool HardUpgradePurchaseSystem::CanPurchase(const HardUpgradeDefComponent& row) const {
    if (!row.valid) return false;
    const std::int32_t rank = row.rank->Value();
    // The last purchase starts one below the limit: with maxRank 5, rank 4 can still be raised and
    // rank 5 cannot.
    if (rank >= row.maxRank) return false;
    if (!Require(setup_.hardCurrencies, "hard-currency model").Get(row.type).HasEnoughAmount(GetUpgradePrice(row)))
        return false;
    // The requirement is that of the current rank, not of the one being bought: with "0:1,5:2" the
    // step from 4 to 5 needs construction level 1, and the step from 5 to 6 needs 2. An empty key
    // ends the test early, so the construction model may then be null.
    return row.requiredConstruction.empty() ||
           Require(setup_.constructions, "construction model").ConstructionRank(row.requiredConstruction) >=
               row.GetRequiredConstructionLevelForUpgradeLevel(rank);
}

void HardUpgradePurchaseSystem::PurchaseUpgrade(HardUpgradeDefComponent& row) {
    if (!CanPurchase(row)) {
        hm::core::Log::Error("Failed to purchase hard upgrade");
        return;
    }
    // Cleared before the gems are spent, so a CanPurchase call made during the spending is
    // refused. If the spending throws, the rank is unchanged and the row stays invalid until the
    // next compute.
    row.valid = false;
    setup_.hardCurrencies->Get(row.type).UseCurrency(row.currentPrice->Value(), kSpendCategory, row.key);
    // The event reports the rank reached, not the one left: a purchase at rank 2 carries level 3.
    const std::int32_t level = row.rank->Value() + 1;
    row.rank->SetValue(level);
    Require(setup_.hardUpgradePurchasedEvent, "purchase event")
        .NextFrame({.hardUpgradeKey = row.key,
                    .hardUpgradeLevel = level,
                    .hardUpgradeType = row.type,
                    .hardUpgradeConstruction = row.requiredConstruction});
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
