#pragma once
// A battle-like ECS frame on 10,000 units, shared by the steady-frame allocation test and the
// ECS benchmark: units flip between two states through an event component (as the state
// machines do), move, and hand their positions to a parallel job whose results come back by id
// the frame after; 100 bones appear and are collected every frame. Once every buffer has grown,
// a frame allocates nothing.

#include <memory>

#include "platform/ecs/World.h"
#include "platform/jobs/JobScheduler.h"
#include "platform/jobs/NativeList.h"

namespace hm::test::frames {

struct Position {
    float x = 0, y = 0;
};
struct Velocity {
    float x = 0, y = 0;
};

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

// Idle units with an enemy start walking; every fourth walking unit stops and finds one again.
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
            ++transitions;
        }
        int n = 0;
        for (ecs::Entity e : *walking_) {
            if (++n % 4 != 0) continue;
            e.Remove<Walking>();
            e.Add<Idle>();
            e.Set(EnemyFound{e});
            ++transitions;
        }
    }
    long long transitions = 0;

private:
    ecs::Filter* idle_ = nullptr;
    ecs::Filter* walking_ = nullptr;
};

class BoneSystem final : public ecs::UpdateSystem {
public:
    void OnAwake() override { bones_ = &World().With<Bone>().Build(); }
    void OnUpdate(float) override {
        for (ecs::Entity e : *bones_) {
            e.Destroy();
            ++collected;
        }
        for (int i = 0; i < 100; ++i) World().CreateEntity().Add<Bone>(Bone{1});
    }
    long long collected = 0;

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
            if (Position* p = World().TryGet<Position>(row.id)) {
                p->x = row.x;
                ++writtenBack;
            }
        }
        rows_.ResizeUninitialized(static_cast<int>(units_->Count()));
        int i = 0;
        units_->ForEach<Position>([&](ecs::Entity e, Position& p) { rows_[i++] = Row{e.ID(), p.x, p.y}; });
        Row* rows = rows_.Data();
        job_ = jobs::ScheduleParallelFor(rows_.Length(), jobs::kDefaultBatchSize,
                                         [rows](int r) { rows[r].x += rows[r].y * 0.001f; });
    }
    void Dispose() override { job_.Complete(); }
    long long writtenBack = 0;

private:
    ecs::Filter* units_ = nullptr;
    jobs::NativeList<Row> rows_;
    jobs::JobHandle job_;
};

struct EcsSteadyFrame {
    static constexpr int kUnits = 10'000;
    static constexpr float kDt = 1.0f / 60.0f;  // seconds

    ecs::World world;
    std::shared_ptr<StateSystem> states;
    std::shared_ptr<BoneSystem> bones;
    std::shared_ptr<GridSystem> grid;

    EcsSteadyFrame() {
        for (int i = 0; i < kUnits; ++i) {
            ecs::Entity e = world.CreateEntity();
            e.Add<Position>(Position{0, 1});
            e.Add<Velocity>(Velocity{1, 1});
            e.Add<Idle>();
            e.Add<EnemyFound>(EnemyFound{e});
        }
        ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        states = group.Add<StateSystem>();
        group.Add<MoveSystem>();
        bones = group.Add<BoneSystem>();
        grid = group.Add<GridSystem>();
        for (int frame = 0; frame < 120; ++frame) Frame();  // every buffer reaches its size
    }

    void Frame() {
        world.Update(kDt);
        world.LateUpdate(kDt);
    }
};

}  // namespace hm::test::frames
