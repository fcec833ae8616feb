// Cost of taking a copy from a warm pool and giving it back. Target: Instantiate + Destroy at
// most 100 ns; no allocation while an idle copy is available (tests/allocations checks it;
// "allocs/iter" shows it here).

#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "tests/allocations/PoolFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

void Run(benchmark::State& state, bool deactivate) {
    hm::test::frames::PoolFrame pool(static_cast<int>(state.range(0)), deactivate);
    const hm::engine::SceneObject* first = &pool.GetAndReturn();
    long long reused = 0;
    const long long before = hm::test::Allocations();
    for (auto _ : state) reused += &pool.GetAndReturn() == first;
    hm::bench::Report(state, "allocs/iter",
                      static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(state.iterations()));
    // Last in, first out: the same idle copy goes out and comes back every time.
    hm::bench::Require(state, reused == static_cast<long long>(state.iterations()),
                       "the pool handed out a copy other than the one given back");
}

// The pool's own path: a stack pop and push, two reparents and a move.
void BM_PoolGetAndReturn(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_PoolGetAndReturn)->Arg(1)->Arg(64);

// With deactivation, as the game gives objects back: the engine's activation callbacks run too.
void BM_PoolGetAndReturnDeactivated(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_PoolGetAndReturnDeactivated)->Arg(1)->Arg(64);

}  // namespace
