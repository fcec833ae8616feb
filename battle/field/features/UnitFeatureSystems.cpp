/*
 * Runs the special abilities of battle units as systems that meet through events, markers and
 * entity components. FeatureMarkSystem reads spawn events and tags units by their model's feature;
 * the turret, mech, signal, summoner, bunker and necromancer systems find their units by those
 * tags. They react to kills, attacks or elapsed time, and answer by setting state-machine events
 * on entities or by queuing spawn requests. The random buff and bloody mark systems do not use the
 * tags: one works from the zombie marker and a timer, the other from a component on the killed
 * unit.
 */
#include "battle/field/features/UnitFeatureSystems.h"

#include <algorithm>
#include <string>

#include "battle/field/camera/CameraComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "battle/units/components/UnitMarkers.h"
#include "battle/units/components/UnitViewComponents.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "battle/units/states/UnitFsmComponents.h"
#include "meta/economy/CurrencyModel.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/engine/render/WorldText.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Features {

using Code::Units::UnitFeatures;
using Code::Units::UnitModel;
using Components::HealthComponent;
using Components::TransformComponent;
using Components::TurretGeneratorComponent;
using Components::UnitComponent;
using Components::UnitFsmComponents;
using Components::UnitFsmEvents;
using Components::UnitFsmSystemMarkers;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;
using namespace Markers;

namespace {

// A live unit with its record (and model) and body; false otherwise.
struct Resolved {
    hm::ecs::Entity entity;
    UnitComponent* unit = nullptr;
    TransformComponent* transform = nullptr;
    // Dereferences without a check, so it is valid only after Resolve has returned true.
    const UnitModel& Model() const { return *unit->model; }
};

// Fills `out` step by step, so on false it may be partly set: an entity that is gone, or one
// lacking its unit record, model or transform, gives false. Callers skip such an entry and go on
// with the batch.
bool Resolve(hm::ecs::World& world, hm::ecs::EntityID id, Resolved& out) {
    if (!world.TryGetEntity(id, out.entity)) return false;
    out.unit = out.entity.TryGet<UnitComponent>();
    out.transform = out.entity.TryGet<TransformComponent>();
    return out.unit && out.unit->model && out.transform;
}

// Left squared to spare a root; callers compare it with another squared distance or a squared
// radius.
float DistanceSquared(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

template <class TMarker>
void Mark(hm::ecs::Entity entity) {
    // Makes marking repeatable: a unit reported twice still gets a single marker.
    if (!entity.Has<TMarker>()) entity.Add<TMarker>();
}

// The battle camera's rotation, when there is a camera.
const hm::engine::Camera* BattleCamera(hm::ecs::Filter& cameras) {
    for (hm::ecs::Entity entity : cameras)
        if (const hm::engine::Camera* camera = entity.Get<Camera::CameraComponent>().camera.Get()) return camera;
    return nullptr;
}

// Shows or hides a unit's small panel, turned to the camera, with `text` in its label (no
// text: the label is hidden).
void ShowPanel(const Code::Units::Components::ExtraUnitFeatureComponent& feature, const hm::engine::Camera* camera,
               bool show, const std::string* text) {
    // Canvas and label are separate references, and either may be missing without stopping the
    // other from being updated. With no camera the panel keeps its present rotation.
    hm::engine::SceneObject* canvas = feature.canvas.Get();
    if (canvas != nullptr) {
        canvas->SetActive(show);
        if (camera != nullptr) canvas->GetTransform().SetRotation(camera->GetTransform().Rotation());
    }
    hm::engine::SceneObject* value = feature.value.Get();
    if (value == nullptr) return;
    value->SetActive(text != nullptr);
    if (text == nullptr) return;
    if (auto* label = value->GetComponent<hm::engine::WorldText>()) label->SetText(*text);
}

void RequestUnits(Events::UnitSpawnRequestedEvent& requests, const std::string& unitType, const TransformComponent& at,
                  std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i)
        requests.NextFrame({.unitType = unitType,
                            .spawnPoint = at.position,
                            .rotation = at.rotation,
                            .spawnType = SpawnType::Unknown});
}

}  // namespace

void FeatureSystem::ThrowMissing(const char* field) const {
    throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + field);
}

// ---- Markers ----

FeatureMarkSystem::FeatureMarkSystem(FeatureSetup setup) : FeatureSystem("FeatureMarkSystem", setup) {
    Require(setup_.unitSpawnedEvent, "unitSpawnedEvent");
}

void FeatureMarkSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitSpawnedEvent::Args& spawned : setup_.unitSpawnedEvent->BatchedChanges()) {
        Resolved unit;
        // A unit that has already gone, or has no model or transform, stays unmarked, and the
        // tag-based systems then pass it by.
        if (!Resolve(world, spawned.entityID, unit)) continue;
        switch (unit.Model().FeatureName()) {
            case UnitFeatures::None: break;
            case UnitFeatures::Turret_Gun: Mark<FeatureTurretGunMarker>(unit.entity); break;
            case UnitFeatures::Turret_Generator: Mark<FeatureTurretGeneratorMarker>(unit.entity); break;
            case UnitFeatures::Mech: Mark<FeatureMechMarker>(unit.entity); break;
            case UnitFeatures::Engineer: Mark<FeatureEngineerMarker>(unit.entity); break;
            case UnitFeatures::Signaling: Mark<FeatureSignalingMarker>(unit.entity); break;
            case UnitFeatures::Necromancer: Mark<FeatureNecromancerMarker>(unit.entity); break;
            case UnitFeatures::Summoner: Mark<FeatureSummonerMarker>(unit.entity); break;
            case UnitFeatures::Bunker: Mark<FeatureBunkerMarker>(unit.entity); break;
        }
    }
}

// ---- Turrets ----

TurretLifetimeSystem::TurretLifetimeSystem(FeatureSetup setup) : FeatureSystem("TurretLifetimeSystem", setup) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void TurretLifetimeSystem::OnAwake() {
    guns_ = &World().With<UnitComponent, TransformComponent, FeatureTurretGunMarker>().Build();
    generators_ = &World().With<UnitComponent, TransformComponent, FeatureTurretGeneratorMarker>().Build();
}

void TurretLifetimeSystem::OnUpdate(float) {
    // Pairing waits until at least one gun and one generator carry their markers, then happens
    // once; units marked later are not paired by this system.
    if (!initialized_ && !guns_->IsEmpty() && !generators_->IsEmpty()) Pair();
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity generator;
        if (!world.TryGetEntity(kill.targetEntityID, generator)) continue;
        const auto* paired = generator.TryGet<TurretGeneratorComponent>();
        // Passes over killed units that are not generators, generators left without a gun, and
        // guns that died first.
        if (paired == nullptr || paired->turretGun.IsNull() || !paired->turretGun.IsAlive()) continue;
        paired->turretGun.Set(UnitFsmEvents::Disable{});
    }
}

// Assigns guns in the generators' filter order: each generator takes the nearest remaining gun of
// its own feature type, or the first remaining gun when its type is empty or unmatched. Of two
// matching guns at distances 3 and 2, the squares 9 and 4 are compared and the second is taken.
void TurretLifetimeSystem::Pair() {
    initialized_ = true;
    std::vector<hm::ecs::Entity> guns;
    for (hm::ecs::Entity gun : *guns_) guns.push_back(gun);
    for (hm::ecs::Entity generator : *generators_) {
        // With more generators than guns, the later generators are given no
        // TurretGeneratorComponent here, so their deaths disable nothing.
        if (guns.empty()) break;
        const std::string& type = generator.Get<UnitComponent>().model->FeatureType();
        const glm::vec3 at = generator.Get<TransformComponent>().position;
        // Index 0 stands as the fallback and is in range, since an empty list has just ended the
        // loop.
        size_t chosen = 0;
        float nearest = 0.0f;
        bool matched = false;
        if (!type.empty()) {
            for (size_t i = 0; i < guns.size(); ++i) {
                if (guns[i].Get<UnitComponent>().model->FeatureType() != type) continue;
                const float distance = DistanceSquared(at, guns[i].Get<TransformComponent>().position);
                // The first gun wins a tie.
                if (!matched || distance < nearest) {
                    chosen = i;
                    nearest = distance;
                    matched = true;
                }
            }
        }
        generator.Set(TurretGeneratorComponent{.turretGun = guns[chosen]});
        guns.erase(guns.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    for (hm::ecs::Entity unpowered : guns) unpowered.Set(UnitFsmEvents::Disable{});
}

// ---- Mechs and engineers ----

MechLifetimeSystem::MechLifetimeSystem(FeatureSetup setup) : FeatureSystem("MechLifetimeSystem", setup) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void MechLifetimeSystem::OnAwake() {
    engineers_ = &World().With<UnitComponent, FeatureEngineerMarker>().Build();
    mechs_ = &World().With<UnitComponent, FeatureMechMarker>().Build();
    disabledMechs_ = &World().With<UnitComponent, FeatureMechMarker, UnitFsmComponents::Disabled>().Build();
    cameras_ = &World().With<Camera::CameraComponent>().Build();
}

void MechLifetimeSystem::OnUpdate(float) {
    // Runs once, on the first update that finds an engineer. Until then mechs are left as they
    // are, so a battle without engineers does not disable them here.
    if (!initialized_ && !engineers_->IsEmpty()) {
        initialized_ = true;
        engineerCount_ = static_cast<int>(engineers_->Count());
        for (hm::ecs::Entity mech : *mechs_)
            if (!mech.Has<UnitFsmComponents::Disabled>()) mech.Set(UnitFsmEvents::Disable{});
    }
    if (initialized_) {
        const hm::engine::Camera* camera = BattleCamera(*cameras_);
        const std::string count = std::to_string(engineerCount_);
        // Shows the count as it stood before this frame's kills, which are read further down. When
        // the last engineer dies, the count reaches 0 in this update and the mechs get Enable in
        // the next one.
        for (hm::ecs::Entity mech : *disabledMechs_) {
            if (const auto* panel = mech.TryGet<Code::Units::Components::ExtraUnitFeatureComponent>())
                ShowPanel(*panel, camera, engineerCount_ != 0, &count);
            // Every mech starts once the engineers are gone, with a panel or without.
            if (engineerCount_ == 0) mech.Set(UnitFsmEvents::Enable{});
        }
    }
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity engineer;
        if (!world.TryGetEntity(kill.targetEntityID, engineer) || !engineer.Has<FeatureEngineerMarker>()) continue;
        // Engineers that came after the set-up were never counted: their deaths must not take
        // the count below 0, where the mechs would never start.
        engineerCount_ = std::max(0, engineerCount_ - 1);
    }
}

// ---- Signal units ----

SignalingLifetimeSystem::SignalingLifetimeSystem(FeatureSetup setup) : FeatureSystem("SignalingLifetimeSystem", setup) {
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
    Require(setup_.quadrantSystem, "quadrantSystem");
}

void SignalingLifetimeSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitAttackedEvent::Args& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        Resolved attacker, target;
        if (!Resolve(world, attack.attackerEntityID, attacker) || !attacker.entity.Has<FeatureSignalingMarker>()) continue;
        if (!Resolve(world, attack.targetEntityID, target)) continue;
        // The attacker's damage radius is reused as the alarm radius, measured around the attacked
        // unit and not around the signaller.
        const float radius = attacker.Model().AttackDamageRadius();
        for (const EntityData& human :
             setup_.quadrantSystem->GetAssociateInRange(target.transform->position, radius, false, 0)) {
            hm::ecs::Entity alerted;
            if (!world.TryGetEntity(human.entityID, alerted)) continue;
            // Points the alerted unit at the signaller's own target, so the whole group is given
            // the same enemy.
            alerted.Set(UnitFsmEvents::EnemyFound{.targetEntity = target.entity});
            alerted.Set(UnitFsmSystemMarkers::Agro{});
        }
    }
}

// ---- Summoners ----

SummonerLifetimeSystem::SummonerLifetimeSystem(FeatureSetup setup) : FeatureSystem("SummonerLifetimeSystem", setup) {
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
}

void SummonerLifetimeSystem::OnAwake() {
    summoners_ = &World().With<UnitComponent, TransformComponent, FeatureSummonerMarker>().Build();
}

void SummonerLifetimeSystem::OnUpdate(float deltaTime) {
    // A new timer starts at the full SummonTime, so the first group comes after one interval and
    // not at once.
    for (hm::ecs::Entity summoner : *summoners_)
        if (!summoner.Has<SummonerTime>())
            summoner.Add<SummonerTime>(SummonerTime{summoner.Get<UnitComponent>().model->SummonTime()});
    for (hm::ecs::Entity summoner : *summoners_) {
        auto* timer = summoner.TryGet<SummonerTime>();
        if (timer == nullptr || summoner.Has<UnitDeadMarker>()) continue;
        timer->time -= deltaTime;
        if (timer->time > 0.0f) continue;
        const UnitModel& model = *summoner.Get<UnitComponent>().model;
        // Restarts from the full interval and drops the overshoot: with SummonTime 2, a timer at
        // 0.05 and a step of 0.1 reach -0.05 and go back to 2, not 1.95. One update therefore
        // queues at most one group per summoner.
        timer->time = model.SummonTime();
        RequestUnits(*setup_.unitSpawnRequestedEvent, model.SummonType(), summoner.Get<TransformComponent>(),
                     model.SummonCount());
    }
}

// ---- Bunkers ----

BunkerLifetimeSystem::BunkerLifetimeSystem(FeatureSetup setup) : FeatureSystem("BunkerLifetimeSystem", setup) {
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
    Require(setup_.quadrantSystem, "quadrantSystem");
}

void BunkerLifetimeSystem::OnAwake() {
    bunkers_ = &World()
                    .With<UnitComponent, TransformComponent, FeatureBunkerMarker,
                          Code::Units::Components::ExtraUnitFeatureComponent>()
                    .Build();
    cameras_ = &World().With<Camera::CameraComponent>().Build();
}

void BunkerLifetimeSystem::OnUpdate(float deltaTime) {
    const hm::engine::Camera* camera = nullptr;
    bool cameraFound = false;
    for (hm::ecs::Entity bunker : *bunkers_) {
        if (bunker.Has<BunkerSpawnTime>()) continue;
        // Looked up at most once per update, and just when a bunker needs setting up; the flag is
        // separate because the search may return null.
        if (!cameraFound) camera = BattleCamera(*cameras_), cameraFound = true;
        const UnitComponent& unit = bunker.Get<UnitComponent>();
        bunker.Add<BunkerSpawnTime>(BunkerSpawnTime{unit.model->SummonTime()});
        const std::string count = std::to_string(unit.featureCount);
        // An unlimited bunker passes no text, which hides the label while the panel itself stays
        // shown.
        ShowPanel(bunker.Get<Code::Units::Components::ExtraUnitFeatureComponent>(), camera, true,
                  unit.featureCount != kUnlimited ? &count : nullptr);
    }
    for (hm::ecs::Entity bunker : *bunkers_) {
        auto* timer = bunker.TryGet<BunkerSpawnTime>();
        UnitComponent& unit = bunker.Get<UnitComponent>();
        // A count of 0 means the bunker is spent, so its timer stops; kUnlimited must stay
        // distinct from 0, or an unlimited bunker would count as spent.
        if (timer == nullptr || bunker.Has<UnitDeadMarker>() || unit.featureCount == 0) continue;
        timer->time -= deltaTime;
        if (timer->time > 0.0f) continue;
        const UnitModel& model = *unit.model;
        const TransformComponent& transform = bunker.Get<TransformComponent>();
        const bool zombie = UnitEntityExtensions::IsZombieCategory(bunker);
        // An elapsed timer is not reset when no enemy is in range, so a bunker that has waited
        // releases its group in the first update that finds one.
        if (!setup_.quadrantSystem->HasEnemiesInRange(transform.position, model.AttackRange(), zombie)) continue;
        timer->time = model.SummonTime();
        // Releases a full group or whatever is left. With SummonCount 3 and 7 units inside, the
        // releases are 3, 3 and 1, and the count goes 7, 4, 1, 0.
        const std::int32_t released = unit.featureCount == kUnlimited || unit.featureCount >= model.SummonCount()
                                          ? model.SummonCount()
                                          : unit.featureCount;
        RequestUnits(*setup_.unitSpawnRequestedEvent, model.SummonType(), transform, released);
        // Skips the subtraction, which would turn the unlimited value into an ordinary count.
        if (unit.featureCount == kUnlimited) continue;
        unit.featureCount -= released;
        const std::string count = std::to_string(unit.featureCount);
        const auto& panel = bunker.Get<Code::Units::Components::ExtraUnitFeatureComponent>();
        if (hm::engine::SceneObject* value = panel.value.Get())
            if (auto* label = value->GetComponent<hm::engine::WorldText>()) label->SetText(count);
    }
}

// ---- Necromancers ----

NecromancerLifetimeSystem::NecromancerLifetimeSystem(FeatureSetup setup)
    : FeatureSystem("NecromancerLifetimeSystem", setup) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.unitSpawnRequestedEvent, "unitSpawnRequestedEvent");
}

void NecromancerLifetimeSystem::OnAwake() {
    necromancers_ = &World().With<UnitComponent, TransformComponent, FeatureNecromancerMarker>().Build();
}

void NecromancerLifetimeSystem::OnUpdate(float) {
    if (!setup_.unitKilledEvent->IsPublished()) return;
    hm::ecs::World& world = World();
    // points_ is a member reused between updates, so the previous deaths must be cleared or they
    // would be rolled for again.
    points_.clear();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        Resolved killed;
        // Killed necromancers are left out, so they cannot be raised by one another.
        if (!Resolve(world, kill.targetEntityID, killed) || killed.entity.Has<FeatureNecromancerMarker>()) continue;
        if (killed.Model().Behaviour() != kZombieBehaviour) continue;
        points_.push_back({.key = killed.Model().Key(), .position = killed.transform->position});
    }
    for (const ResurrectPoint& point : points_) {
        for (hm::ecs::Entity necromancer : *necromancers_) {
            const UnitModel& model = *necromancer.Get<UnitComponent>().model;
            const float radius = model.BuffAssociateRadius();
            // Squared on both sides, and the edge is outside: with radius 5, a squared distance of
            // 25 does not qualify.
            if (DistanceSquared(necromancer.Get<TransformComponent>().position, point.position) >= radius * radius)
                continue;
            // Only the first necromancer in range rolls.
            if (model.FeatureProbability() > hm::core::Rng().Value() * 100.0f)
                setup_.unitSpawnRequestedEvent->NextFrame(
                    {.unitType = point.key, .spawnPoint = point.position, .spawnType = SpawnType::Resurrect});
            // Reached whether or not the roll succeeded, so a failed roll ends the chance for this
            // death. With FeatureProbability 25, a draw of 0.2 gives 20 and raises the unit, while
            // 0.3 gives 30 and does not.
            break;
        }
    }
}

// ---- Random associate buff ----

AddRandomAssociateBuffSystem::AddRandomAssociateBuffSystem(FeatureSetup setup)
    : FeatureSystem("AddRandomAssociateBuffSystem", setup) {
    Require(setup_.unitAddBuffRequestedEvent, "unitAddBuffRequestedEvent");
}

void AddRandomAssociateBuffSystem::OnAwake() {
    zombies_ = &World().With<UnitComponent, ZombieBehaviourMarker>().Build();
}

void AddRandomAssociateBuffSystem::OnUpdate(float deltaTime) {
    all_.clear();
    // Collected into a list so that one entry can be picked by index below, and so that adding
    // TimeComponent does not happen while the filter is being walked.
    for (hm::ecs::Entity zombie : *zombies_) all_.push_back(zombie);
    for (hm::ecs::Entity giver : all_) {
        const UnitModel& model = *giver.Get<UnitComponent>().model;
        if (model.BuffRandomAssociate().empty()) continue;
        auto* timer = giver.TryGet<TimeComponent>();
        // The full period is set and this update's step is taken from it straight away, so the
        // first buff comes about one period after the giver is first seen.
        if (timer == nullptr) timer = &giver.Add<TimeComponent>(TimeComponent{model.BuffRandomAssociateFrequency()});
        timer->time -= deltaTime;
        if (timer->time > 0.0f) continue;
        timer->time = model.BuffRandomAssociateFrequency();
        // Draws from the whole list, the giver included, so it may buff itself.
        const hm::ecs::Entity picked = all_[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(all_.size())))];
        setup_.unitAddBuffRequestedEvent->NextFrame({.buffKey = model.BuffRandomAssociate(),
                                                     .duration = model.BuffRandomAssociateDuration(),
                                                     .targetID = picked.ID()});
    }
}

// ---- Bloody mark ----

FeatureBloodyMarkSystem::FeatureBloodyMarkSystem(Units::EconomyReactionSetup setup)
    : EconomyReactionSystem("FeatureBloodyMarkSystem", setup, CurrencyKind::Blood) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
    Require(setup_.currencyAddEvent, "currencyAddEvent");
}

void FeatureBloodyMarkSystem::OnUpdate(float) {
    if (!currency_) return;  // its awake failed (logged)
    hm::ecs::World& world = World();
    using Skerrow::Numeric::BigDouble;
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity killed;
        // A killed unit must still resolve here, since its mark and health are read from the
        // entity; if it has gone, no blood is granted.
        if (!world.TryGetEntity(kill.targetEntityID, killed)) continue;
        const auto* mark = killed.TryGet<Components::BloodyMarkComponent>();
        const auto* health = killed.TryGet<HealthComponent>();
        if (mark == nullptr || health == nullptr) continue;
        // Uses maximum health, so the reward does not depend on how far the final blow took the
        // health down. The product scales linearly: doubling bloodRate doubles the amount.
        const BigDouble amount = Currency().Rate() * BigDouble(static_cast<double>(health->maxHealth)) *
                                 BigDouble(static_cast<double>(mark->bloodRate)) *
                                 BigDouble(static_cast<double>(kPercent));
        // With showEffect false, SpawnCurrencyEffectSystem makes no label for this gain, so the
        // zero position is not used there.
        setup_.currencyAddEvent->NextFrame({.currencyKey = Currency().Key(),
                                            .amount = amount,
                                            .position = glm::vec3(0.0f),
                                            .showEffect = false,
                                            .sourceType = Currencies::CurrencyAddSourceType::Default,
                                            .fromNormalGameplay = true,
                                            .allowOverflow = false});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Features
