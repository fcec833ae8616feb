#pragma once
// The champion's control behaviour on its scene object: a small controller on top of the
// champion's animator that walks its body straight at the closest enemy while it is in sight,
// follows the grid's flow field otherwise, swings its sword in reach and reports each hit
// (`OutputAttackTriggered`, turned into an attack by MegaKnightBehaviourSystem). An enemy within
// vision behind a wall, where the flow field ends (potential below 2), is still headed for: the
// body slides along the wall. It idles only with no enemy in vision and no flow to follow.
//
// The animator controller (template data) holds the states and answers the triggers:
//   Inactive --"Activate"--> Activating --(clip end)--> Idle --"Walking"--> Walk
//   Walk --"Idle"--> Idle;  Walk --"Sword Attack"--> SwordAttack --(clip end)--> Walk
//   any state --"Died"--> Death (held until a revive replaces the unit)
// A state's "data" gives its behaviours: {"megaKnightState": <MegaKnightAnimatorState value>}
// makes it one of the controller's states, {"attackDelay": s} makes it the attack state, whose
// hit lands s seconds of game time after each entry (none when it is left earlier).
//
// Asset fields: "body" (the Rigidbody), "animator" (the Animator), "selfCollider" (the
// BoxCollider); object paths from the template's root. Without an animator the controller does
// nothing. The body becomes solid when the activation ends; until then its collider is a trigger.
// Main thread only.

#include <cstdint>
#include <optional>

#include <glm/glm.hpp>

#include "battle/units/components/QuadrantEntityComponent.h"
#include "battle/units/components/UnitComponent.h"
#include "battle/units/components/WorldContext.h"
#include "platform/core/Signal.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace hm::engine {
class Physics;
}

namespace BWK::Hollowmere::ECS::Code::Simulation {

enum class MegaKnightAnimatorState : std::int32_t {
    Inactive = 0,
    Activating = 1,
    Idle = 2,
    Walk = 10,
    TurnRight = 11,
    TurnLeft = 12,
    SwordAttack = 30,
    Death = 100,
};

// The attack state's behaviour: one hit `attackDelay` seconds after each entry.
struct MegaKnightAttackBehaviour {
    float attackDelay = 0.0f;               // seconds from entering the state to the hit
    std::optional<float> attackTimer{};     // seconds in the state; none once the hit landed

    void OnStateEnter() { attackTimer = 0.0f; }
    // True in the update that lands the hit.
    bool OnStateUpdate(float deltaTime);
    void OnStateExit() { attackTimer.reset(); }
};

class MegaKnightControl final : public hm::engine::Component {
public:
    // The animator's parameters.
    static constexpr const char* ActivateId = "Activate";
    static constexpr const char* DiedId = "Died";
    static constexpr const char* SwordAttackId = "Sword Attack";
    static constexpr const char* WalkingId = "Walking";
    static constexpr const char* IdleId = "Idle";
    static constexpr const char* MoveSpeedId = "Move Speed";
    static constexpr float MinDistanceToMarker = 0.5f;  // world units
    static constexpr float kTurnLerpSpeed = 10.0f;      // per second
    static constexpr float kFlowFieldLeadsPotential = 1.0f;  // a potential above this: the flow leads somewhere
    static constexpr float kFlowFieldIdlePotential = 2.0f;   // below this the walk gives up

    // One controller step (the behaviour system calls it every frame).
    void OnUpdate(const WorldContext& worldContext, const Components::UnitComponent& unitComponent,
                  const Components::QuadrantEntityComponent& quadrantEntity);
    // Animation state callbacks (the animator's signals call them; tests may too).
    void OnStateEnter(const hm::engine::AnimatorState& state);
    void OnStateExit(const hm::engine::AnimatorState& state);
    // An animation event on the attack clip may land the hit instead of the delay.
    void OnAttack() { outputAttackTriggered_ = true; }
    void GotoDied() { Trigger(DiedId); }
    void Trigger(const char* id);
    // Turns the body toward `direction` (y ignored) by `lerpSpeed` × the frame's time.
    void ApplyTargetRotationRootMotion(glm::vec3 direction, float lerpSpeed);

    bool InputCanActivate() const { return inputCanActivate_; }
    void SetInputCanActivate(bool value) { inputCanActivate_ = value; }
    bool OutputAttackTriggered() const { return outputAttackTriggered_; }
    void SetOutputAttackTriggered(bool value) { outputAttackTriggered_ = value; }

    MegaKnightAnimatorState CurrentState() const { return currentState_; }
    bool IsTransitioningToNextState() const { return isTransitioningToNextState_; }
    const std::optional<glm::vec3>& TargetLookDirection() const { return targetLookDirection_; }
    glm::vec3 Velocity() const { return velocity_; }
    double LastAttackTime() const { return lastAttackTime_; }
    hm::engine::Animator* GetAnimator() const { return animator_.Get(); }
    hm::engine::Rigidbody* Body() const { return body_.Get(); }
    const MegaKnightAttackBehaviour& AttackBehaviour() const { return attack_; }

    // Where line-of-sight rays are cast; null: the engine's physics.
    void SetPhysics(const hm::engine::Physics* physics) { physics_ = physics; }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // After the animator's update: the attack state's timer, then the body's motion.
    void LateUpdate() override;

private:
    void StepWalk(const WorldContext& worldContext, const Components::UnitComponent& unit,
                  const Components::QuadrantEntityComponent& quadrant);
    bool LineOfSightClear(const WorldContext& worldContext, glm::vec3 from, glm::vec3 direction, float distance) const;
    void MoveBody(float deltaTime);

    hm::engine::Ref<hm::engine::Rigidbody> body_;
    hm::engine::Ref<hm::engine::Animator> animator_;
    hm::engine::Ref<hm::engine::BoxCollider> selfCollider_;
    const hm::engine::Physics* physics_ = nullptr;

    MegaKnightAnimatorState currentState_ = MegaKnightAnimatorState::Inactive;
    bool isTransitioningToNextState_ = false;
    std::optional<glm::vec3> targetLookDirection_{};
    glm::vec3 velocity_{0.0f};    // world units per second, while walking
    double lastAttackTime_ = 0.0;  // seconds of game time
    bool inputCanActivate_ = false;
    bool outputAttackTriggered_ = false;
    MegaKnightAttackBehaviour attack_{};
    bool inAttackState_ = false;
    hm::core::Connection entered_, exited_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
