/*
 * Turns batched unit events into buff requests, and shield requests into shield strength. The
 * rules with a single receiver share HandOutToOne and differ only in the lambdas that pick the
 * source, the rule and the receiver; the range rules ask the quadrant grid for receivers and send
 * one request to each. Sources go through Resolve first, except in the timed ally rule, which
 * walks a filter instead. Output is queued for the next frame, so no system here sees its own
 * requests within the same update.
 */
#include "battle/units/buffs/BuffReactionSystems.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
    // On false, `entity` and `model` may be only partly filled in, so callers must test the result
    // before they use either.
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
    // The base constructor runs first, so a missing request event is reported before a missing
    // trigger of the derived system.
    Require(setup_.addBuffRequestedEvent, "addBuffRequestedEvent");
}

void BuffReactionSystem::Require(const void* reference, const char* name) const {
    if (!reference) throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + name);
}

void BuffReactionSystem::Request(const std::string& key, float duration, hm::ecs::EntityID receiver) const {
    setup_.addBuffRequestedEvent->NextFrame({.buffKey = key, .duration = duration, .targetID = receiver});
}

// ---- Self and single receivers ----

namespace {

// One unit row's rule: its key (empty: none), duration and chance (none: no draw).
struct Rule {
    // This is a reference, not a copy: the string has to belong to the model and outlive the
    // lambda that builds the rule.
    const std::string& key;
    float duration = 0.0f;
    // Left empty, the rule applies to every event that resolves; a value, even a low one, makes
    // each event draw.
    std::optional<float> chance{};
};

// For each event of `batch` whose source resolves, whose rule has a key and whose draw passes:
// one request to the event's receiver.
template <class TArgs, class TSourceOf, class TRuleOf, class TReceiverOf>
void HandOutToOne(hm::ecs::World& world, const std::vector<TArgs>& batch, TSourceOf sourceOf, TRuleOf ruleOf,
                  TReceiverOf receiverOf, Events::UnitAddBuffRequestedEvent& requests) {
    for (const TArgs& event : batch) {
        hm::ecs::Entity source;
        const UnitModel* model = nullptr;
        if (!Resolve(world, sourceOf(event), source, model)) continue;
        const Rule rule = ruleOf(*model);
        // The order matters: an empty key ends the test before Roll is reached, so units without
        // the rule use up no random draw.
        if (rule.key.empty() || (rule.chance && !PercentUtils::Roll(*rule.chance))) continue;
        requests.NextFrame({.buffKey = rule.key, .duration = rule.duration, .targetID = receiverOf(event)});
    }
}

}  // namespace

AddInitialBuffSystem::AddInitialBuffSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddInitialBuffSystem", setup) {
    // Each system checks just the references it reads, so the other triggers in the shared setup
    // may stay null.
    Require(setup_.unitSpawnedEvent, "unitSpawnedEvent");
}

void AddInitialBuffSystem::OnUpdate(float) {
    using Args = Events::UnitSpawnedEvent::Args;
    HandOutToOne(
        World(), setup_.unitSpawnedEvent->BatchedChanges(), [](const Args& e) { return e.entityID; },
        [](const UnitModel& m) {
            // No chance is given, so each resolved spawn with a key gets its buff.
            return Rule{m.InitialBuff(), m.InitialBuffDuration()};
        },
        [](const Args& e) { return e.entityID; }, *setup_.addBuffRequestedEvent);
}

AddBuffSelfOnAttackSystem::AddBuffSelfOnAttackSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffSelfOnAttackSystem", setup) {
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
}

void AddBuffSelfOnAttackSystem::OnUpdate(float) {
    using Args = Events::UnitAttackedEvent::Args;
    HandOutToOne(
        World(), setup_.unitAttackedEvent->BatchedChanges(), [](const Args& e) { return e.attackerEntityID; },
        [](const UnitModel& m) {
            return Rule{m.BuffSelfOnAttack(), m.BuffSelfOnAttackDuration(), m.BuffSelfOnAttackProbability()};
        },
        [](const Args& e) { return e.attackerEntityID; }, *setup_.addBuffRequestedEvent);
}

AddBuffSelfOnKillSystem::AddBuffSelfOnKillSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffSelfOnKillSystem", setup) {
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void AddBuffSelfOnKillSystem::OnUpdate(float) {
    using Args = Events::UnitKilledEvent::Args;
    HandOutToOne(
        World(), setup_.unitKilledEvent->BatchedChanges(), [](const Args& e) { return e.attackerEntityID; },
        [](const UnitModel& m) {
            // The rule comes from the killer's row. A killer that is itself gone by the time the
            // batch is read hands out nothing.
            return Rule{m.BuffSelfOnKill(), m.BuffSelfOnKillDuration(), m.BuffSelfOnKillProbability()};
        },
        [](const Args& e) { return e.attackerEntityID; }, *setup_.addBuffRequestedEvent);
}

AddBuffOnDamageSystem::AddBuffOnDamageSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffOnDamageSystem", setup) {
    Require(setup_.unitDamagedEvent, "unitDamagedEvent");
}

void AddBuffOnDamageSystem::OnUpdate(float) {
    using Args = Events::UnitDamagedEvent::Args;
    HandOutToOne(
        World(), setup_.unitDamagedEvent->BatchedChanges(), [](const Args& e) { return e.attackerEntityID; },
        [](const UnitModel& m) {
            // The row is the attacker's but the buff goes to the unit that was hit, so source and
            // receiver differ here, unlike in the self rules above.
            return Rule{m.BuffOnDamage(), m.BuffOnDamageDuration(), m.BuffOnDamageProbability()};
        },
        [](const Args& e) { return e.targetEntityID; }, *setup_.addBuffRequestedEvent);
}

AddBuffOnSplashDamageSystem::AddBuffOnSplashDamageSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffOnSplashDamageSystem", setup) {
    Require(setup_.unitDamageRequestedEvent, "unitDamageRequestedEvent");
}

void AddBuffOnSplashDamageSystem::OnUpdate(float) {
    using Args = Events::UnitDamageRequestedEvent::Args;
    // A request that is no splash has no source for this rule.
    HandOutToOne(
        World(), setup_.unitDamageRequestedEvent->BatchedChanges(),
        [](const Args& e) { return e.splash ? e.attackerEntityID : hm::ecs::EntityID::Invalid(); },
        [](const UnitModel& m) {
            // The draw is made per request: if a splash raises one request for each of five units,
            // each has its own draw, and some may get the buff while others don't.
            return Rule{m.BuffOnSplashDamage(), m.BuffOnSplashDamageDuration(), m.BuffOnSplashDamageProbability()};
        },
        [](const Args& e) { return e.targetEntityID; }, *setup_.addBuffRequestedEvent);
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
        // The killed unit is the source, so its entity must still exist one frame after the kill
        // for its position and row to be read.
        if (!Resolve(world, kill.targetEntityID, killed, model)) continue;
        const TransformComponent* transform = killed.TryGet<TransformComponent>();
        // One draw covers the whole blast: either each enemy found gets the buff or none does. The
        // transform is tested first, so no draw is spent on a unit without a position.
        if (!transform || !Hands(model->BuffOnDeathDamage(), model->BuffOnDeathDamageProbability())) continue;
        // The grid needs the source's side to tell enemies from allies, so the flag describes the
        // killed unit and not the receivers.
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
        // `model` may be read on the right only because a failed Resolve has already ended the
        // test.
        if (!Resolve(world, attack.attackerEntityID, attacker, model) || model->BuffAssociateOnAttack().empty())
            continue;
        const TransformComponent* transform = attacker.TryGet<TransformComponent>();
        if (!transform) continue;
        const bool zombie = UnitEntityExtensions::IsZombieCategory(attacker);
        // There is no draw in this rule: each attack by a unit with a key asks the grid again,
        // with the row's count as the limit.
        for (const EntityData& ally : setup_.quadrantSystem->GetAssociateInRange(
                 transform->position, model->BuffAssociateRadius(), zombie, model->BuffAssociateOnAttackCount()))
            Request(model->BuffAssociateOnAttack(), model->BuffAssociateDuration(), ally.entityID);
    }
}

AddBuffAssociateSystem::AddBuffAssociateSystem(BuffReactionSetup setup)
    : BuffReactionSystem("AddBuffAssociateSystem", setup) {
    Require(setup_.quadrantSystem, "quadrantSystem");
}

// Requiring both components lets the loop in OnUpdate use Get on either of them without a null
// test.
void AddBuffAssociateSystem::OnAwake() { unitFilter_ = &World().With<UnitComponent, TransformComponent>().Build(); }

void AddBuffAssociateSystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity entity : *unitFilter_) {
        UnitComponent& unit = entity.Get<UnitComponent>();
        // Units without a key are left before the timer is touched, so their buffAssociateTime
        // does not advance.
        if (!unit.model || unit.model->BuffAssociate().empty()) continue;
        const UnitModel& model = *unit.model;
        unit.buffAssociateTime += deltaTime;
        // With a frequency of 1 s and frames of 0.4 s the timer reads 0.4, 0.8, 1.2: the third
        // frame hands out, and the next count starts from 0, not 0.2.
        if (model.BuffAssociateFrequency() > unit.buffAssociateTime) continue;
        // The reset comes before the range query, so the wait starts again even when no ally is
        // found.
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
    // This system does not derive from BuffReactionSystem, so it makes its own null checks and
    // builds the same form of message.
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
        // std::clamp needs its upper bound to be no lower than its lower one; the max with 0 keeps
        // that true for a negative health. A health of 100 allows a shield of 200.
        const float most = std::max(kMaxShieldHealthFactor * model->Health(), 0.0f);
        // With a limit of 200, a shield of 150 and a request of 80 end at 200, not 230. A negative
        // request can bring the strength down to 0, but the component stays on the unit.
        if (ShieldComponent* shield = target.TryGet<ShieldComponent>())
            shield->shieldStrength = std::clamp(shield->shieldStrength + request.shieldStrength, 0.0f, most);
        else
            target.Add<ShieldComponent>(ShieldComponent{std::clamp(request.shieldStrength, 0.0f, most)});
        // The event is raised even when the shield was already full. In the case of 150 plus 80 it
        // reports 80, although the shield grew by 50, so listeners can't add these up to get the
        // shield's strength.
        setup_.unitShieldAddedEvent->NextFrame(
            {.targetID = request.targetID, .shieldStrength = request.shieldStrength});
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
