// The upgrade shop's per-frame bookkeeping: the compute system over 200 upgrade rows (visibility
// and price of each) and the availability system's scan of them, where every row is checked to
// its last condition and none can be bought (tests/allocations/UpgradesFrame.h). Target: a frame
// at most 20 us, allocating nothing.

#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "tests/allocations/UpgradesFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace bench = hm::bench;

void BM_UpgradeComputeAndAvailabilityFrame(benchmark::State& state) {
    hm::test::frames::UpgradesFrame shop;
    const bool allValid = shop.ValidRows() == hm::test::frames::UpgradesFrame::kRows;
    const long long before = hm::test::Allocations();
    for (auto _ : state) {
        shop.Frame();
        bench::Keep(shop.flags[0]->Value());
    }
    bench::Report(state, "allocs_per_frame",
                  static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(state.iterations()));
    bench::Report(state, "rows", hm::test::frames::UpgradesFrame::kRows);
    bench::Require(state, allValid && !shop.flags[0]->Value(), "the rows were not all scanned to the end");
}
BENCHMARK(BM_UpgradeComputeAndAvailabilityFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
