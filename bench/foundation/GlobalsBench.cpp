// Frame-end delivery of global events and variables, and a full save of many variables.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"

// Counts allocations to show a steady frame makes none. GCC cannot see that new and delete
// below pair malloc with free, hence the pragma.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Skerrow::Globals;
using Brindlewick::Modules::SaveGame::GameSaver;
using Brindlewick::Modules::SaveGame::MemoryPlayerPrefs;

struct Payload {
    int unit;
    float amount;
};
class BenchEvent : public NextFrameEvent<Payload> {
public:
    using NextFrameEvent<Payload>::NextFrameEvent;
};

void BM_FrameEnd_50Events_500Variables_10Changing(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    MemoryPlayerPrefs prefs;
    GameSaver::Configure({nullptr, &prefs, {}});
    GameSaver::Load();
    std::vector<std::unique_ptr<BenchEvent>> events;
    std::vector<std::unique_ptr<GlobalVariableInt>> variables;
    long long delivered = 0;
    for (int i = 0; i < 50; ++i) {
        events.push_back(std::make_unique<BenchEvent>("e" + std::to_string(i)));
        events.back()->Subscribe([&](const std::vector<Payload>& batch) { delivered += static_cast<long long>(batch.size()); });
    }
    for (int i = 0; i < 500; ++i) {
        variables.push_back(std::make_unique<GlobalVariableInt>(
            GlobalVariableInt::Setup{.name = "v" + std::to_string(i), .customKey = std::to_string(i)}));
        variables.back()->Subscribe([&](const int&) { ++delivered; });
        (void)variables.back()->Value();
    }
    int tick = 0;
    auto frame = [&] {
        ++tick;
        for (int i = 0; i < 10; ++i) variables[static_cast<size_t>(i * 50)]->SetValue(tick);
        for (auto& e : events) {
            e->NextFrame({tick, 1.0f});
            e->NextFrame({tick, 2.0f});
        }
        GlobalsUpdater::ProcessFrameEnd();
    };
    for (int i = 0; i < 20; ++i) frame();  // lists grow to their steady size
    const long long before = g_allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    benchmark::DoNotOptimize(delivered);
    GlobalsUpdater::Reset();
    GlobalsSaveControl::Reset();
    GameSaver::Reset();
}
BENCHMARK(BM_FrameEnd_50Events_500Variables_10Changing)->Unit(benchmark::kMicrosecond);

void BM_FullSave_2000Variables(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    MemoryPlayerPrefs prefs;
    GameSaver::Configure({nullptr, &prefs, {}});
    GameSaver::Load();
    std::vector<std::unique_ptr<GlobalVariableBigDouble>> variables;
    for (int i = 0; i < 2000; ++i) {
        variables.push_back(std::make_unique<GlobalVariableBigDouble>(GlobalVariableBigDouble::Setup{
            .name = "v" + std::to_string(i),
            .customKey = "0123456789abcdef0123456789ab" + std::to_string(1000 + i),
            .defaultValue = Skerrow::Numeric::BigDouble(1.5e20 * (i + 1)),
            .autoSave = true}));
    }
    for (auto _ : state) GlobalsSaveControl::SaveNow();
    GlobalsSaveControl::Reset();
    GameSaver::Reset();
}
BENCHMARK(BM_FullSave_2000Variables)->Unit(benchmark::kMillisecond);

}  // namespace
