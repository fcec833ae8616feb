#pragma once
// The units of game logic that systems groups run.
//
// - Initializer: OnAwake once when its group starts (or, when added later, before the group's
//   next phase), Dispose when the group is removed or the world ends.
// - UpdateSystem: also OnUpdate once per frame with the frame's scaled time.
// - FixedSystem: OnUpdate once per physics step with the fixed step's time.
// - LateSystem: OnUpdate in the after-frame phase.
// A system builds its filters in OnAwake. World() is set by the group before OnAwake. An instance
// belongs to one group at a time; after Dispose it may join a new group and awake again.
// Exceptions thrown by these calls are logged by the group, which goes on with the next system.

namespace hm::ecs {

class World;
class SystemsGroup;

enum class SystemPhase { Initializer, Update, Fixed, Late };

class Initializer {
public:
    virtual ~Initializer() = default;
    virtual void OnAwake() {}
    virtual void Dispose() {}

    // The world this belongs to; only valid once added to a group.
    hm::ecs::World& World() const { return *world_; }
    virtual SystemPhase Phase() const { return SystemPhase::Initializer; }

private:
    friend class SystemsGroup;
    hm::ecs::World* world_ = nullptr;
};

class System : public Initializer {
public:
    virtual void OnUpdate(float deltaTime) = 0;

    // A disabled system keeps its place and is skipped until enabled again.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    bool enabled_ = true;
};

class UpdateSystem : public System {
public:
    SystemPhase Phase() const final { return SystemPhase::Update; }
};

class FixedSystem : public System {
public:
    SystemPhase Phase() const final { return SystemPhase::Fixed; }
};

class LateSystem : public System {
public:
    SystemPhase Phase() const final { return SystemPhase::Late; }
};

}  // namespace hm::ecs
