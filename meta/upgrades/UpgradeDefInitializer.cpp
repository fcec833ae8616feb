/*
 * Hands every boost list of an upgrade row, together with the row's rank as the level, to the
 * boost registries at the index of the thing it boosts. The models come from ReadFields or the
 * constructor, and OnAwake builds the bank lookup before the base class starts its work.
 * SetupDataComponent guards SetupRow, which checks and clamps the rank, registers group by group
 * and tags the entity as its last step. All registrations of a row share one level, so a later
 * purchase only has to change the rank.
 */
#include "meta/upgrades/UpgradeDefInitializer.h"

#include <string>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/models/SavedRank.h"
#include "meta/upgrades/UpgradeWiring.h"
#include "meta/world/CoreConstants.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

using Boosts::BigDoubleBoost;
using Boosts::FloatBoost;
using Level = hm::reactive::Atom<std::int32_t>;

// The level-driven form; a list the JSON left null registers nothing, as one without formulas.
template <class TMarker>
void Register(std::int32_t index, const Level& level, const std::shared_ptr<UpgradeDefComponent::FloatList>& list) {
    if (list) FloatBoost::Register<TMarker>(index, level, list);
}
// The list's type picks between this overload and the float one, so callers can mix both kinds
// without naming the boost class. `boostUnitAutoSpawnCount`, for example, lands here although it
// stands among float lists in RegisterUnit.
template <class TMarker>
void Register(std::int32_t index, const Level& level, const std::shared_ptr<UpgradeDefComponent::BigDoubleList>& list) {
    if (list) BigDoubleBoost::Register<TMarker>(index, level, list);
}

// Fixes the owner name for the error, so the callers below give only the pointer and a label, and
// get a reference they can use at once.
template <class T>
const T& Require(const T* model, const char* what) {
    return detail::Require(model, "UpgradeDefInitializer", what);
}
using detail::ReadModel;

// The marker chooses the stat and `at` chooses the unit, so the two together decide what a list
// acts on. Markers and fields are paired by hand: swapping two float lists would still compile and
// would boost the wrong stat.
void RegisterUnit(std::int32_t at, const Level& l, const UpgradeDefComponent& d) {
    using namespace Units::Components;
    Register<UnitDamageAdditiveBoostMarker>(at, l, d.boostUnitDamage);
    Register<UnitHealthAdditiveBoostMarker>(at, l, d.boostUnitHealth);
    Register<UnitRegenAdditiveBoostMarker>(at, l, d.boostUnitRegen);
    Register<UnitSpeedAdditiveBoostMarker>(at, l, d.boostUnitSpeed);
    Register<UnitSpeedPercentBoostMarker>(at, l, d.boostUnitSpeedPercent);
    Register<UnitAttackRangeAdditiveBoostMarker>(at, l, d.boostUnitAttackRange);
    Register<UnitAttackRangePercentBoostMarker>(at, l, d.boostUnitAttackRangePercent);
    Register<UnitAttackSpeedPercentBoostMarker>(at, l, d.boostUnitAttackSpeedPercent);
    Register<UnitDeathDamageAdditiveBoostMarker>(at, l, d.boostUnitDeathDamage);
    Register<UnitDamagePercentBoostMarker>(at, l, d.boostUnitDamagePercent);
    Register<UnitHealthPercentBoostMarker>(at, l, d.boostUnitHealthPercent);
    Register<UnitRegenPercentBoostMarker>(at, l, d.boostUnitRegenPercent);
    Register<UnitCriticalDamageProbabilityBoostMarker>(at, l, d.boostCriticalDamageProbability);
    Register<UnitCriticalDamageMultiplierBoostMarker>(at, l, d.boostCriticalDamageMultiplier);
    Register<UnitBuffOnDamageProbabilityBoostMarker>(at, l, d.boostBuffOnDamageProbability);
    Register<UnitBuffOnDamageDurationBoostMarker>(at, l, d.boostBuffOnDamageDuration);
    Register<UnitFireAttackResistAdditiveBoostMarker>(at, l, d.boostUnitFireResist);
    Register<UnitFireBuffDurationResistBoostMarker>(at, l, d.boostUnitFireDuration);
    Register<UnitBuffAssociateDurationBoostMarker>(at, l, d.boostBuffAssociateDuration);
    Register<UnitBuffAssociateRadiusBoostMarker>(at, l, d.boostBuffAssociateRadius);
    Register<UnitBuffOnDeathDamageProbabilityBoostMarker>(at, l, d.boostBuffOnDeathDamageProbability);
    Register<UnitBuffOnDeathDamageDurationBoostMarker>(at, l, d.boostBuffOnDeathDamageDuration);
    Register<UnitSpawnOnDeadProbabilityBoostMarker>(at, l, d.boostSpawnOnDeadProbability);
    Register<Core::Components::ZombieAutoSpawnCountAdditiveBoostComponent>(at, l, d.boostUnitAutoSpawnCount);
    Register<Core::Components::ZombieAutoSpawnTimeAdditiveBoostComponent>(at, l, d.boostUnitAutoSpawnTime);
}

// `at` is the row of a single buff, because `buffKey` is looked up as one key and is not expanded
// like `unitKey`. Unit health has only an additive list here, while the other buff stats also have
// a percent one.
void RegisterBuff(std::int32_t at, const Level& l, const UpgradeDefComponent& d) {
    using namespace Units::Components;
    Register<UnitBuffDamagePerSecondAdditiveBoostMarker>(at, l, d.boostBuffDamagePerSecond);
    Register<UnitBuffHealPerSecondAdditiveBoostMarker>(at, l, d.boostBuffHealPerSecond);
    Register<UnitBuffUnitSpeedAdditiveBoostMarker>(at, l, d.boostBuffUnitSpeed);
    Register<UnitBuffUnitAttackSpeedAdditiveBoostMarker>(at, l, d.boostBuffUnitAttackSpeed);
    Register<UnitBuffUnitDamageAdditiveBoostMarker>(at, l, d.boostBuffUnitDamage);
    Register<UnitBuffUnitHealthAdditiveBoostMarker>(at, l, d.boostBuffUnitHealth);
    Register<UnitBuffDamageFrequencyAdditiveBoostMarker>(at, l, d.boostBuffDamageFrequency);
    Register<UnitBuffHealFrequencyAdditiveBoostMarker>(at, l, d.boostBuffHealFrequency);
    Register<UnitBuffDamagePerSecondPercentBoostMarker>(at, l, d.boostBuffDamagePerSecondPercent);
    Register<UnitBuffHealPerSecondPercentBoostMarker>(at, l, d.boostBuffHealPerSecondPercent);
    Register<UnitBuffUnitSpeedPercentBoostMarker>(at, l, d.boostBuffUnitSpeedPercent);
    Register<UnitBuffUnitAttackSpeedPercentBoostMarker>(at, l, d.boostBuffUnitAttackSpeedPercent);
    Register<UnitBuffUnitDamagePercentBoostMarker>(at, l, d.boostBuffUnitDamagePercent);
    Register<UnitBuffDamageFrequencyPercentBoostMarker>(at, l, d.boostBuffDamageFrequencyPercent);
    Register<UnitBuffHealFrequencyPercentBoostMarker>(at, l, d.boostBuffHealFrequencyPercent);
}

}  // namespace

// The models are kept as plain pointers that own nothing. SetupRow tests each one only where a row
// needs it, so a table without any `buffKey` does not touch the buff model.
void UpgradeDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    upgradeDataTable_ = Models::ReadTableProperty<UpgradeDataTable>(reader, "upgradeDataTable");
    setup_.unitGroups = ReadModel<Units::UnitGroupsModel>(reader, "unitGroups");
    setup_.currencies = ReadModel<Currencies::CurrenciesModel>(reader, "currencies");
    setup_.units = ReadModel<Units::UnitsModel>(reader, "units");
    setup_.buffs = ReadModel<Units::UnitBuffsModel>(reader, "buffs");
    setup_.chances = ReadModel<Chances::ChancesModel>(reader, "chances");
}

void UpgradeDefInitializer::OnAwake() {
    // Has to stand before the base call: SetupRow dereferences `bankLookup_` without a null test
    // as soon as a row names an offline bank.
    bankLookup_ = std::make_unique<Skerrow::LookupFilter<OfflineBank::OfflineRewardDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<OfflineBank::OfflineRewardDefComponent>(World()));
    TabrelInitializer::OnAwake();
}

void UpgradeDefInitializer::SetupDataComponent(hm::ecs::Entity entity, UpgradeDefComponent& row, int) {
    // A row that fails leaves no upgrade behind: its half-registered boosts stay (they cannot be
    // taken back), but nothing can show, count or buy it.
    try {
        SetupRow(entity, row);
    } catch (...) {
        // `row` lives inside the component removed here, so nothing after this line may read it.
        entity.Remove<UpgradeDefComponent>();
        // Rethrows the same exception with its type, so the caller still sees whether a key, a
        // model or the rank was at fault.
        throw;
    }
}

// `row` must be the component stored on `entity`. The groups run one after another and an error
// stops them midway: an unknown `currencyKey` throws when the chance and unit boosts are already
// registered.
void UpgradeDefInitializer::SetupRow(hm::ecs::Entity entity, UpgradeDefComponent& row) {
    if (row.rank == nullptr) throw hm::core::InvalidOperationException("Upgrade '" + row.key + "' has no rank");
    // Runs before the level is handed out, so the boosts start from a rank in range: a saved 25
    // with `maxRank` 20 starts as 20.
    Models::ClampSavedRank(*row.rank, row.maxRank);
    const Level level = row.rank->AtomValue();
    // A read-only view for the registrations below. It refers to the same component as `row` and
    // is equally unusable once a tag has been added.
    const UpgradeDefComponent& d = row;

    // Both Get calls run before Register looks at the lists, so even a row without chance formulas
    // needs the model and the two chance rows.
    const Chances::ChancesModel& chances = Require(setup_.chances, "chance model");
    Register<Chances::Components::ChanceBoostMarker>(chances.Get(CoreConstants::Chances::BRAINS_RECOVER).Index(), level,
                                                     d.boostChanceBrainsRecover);
    Register<Chances::Components::ChanceBoostMarker>(chances.Get(CoreConstants::Chances::ZOMBIE_BECOME).Index(), level,
                                                     d.boostChanceZombieBecome);

    // Boosts are registered for each unit, not for the group: a group of three units and a row
    // with two unit formulas give six registrations, all on the same level.
    if (!d.unitKey.empty()) {
        const Units::UnitsModel& units = Require(setup_.units, "unit model");
        for (const std::string& unit :
             Require(setup_.unitGroups, "unit-group model").EnumerateUnitsFromFormattedString(d.unitKey))
            RegisterUnit(units.Get(unit).Index(), level, d);
    }

    // This is the currency being boosted, not the one that pays. Payment follows `type`, so an
    // upgrade bought with blood may raise the rate of another currency.
    if (!d.currencyKey.empty()) {
        using namespace Currencies::Components;
        const std::int32_t at = Require(setup_.currencies, "currency model").Get(d.currencyKey).Index();
        Register<CurrencyRateAdditiveBoostMarker>(at, level, d.boostCurrencyRate);
        Register<CurrencyRatePercentBoostMarker>(at, level, d.boostCurrencyRatePercent);
        Register<CurrencyLimitAdditiveBoostMarker>(at, level, d.boostCurrencyLimit);
        Register<CurrencyLimitPercentBoostMarker>(at, level, d.boostCurrencyLimitPercent);
    }

    {
        using namespace Core::Components;
        // The collector has no key in the row, so the boosts of all upgrades meet at index 0 and
        // only the marker tells them apart.
        Register<BoneCollectorCapacityAdditiveBoostComponent>(0, level, d.boostBoneCollectorCapacity);
        Register<BoneCollectorNonConsumableCountBoostComponent>(0, level, d.boostBoneCollectorCount);
        Register<BoneCollectorExtraBoneProbabilityBoostComponent>(0, level, d.boostChanceGetExtraBone);
    }

    if (!d.offlineRewardCurrencyKey.empty()) {
        using namespace OfflineBank::Components;
        const std::int32_t at = bankLookup_->GetData(d.offlineRewardCurrencyKey).index;
        Register<OfflineRewardRatePercentBoostMarker>(at, level, d.boostOfflineRewardRatePercent);
        Register<OfflineRewardLimitPercentBoostMarker>(at, level, d.boostOfflineRewardLimitPercent);
    }

    if (!d.buffKey.empty()) RegisterBuff(Require(setup_.buffs, "buff model").Get(d.buffKey).Index(), level, d);

    // Last: a new component moves the entity's components, `row` with them.
    const std::string type = row.type;
    // The comparison is exact: "blood" in lower case would leave the row untagged and outside the
    // filters built by FilterUpgradeKinds. Since this is the last step, a row that failed earlier
    // carries no tag.
    if (type == UpgradeDefComponent::kBloodType)
        entity.Set(BloodUpgradeMarker{});
    else if (type == UpgradeDefComponent::kBrainsType)
        entity.Set(BrainsUpgradeMarker{});
    else if (type == UpgradeDefComponent::kBonesType)
        entity.Set(BonesUpgradeMarker{});
}

// UpgradePurchaseSystem::GetUpgrade finds its rows through the lookup created here.
void UpgradeDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<UpgradeDefComponent>(*this, std::move(keyToEntity));
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
