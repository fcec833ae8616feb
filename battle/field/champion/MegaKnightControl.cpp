/*
 * Runs a state machine that mirrors the animator's. OnUpdate chooses triggers and stores the
 * wanted look direction and velocity, the animator's enter and exit signals keep currentState_ in
 * step, and LateUpdate applies the stored values to the rigidbody. Between a Trigger call and the
 * next entry into a state with a megaKnightState value, OnUpdate decides nothing. A landed hit is
 * left in outputAttackTriggered_ for the caller to read and clear.
 */
#include "battle/field/champion/MegaKnightControl.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

namespace {

using State = MegaKnightAnimatorState;

constexpr const char* kStateKey = "megaKnightState";
constexpr const char* kAttackDelayKey = "attackDelay";
constexpr float kEyeHeight = 0.1f;  // a line of sight runs this high, as the other units' do
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// None when the key is absent or not an integer. A number outside the enum is still cast, and both
// switches over currentState_ send it to their default branch.
std::optional<State> StateOf(const hm::engine::AnimatorState& state) {
    const auto found = state.data.find(kStateKey);
    if (found == state.data.end() || !found->is_number_integer()) return std::nullopt;
    return static_cast<State>(found->get<std::int32_t>());
}

std::optional<float> AttackDelayOf(const hm::engine::AnimatorState& state) {
    const auto found = state.data.find(kAttackDelayKey);
    if (found == state.data.end() || !found->is_number()) return std::nullopt;
    return found->get<float>();
}

glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

double GameTime() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    return engine ? engine->GetTime().TimeSinceStart() : 0.0;
}

// Zero without an engine, so the attack timer stands still and the body does not turn.
float FrameTime() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    return engine ? engine->GetTime().DeltaTime() : 0.0f;
}

}  // namespace

// ---- MegaKnightAttackBehaviour ----

bool MegaKnightAttackBehaviour::OnStateUpdate(float deltaTime) {
    // With a delay of 0.5 and updates of 0.2 the timer reads 0.2, 0.4, then 0.6, so the third
    // update lands the hit. Emptying the timer then keeps later updates from landing a second one
    // before the next entry.
    if (!attackTimer) return false;
    *attackTimer += deltaTime;
    if (*attackTimer < attackDelay) return false;
    attackTimer.reset();
    return true;
}

// ---- MegaKnightControl ----

void MegaKnightControl::Load(hm::engine::ComponentReader& reader) {
    reader.ComponentRef("body", body_);
    reader.ComponentRef("animator", animator_);
    reader.ComponentRef("selfCollider", selfCollider_);
}

// The fields are reset before the signals are connected and the default state is played, so a
// state entry reported by Play is not overwritten by the reset.
void MegaKnightControl::OnEnable() {
    currentState_ = State::Inactive;
    isTransitioningToNextState_ = false;
    lastAttackTime_ = 0.0;
    targetLookDirection_ = Flat(GetTransform().Rotation() * kForward);
    velocity_ = glm::vec3(0.0f);
    inputCanActivate_ = false;
    outputAttackTriggered_ = false;
    attack_.OnStateExit();
    inAttackState_ = false;
    if (hm::engine::BoxCollider* collider = selfCollider_.Get()) collider->SetIsTrigger(true);
    hm::engine::Animator* animator = animator_.Get();
    if (!animator) return;
    entered_ = animator->StateEntered.Connect([this](const hm::engine::AnimatorState& s) { OnStateEnter(s); });
    exited_ = animator->StateExited.Connect([this](const hm::engine::AnimatorState& s) { OnStateExit(s); });
    // A pooled body comes back in whatever state it left in (a revived champion in Death).
    if (const auto& controller = animator->Controller(); controller && !controller->DefaultState().empty()) {
        // A trigger left set from the earlier use could otherwise pull the animator straight out
        // of the default state.
        for (const std::string& trigger : controller->Triggers()) animator->ResetTrigger(trigger);
        animator->Play(controller->DefaultState());
    }
}

void MegaKnightControl::OnDisable() {
    // Both handlers capture this, so the connections are held only while the component is enabled;
    // OnEnable makes new ones.
    entered_.Reset();
    exited_.Reset();
}

void MegaKnightControl::Trigger(const char* id) {
    // Set even when there is no animator to answer. OnStateEnter and OnEnable are what clear it,
    // so until one of them runs OnUpdate returns at once.
    isTransitioningToNextState_ = true;
    if (hm::engine::Animator* animator = animator_.Get()) animator->SetTrigger(id);
}

void MegaKnightControl::OnStateEnter(const hm::engine::AnimatorState& state) {
    // A state without the key changes neither the current state nor the transition flag, so
    // passing through one does not restart decisions.
    if (const std::optional<State> entered = StateOf(state)) {
        currentState_ = *entered;
        isTransitioningToNextState_ = false;
    }
    // The presence of a delay marks the attack state, not its size: with 0 the hit lands in the
    // first timer update after entry.
    if (const std::optional<float> delay = AttackDelayOf(state)) {
        attack_.attackDelay = *delay;
        attack_.OnStateEnter();
        inAttackState_ = true;
    }
}

void MegaKnightControl::OnStateExit(const hm::engine::AnimatorState& state) {
    if (StateOf(state) == State::Activating)
        if (hm::engine::BoxCollider* collider = selfCollider_.Get()) collider->SetIsTrigger(false);
    if (AttackDelayOf(state)) {
        attack_.OnStateExit();
        inAttackState_ = false;
    }
}

void MegaKnightControl::OnUpdate(const WorldContext& worldContext, const Components::UnitComponent& unit,
                                 const Components::QuadrantEntityComponent& quadrant) {
    // Waiting here keeps one decision from raising its trigger again in every frame until the
    // animator has changed state.
    if (isTransitioningToNextState_) return;
    switch (currentState_) {
        case State::Inactive:
            if (inputCanActivate_) Trigger(ActivateId);
            break;
        case State::Idle: {
            bool enemyInSight = false;
            if (!quadrant.closestEntity.IsNull()) {
                const float distance = glm::length(Flat(quadrant.closestEntityPosition - GetTransform().Position()));
                enemyInSight = distance < unit.parameters.visionRange;
            }
            // Either reason is enough: a potential of 3 starts the walk with no enemy around,
            // while exactly 1 does not.
            if (enemyInSight || static_cast<float>(quadrant.potential) > kFlowFieldLeadsPotential) Trigger(WalkingId);
            break;
        }
        case State::Walk:
            StepWalk(worldContext, unit, quadrant);
            break;
        case State::SwordAttack: {
            // Cleared first, so each early break below leaves no direction and MoveBody stops the
            // turning instead of following an old target.
            targetLookDirection_.reset();
            if (quadrant.closestEntity.IsNull()) break;
            const glm::vec3 toEnemy = Flat(quadrant.closestEntityPosition - GetTransform().Position());
            const glm::vec3 forward = Flat(GetTransform().Rotation() * kForward);
            // Normalizing a zero vector would divide by zero and pass NaN on to the rotation.
            if (glm::length(toEnemy) <= 0.0f || glm::length(forward) <= 0.0f) break;
            // Below 90 degrees is a positive cosine; comparing it to 0 keeps an enemy square to
            // the side out, which acos' rounding would not.
            if (glm::dot(glm::normalize(toEnemy), glm::normalize(forward)) > 0.0f)
                targetLookDirection_ = glm::normalize(toEnemy);
            break;
        }
        default:
            break;
    }
}

// The order of the branches is their priority: attack in reach, walk straight at a visible enemy,
// push on against a wall, idle, and last follow the flow field.
void MegaKnightControl::StepWalk(const WorldContext& worldContext, const Components::UnitComponent& unit,
                                 const Components::QuadrantEntityComponent& quadrant) {
    const Components::UnitParameters& parameters = unit.parameters;
    const glm::vec3 self = GetTransform().Position();
    glm::vec3 direction(0.0f);
    float distance = 0.0f;
    bool clear = false;
    if (!quadrant.closestEntity.IsNull()) {
        const glm::vec3 toEnemy = Flat(quadrant.closestEntityPosition - self);
        distance = glm::length(toEnemy);
        // Standing on the enemy's spot there is nothing in between and nowhere to turn.
        direction = distance > 0.0f ? toEnemy / distance : glm::vec3(0.0f);
        // The distance test comes first, so a ray with a zero direction is not cast.
        clear = distance <= 0.0f || LineOfSightClear(worldContext, self, direction, distance);
    }

    // Without an enemy distance keeps its initial 0, which would pass the range test, hence the
    // separate null check. In the attack test below, clear does the same job.
    const bool inVision = !quadrant.closestEntity.IsNull() && distance < parameters.visionRange;
    const bool flowEnds = static_cast<float>(quadrant.potential) < kFlowFieldIdlePotential;
    float moveSpeed = 0.0f;
    if (clear && distance < parameters.attackRange) {
        const double now = GameTime();
        // With attackSpeed 1.5 and the last swing at 10.0, the next may start once game time is
        // past 11.5. The interval counts from the trigger, not from the hit.
        if (now - lastAttackTime_ > static_cast<double>(parameters.attackSpeed)) {
            lastAttackTime_ = now;
            Trigger(SwordAttackId);
        }
        if (distance > 0.0f) targetLookDirection_ = direction;
    } else {
        moveSpeed = parameters.speed;
        if (clear && inVision) {
            velocity_ = direction * parameters.speed;
            if (distance > 0.0f) targetLookDirection_ = direction;
        } else if (flowEnds && inVision) {
            // Behind a wall where the flow field gives no lead. Idling would not last: Idle walks
            // again for any enemy in vision, and the champion would stand flipping between the
            // two. Head for the enemy instead; colliders have no friction, so the body slides
            // along the wall until the line clears or the flow field takes over.
            velocity_ = direction * parameters.speed;
            // No zero check is needed: this branch is reached only with clear false, which implies
            // a distance above 0.
            targetLookDirection_ = direction;
        } else if (flowEnds) {
            Trigger(IdleId);
            // The state stays Walk until the animator enters Idle, and MoveBody applies velocity_
            // during that time, so an old value would keep the body moving.
            velocity_ = glm::vec3(0.0f);
        } else {
            const glm::vec3 flow = Flat(quadrant.flowVector);
            // The flow vector is not normalized, so its length scales the speed: length 0.5 at
            // speed 4 gives 2 units per second. A zero vector stops the body and keeps the
            // previous look direction.
            velocity_ = flow * parameters.speed;
            if (glm::length(flow) > 0.0f) targetLookDirection_ = glm::normalize(flow);
        }
    }
    if (hm::engine::Animator* animator = animator_.Get()) animator->SetFloat(MoveSpeedId, moveSpeed);
}

bool MegaKnightControl::LineOfSightClear(const WorldContext& worldContext, glm::vec3 from, glm::vec3 direction,
                                         float distance) const {
    const hm::engine::Physics& physics = physics_ ? *physics_ : hm::engine::Engine::Instance().GetPhysics();
    // The direction is flat, so the whole ray runs at this height whatever the body's own height.
    // Only layers in the given mask can block it.
    const glm::vec3 eye = glm::vec3(from.x, kEyeHeight, from.z);
    return !physics.Raycast(hm::engine::Ray(eye, direction), distance, worldContext.staticColliderLayerMask);
}

void MegaKnightControl::ApplyTargetRotationRootMotion(glm::vec3 direction, float lerpSpeed) {
    hm::engine::Rigidbody* body = body_.Get();
    const glm::vec3 flat = Flat(direction);
    if (!body || glm::length(flat) <= 0.0f) return;
    const glm::quat target = glm::quatLookAtLH(glm::normalize(flat), kUp);  // +z along the direction
    // The share of the remaining turn made this frame: 0.02 s at speed 10 gives 0.2, and frames of
    // 0.1 s or longer finish the turn. The clamp stops a long frame from overshooting.
    const float t = std::clamp(FrameTime() * lerpSpeed, 0.0f, 1.0f);
    body->MoveRotation(glm::slerp(body->Rotation(), target, t));
}

void MegaKnightControl::LateUpdate() {
    const float deltaTime = FrameTime();
    if (inAttackState_ && attack_.OnStateUpdate(deltaTime)) outputAttackTriggered_ = true;
    MoveBody(deltaTime);
}

void MegaKnightControl::MoveBody(float) {
    hm::engine::Rigidbody* body = body_.Get();
    if (!body) return;
    // Goes by the current state and not by the transition flag, so during a transition the body
    // still moves by the rules of the state it is leaving.
    switch (currentState_) {
        case State::SwordAttack:
            if (targetLookDirection_)
                ApplyTargetRotationRootMotion(*targetLookDirection_, kTurnLerpSpeed);
            else
                body->SetAngularVelocity(glm::vec3(0.0f));
            // The clips carry no root motion of their own: the swing stands.
            body->SetVelocity(glm::vec3(0.0f));
            break;
        case State::Walk:
            if (targetLookDirection_) ApplyTargetRotationRootMotion(*targetLookDirection_, kTurnLerpSpeed);
            body->SetVelocity(velocity_);
            break;
        default:
            // Written again in every late update, so speed picked up from a collision does not
            // last in states such as Idle or Death.
            body->SetAngularVelocity(glm::vec3(0.0f));
            body->SetVelocity(glm::vec3(0.0f));
            break;
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
