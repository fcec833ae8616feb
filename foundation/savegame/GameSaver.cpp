/*
 * Routes the saved-game calls to one gateway, created on first use and kept in a single static
 * state. A load starts on the cloud gateway when a games service is configured; a failure swaps in
 * the local gateway, and later calls reach that one through Gateway(). Configure has to come
 * before the first call that needs a gateway.
 */
#include "foundation/savegame/GameSaver.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "foundation/savegame/PlayServicesSaveGame.h"
#include "foundation/savegame/PlayerPrefsSaveGame.h"
#include "foundation/savegame/SaveGameUtils.h"
#include "foundation/savegame/SavedDataEraser.h"

namespace Brindlewick::Modules::SaveGame {
namespace {

struct State {
    GameSaver::Dependencies dependencies;
    std::unique_ptr<ISaveGameGateway> gateway;
    // A gateway replaced from inside one of its own callbacks must outlive that callback.
    std::vector<std::unique_ptr<ISaveGameGateway>> retired;
    bool readyToSave = false;
    bool local = false;
};

State& S() {
    static State state;
    return state;
}

IPlayerPrefs& Prefs() {
    if (!S().dependencies.prefs) throw hm::core::InvalidOperationException("GameSaver has no preferences: call Configure first");
    return *S().dependencies.prefs;
}

void SwitchToLocal() {
    State& s = S();
    // A second failure report must not retire the local gateway and build another.
    if (s.local) return;
    // The games service may still hold callbacks that point to the old gateway, so it stays alive
    // until Reset.
    if (s.gateway) s.retired.push_back(std::move(s.gateway));
    s.gateway = std::make_unique<PlayerPrefsSaveGame>(Prefs());
    s.local = true;
}

}  // namespace

void GameSaver::Configure(Dependencies dependencies) {
    // The old gateway goes first because it holds references to the old dependencies.
    Reset();
    S().dependencies = std::move(dependencies);
}

void GameSaver::Reset() {
    State& s = S();
    s.gateway.reset();
    s.retired.clear();
    s.readyToSave = false;
    s.local = false;
}

ISaveGameGateway& GameSaver::Gateway() {
    State& s = S();
    if (!s.gateway) {
        if (s.dependencies.gamesService) {
            s.gateway = std::make_unique<PlayServicesSaveGame>(*s.dependencies.gamesService, Prefs(), s.dependencies.quit);
        } else {
            SwitchToLocal();
        }
    }
    return *s.gateway;
}

void GameSaver::StampRunTime(ISaveGameGateway& gateway) {
    gateway.SetString(SaveGameUtils::KEY_LAST_RUN, std::to_string(SaveGameUtils::GetUnixEpochTime()));
}

hm::tasks::CompletionSource<bool> GameSaver::Load() {
    hm::tasks::CompletionSource<bool> source;
    auto finish = [source] {
        State& s = S();
        source.TrySetResult(true);
        s.readyToSave = true;
    };
    // The switch comes before the stamp, so the run time lands in the local gateway.
    auto failed = [finish] {
        SwitchToLocal();
        StampRunTime(Gateway());
        finish();
    };
    try {
        Gateway().Load(
            [finish] {
                // Stamped after the load, because the cloud gateway compares the previous stamps
                // while loading; an earlier stamp would make the local copy look newer.
                StampRunTime(Gateway());
                finish();
            },
            failed);
    } catch (const std::exception& error) {
        // The load always completes: a gateway that throws instead of answering has failed.
        if (S().readyToSave) throw;
        hm::core::Log::Exception(error);
        failed();
    }
    return source;
}

void GameSaver::Save() {
    // Stamped before saving, so the time is part of what is written.
    StampRunTime(Gateway());
    Gateway().Save();
}

void GameSaver::SetString(const std::string& key, const std::string& value) { Gateway().SetString(key, value); }
bool GameSaver::HasKey(const std::string& key) { return Gateway().HasKey(key); }
std::string GameSaver::GetString(const std::string& key) { return Gateway().GetString(key); }
void GameSaver::DeleteKey(const std::string& key) { Gateway().DeleteKey(key); }
void GameSaver::DeleteSavedData() {
    // Quitting saves: the erase must stick, and a failed one must not end the game unasked.
    SavedDataEraser::DeleteSavedData([](const std::string& error) {
        if (!error.empty()) return hm::core::Log::Error("GameSaver", "The saved game was not erased: " + error);
        if (S().dependencies.quit) S().dependencies.quit();
    });
}

void SavedDataEraser::DeleteSavedData(std::function<void(const std::string& error)> done) {
    const auto finish = [done = std::move(done)](const std::string& error) {
        // Cleared before `done` runs, so code that asks ReadyToSave while quitting does not write
        // the erased progress back. Save itself does not look at the flag.
        if (error.empty()) S().readyToSave = false;
        if (done) done(error);
    };
    ISaveGameGateway& gateway = GameSaver::Gateway();
    // EraseAll is not part of the gateway interface, hence the casts. The cloud form reports once
    // the service has answered, the local one before it returns.
    if (auto* cloud = dynamic_cast<PlayServicesSaveGame*>(&gateway)) return cloud->EraseAll(finish);
    if (auto* local = dynamic_cast<PlayerPrefsSaveGame*>(&gateway)) return local->EraseAll(finish);
    gateway.ResetData();
    finish("");
}

void GameSaver::Poll() {
    // Polling does not create a gateway, so it can run before Configure.
    if (S().gateway) S().gateway->Poll();
}

bool GameSaver::ReadyToSave() { return S().readyToSave; }
bool GameSaver::IsLocalGateway() { return S().local; }

}  // namespace Brindlewick::Modules::SaveGame
