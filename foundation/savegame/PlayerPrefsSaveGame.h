/*
 * Serves the saved game from the local preferences alone, with no copy in memory, so a value that
 * was set can be read back at once. Operations finish before they return, and the inherited empty
 * Poll is enough because there is no outside answer to wait for.
 */
#pragma once
// The local gateway: every operation goes straight to the local preferences.

#include <exception>
#include <functional>
#include <string>

#include "foundation/savegame/ISaveGameGateway.h"
#include "foundation/savegame/PlayerPrefs.h"

namespace Brindlewick::Modules::SaveGame {

class PlayerPrefsSaveGame final : public ISaveGameGateway {
public:
    explicit PlayerPrefsSaveGame(IPlayerPrefs& prefs) : prefs_(prefs) {}

    void Save() override { prefs_.Save(); }
    // Completes inside the call, so the caller's state must be ready before it loads. The callback
    // must not be empty, as calling an empty std::function throws.
    void Load(std::function<void()> onCompleted, std::function<void()>) override { onCompleted(); }
    void SetString(const std::string& key, const std::string& value) override { prefs_.SetString(key, value); }
    bool HasKey(const std::string& key) override { return prefs_.HasKey(key); }
    std::string GetString(const std::string& key) override { return prefs_.GetString(key); }
    void DeleteKey(const std::string& key) override { prefs_.DeleteKey(key); }
    void ResetData() override { prefs_.DeleteAll(); }
    // Erases and commits the preferences; `done` gets an empty text or what failed.
    void EraseAll(const std::function<void(const std::string& error)>& done) {
        std::string error;
        try {
            prefs_.DeleteAll();
            prefs_.Save();
        } catch (const std::exception& failure) {
            error = std::string("the local preferences could not be erased: ") + failure.what();
        }
        // Called outside the try, so an exception from `done` is not taken for a failed erase.
        if (done) done(error);
    }

private:
    IPlayerPrefs& prefs_;
};

}  // namespace Brindlewick::Modules::SaveGame
