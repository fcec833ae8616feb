// Fsm::Execute over 5,000 units in the zombie machine's shape: 6 states, 12 transitions. Every
// frame an eighth of the units get the event that moves them on (the state systems' work, not
// timed); the timed part is the machine's system: Execute and the refresh after it. The counter
// allocs_per_frame must stay 0. Target: at most 0.3 ms per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "foundation/statemachine/Fsm.h"

namespace {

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

constexpr int kUnits = 5000;

void CleanUp(Entity unit) {
    UnitComponent& u = unit.Get<UnitComponent>();
    for (int k = 0; k < 3; ++k) u.moveDirection[k] = u.lookDirection[k] = 0;
    u.moveSpeedMultiplier = 0;
}

Fsm::EntityCallback Play(int animation) {
    return [animation](Entity unit) { unit.Get<UnitComponent>().animation = animation; };
}

void Build(Fsm& fsm) {
    fsm.AtState<Spawning>()
        .OnEnter(Play(1))
        .Transition<SpawningCompleted, SearchingEnemy>([](SpawningCompleted&) { return SearchingEnemy{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<SearchingEnemy>()
        .OnEnter(Play(2))
        .OnExit(Play(0))
        .Transition<EnemyFound, FollowingEnemy>([](EnemyFound& e) { return FollowingEnemy{e.targetEntity}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<FollowingEnemy>()
        .OnEnter(Play(2))
        .OnExit(Play(0))
        .Transition<EnemyLost, SearchingEnemy>([](EnemyLost&) { return SearchingEnemy{}; })
        .Transition<CanAttackEnemy, AttackingEnemy>([](CanAttackEnemy& e) { return AttackingEnemy{e.targetEntity}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<AttackingEnemy>()
        .OnEnter(Play(3))
        .OnExit(Play(0))
        .Transition<EnemyLost, SearchingEnemy>([](EnemyLost&) { return SearchingEnemy{}; })
        .Transition<OutOfShots, Reloading>([](OutOfShots&) { return Reloading{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<Reloading>()
        .OnEnter(Play(4))
        .Transition<ReloadCompleted, SearchingEnemy>([](ReloadCompleted&) { return SearchingEnemy{}; })
        .Transition<Died, Dead>([](Died&) { return Dead{}; });
    fsm.AtState<Dead>().OnEnter(Play(5));
}

// The state systems' part: the event each unit's state waits for.
void RaiseEvents(const std::vector<Entity>& units, int frame) {
    for (size_t i = 0; i < units.size(); ++i) {
        if ((i + static_cast<size_t>(frame)) % 8 != 0) continue;
        Entity unit = units[i];
        Entity target = units[(i + 1) % units.size()];
        if (unit.Has<Spawning>()) unit.Set(SpawningCompleted{});
        else if (unit.Has<SearchingEnemy>()) unit.Set(EnemyFound{target});
        else if (unit.Has<FollowingEnemy>()) (i % 3 == 0) ? (void)unit.Set(EnemyLost{}) : (void)unit.Set(CanAttackEnemy{target});
        else if (unit.Has<AttackingEnemy>()) (i % 2 == 0) ? (void)unit.Set(OutOfShots{}) : (void)unit.Set(EnemyLost{});
        else if (unit.Has<Reloading>()) unit.Set(ReloadCompleted{});
    }
}

void FsmExecute(benchmark::State& state) {
    hm::ecs::World world;
    std::vector<Entity> units;
    for (int i = 0; i < kUnits; ++i) {
        Entity unit = world.CreateEntity();
        unit.Add<ZombieBehaviourMarker>();
        unit.Add<UnitComponent>();
        unit.Add<Spawning>();
        units.push_back(unit);
    }
    world.Refresh();
    Fsm fsm(world.With<ZombieBehaviourMarker>().Build(), CleanUp);
    Build(fsm);
    int frame = 0;
    for (; frame < 200; ++frame) {  // reach the steady mix of states and every buffer's size
        RaiseEvents(units, frame);
        world.Refresh();
        fsm.Execute();
        world.Refresh();
    }
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RaiseEvents(units, frame++);
        world.Refresh();
        const long long before = hm::bench::Allocations();
        state.ResumeTiming();
        fsm.Execute();
        world.Refresh();
        allocations += hm::bench::Allocations() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["transitions_per_frame"] = kUnits / 8.0;
}

}  // namespace

BENCHMARK(FsmExecute)->Unit(benchmark::kMicrosecond);
