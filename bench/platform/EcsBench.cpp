// The ECS against plain arrays, and what a steady frame allocates.
//
//   Move/*:       1,000,000 entities with Position and Velocity, pos += vel * dt
//   MoveHalf/*:   1,000,000 with Position, every other one also with Velocity; the plain loop
//                 runs over the 500,000 that have both, packed in two vectors
//   CreateDestroy: 1,000,000 entities with two components created, refreshed, destroyed
//   SteadyFrame:  a battle-like frame; the counter allocs_per_frame must stay 0

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/ecs/World.h"
#include "platform/jobs/JobScheduler.h"
#include "platform/jobs/NativeList.h"

namespace {

using namespace hm;

struct Position {
    float x = 0, y = 0;
};
struct Velocity {
    float x = 0, y = 0;
};

constexpr int kEntities = 1'000'000;
constexpr float kDt = 1.0f / 60.0f;

class MoveSystem final : public ecs::UpdateSystem {
public:
    void OnAwake() override { filter_ = &World().With<Position, Velocity>().Build(); }
    void OnUpdate(float dt) override {
        filter_->ForEach<Position, Velocity>([dt](Position& p, const Velocity& v) {
            p.x += v.x * dt;
            p.y += v.y * dt;
        });
    }

private:
    ecs::Filter* filter_ = nullptr;
};

void PlainLoop(benchmark::State& state, int count) {
    std::vector<Position> positions(static_cast<size_t>(count));
    std::vector<Velocity> velocities(static_cast<size_t>(count), Velocity{1, 2});
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i) {
            positions[i].x += velocities[i].x * kDt;
            positions[i].y += velocities[i].y * kDt;
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void EcsLoop(benchmark::State& state, int velocityEvery) {
    ecs::World world;
    for (int i = 0; i < kEntities; ++i) {
        ecs::Entity e = world.CreateEntity();
        e.Add<Position>();
        if (i % velocityEvery == 0) e.Add<Velocity>(Velocity{1, 2});
    }
    world.AddSystemsGroup(0).Add<MoveSystem>();
    world.Update(kDt);  // awakes the system and places the entities
    for (auto _ : state) {
        world.Update(kDt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * (kEntities / velocityEvery));
}

void Move_PlainArrays(benchmark::State& state) { PlainLoop(state, kEntities); }
void Move_Ecs(benchmark::State& state) { EcsLoop(state, 1); }
void MoveHalf_PlainArrays(benchmark::State& state) { PlainLoop(state, kEntities / 2); }
void MoveHalf_Ecs(benchmark::State& state) { EcsLoop(state, 2); }

// Game code's usual path, for comparison: entity by entity, components looked up.
void Move_EcsByEntity(benchmark::State& state) {
    ecs::World world;
    for (int i = 0; i < kEntities; ++i) {
        ecs::Entity e = world.CreateEntity();
        e.Add<Position>();
        e.Add<Velocity>(Velocity{1, 2});
    }
    world.Refresh();
    ecs::Filter& filter = world.With<Position, Velocity>().Build();
    for (auto _ : state) {
        for (ecs::Entity e : filter) {
            Position& p = e.Get<Position>();
            const Velocity& v = e.Get<Velocity>();
            p.x += v.x * kDt;
            p.y += v.y * kDt;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

void CreateDestroy(benchmark::State& state) {
    ecs::World world;
    std::vector<ecs::Entity> entities;
    entities.reserve(kEntities);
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
        entities.clear();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}

// ---- A steady battle-like frame ----

struct Idle {};
struct Walking {
    ecs::Entity target;
};
struct EnemyFound {
    ecs::Entity target;
};
struct Bone {
    float amount = 0;
};

// Units flip between two states through an event component, as the state machines do.
class StateSystem final : public ecs::UpdateSystem {
public:
    void OnAwake() override {
        idle_ = &World().With<Idle, EnemyFound>().Build();
        walking_ = &World().With<Walking>().Build();
    }
    void OnUpdate(float) override {
        for (ecs::Entity e : *idle_) {
            ecs::Entity target = e.Get<EnemyFound>().target;
            e.Remove<Idle>();
            e.Remove<EnemyFound>();
            e.Set(Walking{target});
        }
        int n = 0;
        for (ecs::Entity e : *walking_) {
            if (++n % 4 != 0) continue;
            e.Remove<Walking>();
            e.Add<Idle>();
            e.Set(EnemyFound{e});
        }
    }

private:
    ecs::Filter* idle_ = nullptr;
    ecs::Filter* walking_ = nullptr;
};

// Bones appear and are collected every frame.
class BoneSystem final : public ecs::UpdateSystem {
public:
    void OnAwake() override { bones_ = &World().With<Bone>().Build(); }
    void OnUpdate(float) override {
        for (ecs::Entity e : *bones_) e.Destroy();
        for (int i = 0; i < 100; ++i) World().CreateEntity().Add<Bone>(Bone{1});
    }

private:
    ecs::Filter* bones_ = nullptr;
};

// Copies positions into job rows, runs a parallel job over them, writes the results back by id.
class GridSystem final : public ecs::UpdateSystem {
public:
    struct Row {
        ecs::EntityID id;
        float x, y;
    };
    void OnAwake() override {
        units_ = &World().With<Position>().Build();
        rows_ = jobs::NativeList<Row>(512, jobs::Allocator::Persistent);
    }
    void OnUpdate(float) override {
        job_.Complete();
        for (const Row& row : rows_) {
            if (Position* p = World().TryGet<Position>(row.id)) p->x = row.x;
        }
        rows_.ResizeUninitialized(static_cast<int>(units_->Count()));
        int i = 0;
        units_->ForEach<Position>([&](ecs::Entity e, Position& p) { rows_[i++] = Row{e.ID(), p.x, p.y}; });
        Row* rows = rows_.Data();
        job_ = jobs::ScheduleParallelFor(rows_.Length(), jobs::kDefaultBatchSize,
                                         [rows](int r) { rows[r].x += rows[r].y * 0.001f; });
    }
    void Dispose() override { job_.Complete(); }

private:
    ecs::Filter* units_ = nullptr;
    jobs::NativeList<Row> rows_;
    jobs::JobHandle job_;
};

void SteadyFrame(benchmark::State& state) {
    ecs::World world;
    for (int i = 0; i < 10'000; ++i) {
        ecs::Entity e = world.CreateEntity();
        e.Add<Position>(Position{0, 1});
        e.Add<Velocity>(Velocity{1, 1});
        e.Add<Idle>();
        e.Add<EnemyFound>(EnemyFound{e});
    }
    ecs::SystemsGroup& group = world.AddSystemsGroup(0);
    group.Add<StateSystem>();
    group.Add<MoveSystem>();
    group.Add<BoneSystem>();
    group.Add<GridSystem>();
    for (int frame = 0; frame < 120; ++frame) world.Update(kDt);  // let every buffer reach its size
    const long long before = bench::Allocations();
    long long frames = 0;
    for (auto _ : state) {
        world.Update(kDt);
        world.LateUpdate(kDt);
        ++frames;
    }
    const long long allocations = bench::Allocations() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["allocs_total"] = static_cast<double>(allocations);
}

}  // namespace

BENCHMARK(Move_PlainArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(Move_Ecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(Move_EcsByEntity)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveHalf_PlainArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveHalf_Ecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(CreateDestroy)->Unit(benchmark::kMillisecond);
BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);
