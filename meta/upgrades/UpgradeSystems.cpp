/*
 * Refreshes the visibility and price of the tagged upgrades, reports which kinds can be bought,
 * and carries out purchases by hand or automatically. The systems work together through the row's
 * `valid` flag: the compute system sets it and a purchase clears it, so a row is not sold again at
 * the price of its old rank. The compute system therefore has to run before the others can act on
 * a row. Availability and auto-purchase both leave the decision to
 * UpgradePurchaseSystem::CanPurchase. Kinds are addressed by position, blood 0, brains 1, bones 2,
 * and every array indexed by kind must keep that order.
 */
#include "meta/upgrades/UpgradeSystems.h"

#include <algorithm>
#include <cctype>

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/upgrades/UpgradeWiring.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

using Skerrow::SetIfChanged;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;

// The reference is optional, so a null result is passed on here and reported by Require only when
// a row names a construction.
const Currencies::IConstructionRanks* ReadConstructions(const hm::engine::AssetReader& reader) {
    return Velloran::Install::ReadOptionalReference<Construction::ConstructionsModel>(reader, "constructions");
}

// T may be const or not, so one helper serves the read-only construction ranks and the globals
// that are written to.
template <class T>
T& Require(T* value, const char* what) {
    return detail::Require(value, "upgrade system", what);
}

// Empty text counts as blank, because all_of is true for an empty range. The lambda takes an
// unsigned char since isspace is undefined for negative values, which a plain char can hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

// The position in the result is the kind index used by AnyAvailable and PurchaseCheapest. A filter
// wants the component as well as the tag, so a row whose setup failed does not appear in it.
UpgradeKindFilters FilterUpgradeKinds(hm::ecs::World& world) {
    return {&world.With<UpgradeDefComponent, BloodUpgradeMarker>().Build(),
            &world.With<UpgradeDefComponent, BrainsUpgradeMarker>().Build(),
            &world.With<UpgradeDefComponent, BonesUpgradeMarker>().Build()};
}

// Any rank other than 0 counts as present. This decides visibility only: a visible row can still
// be refused by CanPurchase because the construction's rank is too low.
bool IsRequiredConstructionPresent(const std::string& requiredConstruction,
                                   const Currencies::IConstructionRanks* constructions) {
    if (IsBlank(requiredConstruction)) return true;
    return Require(constructions, "construction model").ConstructionRank(requiredConstruction) != 0;
}

// ---- UpgradeDefComputeSystem ----

void UpgradeDefComputeSystem::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ = ReadConstructions(reader);
}

// OnUpdate dereferences these filters without a test, so it must not run before this.
void UpgradeDefComputeSystem::OnAwake() { kinds_ = FilterUpgradeKinds(World()); }

// The initializer gives a row at most one tag, so no row is recomputed twice in one pass.
void UpgradeDefComputeSystem::OnUpdate(float) {
    for (hm::ecs::Filter* kind : kinds_)
        kind->ForEach<UpgradeDefComponent>([this](UpgradeDefComponent& row) { Recompute(row); });
}

// Hidden rows get a price and the flag too, so `valid` means only that the values are fresh, not
// that the row can be bought.
void UpgradeDefComputeSystem::Recompute(UpgradeDefComponent& row) const {
    const bool visible = row.baseVisible && IsRequiredConstructionPresent(row.requiredConstruction, constructions_);
    SetIfChanged(row.currentVisible, visible);
    // The price is indexed by the rank already owned, so it is the cost of the next one: "20 * 1.3
    // ^ n" gives 20 at rank 0 and 26 at rank 1. It is also read at `maxRank`, where CanPurchase
    // refuses the row anyway.
    SetIfChanged(row.currentPrice, (*row.basePrices)[row.rank->Value()]);
    // Set last: if a price formula throws, the flag keeps the value it had, and a row just bought
    // stays closed.
    row.valid = true;
}

// ---- UpgradePurchaseSystem ----

void UpgradePurchaseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    // Currencies are mandatory, unlike the constructions on the next line, because every check
    // that gets as far as the price needs one.
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.constructions = ReadConstructions(reader);
    setup_.locationKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "locationKey");
    setup_.upgradePurchasedEvent = &ScriptableGlobal<UpgradePurchasedEvent>::Read(reader, "upgradePurchasedEvent");
}

void UpgradePurchaseSystem::OnAwake() {
    upgradeLookup_ = std::make_unique<Skerrow::LookupFilter<UpgradeDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<UpgradeDefComponent>(World()));
    locationLookup_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
}

// The reference points into the entity's component. Use it at once and do not keep it, since
// adding a component to the entity moves it.
UpgradeDefComponent& UpgradePurchaseSystem::GetUpgrade(const std::string& upgradeKey) const {
    return Require(upgradeLookup_.get(), "upgrade lookup (not awake)").GetDataRef(upgradeKey).Value();
}

// Returns a reference either to `type` itself or to a string in the location row, so the argument
// must live as long as the result is used.
const std::string& UpgradePurchaseSystem::CurrencyKeyOf(const std::string& type) const {
    const bool blood = type == UpgradeDefComponent::kBloodType, bones = type == UpgradeDefComponent::kBonesType,
               brains = type == UpgradeDefComponent::kBrainsType, energy = type == UpgradeDefComponent::kEnergyType;
    // A type that is itself a currency key is returned before the location is touched, so such
    // rows work without a location key.
    if (!blood && !bones && !brains && !energy) return type;
    // The location is looked up on each call and nothing is cached, so after a change of location
    // the same "Blood" row is paid from the new location's currency.
    const Locations::LocationDefComponent& location =
        Require(locationLookup_.get(), "location lookup (not awake)")
            .GetDataRef(Require(setup_.locationKey, "location key").Value())
            .Value();
    if (blood) return location.bloodKey;
    if (bones) return location.bonesKey;
    if (brains) return location.brainsKey;
    return location.energyKey;
}

bool UpgradePurchaseSystem::CanPurchase(const std::string& upgradeKey) const {
    return CanPurchase(GetUpgrade(upgradeKey));
}

bool UpgradePurchaseSystem::CanPurchase(const UpgradeDefComponent& row) const {
    // The cheap tests first: a hidden row needs no currency.
    if (!row.valid || !row.currentVisible.Value()) return false;
    return CanPurchase(row, CurrencyOf(row.type));
}

// The scans call this once per kind and pass the result to the two-argument CanPurchase, which
// saves the location and currency lookups for each row.
const Currencies::CurrencyModel& UpgradePurchaseSystem::CurrencyOf(const std::string& type) const {
    return Require(setup_.currencies, "currency model").Get(CurrencyKeyOf(type));
}

// `currency` must be the one belonging to the row's type; this is not checked. The two flags are
// tested again because this overload can also be called directly.
bool UpgradePurchaseSystem::CanPurchase(const UpgradeDefComponent& row,
                                        const Currencies::CurrencyModel& currency) const {
    if (!row.valid || !row.currentVisible.Value()) return false;
    const std::int32_t rank = row.rank->Value();
    // With `maxRank` 20 the last purchase happens at rank 19.
    if (rank >= row.maxRank) return false;
    // An amount equal to the price is enough.
    if (currency.Amount() < row.currentPrice.Value()) return false;
    // The required level is looked up for the current rank, not the one being bought: going from 9
    // to 10 is checked with 9. The construction model is needed only when the row names a
    // construction.
    return row.requiredConstruction.empty() ||
           Require(setup_.constructions, "construction model").ConstructionRank(row.requiredConstruction) >=
               row.GetRequiredConstructionLevelForUpgradeLevel(rank);
}

void UpgradePurchaseSystem::Purchase(const std::string& upgradeKey) { Purchase(GetUpgrade(upgradeKey)); }

// A refusal is logged and not thrown, and nothing is returned, so a caller that must know the
// outcome has to compare the rank.
void UpgradePurchaseSystem::Purchase(UpgradeDefComponent& row) {
    if (!CanPurchase(row)) {
        hm::core::Log::Error("Failed to purchase upgrade");
        return;
    }
    // Closed before any currency moves, so a second call before the next Recompute is refused.
    // Otherwise a row bought at 20 could be bought again at 20 when its next rank costs 26.
    row.valid = false;
    const std::string& currencyKey = CurrencyKeyOf(row.type);
    // No Require is needed here: CanPurchase has already resolved the currency through the same
    // model.
    Currencies::CurrencyModel& currency = setup_.currencies->Get(currencyKey);
    // Price and amount are copied before the subtraction, as the check and the rollback both need
    // the earlier values. With 50 held and a price of 20, exactly 30 must remain; any other result
    // puts the 50 back.
    const BigDouble price = row.currentPrice.Value();
    const BigDouble held = currency.Amount();
    const BigDouble expected = held - price;
    currency.SubtractAmount(price);
    // Not `!=`: a result that is not a number equals nothing and must fail too.
    if (!(currency.Amount() == expected)) {
        // Rank and event are still untouched here, so restoring the amount undoes the purchase.
        // The row stays closed until the next Recompute.
        currency.SetAmount(held);
        hm::core::Log::Error("Failed to subtract currency for upgrade");
        return;
    }
    const std::int32_t level = row.rank->Value() + 1;
    // Written only after the payment is confirmed. The row's boosts were registered with this
    // variable's atom as their level, so they need no further call.
    row.rank->SetValue(level);
    // `upgradeType` receives the resolved key, so for a "Blood" row it is the location's
    // `bloodKey` and not the word "Blood".
    Require(setup_.upgradePurchasedEvent, "purchase event")
        .NextFrame({.upgradeKey = row.key,
                    .upgradeLevel = level,
                    .upgradeType = currencyKey,
                    .upgradeConstruction = row.requiredConstruction});
}

// ---- UpgradeAvailabilitySystem ----

void UpgradeAvailabilitySystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.upgradePurchaseSystem =
        Velloran::Install::ReadReference<UpgradePurchaseSystem>(reader, "upgradePurchaseSystem");
    if (setup_.upgradePurchaseSystem == nullptr) reader.Fail("upgradePurchaseSystem", "needs the purchase system");
    setup_.anyUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyUpgradeAvailable");
    setup_.anyBloodUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBloodUpgradeAvailable");
    setup_.anyBrainsUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBrainsUpgradeAvailable");
    setup_.anyBonesUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBonesUpgradeAvailable");
}

void UpgradeAvailabilitySystem::OnAwake() { kinds_ = FilterUpgradeKinds(World()); }

// `kind` indexes both `kinds_` and `kUpgradeKindTypes`. The scan has no early exit, so once one
// row is available the remaining calls return at their first test.
bool UpgradeAvailabilitySystem::AnyAvailable(std::size_t kind) const {
    const UpgradePurchaseSystem& purchase = Require(setup_.upgradePurchaseSystem, "purchase system");
    const Currencies::CurrencyModel* currency = nullptr;  // resolved at the first row that needs it
    bool available = false;
    kinds_[kind]->ForEach<UpgradeDefComponent>([&](const UpgradeDefComponent& row) {
        if (available || !row.visibleInBattle || !row.valid || !row.currentVisible.Value()) return;
        // One currency serves the whole scan because the tag was derived from the row's type. A
        // kind without a candidate row needs neither a location nor a currency.
        if (currency == nullptr) currency = &purchase.CurrencyOf(kUpgradeKindTypes[kind]);
        available = purchase.CanPurchase(row, *currency);
    });
    return available;
}

void UpgradeAvailabilitySystem::OnUpdate(float) {
    // All three are computed before they are combined, since each feeds its own variable and a
    // short-circuited `||` would leave some unknown.
    const bool blood = AnyAvailable(0);
    const bool brains = AnyAvailable(1);
    const bool bones = AnyAvailable(2);
    SetIfChanged(Require(setup_.anyUpgradeAvailable, "availability variable"), blood || brains || bones);
    SetIfChanged(Require(setup_.anyBloodUpgradeAvailable, "availability variable"), blood);
    SetIfChanged(Require(setup_.anyBrainsUpgradeAvailable, "availability variable"), brains);
    SetIfChanged(Require(setup_.anyBonesUpgradeAvailable, "availability variable"), bones);
}

// ---- UpgradeAutoPurchaseSystem ----

void UpgradeAutoPurchaseSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.upgradePurchaseSystem =
        Velloran::Install::ReadReference<UpgradePurchaseSystem>(reader, "upgradePurchaseSystem");
    if (setup_.upgradePurchaseSystem == nullptr) reader.Fail("upgradePurchaseSystem", "needs the purchase system");
    setup_.upgradesAutoPurchaseBloodFeatureFlag =
        &ScriptableGlobal<GlobalVariableBool>::Read(reader, "upgradesAutoPurchaseBloodFeatureFlag");
    setup_.upgradesAutoPurchaseBrainsFeatureFlag =
        &ScriptableGlobal<GlobalVariableBool>::Read(reader, "upgradesAutoPurchaseBrainsFeatureFlag");
    setup_.upgradesAutoPurchaseBonesFeatureFlag =
        &ScriptableGlobal<GlobalVariableBool>::Read(reader, "upgradesAutoPurchaseBonesFeatureFlag");
}

void UpgradeAutoPurchaseSystem::OnAwake() { kinds_ = FilterUpgradeKinds(World()); }

void UpgradeAutoPurchaseSystem::OnUpdate(float) {
    // The order must match the kind index, because the loop uses one `i` for the flag and for the
    // filter.
    const std::array<GlobalVariableBool*, 3> flags{setup_.upgradesAutoPurchaseBloodFeatureFlag,
                                                   setup_.upgradesAutoPurchaseBrainsFeatureFlag,
                                                   setup_.upgradesAutoPurchaseBonesFeatureFlag};
    // Flags are read on every update, so switching one takes effect without a restart. Each kind
    // buys at most one rank per update.
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (Require(flags[i], "feature flag").Value()) PurchaseCheapest(i);
}

// Only rows that can be paid for now compete. With affordable prices of 30, 20 and 20, scanned in
// that order, the third row is bought. Unlike AnyAvailable, this ignores `visibleInBattle`.
void UpgradeAutoPurchaseSystem::PurchaseCheapest(std::size_t kind) {
    UpgradePurchaseSystem& purchase = Require(setup_.upgradePurchaseSystem, "purchase system");
    const Currencies::CurrencyModel* currency = nullptr;
    UpgradeDefComponent* best = nullptr;  // stays in place: nothing is added or removed during the scan
    kinds_[kind]->ForEach<UpgradeDefComponent>([&](UpgradeDefComponent& row) {
        if (!row.valid || !row.currentVisible.Value()) return;
        if (currency == nullptr) currency = &purchase.CurrencyOf(kUpgradeKindTypes[kind]);
        if (!purchase.CanPurchase(row, *currency)) return;
        // Replaces the best unless the best is strictly cheaper: the last of equal prices wins.
        if (best == nullptr || !(best->currentPrice.Value() < row.currentPrice.Value())) best = &row;
    });
    // Bought after the scan, so no rank or amount changes while rows are still being compared.
    // Purchase repeats the full check and closes the row until it is recomputed.
    if (best != nullptr) purchase.Purchase(*best);
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
