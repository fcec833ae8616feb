#pragma once
// The zombie state machine's shape (6 states, 12 transitions) over 5,000 units, shared by the
// steady-frame allocation test and the state-machine benchmark. Every frame an eighth of the units
// get the event that moves them on (the state systems' part), then the machine's system runs:
// Execute and the refresh after it, which allocate nothing once every buffer has grown.

#include <vector>

#include "foundation/statemachine/Fsm.h"

namespace hm::test::frames {

namespace fsm_frame {
using hm::ecs::Entity;
using Skerrow::StateMachine::Fsm;

struct ZombieBehaviourMarker {};
struct UnitComponent {
    float moveDirection[3] = {1, 0, 1};
    float lookDirection[3] = {1, 0, 1};
    float moveSpeedMultiplier = 0.5f;
    int animation = 0;
};
struct Spawning {
    float progress = 0;
};
struct SearchingEnemy {};
struct FollowingEnemy {
    Entity targetEntity;
};
struct AttackingEnemy {
    Entity targetEntity;
};
struct Reloading {};
struct Dead {};
struct SpawningCompleted {};
struct EnemyFound {
    Entity targetEntity;
};
struct EnemyLost {};
struct CanAttackEnemy {
    Entity targetEntity;
};
struct OutOfShots {};
struct ReloadCompleted {};
struct Died {};

inline void CleanUp(Entity unit) {
    UnitComponent& u = unit.Get<UnitComponent>();
    for (int k = 0; k < 3; ++k) u.moveDirection[k] = u.lookDirection[k] = 0;
    u.moveSpeedMultiplier = 0;
}

inline long long entered = 0;  // states entered, for a check that the machine did its work

inline Fsm::EntityCallback Play(int animation) {
    return [animation](Entity unit) { unit.Get<UnitComponent>().animation = animation; };
}

inline Fsm::EntityCallback Enter(int animation) {
    return [animation](Entity unit) {
        unit.Get<UnitComponent>().animation = animation;
        ++entered;
    };
}

inline void Build(Fsm& fsm) {
    fsm.AtState<Spawning>()
        .OnEnter(Enter(1))
        .Transition<SpawningCompleted, SearchingEnemy>([](SpawningCompleted&) { return SearchingEnemy{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<SearchingEnemy>()
        .OnEnter(Enter(2))
        .OnExit(Play(0))
        .Transition<EnemyFound, FollowingEnemy>([](EnemyFound& e) { return FollowingEnemy{e.targetEntity}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<FollowingEnemy>()
        .OnEnter(Enter(2))
        .OnExit(Play(0))
        .Transition<EnemyLost, SearchingEnemy>([](EnemyLost&) { return SearchingEnemy{}; })
        .Transition<CanAttackEnemy, AttackingEnemy>([](CanAttackEnemy& e) { return AttackingEnemy{e.targetEntity}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<AttackingEnemy>()
        .OnEnter(Enter(3))
        .OnExit(Play(0))
        .Transition<EnemyLost, SearchingEnemy>([](EnemyLost&) { return SearchingEnemy{}; })
        .Transition<OutOfShots, Reloading>([](OutOfShots&) { return Reloading{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<Reloading>()
        .OnEnter(Enter(4))
        .Transition<ReloadCompleted, SearchingEnemy>([](ReloadCompleted&) { return SearchingEnemy{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<Dead>().OnEnter(Enter(5));
}

// The state systems' part: the event each unit's state waits for.
inline void RaiseEvents(const std::vector<Entity>& units, int frame) {
    for (size_t i = 0; i < units.size(); ++i) {
        if ((i + static_cast<size_t>(frame)) % 8 != 0) continue;
        Entity unit = units[i];
        Entity target = units[(i + 1) % units.size()];
        if (unit.Has<Spawning>())
            unit.Set(SpawningCompleted{});
        else if (unit.Has<SearchingEnemy>())
            unit.Set(EnemyFound{target});
        else if (unit.Has<FollowingEnemy>())
            (i % 3 == 0) ? (void)unit.Set(EnemyLost{}) : (void)unit.Set(CanAttackEnemy{target});
        else if (unit.Has<AttackingEnemy>())
            (i % 2 == 0) ? (void)unit.Set(OutOfShots{}) : (void)unit.Set(EnemyLost{});
        else if (unit.Has<Reloading>())
            unit.Set(ReloadCompleted{});
    }
}

struct FsmFrame {
    static constexpr int kUnits = 5000;

    hm::ecs::World world;
    std::vector<Entity> units;
    Fsm fsm;
    int frame = 0;

    FsmFrame() : fsm(Units(), CleanUp) {
        Build(fsm);
        // The mix of states settles and every buffer reaches its size (the last growth comes
        // after some 250 frames).
        while (frame < 400) {
            RaiseEvents();
            Execute();
        }
    }

    // The state systems' part of a frame.
    void RaiseEvents() {
        fsm_frame::RaiseEvents(units, frame++);
        world.Refresh();
    }
    // The machine's part.
    void Execute() {
        fsm.Execute();
        world.Refresh();
    }
    // Every frame's events reach an eighth of the units, and each one makes a transition.
    static constexpr int kTransitionsPerFrame = kUnits / 8;

private:
    hm::ecs::Filter& Units() {
        for (int i = 0; i < kUnits; ++i) {
            Entity unit = world.CreateEntity();
            unit.Add<ZombieBehaviourMarker>();
            unit.Add<UnitComponent>();
            unit.Add<Spawning>();
            units.push_back(unit);
        }
        world.Refresh();
        return world.With<ZombieBehaviourMarker>().Build();
    }
};

}  // namespace fsm_frame

using fsm_frame::FsmFrame;

}  // namespace hm::test::frames
