/*
 * Carries a ranged attack from request to landing: one system creates a bullet entity with a
 * pooled scene object, the other counts down its flight time and then announces the attack. The
 * two systems meet only in the components on the bullet entity. The landing moment is fixed at the
 * shot as distance over speed; no collision is tested. Nothing here moves the bullet: its velocity
 * is stored in TransformComponent, and the position is read back from there on landing. Damage is
 * left to the readers of UnitAttackedEvent.
 */
#include "battle/units/rules/BulletSystems.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/units/components/BulletAttackComponent.h"
#include "battle/units/components/TransformComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/UnitEntityExtensions.h"
#include "battle/units/grid/QuadrantSystem.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/models/units/UnitModel.h"
#include "meta/world/PercentUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Rigidbody.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::BulletAttackComponent;
using Components::TransformComponent;
using Components::UnitComponent;
using hm::engine::SceneObject;
using Velloran::Pools::SceneObjectPool;

namespace {

bool IsNearZero(float value) { return Skerrow::ApproximatelyEqual(value, 0.0f); }

}  // namespace

// ---- SpawnBulletAttackOnBulletAttackSystem ----

SpawnBulletAttackOnBulletAttackSystem::SpawnBulletAttackOnBulletAttackSystem(Setup setup) : setup_(setup) {
    if (!setup_.unitBulletAttackRequestedEvent)
        throw hm::core::ArgumentNullException("[SpawnBulletAttackOnBulletAttackSystem] unitBulletAttackRequestedEvent");
}

// Creates the parent object for the bullets' scene objects. It is marked to survive scene loads,
// so it has to be removed explicitly in Dispose.
void SpawnBulletAttackOnBulletAttackSystem::OnAwake() {
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    SceneObject& root = scenes.CreateObject(kRuntimeRootName);
    scenes.DontDestroyOnLoad(root);
    effectsRootTransform_ = &root;
}

void SpawnBulletAttackOnBulletAttackSystem::Dispose() {
    SceneObject* root = effectsRootTransform_.Get();
    // Current() is tested for null because the engine may already be gone at shutdown; the handle
    // is reset in either case.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    effectsRootTransform_.Reset();
}

void SpawnBulletAttackOnBulletAttackSystem::OnUpdate(float) {
    for (const auto& request : setup_.unitBulletAttackRequestedEvent->BatchedChanges()) SpawnBullet(request);
}

// Loads each model's bullet template on first use and keeps it in a slot numbered by the model's
// index, which must not be negative. Index 7 with 3 slots grows the list to 8, leaving the gaps
// null. An empty path stays null without a load. The returned reference points into the vector, so
// a later call that grows the list invalidates it.
const std::shared_ptr<const hm::engine::SceneTemplate>& SpawnBulletAttackOnBulletAttackSystem::TemplateOf(
    const Code::Units::UnitModel& model) {
    const auto index = static_cast<size_t>(model.Index());
    if (templates_.size() <= index) templates_.resize(index + 1);
    std::shared_ptr<const hm::engine::SceneTemplate>& cached = templates_[index];
    if (!cached && !model.Effects().BulletAttack().empty())
        cached = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(model.Effects().BulletAttack());
    return cached;
}

void SpawnBulletAttackOnBulletAttackSystem::SpawnBullet(const Events::UnitBulletAttackRequestedEvent::Args& request) {
    hm::ecs::World& world = World();
    hm::ecs::Entity attacker;
    if (!world.TryGetEntity(request.attackerEntityID, attacker)) return;
    const UnitComponent* unit = attacker.TryGet<UnitComponent>();
    const TransformComponent* shooter = attacker.TryGet<TransformComponent>();
    if (!unit || !unit->model || !shooter) return;
    const std::shared_ptr<const hm::engine::SceneTemplate>& prefab = TemplateOf(*unit->model);
    // Without a template there is no bullet, and so no attack either: the hit is announced only
    // when a bullet lands.
    if (!prefab) return;

    // The offset is along the world's up axis, whatever the shooter's rotation.
    const glm::vec3 start = shooter->position + glm::vec3(0.0f, kMuzzleHeight, 0.0f);
    // The aim is the position stored in the request; the path is not corrected if the target moves
    // afterwards.
    const glm::vec3 d = request.position - start;
    const float distance = glm::length(d);
    const float speed = unit->model->BulletSpeed();
    // A shot of no length (or no speed) has no direction: it keeps the shooter's facing, stands
    // still and lands on its first flight step rather than dividing by zero.
    const bool still = IsNearZero(distance) || !(speed > 0.0f) || !std::isfinite(distance);
    // True when the shot goes straight up or down. The look rotation takes the up axis as its
    // reference and is undefined along it, so the bullet keeps the shooter's rotation but still
    // flies at its speed.
    const bool level = IsNearZero(d.x) && IsNearZero(d.z);
    const glm::quat facing =
        still || level ? shooter->rotation : glm::quatLookAtLH(d / distance, glm::vec3(0.0f, 1.0f, 0.0f));

    SceneObject* root = effectsRootTransform_.Get();
    SceneObject& object = SceneObjectPool::Instantiate(prefab, start, facing, root ? &root->GetTransform() : nullptr);
    hm::ecs::Entity bullet = world.CreateEntity();
    // The flight time is worked out once: a distance of 10 at speed 20 gives a lifetime of 0.5
    // seconds.
    bullet.Add<BulletAttackComponent>(BulletAttackComponent{.attackerID = request.attackerEntityID,
                                                            .targetID = request.targetEntityID,
                                                            .lifetime = still ? 0.0f : distance / speed});
    // The velocity covers exactly the distance to the aim within that lifetime, so the two must be
    // changed together.
    bullet.Add<TransformComponent>(TransformComponent{.sceneObject = &object,
                                                      .bodyInternal = object.GetComponent<hm::engine::Rigidbody>(),
                                                      .position = start,
                                                      .rotation = facing,
                                                      .velocity = still ? glm::vec3(0.0f) : d / distance * speed});
}

// ---- BulletAttackSystem ----

BulletAttackSystem::BulletAttackSystem(Setup setup) : setup_(setup) {
    constexpr const char* prefix = "[BulletAttackSystem] ";
    if (!setup_.unitAttackedEvent) throw hm::core::ArgumentNullException(std::string(prefix) + "unitAttackedEvent");
    if (!setup_.bulletAttackedEvent) throw hm::core::ArgumentNullException(std::string(prefix) + "bulletAttackedEvent");
    if (!setup_.quadrantSystem) throw hm::core::ArgumentNullException(std::string(prefix) + "quadrantSystem");
}

void BulletAttackSystem::OnAwake() {
    // Asking for both components is what allows the unchecked Get calls in OnUpdate and Hit.
    bulletAttackFilter_ = &World().With<BulletAttackComponent, TransformComponent>().Build();
}

void BulletAttackSystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity bullet : *bulletAttackFilter_) {
        BulletAttackComponent& flight = bullet.Get<BulletAttackComponent>();
        // A lifetime of 0.5 with steps of 0.2 goes to 0.3, 0.1 and -0.1, so the bullet lands on
        // the third update, slightly late rather than early.
        flight.lifetime -= deltaTime;
        if (flight.lifetime > 0.0f) continue;
        Hit(bullet);
    }
}

void BulletAttackSystem::Hit(hm::ecs::Entity bullet) {
    // Copied, so the values do not depend on the component's storage while events are sent and the
    // bullet is destroyed.
    const BulletAttackComponent flight = bullet.Get<BulletAttackComponent>();
    const glm::vec3 position = bullet.Get<TransformComponent>().position;
    hm::ecs::Entity attacker;
    // If the shooter is gone or has no model, no attack is announced, but the landing event and
    // the cleanup below still happen.
    if (World().TryGetEntity(flight.attackerID, attacker))
        if (const UnitComponent* unit = attacker.TryGet<UnitComponent>(); unit && unit->model) {
            const Code::Units::UnitModel& model = *unit->model;
            // With no range the announced target is hit by its id, even if it has moved away from
            // where the bullet landed.
            if (IsNearZero(model.BulletRange())) {
                setup_.unitAttackedEvent->NextFrame({.attackerEntityID = flight.attackerID,
                                                     .targetEntityID = flight.targetID,
                                                     .position = position,
                                                     .attackType = model.AttackType(),
                                                     .crit = PercentUtils::Roll(model.CritDamageProbability())});
            } else {
                const bool zombie = UnitEntityExtensions::IsZombieCategory(attacker);
                // Centred on the landing point, with 0 for no limit. The announced target is hit
                // only if it is in range. Each enemy gets its own event and its own crit roll,
                // made at landing with the shooter's current model.
                for (const EntityData& entry :
                     setup_.quadrantSystem->GetEnemiesInRange(position, model.BulletRange(), zombie, 0))
                    setup_.unitAttackedEvent->NextFrame({.attackerEntityID = flight.attackerID,
                                                         .targetEntityID = entry.entityID,
                                                         .position = position,
                                                         .attackType = model.AttackType(),
                                                         .crit = PercentUtils::Roll(model.CritDamageProbability())});
            }
        }
    // Sent for each landing, also when nobody was hit.
    setup_.bulletAttackedEvent->NextFrame({.attackerEntityID = flight.attackerID, .position = position});
    DestroyBullet(bullet);
}

// Removes bullets still in flight without calling Hit, so they announce no attack. The filter is
// null if OnAwake never ran.
void BulletAttackSystem::Dispose() {
    if (!bulletAttackFilter_) return;
    for (hm::ecs::Entity bullet : *bulletAttackFilter_) DestroyBullet(bullet);
}

// The scene object goes back to the pool first, because its handle is stored in a component of the
// entity destroyed next.
void BulletAttackSystem::DestroyBullet(hm::ecs::Entity bullet) {
    if (const TransformComponent* transform = bullet.TryGet<TransformComponent>())
        if (SceneObject* object = transform->sceneObject.Get()) SceneObjectPool::Destroy(*object, true);
    bullet.Destroy();
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
