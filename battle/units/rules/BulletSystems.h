#pragma once
// Bullets of ranged units (rows with a bullet speed).
//
// SpawnBulletAttackOnBulletAttackSystem (UnitBulletAttackRequestedEvent): per request of a live
// shooter whose row names a bullet template, a pooled bullet under "Bullet Attack (RUNTIME)" and
// an entity with BulletAttackComponent and TransformComponent: from the shooter's position +
// (0, 1, 0) straight towards the aimed point at BulletSpeed, lifetime = distance / speed. A shot of
// (about) zero length, or a speed that is not above 0, gets lifetime 0, no velocity and the
// shooter's facing: it lands on its first flight step instead of dividing by zero.
//
// BulletAttackSystem: each frame counts every bullet's lifetime down by the scaled frame time;
// one that has run out lands where it is: with a live shooter, one UnitAttackedEvent on the
// aimed-at unit (BulletRange 0) or one per enemy within BulletRange of the bullet, each with its
// own crit roll and never a splash; always a UnitBulletAttackedEvent; then the bullet goes back to
// its pool. The flight tests no collision and does not follow a target that moves.
//
// Main thread only.

#include <memory>
#include <vector>

#include "battle/units/components/UnitEvents.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitModel;
}
namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class QuadrantSystem;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class SpawnBulletAttackOnBulletAttackSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Bullet Attack (RUNTIME)";
    static constexpr float kMuzzleHeight = 1.0f;  // world units above the shooter's position

    struct Setup {
        Events::UnitBulletAttackRequestedEvent* unitBulletAttackRequestedEvent = nullptr;
    };
    // Throws ArgumentNullException without the event.
    explicit SpawnBulletAttackOnBulletAttackSystem(Setup setup);
    // Creates the runtime root, which survives scene loads.
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    hm::engine::SceneObject* EffectsRoot() const { return effectsRootTransform_.Get(); }

private:
    void SpawnBullet(const Events::UnitBulletAttackRequestedEvent::Args& request);
    const std::shared_ptr<const hm::engine::SceneTemplate>& TemplateOf(const Code::Units::UnitModel& model);

    Setup setup_;
    hm::engine::Ref<hm::engine::SceneObject> effectsRootTransform_;
    std::vector<std::shared_ptr<const hm::engine::SceneTemplate>> templates_;  // by unit row index
};

class BulletAttackSystem final : public hm::ecs::UpdateSystem {
public:
    struct Setup {
        Events::UnitAttackedEvent* unitAttackedEvent = nullptr;
        Events::UnitBulletAttackedEvent* bulletAttackedEvent = nullptr;
        QuadrantSystem* quadrantSystem = nullptr;
    };
    explicit BulletAttackSystem(Setup setup);
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    // Every bullet still flying goes back to its pool.
    void Dispose() override;
    void DestroyBullet(hm::ecs::Entity bullet);

private:
    void Hit(hm::ecs::Entity bullet);

    Setup setup_;
    hm::ecs::Filter* bulletAttackFilter_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
