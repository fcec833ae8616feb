/*
 * Lets callers list and search an upgrade's many boost formulas without naming each one. Two
 * tables of member pointers, one for big numbers and one for floats, drive both tasks: enumeration
 * copies the lists out in table order, and the search for the boost to show walks the same tables
 * until it finds a usable list. A boost list that is absent from its table is therefore neither
 * enumerated nor shown. The construction requirement is separate and comes from the shared cache
 * of parsed texts.
 */
#include "meta/upgrades/UpgradeDefComponent.h"

#include <array>

#include "meta/upgrades/CacheForUpgradeDefComponent.h"
#include "meta/upgrades/UpgradeWiring.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

using D = UpgradeDefComponent;
using BigDoubleField = std::shared_ptr<D::BigDoubleList> D::*;
using FloatField = std::shared_ptr<D::FloatList> D::*;

// The description's search order.
constexpr std::array<BigDoubleField, 9> kBigDoubleFormulas{&D::boostCurrencyRate,
                                                           &D::boostCurrencyRatePercent,
                                                           &D::boostCurrencyLimit,
                                                           &D::boostCurrencyLimitPercent,
                                                           &D::boostBoneCollectorCapacity,
                                                           &D::boostOfflineRewardRatePercent,
                                                           &D::boostOfflineRewardLimitPercent,
                                                           &D::boostUnitAutoSpawnCount,
                                                           &D::boostUnitAutoSpawnTime};

// Order matters when a row fills several lists. A flat boost stands ahead of its percent form, so
// a row with both boostUnitDamage and boostUnitDamagePercent shows the flat one. The size must
// match the number of entries: one entry too many does not compile, and one too few would leave a
// null member pointer that the loops below would dereference. Moving an entry also moves its
// position in the enumerated result.
constexpr std::array<FloatField, 45> kFloatFormulas{&D::boostUnitDamage,
                                                    &D::boostUnitDamagePercent,
                                                    &D::boostUnitHealth,
                                                    &D::boostUnitHealthPercent,
                                                    &D::boostUnitRegen,
                                                    &D::boostUnitRegenPercent,
                                                    &D::boostUnitSpeed,
                                                    &D::boostUnitSpeedPercent,
                                                    &D::boostUnitAttackSpeed,
                                                    &D::boostUnitAttackSpeedPercent,
                                                    &D::boostUnitDeathDamage,
                                                    &D::boostUnitDeathDamagePercent,
                                                    &D::boostUnitFireResist,
                                                    &D::boostUnitFireDuration,
                                                    &D::boostCriticalDamageProbability,
                                                    &D::boostCriticalDamageMultiplier,
                                                    &D::boostBuffOnDamageProbability,
                                                    &D::boostBuffOnDamageDuration,
                                                    &D::boostBuffOnDeathDamageProbability,
                                                    &D::boostBuffOnDeathDamageDuration,
                                                    &D::boostBuffAssociateDuration,
                                                    &D::boostBuffAssociateRadius,
                                                    &D::boostChanceBrainsRecover,
                                                    &D::boostChanceZombieBecome,
                                                    &D::boostChanceNecromancerReborn,
                                                    &D::boostBuffDamagePerSecond,
                                                    &D::boostBuffHealPerSecond,
                                                    &D::boostBuffUnitSpeed,
                                                    &D::boostBuffUnitAttackSpeed,
                                                    &D::boostBuffUnitDamage,
                                                    &D::boostBuffDamageFrequency,
                                                    &D::boostBuffHealFrequency,
                                                    &D::boostBuffDamagePerSecondPercent,
                                                    &D::boostBuffHealPerSecondPercent,
                                                    &D::boostBuffUnitSpeedPercent,
                                                    &D::boostBuffUnitAttackSpeedPercent,
                                                    &D::boostBuffUnitDamagePercent,
                                                    &D::boostBuffDamageFrequencyPercent,
                                                    &D::boostBuffHealFrequencyPercent,
                                                    &D::boostBoneCollectorCount,
                                                    &D::boostChanceGetExtraBone,
                                                    &D::boostSpawnOnDeadProbability,
                                                    &D::boostSlowDownProbabilityPercent,
                                                    &D::boostUnitAttackRange,
                                                    &D::boostUnitAttackRangePercent};

// One test for both list types. The null check has to come first, because the JSON may leave a
// list null and the second half dereferences it.
template <class TList>
bool IsValid(const std::shared_ptr<TList>& list) {
    return list != nullptr && list->IsValid();
}

}  // namespace

// Null lists are kept, so the result has one entry per table entry and a position means the same
// list for every row; callers must test each entry before use. The pointers are copied but not the
// lists, so the caller shares them with the row and a change made through an entry is a change to
// the row.
std::vector<std::shared_ptr<D::BigDoubleList>> UpgradeDefComponent::EnumerateAllBigDoubleFormulas() const {
    std::vector<std::shared_ptr<BigDoubleList>> lists;
    lists.reserve(kBigDoubleFormulas.size());
    for (BigDoubleField field : kBigDoubleFormulas) lists.push_back(this->*field);
    return lists;
}

std::vector<std::shared_ptr<D::FloatList>> UpgradeDefComponent::EnumerateAllFloatFormulas() const {
    // Works as the big-number version does, nulls included: position 0 is boostUnitDamage for
    // every row, whether or not it is filled.
    std::vector<std::shared_ptr<FloatList>> lists;
    lists.reserve(kFloatFormulas.size());
    for (FloatField field : kFloatFormulas) lists.push_back(this->*field);
    return lists;
}

// Yields a single boost even when the row has several. With both boostCurrencyLimit and
// boostUnitHealth filled, the currency limit is returned, because the big-number table is searched
// to its end before the float table is begun. The rank is not compared with any maximum here, so
// at the last rank `next` is still evaluated, and the caller has to decide whether to show it.
bool UpgradeDefComponent::TryGetBoostValue(int n, BigDouble& current, BigDouble& next) const {
    for (BigDoubleField field : kBigDoubleFormulas) {
        const std::shared_ptr<BigDoubleList>& list = this->*field;
        // An unusable list is passed over silently, since a typical row fills few of them; only a
        // search that finds nothing reaches the helper at the end.
        if (!IsValid(list)) continue;
        current = (*list)[n];
        // The same formula one rank further: "10 * n" at rank 2 gives 20 as the current value and
        // 30 as the next.
        next = (*list)[n + 1];
        return true;
    }
    // Reached only when no big-number list was usable, so a float boost never hides a big-number
    // one.
    for (FloatField field : kFloatFormulas) {
        const std::shared_ptr<FloatList>& list = this->*field;
        if (!IsValid(list)) continue;
        // Floats are converted so that callers, and the formatter after them, handle one number
        // type whichever table the boost came from.
        current = BigDouble((*list)[n]);
        next = BigDouble((*list)[n + 1]);
        return true;
    }
    // The outputs go to the helper as well, so what they hold when no boost is found is decided
    // there and not by this function. The key lets its message name the row.
    return detail::NoBoostFound("UpgradeDefComponent", key, current, next);
}

// The row's key goes along only to name the row if its text has a bad entry; the cache itself is
// keyed by the text. With "0:1,5:2,10:3", upgrade level 7 falls under the entry for 5 and needs
// construction level 2.
std::int32_t UpgradeDefComponent::GetRequiredConstructionLevelForUpgradeLevel(std::int32_t upgradeLevel) const {
    return CacheForUpgradeDefComponent::GetRequiredConstructionLevel(requiredConstructionLevels, upgradeLevel, key);
}

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
