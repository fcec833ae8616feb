#pragma once
// The cloud gateway: the whole set as one blob in the games service's saved game "autosave",
// every key mirrored into the local preferences.
//
// Beyond the plain rules: an answer the service never gives (sign-in, open, read) ends the load
// through the failure path after `kAnswerTimeoutSeconds` of real time; cloud bytes that are not
// exactly a string dictionary (or that fail to read in any other way) are a failed read, and are
// set aside so that a later run's first commit writes a fresh saved game from the local mirror;
// a cloud save also writes the local mirror to disk; and local data is preferred over the cloud
// ("Local save is more recent") only when this device has read or written the cloud before
// (`KEY_CLOUD_SYNCED`), so a first offline run on a new device can never replace the player's
// cloud progress.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/GamesService.h"
#include "foundation/savegame/ISaveGameGateway.h"
#include "foundation/savegame/PlayerPrefs.h"
#include "foundation/savegame/SavedGameDictionary.h"

namespace Brindlewick::Modules::SaveGame {

class PlayServicesSaveGame final : public ISaveGameGateway {
public:
    static constexpr const char* SAVED_GAME_FILENAME = "autosave";
    // Local preference: this device's data has met the cloud (read from it or committed to it).
    static constexpr const char* KEY_CLOUD_SYNCED = "hwm.cloudSynced";
    static constexpr double kAnswerTimeoutSeconds = 10.0;

    // `quit` ends the application after `ResetData`.
    PlayServicesSaveGame(hm::sdk::IGamesService& service, IPlayerPrefs& prefs, std::function<void()> quit = {});

    void Save() override;
    void Load(std::function<void()> onCompleted, std::function<void()> onFailed) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    std::string GetString(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void ResetData() override;
    // Erases the cloud's saved game first and then the local mirror, and calls `done` once with
    // an empty text or what failed; when the cloud cannot be opened, or still holds data after the
    // deletion, the local mirror is left as it was, so a failed erase loses nothing. No quitting.
    void EraseAll(std::function<void(const std::string& error)> done);
    void Poll() override;

    bool IsAuthenticated() const { return isAuthenticated_; }
    bool MigrateFromPlayerPrefs() const { return migrateFromPlayerPrefs_; }
    const SavedGameDictionary& SavedData() const { return savedData_; }

private:
    void OpenSavedGame(bool forSave);
    void OnOpened(hm::sdk::SavedGameRequestStatus status, const hm::sdk::SavedGameMetadata& game);
    void OnDataRead(hm::sdk::SavedGameRequestStatus status, const std::vector<std::uint8_t>& bytes,
                    const hm::sdk::SavedGameMetadata& game);
    void Commit(const hm::sdk::SavedGameMetadata& game);
    void FailLoad();
    void CompleteLoad();
    void StartWaiting();
    void StopWaiting() { waitingSince_.reset(); }

    hm::sdk::IGamesService& service_;
    IPlayerPrefs& prefs_;
    std::function<void()> quit_;

    SavedGameDictionary savedData_;
    std::function<void()> onLoadCompletedCallback_;
    std::function<void()> onLoadFailedCallback_;
    bool migrateFromPlayerPrefs_ = false;
    bool willSave_ = false;
    bool isAuthenticated_ = false;
    bool loadEnded_ = false;
    // An answer that arrives after the load gave up must change nothing.
    std::uint64_t attempt_ = 0;
    std::optional<double> waitingSince_;  // real time at which the pending load request started
};

}  // namespace Brindlewick::Modules::SaveGame
