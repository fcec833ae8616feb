// Frame-end delivery of global events and variables, and a full save of many variables.
// The frame end allocates nothing (tests/allocations checks it); "allocs_per_frame" shows it here.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Bench.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"
#include "tests/allocations/GlobalsFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace bench = hm::bench;
using namespace Skerrow::Globals;
using Brindlewick::Modules::SaveGame::GameSaver;
using Brindlewick::Modules::SaveGame::MemoryPlayerPrefs;
using hm::test::frames::GlobalsFrame;

void BM_FrameEnd_50Events_500Variables_10Changing(benchmark::State& state) {
    GlobalsFrame globals;
    // The counters are compared as differences from here, so anything counted while the fixture
    // was built does not matter.
    const long long payloads = globals.payloads, changes = globals.changes;
    // Read after the fixture exists, so its own allocations stay out of the per-frame figure.
    const long long before = hm::test::Allocations();
    for (auto _ : state) globals.Frame();
    const auto frames = static_cast<long long>(state.iterations());
    bench::Report(state, "allocs_per_frame",
                  static_cast<double>(hm::test::Allocations() - before) / static_cast<double>(frames));
    // Every event delivers its two payloads of the frame before, every changed variable its value.
    bench::Require(state,
                   globals.payloads - payloads == 2 * GlobalsFrame::kEvents * frames &&
                       globals.changes - changes == GlobalsFrame::kChanging * frames,
                   "a frame end did not deliver every payload and change");
}
BENCHMARK(BM_FrameEnd_50Events_500Variables_10Changing)->Unit(benchmark::kMicrosecond);

void BM_FullSave_2000Variables(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    MemoryPlayerPrefs prefs;
    // Null stands where the cloud benchmarks pass a games service, so the in-memory prefs are the
    // only store given here.
    GameSaver::Configure({nullptr, &prefs, {}});
    GameSaver::Load();
    // Each variable has its own heap object, so its address stays the same while the vector grows.
    std::vector<std::unique_ptr<GlobalVariableBigDouble>> variables;
    for (int i = 0; i < 2000; ++i) {
        // Keys are unique and of equal length: 28 fixed characters plus four digits, 1000 to 2999,
        // make 32. Defaults run from 1.5e20 to 3e23.
        variables.push_back(std::make_unique<GlobalVariableBigDouble>(
            GlobalVariableBigDouble::Setup{.name = "v" + std::to_string(i),
                                           .customKey = "0123456789abcdef0123456789ab" + std::to_string(1000 + i),
                                           .defaultValue = Skerrow::Numeric::BigDouble(1.5e20 * (i + 1)),
                                           .autoSave = true}));
    }
    const GlobalVariableBigDouble& last = *variables.back();
    // Removes any value already stored under this key, so finding one after the loop shows that
    // SaveNow wrote it.
    GameSaver::DeleteKey(last.Key());
    for (auto _ : state) GlobalsSaveControl::SaveNow();
    bench::Require(state, last.HasPlayerPrefsValue(), "the save did not write every variable");
    // Counts variables, not saves, so the reported rate is variables per second.
    state.SetItemsProcessed(static_cast<long long>(state.iterations()) * 2000);
    GlobalsSaveControl::Reset();
    // GameSaver was given the address of the local prefs, so it is reset before they go out of
    // scope.
    GameSaver::Reset();
}
BENCHMARK(BM_FullSave_2000Variables)->Unit(benchmark::kMillisecond);

}  // namespace
