/*
 * Ties each gem upgrade's formula lists to the currencies and zombie cards they improve. The
 * models must be in place first, from ReadFields or the constructor, because they turn the row's
 * keys into target indices. Each row's saved rank is checked, clamped and wrapped in one computed
 * level, which all registrations of the row share. A later change of rank therefore reaches the
 * boosts through that level, with nothing registered again.
 */
#include "meta/upgrades/HardUpgradeDefInitializer.h"

#include <string>

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/models/SavedRank.h"
#include "meta/upgrades/UpgradeWiring.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Computed.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

using Boosts::BigDoubleBoost;
using Level = hm::reactive::Computed<std::int32_t>;

// The marker chooses the kind of boost and the index chooses the target it applies to. A null list
// registers nothing, while a list that is present is passed on even if it has no formulas.
template <class TMarker>
void Register(std::int32_t index, const Level& level,
              const std::shared_ptr<HardUpgradeDefComponent::BigDoubleList>& list) {
    if (list) BigDoubleBoost::Register<TMarker>(index, level, list);
}

template <class T>
const T& Require(const T* model, const char* what) {
    return detail::Require(model, "HardUpgradeDefInitializer", what);
}
using detail::ReadModel;

}  // namespace

void HardUpgradeDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    hardUpgradeDataTable_ = Models::ReadTableProperty<HardUpgradeDataTable>(reader, "hardUpgradeDataTable");
    setup_.currencies = ReadModel<Currencies::CurrenciesModel>(reader, "currencies");
    setup_.zombieCards = ReadModel<ZombieCollection::ZombieCardsModel>(reader, "zombieCards");
    setup_.unitGroups = ReadModel<Units::UnitGroupsModel>(reader, "unitGroups");
}

void HardUpgradeDefInitializer::SetupDataComponent(hm::ecs::Entity entity, HardUpgradeDefComponent& row, int index) {
    // A row that fails leaves no gem upgrade behind (boosts already registered cannot be taken back).
    try {
        SetupRow(row, index);
    } catch (...) {
        entity.Remove<HardUpgradeDefComponent>();
        throw;
    }
}

void HardUpgradeDefInitializer::SetupRow(HardUpgradeDefComponent& row, int index) {
    const auto require = [&row](bool present, const char* field) {
        if (!present) throw hm::core::InvalidOperationException("Gem upgrade '" + row.key + "' has no " + field);
    };
    // These checks come first because the code below dereferences the rank, and the compute system
    // later dereferences all three variables without testing them.
    require(row.rank != nullptr, "rank");
    require(row.currentVisible != nullptr, "currentVisible");
    require(row.currentPrice != nullptr, "currentPrice");
    row.index = index;

    // The clamp comes before the level is built, so the boosts start from a rank in range: with
    // maxRank 5, a saved 7 counts as 5.
    Models::ClampSavedRank(*row.rank, row.maxRank);
    // The function captures the rank's atom and not the row, so it does not depend on where the
    // component is stored.
    const Level level(
        hm::reactive::Lifetime::Eternal(), [rank = row.rank->AtomValue()] { return rank.Value(); },
        "HardUpgrades." + row.key + ".level");

    if (!row.currencyKey.empty()) {
        using namespace Currencies::Components;
        // The model is demanded only once a row names a currency, so a table without currency
        // boosts works with none set.
        const std::int32_t at = Require(setup_.currencies, "currency model").Get(row.currencyKey).Index();
        Register<CurrencyLimitPercentBoostMarker>(at, level, row.boostCurrencyLimitPercent);
        Register<CurrencyRatePercentBoostMarker>(at, level, row.boostCurrencyRatePercent);
    }
    if (!row.unitKey.empty()) {
        const ZombieCollection::ZombieCardsModel& cards = Require(setup_.zombieCards, "zombie-card model");
        // A group of three units makes three registrations, all with the same level and list but
        // each on its own card's index.
        for (const std::string& unit :
             Require(setup_.unitGroups, "unit-group model").EnumerateUnitsFromFormattedString(row.unitKey))
            Register<ZombieCollection::Components::ZombieCardEnergyCostAdditiveBoostMarker>(
                cards.Get(unit).Index(), level, row.boostUnitSpawnCost);
    }
}

void HardUpgradeDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<HardUpgradeDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
