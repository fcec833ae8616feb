/*
 * Passes the store's preference calls straight to the engine's preferences, with no cache or state
 * of its own.
 */
#pragma once
// The saved-game store's local preferences on the engine's SQLite preferences.

#include "foundation/savegame/PlayerPrefs.h"
#include "platform/engine/prefs/Preferences.h"

namespace Brindlewick::Modules::SaveGame {

class EnginePlayerPrefs final : public IPlayerPrefs {
public:
    // The preferences are held by reference and not owned, so they must outlive this adapter.
    explicit EnginePlayerPrefs(hm::engine::Preferences& prefs) : prefs_(prefs) {}
    void SetString(const std::string& key, const std::string& value) override { prefs_.SetString(key, value); }
    bool HasKey(const std::string& key) const override { return prefs_.HasKey(key); }
    // The empty fallback keeps the interface's rule for a missing key; HasKey tells it apart from
    // a stored empty text.
    std::string GetString(const std::string& key) const override { return prefs_.GetString(key, ""); }
    void DeleteKey(const std::string& key) override { prefs_.DeleteKey(key); }
    void DeleteAll() override { prefs_.DeleteAll(); }
    void Save() override { prefs_.Save(); }

private:
    hm::engine::Preferences& prefs_;
};

}  // namespace Brindlewick::Modules::SaveGame
