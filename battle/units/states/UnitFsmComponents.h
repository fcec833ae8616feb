#pragma once
// The vocabulary of the unit state machines. A unit driven by a machine carries exactly one state
// of UnitFsmComponents; systems put an event of UnitFsmEvents on it, which waits there until a
// transition of its current state consumes it; UnitFsmSystemMarkers change how a machine reacts
// and are set at spawn from the unit's row (all but Agro). A `targetEntity` may be empty or name
// a unit that has gone: the state systems check it every frame.

#include "platform/ecs/Entity.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Components {

struct UnitFsmComponents {
    struct Spawning {
        static constexpr bool kBesideArchetypes = true;
        float progress = 0.0f;  // seconds spent in the spawn animation
    };
    struct Idle {};
    struct Stunned {};
    struct Escape {};
    struct SearchingEnemy {};
    struct Patrolling {};
    struct FollowingEnemy {
        static constexpr bool kBesideArchetypes = true;
        hm::ecs::Entity targetEntity{};
    };
    struct SmartFollowingEnemy {
        static constexpr bool kBesideArchetypes = true;
        hm::ecs::Entity targetEntity{};
    };
    struct AttackingEnemy {
        static constexpr bool kBesideArchetypes = true;
        hm::ecs::Entity targetEntity{};
    };
    struct Reloading {};
    struct Dead {};
    struct Disabled {};
    struct Destroy {};  // not a machine state: the destruction removes every entity carrying it
    struct Enabled {};
};

struct UnitFsmEvents {
    struct SpawningCompleted {};
    struct EnemyFound {
        static constexpr bool kBesideArchetypes = true;
        hm::ecs::Entity targetEntity{};
    };
    struct Stun {};
    struct EnemyLost {};
    struct Stay {};
    struct CanAttackEnemy {
        static constexpr bool kBesideArchetypes = true;
        hm::ecs::Entity targetEntity{};
    };
    struct OutOfShots {};
    struct ReloadCompleted {};
    struct Died {};
    struct EscapeCompleted {};
    struct Disable {};
    struct Enable {};
    struct Activate {};
    struct StartedPatrolling {};
};

struct UnitFsmSystemMarkers {
    struct SupportDieEvent {};  // a kill gives it Died instead of an immediate destroy request
    struct Agro {};             // alerted: keeps following a target beyond its vision
    struct CanEscape {
        float escapeProbability = 0.0f;  // percent, 0 to 100
    };
    struct IsKamikaze {};
    struct DestroyOnEscape {};
    struct IsPatrols {};
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Components
