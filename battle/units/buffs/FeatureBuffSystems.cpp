/*
 * Keeps unit state in step with buffs that carry a special feature. CheckBuff in the base class
 * reads the added and removed batches, drops the rows of other features and calls OnAdded or
 * OnRemoved of the derived system. OnRemoved also gets the last buff of that feature still on the
 * unit, or null, so an effect ends only when no such buff is left. The derived systems turn this
 * into state machine events, a flag, marker components or a spawn request.
 */
#include "battle/units/buffs/FeatureBuffSystems.h"

#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/models/units/UnitBuffModel.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Code::Units::UnitBuffModel;
using Components::BloodyMarkComponent;
using Components::BonesCollectComponent;
using Components::TransformComponent;
using Components::UnitComponent;
using Components::UnitFsmEvents;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;

// ---- SpecialBuffSystem ----

SpecialBuffSystem::SpecialBuffSystem(const char* name, const char* feature, SpecialBuffSetup setup)
    : name_(name), feature_(feature), setup_(setup) {
    // These three are needed by each feature system; a derived constructor adds the checks for the
    // events that it alone uses.
    Require(setup_.unitBuffsModel, "unitBuffsModel");
    Require(setup_.unitBuffAddedEvent, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, "unitBuffRemovedEvent");
}

void SpecialBuffSystem::Require(const void* reference, const char* name) const {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + name);
}

void SpecialBuffSystem::OnUpdate(float) { CheckBuff(); }

void SpecialBuffSystem::CheckBuff() {
    const auto& added = setup_.unitBuffAddedEvent->BatchedChanges();
    const auto& removed = setup_.unitBuffRemovedEvent->BatchedChanges();
    if (added.empty() && removed.empty()) return;
    hm::ecs::World& world = World();
    // Additions are handled before removals, so a buff that came and went within one batch ends
    // with its effect taken off.
    for (const Events::UnitBuffAddedEvent::Args& event : added) {
        UnitBuffModel* buff = nullptr;
        // An unknown key ends the test before `buff`, still null then, is read.
        if (!setup_.unitBuffsModel->TryGet(event.buffKey, buff) || buff->BuffFeature() != feature_) continue;
        hm::ecs::Entity unit;
        if (world.TryGetEntity(event.unitEntityID, unit)) OnAdded(unit, *buff);
    }
    for (const Events::UnitBuffRemovedEvent::Args& event : removed) {
        UnitBuffModel* buff = nullptr;
        if (!setup_.unitBuffsModel->TryGet(event.buffKey, buff) || buff->BuffFeature() != feature_) continue;
        hm::ecs::Entity unit;
        // What remains is looked up in the unit's present buff list, not worked out from the
        // batch. Each removal therefore sees the same list, even when several arrive together.
        if (world.TryGetEntity(event.unitEntityID, unit)) OnRemoved(unit, LastOfFeature(unit));
    }
}

const UnitBuffModel* SpecialBuffSystem::LastOfFeature(hm::ecs::Entity unit) const {
    const UnitComponent* component = unit.TryGet<UnitComponent>();
    if (!component) return nullptr;
    const std::vector<UnitBuffModel*>& rows = setup_.unitBuffsModel->Values();
    // The walk runs from the back, so the buff latest in the list decides. The test `i-- > 0` ends
    // the loop without wrapping the unsigned counter, also for an empty list.
    for (size_t i = component->buffs.size(); i-- > 0;) {
        // A negative index turns into a huge unsigned number, so the one range test below rejects
        // it too.
        const auto index = static_cast<size_t>(component->buffs[i].buffIndex);
        if (index < rows.size() && rows[index]->BuffFeature() == feature_) return rows[index];
    }
    return nullptr;
}

// ---- Stun ----

BuffStunSystem::BuffStunSystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffStunSystem", BuffFeatures::Stun, setup) {}

void BuffStunSystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel&) { unit.Set(UnitFsmEvents::Stun{}); }

void BuffStunSystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    // With two stuns on a unit, the end of the first raises nothing; the unit is activated when
    // the second goes.
    if (!remaining) unit.Set(UnitFsmEvents::Activate{});
}

// ---- Mass infection ----

BuffMassInfectionSystem::BuffMassInfectionSystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffMassInfectionSystem", BuffFeatures::MassInfection, setup) {
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
}

namespace {

// A unit without a component or a model counts as one that can't be infected, so it neither dies
// nor raises a zombie.
bool CanInfected(hm::ecs::Entity unit) {
    const UnitComponent* component = unit.TryGet<UnitComponent>();
    return component && component->model && component->model->CanInfected();
}

}  // namespace

void BuffMassInfectionSystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel&) {
    // Infection kills at once. The zombie is requested later, by OnRemoved, when the last
    // infection leaves the unit.
    if (CanInfected(unit)) unit.Set(UnitFsmEvents::Died{});
}

void BuffMassInfectionSystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    // One corpse raises one zombie, however many infections it carried.
    if (remaining || !CanInfected(unit)) return;
    // The zombie takes the place and rotation of the body, so the entity must still exist when the
    // removal is read.
    const TransformComponent* transform = unit.TryGet<TransformComponent>();
    if (!transform) return;
    setup_.unitSpawnRequestedEvent->NextFrame({.unitType = kZombieUnitType,
                                               .spawnPoint = transform->position,
                                               .rotation = transform->rotation,
                                               .allowSpawnInNonWalkableArea = false,
                                               .spawnType = SpawnType::DeadCivilian,
                                               .isRankBonusUnit = false});
}

// ---- Invulnerability ----

BuffInvulnerabilitySystem::BuffInvulnerabilitySystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffInvulnerabilitySystem", BuffFeatures::Invulnerability, setup) {}

void BuffInvulnerabilitySystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel&) {
    if (UnitComponent* component = unit.TryGet<UnitComponent>()) component->isInvulnerable = true;
}

void BuffInvulnerabilitySystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    // The flag is written from what remains, so it stays true while another invulnerability buff
    // is on the unit.
    if (UnitComponent* component = unit.TryGet<UnitComponent>()) component->isInvulnerable = remaining != nullptr;
}

// ---- Vampire ----

BuffVampireSystem::BuffVampireSystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffVampireSystem", BuffFeatures::Vampire, setup) {
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
    Require(setup_.unitHealRequestedEvent, "unitHealRequestedEvent");
}

void BuffVampireSystem::OnUpdate(float) {
    // Attacks are judged before the markers change, so a marker added in this update does not
    // count for the attacks of this batch, and one removed in it still does.
    CheckAttack();
    CheckBuff();
}

void BuffVampireSystem::CheckAttack() {
    hm::ecs::World& world = World();
    for (const Events::UnitAttackedEvent::Args& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        // The marker sits on the unit that is attacked, while the heal goes to its attacker.
        if (!world.TryGetEntity(attack.targetEntityID, target) || !target.Has<VampireMarker>()) continue;
        UnitBuffModel* row = nullptr;
        // The heal amount comes from this one fixed row, not from the buff that marked the target.
        if (!setup_.unitBuffsModel->TryGet(kVampireHealBuffKey, row)) {
            if (!loggedMissingRow_)
                hm::core::Log::Error(name_, std::string("No buff row '") + kVampireHealBuffKey +
                                                "': attacks on vampire-marked units heal nobody");
            // The flag lasts as long as the system, so a missing row is logged once and not on
            // each attack.
            loggedMissingRow_ = true;
            continue;
        }
        setup_.unitHealRequestedEvent->NextFrame(
            {.targetEntityID = attack.attackerEntityID, .heal = row->CurrentVampireHeal(), .crit = false});
    }
}

void BuffVampireSystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel&) {
    // A second vampire buff finds the marker already there, hence the test before Add.
    if (!unit.Has<VampireMarker>()) unit.Add<VampireMarker>();
}

void BuffVampireSystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    if (!remaining && unit.Has<VampireMarker>()) unit.Remove<VampireMarker>();
}

// ---- Bloody mark ----

BuffBloodyMarkSystem::BuffBloodyMarkSystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffBloodyMarkSystem", BuffFeatures::BloodyMark, setup) {}

void BuffBloodyMarkSystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel& buff) {
    // Rates are not summed: the buff added last sets the rate.
    unit.Set(BloodyMarkComponent{.bloodRate = buff.BloodRate()});
}

// With rates 0.1 and then 0.3 on a unit, the end of the second puts 0.1 back; the end of both
// removes the component.
void BuffBloodyMarkSystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    if (remaining)
        unit.Set(BloodyMarkComponent{.bloodRate = remaining->BloodRate()});
    else if (unit.Has<BloodyMarkComponent>())
        unit.Remove<BloodyMarkComponent>();
}

// ---- Bones ----

BuffBonesForDeathSystem::BuffBonesForDeathSystem(SpecialBuffSetup setup)
    : SpecialBuffSystem("BuffBonesForDeathSystem", BuffFeatures::Bones, setup) {}

void BuffBonesForDeathSystem::OnAdded(hm::ecs::Entity unit, const UnitBuffModel& buff) {
    // As with the bloody mark, a further buff replaces the amount instead of adding to it.
    unit.Set(BonesCollectComponent{.amount = buff.CurrentBonesForDeath()});
}

// The amount is written again from the buff that remains, since the removed one may be the one
// that had set it.
void BuffBonesForDeathSystem::OnRemoved(hm::ecs::Entity unit, const UnitBuffModel* remaining) {
    if (remaining)
        unit.Set(BonesCollectComponent{.amount = remaining->CurrentBonesForDeath()});
    else if (unit.Has<BonesCollectComponent>())
        unit.Remove<BonesCollectComponent>();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
