// The saved pending-drop list's JSON round trip: 100 queued rewards, each a chest of a currency,
// gems and a list of two zombie cards (three levels deep), written as the save writes it and read
// back as a load reads it. Target: a round trip within 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/Bench.h"
#include "foundation/drops/PendingDropListJson.h"
#include "platform/core/Log.h"

namespace {

using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;
using Velloran::DropSystem::PendingDrop;
using Velloran::DropSystem::PendingDropListJson;

constexpr int kEntries = 100;

std::vector<PendingDrop> Queue() {
    std::vector<PendingDrop> list;
    for (int i = 0; i < kEntries; ++i) {
        const Drop cards = Drop::LootBox("list", "list", std::vector<Drop>{Drop::Int("zombie_card", "Walker", 3 + i),
                                                                           Drop::Int("zombie_card", "Runner", 1)});
        const Drop chest = Drop::LootBox(
            "chest", "Wood_Chest",
            std::vector<Drop>{Drop::BigDouble("currency", "Bones", BigDouble(1250.5 * (i + 1))),
                              Drop::Int("hard_currency", "Gems", 5), cards});
        list.push_back({.dropSourceType = i % 2 ? DropSourceType::Ads : DropSourceType::InGame,
                        .dropSourceName = "level_completion_chest",
                        .dropSourceKey = i % 3 ? std::nullopt : std::optional<std::string>("Store_Chest_" + std::to_string(i)),
                        .drop = chest});
    }
    return list;
}

void BM_PendingDropsRoundTrip100(benchmark::State& state) {
    hm::core::Log::SetErrorsOnly(true);
    std::vector<PendingDrop> queue = Queue();
    hm::bench::Hide(queue);
    size_t read = 0;
    for (auto _ : state) {
        const std::string text = PendingDropListJson::Serialize(queue);
        const std::vector<PendingDrop> back = PendingDropListJson::Deserialize(text, "PendingDrops");
        hm::bench::Keep(back);
        read += back.size();
    }
    hm::bench::Require(state, read == state.iterations() * queue.size(), "entries lost in the round trip");
    hm::bench::Report(state, "bytes", static_cast<double>(PendingDropListJson::Serialize(queue).size()));
}
BENCHMARK(BM_PendingDropsRoundTrip100)->Unit(benchmark::kMillisecond);

// The two halves, shown without a target.
void BM_PendingDropsWrite100(benchmark::State& state) {
    std::vector<PendingDrop> queue = Queue();
    hm::bench::Hide(queue);
    for (auto _ : state) hm::bench::Keep(PendingDropListJson::Serialize(queue));
}
BENCHMARK(BM_PendingDropsWrite100)->Unit(benchmark::kMillisecond);

void BM_PendingDropsRead100(benchmark::State& state) {
    std::string text = PendingDropListJson::Serialize(Queue());
    hm::bench::Hide(text);
    for (auto _ : state) hm::bench::Keep(PendingDropListJson::Deserialize(text, "PendingDrops"));
}
BENCHMARK(BM_PendingDropsRead100)->Unit(benchmark::kMillisecond);

}  // namespace
