#pragma once
// The local gateway: every operation goes straight to the local preferences.

#include "foundation/savegame/ISaveGameGateway.h"
#include "foundation/savegame/PlayerPrefs.h"

namespace Brindlewick::Modules::SaveGame {

class PlayerPrefsSaveGame final : public ISaveGameGateway {
public:
    explicit PlayerPrefsSaveGame(IPlayerPrefs& prefs) : prefs_(prefs) {}

    void Save() override { prefs_.Save(); }
    void Load(std::function<void()> onCompleted, std::function<void()>) override { onCompleted(); }
    void SetString(const std::string& key, const std::string& value) override { prefs_.SetString(key, value); }
    bool HasKey(const std::string& key) override { return prefs_.HasKey(key); }
    std::string GetString(const std::string& key) override { return prefs_.GetString(key); }
    void DeleteKey(const std::string& key) override { prefs_.DeleteKey(key); }
    void ResetData() override { prefs_.DeleteAll(); }

private:
    IPlayerPrefs& prefs_;
};

}  // namespace Brindlewick::Modules::SaveGame
