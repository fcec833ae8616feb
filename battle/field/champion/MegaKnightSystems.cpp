/*
 * Two systems keep a champion on the field and tie its controller to the battle. The lifetime
 * system requests one at the graveyard's spawn point whenever none exists, and a revive only
 * requests destruction, leaving the replacement to that same check. The behaviour system steps
 * each champion's control, turns its hit flag into an attack event and passes deaths on to the
 * animator. Requests go out through NextFrame, and OnAwake must have built the filters before
 * OnUpdate runs.
 */
#include "battle/field/champion/MegaKnightSystems.h"

#include <string>

#include "battle/field/champion/MegaKnightControl.h"
#include "battle/field/spawn/UnitSpawnPoints.h"
#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion {

using namespace Components;
using Markers::MegaKnightBehaviourMarker;
using UnitSpawn::GraveyardSpawnPointComponent;
using SpawnArgs = Events::UnitSpawnRequestedEvent::Args;

namespace {

constexpr float kPercent = 100.0f;

template <class T>
void Require(const T* reference, const char* system, const char* name) {
    // The message names both the system and the field, as in "[MegaKnightLifetimeSystem] heroKey".
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + system + "] " + name);
}

}  // namespace

// ---- MegaKnightLifetimeSystem ----

MegaKnightLifetimeSystem::MegaKnightLifetimeSystem() = default;
MegaKnightLifetimeSystem::MegaKnightLifetimeSystem(Setup setup) : setup_(setup) {}
MegaKnightLifetimeSystem::~MegaKnightLifetimeSystem() = default;

void MegaKnightLifetimeSystem::ReadFields(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::ScriptableGlobal;
    setup_.unitSpawnRequestedEvent =
        &ScriptableGlobal<Events::UnitSpawnRequestedEvent>::Read(reader, "unitSpawnRequestedEvent");
    setup_.megaKnightEnabled = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "megaKnightEnabled");
    setup_.heroKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "heroKey");
}

void MegaKnightLifetimeSystem::OnAwake() {
    constexpr const char* name = "MegaKnightLifetimeSystem";
    Require(setup_.unitSpawnRequestedEvent, name, "unitSpawnRequestedEvent");
    Require(setup_.megaKnightEnabled, name, "megaKnightEnabled");
    Require(setup_.heroKey, name, "heroKey");
    champions_ = &World().With<MegaKnightBehaviourMarker>().Build();
    graveyard_ = std::make_unique<Skerrow::SingletonFilter<GraveyardSpawnPointComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<GraveyardSpawnPointComponent>(World()));
}

bool MegaKnightLifetimeSystem::SpawnRequestPending() const {
    const Events::UnitSpawnRequestedEvent& requests = *setup_.unitSpawnRequestedEvent;
    // Covers requests already batched and those still scheduled. Without this check, updates
    // between a request and the champion's appearance would each ask for another one. Unit types
    // are not compared, so another unit's pending request merely delays the champion.
    return !requests.BatchedChanges().empty() || !requests.ScheduledChanges().empty();
}

void MegaKnightLifetimeSystem::OnUpdate(float) {
    if (!champions_->IsEmpty() || !setup_.megaKnightEnabled->Value() || SpawnRequestPending()) return;
    hm::ecs::Entity graveyard;
    // With no graveyard entity or no spawn point object nothing is requested, and the next update
    // tries again.
    if (!graveyard_->TryGetEntity(graveyard)) return;
    const hm::engine::SceneObject* point = graveyard.Get<GraveyardSpawnPointComponent>().megaKnightSpawnPoint.Get();
    if (point == nullptr) return;
    const hm::engine::Transform& transform = point->GetTransform();
    setup_.unitSpawnRequestedEvent->NextFrame(SpawnArgs{.unitType = setup_.heroKey->Value(),
                                                        .spawnPoint = transform.Position(),
                                                        .rotation = transform.Rotation(),
                                                        .allowSpawnInNonWalkableArea = true,
                                                        .spawnType = SpawnArgs::SpawnType::Unknown,
                                                        .isRankBonusUnit = false,
                                                        .persistentGuid = std::string()});
}

void MegaKnightLifetimeSystem::Revive() {
    // Does nothing before OnAwake has built the filter or when the setup has no destroy event.
    if (champions_ == nullptr || setup_.unitDestroyRequestedEvent == nullptr) return;
    for (hm::ecs::Entity champion : *champions_) setup_.unitDestroyRequestedEvent->NextFrame({.entityID = champion.ID()});
}

// ---- MegaKnightBehaviourSystem ----

MegaKnightBehaviourSystem::MegaKnightBehaviourSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "MegaKnightBehaviourSystem";
    // Checked at construction, so OnUpdate can use both pointers without testing them.
    Require(setup_.levelRunning, name, "levelRunning");
    Require(setup_.unitAttackedEvent, name, "unitAttackedEvent");
}

void MegaKnightBehaviourSystem::OnAwake() {
    champions_ =
        &World().With<UnitComponent, QuadrantEntityComponent, TransformComponent, MegaKnightBehaviourMarker>().Build();
    // Asks for fewer components than champions_, so a champion lacking one of the others still
    // gets its death animation.
    died_ = &World().With<MegaKnightBehaviourMarker, UnitFsmEvents::Died>().Build();
}

void MegaKnightBehaviourSystem::OnUpdate(float) {
    const bool running = setup_.levelRunning->Value();
    for (hm::ecs::Entity entity : *champions_) {
        MegaKnightControl* control = entity.Get<MegaKnightBehaviourMarker>().control.Get();
        if (control == nullptr) continue;
        const UnitComponent& unit = entity.Get<UnitComponent>();
        const QuadrantEntityComponent& quadrant = entity.Get<QuadrantEntityComponent>();
        // Set before the control's step, which reads it in the Inactive state; the other order
        // would delay activation by a frame. Turning it false later does not send an active
        // champion back to Inactive.
        control->SetInputCanActivate(running);
        control->OnUpdate(setup_.worldContext, unit, quadrant);
        if (!control->OutputAttackTriggered()) continue;
        // Cleared before the target is checked, so a hit without a living target is spent and
        // cannot strike a later enemy.
        control->SetOutputAttackTriggered(false);
        if (quadrant.closestEntity.IsNull() || !quadrant.closestEntity.IsAlive()) continue;
        hm::core::IRandom& random = hm::core::Rng();
        const Units::UnitModel& model = *unit.model;
        // Probabilities are percentages: against 25, a random value of 0.2 becomes 20 and is a
        // crit, while 0.25 becomes 25 and is not. The splash roll draws its own number, so one
        // attack can be both, and each attack takes two draws in this order.
        const bool crit = random.Value() * kPercent < model.CritDamageProbability();
        const bool splash = random.Value() * kPercent < model.SplashProbability();
        setup_.unitAttackedEvent->NextFrame({.attackerEntityID = entity.ID(),
                                             .targetEntityID = quadrant.closestEntity.ID(),
                                             .position = glm::vec3(0.0f),
                                             .attackType = model.AttackType(),
                                             .crit = crit,
                                             .splash = splash});
    }
    // Taken out of the filter before the components go.
    dying_.assign(died_->begin(), died_->end());
    // Walks the copy because removing Died changes what the filter matches. Deaths come after the
    // control steps, so a champion that dies this frame still has its last step and hit handled.
    for (hm::ecs::Entity entity : dying_) {
        // Removed whether or not the control still exists, so one Died component leads to at most
        // one death trigger.
        entity.Remove<UnitFsmEvents::Died>();
        if (MegaKnightControl* control = entity.Get<MegaKnightBehaviourMarker>().control.Get()) control->GotoDied();
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Champion
