#pragma once
// The saved-game store: one set of string keys and values for all saved progress, behind the
// cloud gateway (games service plus local mirror) or, after any cloud failure, the local
// gateway for the rest of the run. Loading always completes.
//
// `Configure` gives the facade its games service and local preferences (the game does this at
// start-up, tests with fakes); `Reset` returns it to the start of a run. Main thread only.
// While a load is pending, `Poll()` must be called once per frame (the cloud gateway gives up on
// a games service that never answers).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/GamesService.h"
#include "platform/tasks/CompletionSource.h"
#include "foundation/savegame/ISaveGameGateway.h"
#include "foundation/savegame/PlayerPrefs.h"

namespace Brindlewick::Modules::SaveGame {

class GameSaver {
public:
    struct Dependencies {
        hm::sdk::IGamesService* gamesService = nullptr;  // not owned
        IPlayerPrefs* prefs = nullptr;                   // not owned
        std::function<void()> quit;                      // ends the application (after DeleteSavedData)
    };

    static void Configure(Dependencies dependencies);
    // Back to "not loaded" with no gateway; tests call it between cases.
    static void Reset();

    // Starts the load; the source completes with true once it has finished, from the cloud or
    // the local fallback (the boot awaits its task).
    static hm::tasks::CompletionSource<bool> Load();
    static void Save();
    static void SetString(const std::string& key, const std::string& serializedValue);
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteSavedData();
    static void Poll();

    static bool ReadyToSave();
    static bool IsLocalGateway();
    static ISaveGameGateway& Gateway();

private:
    static void StampRunTime(ISaveGameGateway& gateway);
};

}  // namespace Brindlewick::Modules::SaveGame
