#pragma once
// What the saved-game store needs of the local preferences: string keys and values, kept on the
// device. The engine's SQLite preferences serve in the game; `MemoryPlayerPrefs` in tests.

#include <map>
#include <string>

namespace Brindlewick::Modules::SaveGame {

class IPlayerPrefs {
public:
    virtual ~IPlayerPrefs() = default;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // The empty string when the key is missing.
    virtual std::string GetString(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes everything set so far to the disk.
    virtual void Save() = 0;
};

class MemoryPlayerPrefs final : public IPlayerPrefs {
public:
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
    std::string GetString(const std::string& key) const override {
        const auto it = values.find(key);
        return it == values.end() ? std::string() : it->second;
    }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void DeleteAll() override { values.clear(); }
    void Save() override { ++saves; }

    std::map<std::string, std::string> values;
    int saves = 0;
};

}  // namespace Brindlewick::Modules::SaveGame
