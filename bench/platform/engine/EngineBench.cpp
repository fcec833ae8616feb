// The engine's hot paths in a battle: the box overlaps and ray casts the spatial grid makes when
// it rebuilds its static field (60 x 60 cells of 1.875 units, one box per cell and one per link),
// a frame of the loop with many updating scene objects, and one with a battle's worth of units
// whose components are data only (a renderer, a health bar, a game-side tag), which the frame
// must not walk: target 20 us for 5000 such units beside 50 updating objects, allocation-free.

#include <benchmark/benchmark.h>

#include <random>

#include "bench/support/Bench.h"

#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Physics.h"
#include "tests/allocations/EngineFrame.h"
#include "tests/support/AllocationCounter.h"

namespace hm::engine {
namespace {

constexpr int kCells = 60;
constexpr float kCell = 1.875f;        // world units
constexpr float kHalfInner = 0.9375f;  // world units

std::unique_ptr<Engine> BattleWithWalls(int walls) {
    auto engine = std::make_unique<Engine>(EngineOptions{}, std::make_unique<HeadlessBackend>());
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, kCells * kCell);
    std::uniform_real_distribution<float> turn(0.0f, 90.0f);
    for (int i = 0; i < walls; ++i) {
        SceneObject& o = engine->Scenes().CreateObject("Wall");
        o.SetLayer(8);
        o.GetTransform().SetPosition({at(random), 0.0f, at(random)});
        o.GetTransform().SetEulerAngles({0.0f, turn(random), 0.0f});
        o.AddComponent<BoxCollider>().SetSize({3.0f, 2.0f, 0.8f});
    }
    return engine;
}

void BM_StaticFieldOverlaps(benchmark::State& state) {
    auto engine = BattleWithWalls(static_cast<int>(state.range(0)));
    const Physics& physics = engine->GetPhysics();
    long long blocked = 0;
    for (auto _ : state) {
        for (int row = 0; row < kCells; ++row)
            for (int col = 0; col < kCells; ++col) {
                const glm::vec3 c((col + 0.5f) * kCell, 0.0f, (row + 0.5f) * kCell);
                blocked += physics.CheckBox(c, glm::vec3(kHalfInner), glm::quat(1, 0, 0, 0), 1 << 8,
                                            QueryTriggerInteraction::Ignore);
                // The eight links: a box between the cell and each neighbour.
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dz = -1; dz <= 1; ++dz)
                        if (dx || dz)
                            blocked +=
                                physics.CheckBox(c + glm::vec3(dx, 0, dz) * (kCell * 0.5f), glm::vec3(kHalfInner),
                                                 glm::quat(1, 0, 0, 0), 1 << 8, QueryTriggerInteraction::Ignore);
            }
    }
    hm::bench::Keep(blocked);
    state.SetItemsProcessed(state.iterations() * kCells * kCells * 9);
    hm::bench::Report(state, "blocked_per_pass",
                      static_cast<double>(blocked) / static_cast<double>(state.iterations()));
    hm::bench::Require(state, blocked > 0 && blocked < state.iterations() * kCells * kCells * 9,
                       "the boxes found all or nothing");
}
BENCHMARK(BM_StaticFieldOverlaps)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_LineOfSightRays(benchmark::State& state) {
    auto engine = BattleWithWalls(400);
    const Physics& physics = engine->GetPhysics();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(0.0f, kCells * kCell);
    RaycastHit hit[1];
    long long hits = 0;
    for (auto _ : state) {
        const glm::vec3 from(at(random), 0.5f, at(random));
        const glm::vec3 to(at(random), 0.5f, at(random));
        const glm::vec3 d = to - from;
        hits += physics.RaycastNonAlloc(Ray(from, d), hit, glm::length(d) > 20.0f ? 20.0f : glm::length(d), 1 << 8);
    }
    hm::bench::Report(state, "hit_share", static_cast<double>(hits) / static_cast<double>(state.iterations()));
    // A short calibration run may see only hits or only misses.
    hm::bench::Require(state, state.iterations() < 1000 || (hits > 0 && hits < state.iterations()),
                       "the rays hit all or nothing");
}
BENCHMARK(BM_LineOfSightRays);

long long spins = 0;  // every Spinner update

class Spinner : public Component {
protected:
    void Update() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0.001f));
        ++spins;
    }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
    Engine engine(EngineOptions{}, std::make_unique<HeadlessBackend>());
    for (int i = 0; i < state.range(0); ++i) engine.Scenes().CreateObject("Unit").AddComponent<Spinner>();
    engine.RunFrame();  // the first frame starts the components
    const long long before = spins;
    for (auto _ : state) engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    hm::bench::Require(state, spins - before == state.iterations() * state.range(0), "an object missed its update");
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(5000);

void BM_FrameWithDataOnlyUnits(benchmark::State& state) {
    constexpr int kMovers = 50;
    test::frames::EngineFrame battle(static_cast<int>(state.range(0)), kMovers);
    const long long updatesBefore = battle.updates;
    const long long allocationsBefore = test::Allocations();
    for (auto _ : state) battle.Frame();
    hm::bench::Report(state, "allocs_per_frame",
                      static_cast<double>(test::Allocations() - allocationsBefore) / static_cast<double>(state.iterations()));
    hm::bench::Require(state, battle.updates - updatesBefore == state.iterations() * kMovers,
                       "an object missed its update");
}
BENCHMARK(BM_FrameWithDataOnlyUnits)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hm::engine
