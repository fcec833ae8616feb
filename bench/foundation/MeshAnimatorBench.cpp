// MeshAnimator::Play on 1,000 animators with 12 animations each, alternating two animations per
// call (the battle's units switching walk and attack), with and without a normalized time.
// Playing allocates nothing once every renderer's block holds the two properties
// (tests/allocations checks it; "allocs_per_play" shows it here).

#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "tests/allocations/MeshAnimatorFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int kAnimators = 1000;

void BM_MeshAnimatorPlay(benchmark::State& state) {
    const bool withTime = state.range(0) != 0;
    hm::test::frames::MeshAnimatorFrame frame(kAnimators);
    long long plays = 0;
    const long long before = hm::test::Allocations();
    for (auto _ : state) {
        frame.PlayAll(withTime);
        plays += kAnimators;
    }
    hm::bench::Report(state, "allocs_per_play",
                      static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(plays));
    state.SetItemsProcessed(plays);
    hm::bench::Require(state, frame.AllShowLastPlayed(), "a renderer does not show the animation played last");
}
BENCHMARK(BM_MeshAnimatorPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
