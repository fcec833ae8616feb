// Cost of taking a copy from a warm pool and giving it back, and whether that allocates.
// Target: Instantiate + Destroy at most 100 ns, no allocation while an idle copy is available.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "tests/support/TempDir.h"

namespace {

std::atomic<long long> g_allocations{0};

// Out of line, so the compiler does not pair a replaced operator new with free() and warn.
[[gnu::noinline]] void* Allocate(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
[[gnu::noinline]] void Release(void* p) { std::free(p); }

}  // namespace

// Counts every allocation of the program, so a benchmark can report allocations per iteration.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

namespace {

using namespace Velloran::Pools;

constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

struct World {
    hm::test::TempDir dir{"hm-pool-bench"};
    std::unique_ptr<hm::engine::Engine> engine;
    std::shared_ptr<const hm::engine::SceneTemplate> bullet;

    World() {
        hm::core::Log::SetErrorsOnly(true);
        std::filesystem::create_directories(dir / "templates");
        std::ofstream(dir / "templates/Bullet.json")
            << R"({"kind": "template", "name": "Bullet", "children": [{"name": "Trail"}]})";
        hm::engine::EngineOptions options;
        options.assetsDir = dir.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        bullet = engine->GetAssets().Load<hm::engine::SceneTemplate>("templates/Bullet");
    }
    ~World() {
        SceneObjectPool::ResetForTests();
        engine.reset();
        hm::core::Log::Reset();
    }

    // Fills the pool with `idle` copies and leaves one more in use.
    void Warm(int idle) {
        std::vector<hm::engine::Ref<hm::engine::SceneObject>> copies;
        for (int i = 0; i < idle; ++i) copies.emplace_back(&SceneObjectPool::Instantiate(bullet, {}, kIdentity));
        for (auto& copy : copies) SceneObjectPool::Destroy(copy, false);
    }
};

void Run(benchmark::State& state, bool deactivate) {
    World world;
    world.Warm(static_cast<int>(state.range(0)));
    hm::engine::SceneObject& holder = world.engine->Scenes().CreateObject("Holder");
    // Once around, so every vector on the way has its capacity.
    SceneObjectPool::Destroy(SceneObjectPool::Instantiate(world.bullet, {}, kIdentity, &holder.GetTransform()),
                             deactivate);
    const long long before = g_allocations.load();
    for (auto _ : state) {
        hm::engine::SceneObject& copy =
            SceneObjectPool::Instantiate(world.bullet, {1, 0, 1}, kIdentity, &holder.GetTransform());
        SceneObjectPool::Destroy(copy, deactivate);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
}

// The pool's own path: a stack pop and push, two reparents and a move. Most of the time goes to
// the engine's world-placement arithmetic behind the reparents (the copy's placement is worked
// out again after each move; the parents' cached matrices and inverses are reused).
void BM_PoolGetAndReturn(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_PoolGetAndReturn)->Arg(1)->Arg(64);

// With deactivation, as the game gives objects back: the engine's activation callbacks run too.
void BM_PoolGetAndReturnDeactivated(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PoolGetAndReturnDeactivated)->Arg(1)->Arg(64);

}  // namespace
