/*
 * Publishes a level's unit and blood figures through shared globals, by recounting entities every
 * frame and by counting spawn and kill events. ReadFields or the constructor supplies the globals,
 * OnAwake builds the filters and zeroes the figures, and OnUpdate relies on both. The current
 * figures rise and fall with the entities, while the totals and the event counts only grow until
 * the next OnAwake.
 */
#include "battle/field/level/CalcUnitsCountSystem.h"

#include <limits>

#include "battle/field/bones/BoneComponent.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Level {

namespace {

using Skerrow::Globals::GlobalVariableBigDouble;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;
using namespace Simulation::Markers;
using Simulation::Components::BoneComponent;
using Simulation::Components::HealthComponent;

// The globals hold 32-bit signed numbers and the filter counts in size_t. A larger count stops at
// 2147483647, where a plain cast could turn it negative.
std::int32_t CountOf(const hm::ecs::Filter& filter) {
    const size_t count = filter.Count();
    return count > static_cast<size_t>(std::numeric_limits<std::int32_t>::max())
               ? std::numeric_limits<std::int32_t>::max()
               : static_cast<std::int32_t>(count);
}

// Stays at 2147483647 once there, because adding one more would overflow a signed integer, which
// is undefined in C++.
void Increment(GlobalVariableInt& counter) {
    if (counter.Value() < std::numeric_limits<std::int32_t>::max()) counter.SetValue(counter.Value() + 1);
}

}  // namespace

void CalcUnitsCountSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.levelCurrentHumanCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentHumanCount");
    setup_.levelTotalHumanCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelTotalHumanCount");
    setup_.levelCurrentZombieCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentZombieCount");
    setup_.levelCurrentBonesCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelCurrentBonesCount");
    setup_.levelCurrentBloodAmount = &ScriptableGlobal<GlobalVariableBigDouble>::Read(reader, "levelCurrentBloodAmount");
    setup_.levelTotalBloodAmount = &ScriptableGlobal<GlobalVariableBigDouble>::Read(reader, "levelTotalBloodAmount");
    setup_.levelSpawnedZombieCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelSpawnedZombieCount");
    setup_.levelKilledHumansCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "levelKilledHumansCount");
    setup_.unitSpawnedEvent = &ScriptableGlobal<Simulation::Events::UnitSpawnedEvent>::Read(reader, "unitSpawnedEvent");
    setup_.unitKilledEvent = &ScriptableGlobal<Simulation::Events::UnitKilledEvent>::Read(reader, "unitKilledEvent");
}

void CalcUnitsCountSystem::OnAwake() {
    hm::ecs::World& world = World();
    // A human leaves this filter once it carries UnitDeadMarker, even while its entity still
    // exists, so its count and its remaining health drop out together.
    humans_ = &world.With<HealthComponent, HumanCategoryMarker, UnitHasBloodMarker>().Without<UnitDeadMarker>().Build();
    zombies_ = &world.With<ZombieCategoryMarker>().Build();
    bones_ = &world.With<BoneComponent>().Build();
    // The globals can still hold the previous level's figures. The totals depend on this reset
    // most, since OnUpdate never lowers them.
    for (GlobalVariableInt* counter : {setup_.levelCurrentHumanCount, setup_.levelTotalHumanCount,
                                       setup_.levelCurrentZombieCount, setup_.levelCurrentBonesCount,
                                       setup_.levelSpawnedZombieCount, setup_.levelKilledHumansCount})
        counter->SetValue(0);
    setup_.levelCurrentBloodAmount->SetValue(BigDouble::Zero);
    setup_.levelTotalBloodAmount->SetValue(BigDouble::Zero);
}

void CalcUnitsCountSystem::OnUpdate(float) {
    BigDouble blood = BigDouble::Zero;
    // Blood is simply remaining health: humans with 10, 20 and 5 health give 35, and wounding one
    // lowers the sum before it dies.
    for (hm::ecs::Entity human : *humans_) blood = blood + BigDouble(static_cast<double>(human.Get<HealthComponent>().health));
    const std::int32_t humans = CountOf(*humans_);

    Skerrow::SetIfChanged(*setup_.levelCurrentHumanCount, humans);
    Skerrow::SetIfChanged(*setup_.levelCurrentZombieCount, CountOf(*zombies_));
    Skerrow::SetIfChanged(*setup_.levelCurrentBonesCount, CountOf(*bones_));
    Skerrow::SetIfChanged(*setup_.levelCurrentBloodAmount, blood);
    // Keeps a peak, not a sum of arrivals. With 10, then 7, then 12 living humans the total reads
    // 10, 10 and 12, so newcomers raise it only when the living number passes the old peak.
    if (humans > setup_.levelTotalHumanCount->Value()) setup_.levelTotalHumanCount->SetValue(humans);
    if (blood > setup_.levelTotalBloodAmount->Value()) setup_.levelTotalBloodAmount->SetValue(blood);

    hm::ecs::World& world = World();
    // The event is looked up by id and the category is read from the entity's markers, so the
    // entity has to be alive before Has is asked.
    if (setup_.unitSpawnedEvent->IsPublished())
        for (const auto& spawned : setup_.unitSpawnedEvent->BatchedChanges())
            if (world.IsAlive(spawned.entityID) && world.Has<ZombieCategoryMarker>(spawned.entityID))
                Increment(*setup_.levelSpawnedZombieCount);
    // Tests the markers directly instead of using humans_, which leaves out units already marked
    // dead and would miss these victims. The count goes by event, one step for each entry that
    // passes.
    if (setup_.unitKilledEvent->IsPublished())
        for (const auto& killed : setup_.unitKilledEvent->BatchedChanges())
            if (world.IsAlive(killed.targetEntityID) && world.Has<HumanCategoryMarker>(killed.targetEntityID) &&
                world.Has<UnitHasBloodMarker>(killed.targetEntityID))
                Increment(*setup_.levelKilledHumansCount);
}

}  // namespace BWK::Hollowmere::ECS::Code::Level
