// The ECS against plain arrays, and a steady frame.
//
//   Move:          1,000,000 entities with Position and Velocity, pos += vel * dt, against the same
//                  loop over four float arrays (x, y of each); "ratio" = ECS / arrays
//   MoveHalf:      1,000,000 with Position, every other one also with Velocity; the arrays hold
//                  the 500,000 that have both, packed
//   EcsByEntity:   game code's usual path, entity by entity with component look-ups
//   CreateDestroy: 1,000,000 entities with two components created, refreshed, destroyed
//   SteadyFrame:   a battle-like frame (tests/allocations checks that it allocates nothing)
//
// Both variants of a pair start from zero and run the same number of updates, so every entity
// ends where its array element does, to the bit: the case fails otherwise.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/Bench.h"
#include "platform/ecs/World.h"
#include "tests/allocations/EcsSteadyFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace hm;
using test::frames::MoveSystem;
using test::frames::Position;
using test::frames::Velocity;

constexpr int kEntities = 1'000'000;
constexpr float kDt = 1.0f / 60.0f;  // seconds
constexpr Velocity kVelocity{1, 2};

// The floor: what a careful engineer writes without an ECS, one array per float.
struct PlainArrays {
    std::vector<float> px, py, vx, vy;

    explicit PlainArrays(int count)
        : px(static_cast<size_t>(count)),
          py(static_cast<size_t>(count)),
          vx(static_cast<size_t>(count), kVelocity.x),
          vy(static_cast<size_t>(count), kVelocity.y) {}

    long long Update() {
        const float dt = bench::Opaque(kDt);
        const size_t count = px.size();
        float* x = px.data();
        float* y = py.data();
        const float* u = vx.data();
        const float* v = vy.data();
        for (size_t i = 0; i < count; ++i) {
            x[i] += u[i] * dt;
            y[i] += v[i] * dt;
        }
        bench::Keep(*x);
        return static_cast<long long>(count);
    }
};

// Entities made in the order of the floor's elements; every `velocityEvery`-th one moves.
struct EcsMovers {
    ecs::World world;
    std::vector<ecs::Entity> moving;

    explicit EcsMovers(int velocityEvery) {
        for (int i = 0; i < kEntities; ++i) {
            ecs::Entity e = world.CreateEntity();
            e.Add<Position>();
            if (i % velocityEvery != 0) continue;
            e.Add<Velocity>(kVelocity);
            moving.push_back(e);
        }
        world.AddSystemsGroup(0).Add<MoveSystem>();
        world.Refresh();
    }

    long long Update() {
        world.Update(bench::Opaque(kDt));
        return static_cast<long long>(moving.size());
    }

    // Every moving entity where the floor's element is.
    bool SameAs(const PlainArrays& floor) {
        if (floor.px.size() != moving.size()) return false;
        for (size_t i = 0; i < moving.size(); ++i) {
            const Position& p = moving[i].Get<Position>();
            if (p.x != floor.px[i] || p.y != floor.py[i]) return false;
        }
        return !moving.empty() && floor.px.back() != 0;
    }
};

void MoveCompared(benchmark::State& state, int velocityEvery) {
    EcsMovers ecs(velocityEvery);
    PlainArrays floor(kEntities / velocityEvery);
    bench::Compare(
        state, "ecs", [&] { return ecs.Update(); }, "arrays", [&] { return floor.Update(); });
    bench::Require(state, ecs.SameAs(floor), "the ECS and the arrays did not do the same updates");
}

void BM_Move_EcsVsArrays(benchmark::State& state) { MoveCompared(state, 1); }
void BM_MoveHalf_EcsVsArrays(benchmark::State& state) { MoveCompared(state, 2); }

void BM_Move_EcsByEntity(benchmark::State& state) {
    ecs::World world;
    for (int i = 0; i < kEntities; ++i) {
        ecs::Entity e = world.CreateEntity();
        e.Add<Position>();
        e.Add<Velocity>(kVelocity);
    }
    world.Refresh();
    ecs::Filter& filter = world.With<Position, Velocity>().Build();
    long long moved = 0;
    for (auto _ : state) {
        const float dt = bench::Opaque(kDt);
        for (ecs::Entity e : filter) {
            Position& p = e.Get<Position>();
            const Velocity& v = e.Get<Velocity>();
            p.x += v.x * dt;
            p.y += v.y * dt;
            ++moved;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(moved);
    bench::Require(state, moved == static_cast<long long>(state.iterations()) * kEntities, "not every entity moved");
}

void BM_CreateDestroy(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> entities;
    entities.reserve(kEntities);
    long long destroyed = 0;
    for (auto _ : state) {
        for (int i = 0; i < kEntities; ++i) {
            ecs::Entity e = world.CreateEntity();
            e.Add<Position>(Position{1, 2});
            e.Add<Velocity>();
            entities.push_back(e);
        }
        world.Refresh();
        for (ecs::Entity e : entities) e.Destroy();
        world.Refresh();
        destroyed += static_cast<long long>(entities.size()) - static_cast<long long>(world.EntityCount());
        entities.clear();
    }
    state.SetItemsProcessed(destroyed);
    bench::Require(state, destroyed == static_cast<long long>(state.iterations()) * kEntities,
                   "not every entity was made and destroyed");
}

void BM_SteadyFrame(benchmark::State& state) {
    test::frames::EcsSteadyFrame frame;
    const long long transitions = frame.states->transitions;
    const long long collected = frame.bones->collected;
    const long long before = test::Allocations();
    for (auto _ : state) frame.Frame();
    const double frames = static_cast<double>(state.iterations());
    bench::Report(state, "allocs_per_frame", static_cast<double>(test::Allocations() - before) / frames);
    bench::Report(state, "transitions_per_frame",
                  static_cast<double>(frame.states->transitions - transitions) / frames);
    bench::Report(state, "bones_per_frame", static_cast<double>(frame.bones->collected - collected) / frames);
    bench::Require(state, frame.bones->collected - collected == 100 * static_cast<long long>(state.iterations()),
                   "the bones were not collected every frame");
}

}  // namespace

BENCHMARK(BM_Move_EcsVsArrays)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_MoveHalf_EcsVsArrays)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_Move_EcsByEntity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SteadyFrame)->Unit(benchmark::kMicrosecond);
