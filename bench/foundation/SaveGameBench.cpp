// Save and load of a full saved game through the cloud gateway: 2,000 keys of 100 characters,
// with the file-backed games service (durable commits) underneath.
#include <benchmark/benchmark.h>

#include "bench/support/Bench.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "foundation/savegame/SaveGameUtils.h"
#include "platform/core/Log.h"
#include "platform/sdk/GamesService.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Brindlewick::Modules::SaveGame;

constexpr int kKeys = 2000;

std::string Text(int i, char fill) {
    std::string s = std::to_string(i);
    s.resize(100, fill);
    return s;
}

// The gateway's info lines would be timed too; a normal run passes errors only.
const bool kQuiet = (hm::core::Log::SetErrorsOnly(true), true);

void Fill() {
    for (int i = 0; i < kKeys; ++i) GameSaver::SetString(Text(i, 'k'), Text(i, 'v'));
}

// A loaded cloud gateway over a fresh folder, holding the full set of keys.
struct FullSaveGame {
    hm::test::TempDir dir{"hm-bench"};
    hm::sdk::FileGamesService service{dir / "savedgames"};
    MemoryPlayerPrefs prefs;
    FullSaveGame() {
        GameSaver::Configure({&service, &prefs, {}});
        GameSaver::Load();
        Fill();
    }
    ~FullSaveGame() { GameSaver::Reset(); }
};

void BM_CloudSave2000Keys(benchmark::State& state) {
    FullSaveGame game;
    for (auto _ : state) GameSaver::Save();
    // What was saved comes back whole.
    GameSaver::Configure({&game.service, &game.prefs, {}});
    (void)GameSaver::Load();
    hm::bench::Require(state, GameSaver::GetString(Text(kKeys - 1, 'k')) == Text(kKeys - 1, 'v'),
                       "the saved game did not hold the last key");
}
BENCHMARK(BM_CloudSave2000Keys)->Unit(benchmark::kMillisecond);

void BM_CloudLoad2000Keys(benchmark::State& state) {
    FullSaveGame game;
    GameSaver::Save();
    long long completed = 0;
    for (auto _ : state) {
        GameSaver::Configure({&game.service, &game.prefs, {}});
        const auto loaded = GameSaver::Load();
        completed += loaded.IsCompleted();
    }
    hm::bench::Require(state,
                       completed == static_cast<long long>(state.iterations()) &&
                           GameSaver::GetString(Text(kKeys - 1, 'k')) == Text(kKeys - 1, 'v'),
                       "a load did not complete with every key");
}
BENCHMARK(BM_CloudLoad2000Keys)->Unit(benchmark::kMillisecond);

void BM_BlobEncodeDecode2000Keys(benchmark::State& state) {
    SavedGameDictionary d;
    for (int i = 0; i < kKeys; ++i) d.Set(Text(i, 'k'), Text(i, 'v'));
    long long keys = 0;
    for (auto _ : state) {
        auto bytes = SaveGameUtils::DataToByteArray(d);
        auto back = SaveGameUtils::ParseByteArray(bytes);
        keys += static_cast<long long>(back.Count());
        hm::bench::Keep(back);
    }
    hm::bench::Require(state, keys == kKeys * static_cast<long long>(state.iterations()), "a round trip lost keys");
}
BENCHMARK(BM_BlobEncodeDecode2000Keys)->Unit(benchmark::kMillisecond);

}  // namespace
