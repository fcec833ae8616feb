// The saved pending-drop list's JSON round trip: 100 queued rewards, each a chest of a currency,
// gems and a list of two zombie cards (three levels deep), written as the save writes it and read
// back as a load reads it. Target: a round trip within 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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
    const std::vector<PendingDrop> queue = Queue();
    for (auto _ : state) {
        const std::string text = PendingDropListJson::Serialize(queue);
        std::vector<PendingDrop> back = PendingDropListJson::Deserialize(text, "PendingDrops");
        benchmark::DoNotOptimize(back.data());
        if (back.size() != queue.size()) state.SkipWithError("entries lost in the round trip");
    }
    state.counters["entries"] = kEntries;
    state.counters["bytes"] = static_cast<double>(PendingDropListJson::Serialize(queue).size());
}
BENCHMARK(BM_PendingDropsRoundTrip100)->Unit(benchmark::kMillisecond);

}  // namespace
