/*
 * Answers level-dependent questions about a location row by reading its level variable afresh on
 * each call and applying one of three rules for a level outside the list. Clamped holds to the
 * nearest entry, ZeroOutside falls back to a zero value, and TryGetDrop wraps around. Since
 * nothing is cached, a change of the variable shows in the next call. BoostFields is independent
 * of any row: it maps each boost list to a unit name and a kind, which the initializer walks to
 * register boosts.
 */
#include "meta/world/LocationDefComponent.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Locations {

namespace {

using D = LocationDefComponent;

// Returns a reference into the row's own list, so it lasts only as long as that list is left
// unchanged. With three entries, level 7 reads entry 2 and level -1 reads entry 0.
template <class T>
const T& Clamped(const std::vector<T>& list, std::int32_t level, const D& row, const char* field) {
    // Must come before the clamp: an empty list would make last -1, and std::clamp is undefined
    // when its upper bound is below its lower one.
    if (list.empty()) throw hm::core::InvalidOperationException("Location '" + row.key + "' has no " + field);
    const auto last = static_cast<std::int32_t>(list.size()) - 1;
    return list[static_cast<size_t>(std::clamp(level, 0, last))];
}

// Returns by value because it also serves vector<bool>, whose elements can't be bound as ordinary
// references, and because T{} is a temporary.
template <class T>
T ZeroOutside(const std::vector<T>& list, std::int32_t level) {
    if (level < 0 || static_cast<size_t>(level) >= list.size()) return T{};
    return list[static_cast<size_t>(level)];
}

}  // namespace

// A null variable throws here, so an accessor that reaches this call fails with the row's key in
// the message.
std::int32_t LocationDefComponent::Level() const {
    if (currentIndex == nullptr)
        throw hm::core::InvalidOperationException("Location '" + key + "' has no currentIndex variable");
    return currentIndex->Value();
}

const std::string& LocationDefComponent::GetControlRootName() const {
    return Clamped(controlRoots, Level(), *this, "controlRoots");
}

const std::string& LocationDefComponent::GetSceneName() const { return Clamped(scenes, Level(), *this, "scenes"); }

std::int32_t LocationDefComponent::GetTimeLimitSeconds() const { return ZeroOutside(timeLimitSeconds, Level()); }

std::int32_t LocationDefComponent::GetTimeExtraFreeSeconds() const { return ZeroOutside(timeExtraSeconds, Level()); }

std::int32_t LocationDefComponent::GetTimeExtraGemsSeconds() const {
    return ZeroOutside(timeExtraGemsSeconds, Level());
}

float LocationDefComponent::GetBrainsMultiplier() const {
    return Clamped(brainMultipliers, Level(), *this, "brainMultipliers");
}

bool LocationDefComponent::TryGetDrop(std::string& dropKey) const {
    dropKey.clear();
    // Returns before Level() is read, so a row without drops needs no level variable here.
    if (drops.empty()) return false;
    const auto count = static_cast<std::int32_t>(drops.size());
    // C++ remainders keep the sign of the level, hence the added count. With three drops, level -1
    // gives -1 + 3 = 2, and level 4 gives 1 + 3 = 4, which wraps to 1.
    const std::int32_t at = ((Level() % count) + count) % count;
    dropKey = drops[static_cast<size_t>(at)];
    return !dropKey.empty();
}

bool LocationDefComponent::IsBoss() const { return ZeroOutside(hasBoss, Level()); }

const std::array<D::BoostField, 27>& LocationDefComponent::BoostFields() {
    using K = BoostKind;
    // Unit names must match the initializer's list of boosted units exactly, or registering a
    // filled list throws. Keep the array size equal to the rows: a shorter table would still
    // compile, leaving null member pointers at the end.
    static const std::array<BoostField, 27> fields{{
        {&D::boostUnitCivilianDamage, "Civilian", K::Damage},
        {&D::boostUnitCivilianHealth, "Civilian", K::Health},
        {&D::boostUnitTorchbearerDamage, "Torchbearer", K::Damage},
        {&D::boostUnitTorchbearerHealth, "Torchbearer", K::Health},
        {&D::boostUnitBomberDamage, "Bomber", K::Damage},
        {&D::boostUnitBomberHealth, "Bomber", K::Health},
        {&D::boostUnitBomberDeathDamage, "Bomber", K::DeathDamage},
        {&D::boostUnitShotgunnerDamage, "Shotgunner", K::Damage},
        {&D::boostUnitShotgunnerHealth, "Shotgunner", K::Health},
        {&D::boostUnitPoliceDamage, "Police", K::Damage},
        {&D::boostUnitPoliceHealth, "Police", K::Health},
        {&D::boostUnitArmyDamage, "Army", K::Damage},
        {&D::boostUnitArmyHealth, "Army", K::Health},
        {&D::boostUnitDoorHealth, "Door", K::Health},
        {&D::boostUnitSpikedDoorHealth, "Spiked_Door", K::Health},
        {&D::boostUnitExplodingBarrelDeathDamage, "Exploding_Barrel", K::DeathDamage},
        {&D::boostUnitFootballDamage, "Football", K::Damage},
        {&D::boostUnitFootballHealth, "Football", K::Health},
        {&D::boostUnitSniperDamage, "Sniper", K::Damage},
        {&D::boostUnitSniperHealth, "Sniper", K::Health},
        {&D::boostUnitFlamethrowerDamage, "Flamethrower", K::Damage},
        {&D::boostUnitFlamethrowerHealth, "Flamethrower", K::Health},
        {&D::boostUnitFireTurretGunDamage, "Fire_Turret_Gun", K::Damage},
        {&D::boostUnitFireTurretGeneratorHealth, "Fire_Turret_Generator", K::Health},
        {&D::boostUnitTurretGunDamage, "Turret_Gun", K::Damage},
        {&D::boostUnitTurretGeneratorHealth, "Turret_Generator", K::Health},
        {&D::boostUnitVipPersonHealth, "Vip_Person", K::Health},
    }};
    return fields;
}

}  // namespace BWK::Hollowmere::ECS::Code::Locations
