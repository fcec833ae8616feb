#include "battle/units/buffs/BuffReactionSystems.h"

#include <algorithm>
#include <string>

#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/components/UnitHealthComponents.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "meta/models/units/UnitModel.h"
#include "meta/world/PercentUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Code::Units::UnitModel;
using Components::ShieldComponent;
using Components::TransformComponent;
using Components::UnitComponent;

namespace {

// The source of a rule: a live entity with its unit record and model.
bool Resolve(hm::ecs::World& world, hm::ecs::EntityID id, hm::ecs::Entity& entity, const UnitModel*& model) {
    if (!world.TryGetEntity(id, entity)) return false;
    const UnitComponent* unit = entity.TryGet<UnitComponent>();
    model = unit ? unit->model : nullptr;
    return model != nullptr;
}

// A set key and, where the rule has one, a passed draw.
bool Hands(const std::string& key, float chance) { return !key.empty() && PercentUtils::Roll(chance); }

}  // namespace

// ---- BuffReactionSystem ----

BuffReactionSystem::BuffReactionSystem(const char* name, BuffReactionSetup setup) : name_(name), setup_(setup) {
    Require(setup_.addBuffRequestedEvent, "addBuffRequestedEvent");
}

void BuffReactionSystem::Require(const void* reference, const char* name) const {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + name);
}

void BuffReactionSystem::Request(const std::string& key, float duration, hm::ecs::EntityID receiver) const {
    setup_.addBuffRequestedEvent->NextFrame({.buffKey = key, .duration = duration, .targetID = receiver});
}

// ---- Self and single receivers ----

AddInitialBuffSystem::AddInitialBuffSystem(BuffReactionSetup setup) : BuffReactionSystem("AddInitialBuffSystem", setup) {
    Require(setup_.unitSpawnedEvent, "unitSpawnedEvent");
}

void AddInitialBuffSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitSpawnedEvent::Args& spawned : setup_.unitSpawnedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        const UnitModel* model = nullptr;
        if (!Resolve(world, spawned.entityID, unit, model) || model->InitialBuff().empty()) continue;
        Request(model->InitialBuff(), model->InitialBuffDuration(), spawned.entityID);
    }
}

AddBuffSelfOnAttackSystem::AddBuffSelfOnAttackSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffSelfOnAttackSystem", setup) {
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
}

void AddBuffSelfOnAttackSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitAttackedEvent::Args& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        hm::ecs::Entity attacker;
        const UnitModel* model = nullptr;
        if (!Resolve(world, attack.attackerEntityID, attacker, model)) continue;
        if (!Hands(model->BuffSelfOnAttack(), model->BuffSelfOnAttackProbability())) continue;
        Request(model->BuffSelfOnAttack(), model->BuffSelfOnAttackDuration(), attack.attackerEntityID);
    }
}

AddBuffSelfOnKillSystem::AddBuffSelfOnKillSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffSelfOnKillSystem", setup) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void AddBuffSelfOnKillSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity killer;
        const UnitModel* model = nullptr;
        if (!Resolve(world, kill.attackerEntityID, killer, model)) continue;
        if (!Hands(model->BuffSelfOnKill(), model->BuffSelfOnKillProbability())) continue;
        Request(model->BuffSelfOnKill(), model->BuffSelfOnKillDuration(), kill.attackerEntityID);
    }
}

AddBuffOnDamageSystem::AddBuffOnDamageSystem(BuffReactionSetup setup) : BuffReactionSystem("AddBuffOnDamageSystem", setup) {
    Require(setup_.unitDamagedEvent, "unitDamagedEvent");
}

void AddBuffOnDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitDamagedEvent::Args& damaged : setup_.unitDamagedEvent->BatchedChanges()) {
        hm::ecs::Entity attacker;
        const UnitModel* model = nullptr;
        if (!Resolve(world, damaged.attackerEntityID, attacker, model)) continue;
        if (!Hands(model->BuffOnDamage(), model->BuffOnDamageProbability())) continue;
        Request(model->BuffOnDamage(), model->BuffOnDamageDuration(), damaged.targetEntityID);
    }
}

AddBuffOnSplashDamageSystem::AddBuffOnSplashDamageSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffOnSplashDamageSystem", setup) {
    Require(setup_.unitDamageRequestedEvent, "unitDamageRequestedEvent");
}

void AddBuffOnSplashDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitDamageRequestedEvent::Args& request : setup_.unitDamageRequestedEvent->BatchedChanges()) {
        if (!request.splash) continue;
        hm::ecs::Entity attacker;
        const UnitModel* model = nullptr;
        if (!Resolve(world, request.attackerEntityID, attacker, model)) continue;
        if (!Hands(model->BuffOnSplashDamage(), model->BuffOnSplashDamageProbability())) continue;
        Request(model->BuffOnSplashDamage(), model->BuffOnSplashDamageDuration(), request.targetEntityID);
    }
}

// ---- Range receivers ----

AddBuffOnDeathDamageSystem::AddBuffOnDeathDamageSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffOnDeathDamageSystem", setup) {
    Require(setup_.quadrantSystem, "quadrantSystem");
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void AddBuffOnDeathDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitKilledEvent::Args& kill : setup_.unitKilledEvent->BatchedChanges()) {
        hm::ecs::Entity killed;
        const UnitModel* model = nullptr;
        if (!Resolve(world, kill.targetEntityID, killed, model)) continue;
        const TransformComponent* transform = killed.TryGet<TransformComponent>();
        if (!transform || !Hands(model->BuffOnDeathDamage(), model->BuffOnDeathDamageProbability())) continue;
        const bool zombie = UnitEntityExtensions::IsZombieCategory(killed);
        for (const EntityData& enemy :
             setup_.quadrantSystem->GetEnemiesInRange(transform->position, model->DeathDamageRadius(), zombie, 0))
            Request(model->BuffOnDeathDamage(), model->BuffOnDeathDamageDuration(), enemy.entityID);
    }
}

AddBuffAssociateOnAttackSystem::AddBuffAssociateOnAttackSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffAssociateOnAttackSystem", setup) {
    Require(setup_.quadrantSystem, "quadrantSystem");
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
}

void AddBuffAssociateOnAttackSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitAttackedEvent::Args& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        hm::ecs::Entity attacker;
        const UnitModel* model = nullptr;
        if (!Resolve(world, attack.attackerEntityID, attacker, model) || model->BuffAssociateOnAttack().empty()) continue;
        const TransformComponent* transform = attacker.TryGet<TransformComponent>();
        if (!transform) continue;
        const bool zombie = UnitEntityExtensions::IsZombieCategory(attacker);
        for (const EntityData& ally : setup_.quadrantSystem->GetAssociateInRange(
                 transform->position, model->BuffAssociateRadius(), zombie, model->BuffAssociateOnAttackCount()))
            Request(model->BuffAssociateOnAttack(), model->BuffAssociateDuration(), ally.entityID);
    }
}

AddBuffAssociateSystem::AddBuffAssociateSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffAssociateSystem", setup) {
    Require(setup_.quadrantSystem, "quadrantSystem");
}

void AddBuffAssociateSystem::OnAwake() { unitFilter_ = &World().With<UnitComponent, TransformComponent>().Build(); }

void AddBuffAssociateSystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity entity : *unitFilter_) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        if (!unit.model || unit.model->BuffAssociate().empty()) continue;
        const UnitModel& model = *unit.model;
        unit.buffAssociateTime += deltaTime;
        if (model.BuffAssociateFrequency() > unit.buffAssociateTime) continue;
        unit.buffAssociateTime = 0.0f;
        const glm::vec3 position = entity.Get<TransformComponent>().position;
        const bool zombie = UnitEntityExtensions::IsZombieCategory(entity);
        for (const EntityData& ally :
             setup_.quadrantSystem->GetAssociateInRange(position, model.BuffAssociateRadius(), zombie, 0))
            Request(model.BuffAssociate(), model.BuffAssociateDuration(), ally.entityID);
    }
}

// ---- Shields ----

AddShieldOnShieldRequestSystem::AddShieldOnShieldRequestSystem(Setup setup) : setup_(setup) {
    constexpr const char* name = "[AddShieldOnShieldRequestSystem] ";
    if (!setup_.unitAddShieldRequestedEvent)
        throw hm::core::ArgumentNullException(std::string(name) + "unitAddShieldRequestedEvent");
    if (!setup_.unitShieldAddedEvent) throw hm::core::ArgumentNullException(std::string(name) + "unitShieldAddedEvent");
}

void AddShieldOnShieldRequestSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const Events::UnitAddShieldRequestedEvent::Args& request :
         setup_.unitAddShieldRequestedEvent->BatchedChanges()) {
        hm::ecs::Entity target;
        const UnitModel* model = nullptr;
        if (!Resolve(world, request.targetID, target, model)) continue;
        const float most = std::max(kMaxShieldHealthFactor * model->Health(), 0.0f);
        if (ShieldComponent* shield = target.TryGet<ShieldComponent>())
            shield->shieldStrength = std::clamp(shield->shieldStrength + request.shieldStrength, 0.0f, most);
        else
            target.Add<ShieldComponent>(ShieldComponent{std::clamp(request.shieldStrength, 0.0f, most)});
        setup_.unitShieldAddedEvent->NextFrame({.targetID = request.targetID, .shieldStrength = request.shieldStrength});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
