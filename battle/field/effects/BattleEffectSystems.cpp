/*
 * Turns batched unit events into visual effects. A typical update goes through its events,
 * resolves the entity id, reads a template name from the unit's model, turns that name into a
 * template through the per-system cache and places a pooled copy. Shields and batched damage
 * emitters differ in that their systems remember what they created, so those two also override
 * Dispose. OnAwake has to run before the first update for placed copies to gather under the
 * runtime root, because Place uses no parent when there is no root.
 */
#include "battle/field/effects/BattleEffectSystems.h"

#include <exception>
#include <vector>

#include "battle/field/effects/ParticleSystemBatchedEmitter.h"
#include "battle/units/components/AttackEffectPointComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitLifeComponents.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/models/units/UnitModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"

namespace BWK::Hollowmere::ECS::Code::Effects {

using Prefabs = Units::UnitModel::UnitEffectPrefabs;
using hm::engine::SceneObject;
using Simulation::Components::AttackEffectPointComponent;
using Simulation::Components::BuffEffectComponent;
using Simulation::Components::TransformComponent;
using Simulation::Components::UnitComponent;
using SpawnType = Events::UnitSpawnRequestedEventArgs::SpawnType;
using Velloran::Pools::SceneObjectPool;

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};  // effects on a unit's body stand one unit above its feet

// A live unit with its record (and model) and body; false otherwise.
struct Resolved {
    hm::ecs::Entity entity;
    UnitComponent* unit = nullptr;
    TransformComponent* transform = nullptr;
    const Prefabs& Row() const { return unit->model->Effects(); }
};

// Fills `out` step by step, so after a false return its pointers may be null or only partly set
// and must not be used. A true return is what allows Row() to follow unit->model without a check.
bool Resolve(hm::ecs::World& world, hm::ecs::EntityID id, Resolved& out) {
    if (!world.TryGetEntity(id, out.entity)) return false;
    out.unit = out.entity.TryGet<UnitComponent>();
    out.transform = out.entity.TryGet<TransformComponent>();
    return out.unit && out.unit->model && out.transform;
}

// Where a unit's attack effects start.
glm::vec3 EffectPoint(const Resolved& unit, bool& hasAttackPoint) {
    // The flag is copied from the component only when its object is still there. The fallback to
    // the unit's own position therefore reports false, and the attack system answers that by
    // raising the effect by kUp.
    hasAttackPoint = false;
    if (const auto* point = unit.entity.TryGet<AttackEffectPointComponent>()) {
        if (const SceneObject* object = point->point.Get()) {
            hasAttackPoint = point->hasAttackPoint;
            return object->GetTransform().Position();
        }
    }
    return unit.transform->position;
}

// Whether a template's root object carries a line renderer (a beam), looking through the
// templates it is based on.
bool RootDrawsLine(const hm::engine::SceneTemplate& prefab) {
    const nlohmann::json& document = prefab.Document();
    // The template's own components are searched first, and the base template is loaded only when
    // they hold no match. A json value() call throws on anything but an object, so the is_object
    // test has to come first in the condition.
    if (const auto components = document.find("components"); components != document.end() && components->is_array())
        for (const nlohmann::json& component : *components)
            if (component.is_object() && component.value("type", "") == "LineRenderer") return true;
    const auto base = document.find("template");
    if (base == document.end() || !base->is_string()) return false;
    return RootDrawsLine(*hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(base->get<std::string>()));
}

}  // namespace

// ---- EffectSystem ----

void EffectSystem::ThrowMissing(const char* field) const {
    // Puts the system's name before the field, for example "[ShieldEffectSystem]
    // unitShieldAddedEvent".
    throw hm::core::ArgumentNullException(std::string("[") + name_ + "] " + field);
}

void EffectSystem::OnAwake() {
    // The shield and buff systems pass a null root name. Their root_ stays empty and nothing is
    // created here.
    if (rootName_ == nullptr) return;
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    SceneObject& root = engine.Scenes().CreateObject(rootName_);
    engine.Scenes().DontDestroyOnLoad(root);
    root_ = &root;
}

void EffectSystem::Dispose() {
    SceneObject* root = root_.Get();
    // Current() may be null, so disposing after the engine has gone just drops the reference.
    // Destroying the root needs both the object and the engine.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    root_.Reset();
}

// Returns a reference, which is why the empty name needs a static null pointer to refer to.
// References to cached entries stay valid while the map grows, since rehashing an unordered_map
// does not move its elements, and nothing here erases from it.
const TemplatePtr& EffectSystem::Template(const std::string& name) {
    static const TemplatePtr kNone;
    if (name.empty()) return kNone;
    auto found = templates_.find(name);
    if (found != templates_.end()) return found->second;
    TemplatePtr prefab;
    try {
        prefab = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(name);
    } catch (const std::exception& e) {
        hm::core::Log::Error(name_, "effect template '" + name + "' did not load: " + e.what());
    }
    // A failed load is stored too, as a null pointer. The next call with that name finds the entry
    // and returns it, without another load or log line.
    return templates_.emplace(name, std::move(prefab)).first->second;
}

SceneObject& EffectSystem::Place(const TemplatePtr& prefab, glm::vec3 position, glm::quat rotation) {
    SceneObject* root = root_.Get();
    return SceneObjectPool::Instantiate(prefab, position, rotation, root ? &root->GetTransform() : nullptr);
}

// `slot` is a pointer to a member function of Prefabs, so one body serves every effect kind. With
// &Prefabs::Dodge and kUp, a unit at (3, 0, 2) gets its dodge template at (3, 1, 2); without
// `raise` the effect stands at the unit's position.
template <class TSlot>
void EffectSystem::PlaceOnUnit(hm::ecs::EntityID id, TSlot slot, glm::vec3 raise) {
    Resolved unit;
    if (!Resolve(World(), id, unit)) return;
    const TemplatePtr& prefab = Template((unit.Row().*slot)());
    if (prefab) Place(prefab, unit.transform->position + raise, unit.transform->rotation);
}

// ---- The simple family ----

SpawnDeathEffectOnKillSystem::SpawnDeathEffectOnKillSystem(EffectSetup setup)
    : EffectSystem("SpawnDeathEffectOnKillSystem", kRuntimeRootName, setup) {
    // Checked on construction, so OnUpdate can dereference the event pointer without a test. The
    // other constructors follow the same rule for the events they read.
    Require(setup_.unitKilledEvent, "unitKilledEvent");
}

void SpawnDeathEffectOnKillSystem::OnUpdate(float) {
    for (const auto& kill : setup_.unitKilledEvent->BatchedChanges()) PlaceOnUnit(kill.targetEntityID, &Prefabs::Death);
}

SpawnDestroyEffectOnDestroySystem::SpawnDestroyEffectOnDestroySystem(EffectSetup setup)
    : EffectSystem("SpawnDestroyEffectOnDestroySystem", kRuntimeRootName, setup) {
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
}

void SpawnDestroyEffectOnDestroySystem::OnUpdate(float) {
    for (const auto& request : setup_.unitDestroyRequestedEvent->BatchedChanges())
        PlaceOnUnit(request.entityID, &Prefabs::Destroy);
}

SpawnDisableEffectOnDisableSystem::SpawnDisableEffectOnDisableSystem(EffectSetup setup)
    : EffectSystem("SpawnDisableEffectOnDisableSystem", kRuntimeRootName, setup) {
    Require(setup_.unitDisableRequestedEvent, "unitDisableRequestedEvent");
}

void SpawnDisableEffectOnDisableSystem::OnUpdate(float) {
    for (const auto& request : setup_.unitDisableRequestedEvent->BatchedChanges())
        PlaceOnUnit(request.entityID, &Prefabs::Disable);
}

SpawnDodgeEffectOnDodgeSystem::SpawnDodgeEffectOnDodgeSystem(EffectSetup setup)
    : EffectSystem("SpawnDodgeEffectOnDodgeSystem", kRuntimeRootName, setup) {
    Require(setup_.unitDodgedEvent, "unitDodgedEvent");
}

void SpawnDodgeEffectOnDodgeSystem::OnUpdate(float) {
    for (const auto& dodge : setup_.unitDodgedEvent->BatchedChanges())
        PlaceOnUnit(dodge.targetEntityID, &Prefabs::Dodge, kUp);
}

SpawnSpawnEffectOnSpawnSystem::SpawnSpawnEffectOnSpawnSystem(EffectSetup setup)
    : EffectSystem("SpawnSpawnEffectOnSpawnSystem", kRuntimeRootName, setup) {
    Require(setup_.unitSpawnedEvent, "unitSpawnedEvent");
}

void SpawnSpawnEffectOnSpawnSystem::OnUpdate(float) {
    for (const auto& spawned : setup_.unitSpawnedEvent->BatchedChanges()) {
        if (spawned.spawnType == SpawnType::Unknown)
            PlaceOnUnit(spawned.entityID, &Prefabs::Spawn);
        else if (spawned.spawnType == SpawnType::Resurrect)
            PlaceOnUnit(spawned.entityID, &Prefabs::Resurrect);
    }
}

SpawnSpecialEffectOnRequestSystem::SpawnSpecialEffectOnRequestSystem(EffectSetup setup)
    : EffectSystem("SpawnSpecialEffectOnRequestSystem", kRuntimeRootName, setup) {
    Require(setup_.specialEffectRequestedEvent, "specialEffectRequestedEvent");
}

void SpawnSpecialEffectOnRequestSystem::OnUpdate(float) {
    // The event carries the template itself, so neither the name cache nor a unit is involved. A
    // request without a template is skipped.
    for (const auto& request : setup_.specialEffectRequestedEvent->BatchedChanges())
        if (request.effectPrefab) Place(request.effectPrefab, request.position, request.rotation);
}

// ---- Attacks ----

SpawnAttackEffectOnAttackSystem::SpawnAttackEffectOnAttackSystem(EffectSetup setup)
    : EffectSystem("SpawnAttackEffectOnAttackSystem", kRuntimeRootName, setup) {
    Require(setup_.unitAttackedEvent, "unitAttackedEvent");
}

void SpawnAttackEffectOnAttackSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const auto& attack : setup_.unitAttackedEvent->BatchedChanges()) {
        Resolved attacker;
        if (!Resolve(world, attack.attackerEntityID, attacker)) continue;
        const Prefabs& prefabs = attacker.Row();
        const TemplatePtr& prefab = Template(attack.splash ? prefabs.SplashAttack() : prefabs.Attack());
        if (!prefab) continue;
        bool hasAttackPoint = false;
        const glm::vec3 origin = EffectPoint(attacker, hasAttackPoint);

        // The answer is kept per template because RootDrawsLine walks json and may load base
        // templates. The raw pointer works as a key since the template cache holds a shared_ptr to
        // the same template for as long as this system lives, so its address cannot pass to
        // another one.
        auto beam = beams_.find(prefab.get());
        if (beam == beams_.end()) beam = beams_.emplace(prefab.get(), RootDrawsLine(*prefab)).first;
        if (beam->second) {
            Resolved target;
            // The target is resolved before anything is placed, so an attack whose target has gone
            // leaves no beam without an end point. Only beams need the target; other attack
            // effects never look it up.
            if (!Resolve(world, attack.targetEntityID, target)) {
                hm::core::Log::Error(kNoTargetError);
                continue;
            }
            // The beam's place comes from its two line points, which are world positions, so the
            // copy itself goes to the origin. The quaternion takes w first, which makes (1, 0, 0,
            // 0) the identity rotation.
            SceneObject& instance = Place(prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            if (auto* line = instance.GetComponent<hm::engine::LineRenderer>()) {
                // The count is set before the points so that indices 0 and 1 both exist.
                line->SetPositionCount(2);
                line->SetPosition(0, origin);
                line->SetPosition(1, target.transform->position + kUp);
            }
            continue;
        }
        glm::vec3 at = attack.position;
        // A position of exactly (0, 0, 0) counts as not given. A unit at (4, 0, 2) without an
        // attack point then shows the effect at (4, 1, 2), while an attack point at (4, 1.5, 2) is
        // used as it is.
        if (at == glm::vec3(0.0f)) at = hasAttackPoint ? origin : origin + kUp;
        SceneObject& instance = Place(prefab, at, attacker.transform->rotation);
        // The multiplier is set anew at every such placement, so a copy reused from the pool takes
        // the current attacker's damage radius and not that of an earlier one.
        if (prefabs.UseAttackEffectScale())
            if (auto* particles = instance.GetComponentInChildren<hm::engine::ParticleSystem>(true))
                particles->SetStartSizeMultiplier(attacker.unit->model->AttackDamageRadius());
    }
}

// ---- Hits ----

SpawnDamageEffectOnDamageSystem::SpawnDamageEffectOnDamageSystem(EffectSetup setup)
    : EffectSystem("SpawnDamageEffectOnDamageSystem", kRuntimeRootName, setup) {
    Require(setup_.unitDamagedEvent, "unitDamagedEvent");
}

void SpawnDamageEffectOnDamageSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const auto& damage : setup_.unitDamagedEvent->BatchedChanges()) {
        if (damage.attackerEntityID == hm::ecs::EntityID::Invalid()) continue;  // damage over time
        Resolved target;
        if (!Resolve(world, damage.targetEntityID, target)) continue;
        const Prefabs& prefabs = target.Row();
        const TemplatePtr& prefab = Template(damage.crit ? prefabs.CritDamage() : prefabs.Damage());
        if (!prefab) continue;
        // Each template is probed once, on its first hit. The map entry is made whether or not an
        // emitter was found, so a template without one is not instantiated for probing again, and
        // its hits go to the pool from then on.
        auto shared = sharedEffectInstances.find(prefab.get());
        if (shared == sharedEffectInstances.end()) {
            // One copy of its own, kept for good when it carries a batched emitter.
            hm::engine::Engine& engine = hm::engine::Engine::Instance();
            SceneObject* root = Root();
            SceneObject& copy = engine.Scenes().Instantiate(*prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                           root ? &root->GetTransform() : nullptr);
            hm::engine::Ref<ParticleSystemBatchedEmitter> emitter = copy.GetComponentInChildren<ParticleSystemBatchedEmitter>(true);
            // A copy without an emitter served only to find that out, so it goes at once. The
            // empty ref stored below records the result.
            if (emitter.Get() == nullptr) engine.Scenes().Destroy(copy);
            shared = sharedEffectInstances.emplace(prefab.get(), emitter).first;
        }
        // The two ways differ in height: for a target at (2, 0, 5) the emitter fires at (2, 1, 5),
        // while a pooled copy is placed at (2, 0, 5) with the unit's rotation. The first hit takes
        // this path as well, right after the probe.
        if (ParticleSystemBatchedEmitter* emitter = shared->second.Get())
            emitter->Emit(target.transform->position + kUp);
        else
            Place(prefab, target.transform->position, target.transform->rotation);
    }
}

void SpawnDamageEffectOnDamageSystem::Dispose() {
    sharedEffectInstances.clear();  // the copies go with the root
    EffectSystem::Dispose();
}

// ---- Shields ----

ShieldEffectSystem::ShieldEffectSystem(EffectSetup setup) : EffectSystem("ShieldEffectSystem", nullptr, setup) {
    Require(setup_.unitShieldAddedEvent, "unitShieldAddedEvent");
    Require(setup_.unitShieldRemovedEvent, "unitShieldRemovedEvent");
    Require(setup_.unitDestroyRequestedEvent, "unitDestroyRequestedEvent");
}

void ShieldEffectSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const auto& added : setup_.unitShieldAddedEvent->BatchedChanges()) {
        // A unit shows at most one shield effect, and further additions are ignored while it has
        // one. Shields are not counted, so two additions followed by one removal leave none shown.
        if (shields_.contains(added.targetID)) continue;
        Resolved unit;
        if (!Resolve(world, added.targetID, unit)) continue;
        const TemplatePtr& prefab = Template(unit.Row().Shield());
        // The effect hangs under the unit's body, not under a root, so that it moves along with
        // the unit. Without a body there is nothing to attach it to.
        SceneObject* body = unit.transform->sceneObject.Get();
        if (!prefab || body == nullptr) continue;
        SceneObject& shield = SceneObjectPool::Instantiate(prefab, unit.transform->position, unit.transform->rotation,
                                                           &body->GetTransform());
        shields_.emplace(added.targetID, &shield);
    }
    // Comes after the additions, so a shield both added and removed in the same batch does not
    // stay on the unit.
    for (const auto& removed : setup_.unitShieldRemovedEvent->BatchedChanges()) Release(removed.targetID);
    if (shields_.empty()) return;
    // A unit removed while its shield lasts would leave the effect under its pooled body, shown
    // again on whatever unit takes that body next: take it back with the unit.
    for (const auto& destroyed : setup_.unitDestroyRequestedEvent->BatchedChanges()) Release(destroyed.entityID);
    // Catches units that are no longer alive but were not released above. Their ids are collected
    // first because Release erases from shields_, which would invalidate the iterator of a loop
    // running over it.
    gone_.clear();
    for (const auto& [id, shield] : shields_)
        if (!world.IsAlive(id)) gone_.push_back(id);
    for (hm::ecs::EntityID id : gone_) Release(id);
}

// An id without a shield is ignored, so the same unit may turn up among the removed, the destroyed
// and the gone ones without being released twice.
void ShieldEffectSystem::Release(hm::ecs::EntityID unit) {
    auto found = shields_.find(unit);
    if (found == shields_.end()) return;
    // Copied before the erase, which destroys the map entry that `found` points to.
    hm::engine::Ref<SceneObject> shield = found->second;
    shields_.erase(found);
    if (shield.Get() != nullptr) SceneObjectPool::Destroy(shield, true);
}

void ShieldEffectSystem::Dispose() {
    if (hm::engine::Engine::Current() != nullptr)
        while (!shields_.empty()) Release(shields_.begin()->first);
    shields_.clear();
    EffectSystem::Dispose();
}

// ---- Buffs ----

SpawnEffectOnBuffSystem::SpawnEffectOnBuffSystem(EffectSetup setup) : EffectSystem("SpawnEffectOnBuffSystem", nullptr, setup) {
    Require(setup_.unitBuffAddedEvent, "unitBuffAddedEvent");
    Require(setup_.unitBuffRemovedEvent, "unitBuffRemovedEvent");
}

void SpawnEffectOnBuffSystem::OnUpdate(float) {
    hm::ecs::World& world = World();
    for (const auto& added : setup_.unitBuffAddedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        // The component is what puts a unit into the filter of BuffEffectSystem, which does the
        // actual emitting. It holds a single key, so a unit has one buff effect at a time.
        if (world.TryGetEntity(added.unitEntityID, unit)) unit.Set(BuffEffectComponent{.buffKey = added.buffKey});
    }
    for (const auto& removed : setup_.unitBuffRemovedEvent->BatchedChanges()) {
        hm::ecs::Entity unit;
        // The Has test lets a removal pass quietly when the unit no longer carries the component.
        if (world.TryGetEntity(removed.unitEntityID, unit) && unit.Has<BuffEffectComponent>()) unit.Remove<BuffEffectComponent>();
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Effects
