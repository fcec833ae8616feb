#pragma once
// The local part of the publisher configuration: sandbox mode, log settings, the muted events
// and typed optional settings.
//
//   settings.GetOptionalSetting("delay_start", false);      // the setting's bool, else the default
//
// `SetOptionalSetting` is an editing operation: while a game runs (an engine exists) it logs
// "[LocalSettings] Attempt to set settings in Play mode!" and changes nothing.

#include <cstdint>
#include <string>
#include <vector>

namespace Quenmark {

struct LogSettings {
    bool trackEvents = false;
};

enum class OptionalSettingType { Bool = 0, String = 1, Int = 2, Float = 3 };

struct OptionalSetting {
    std::string Id;
    OptionalSettingType Type = OptionalSettingType::Bool;
    bool BoolValue = false;
    std::string StringValue;
    std::int32_t IntValue = 0;
    float FloatValue = 0.0f;

    // Sets the type and the value; returns the setting.
    OptionalSetting& SetValue(bool value);
    OptionalSetting& SetValue(const std::string& value);
    OptionalSetting& SetValue(std::int32_t value);
    OptionalSetting& SetValue(float value);
};

class LocalSettings {
public:
    bool isSandbox = false;
    LogSettings logSettings;
    std::vector<std::string> blackListedEvents;  // "event" or "event-TrackerName"
    std::vector<OptionalSetting> optionalSettings;

    bool IsSandboxMode() const { return isSandbox; }
    void SetIsSandboxMode(bool sandbox) { isSandbox = sandbox; }
    const LogSettings& Log() const { return logSettings; }
    const std::vector<std::string>& BlackListedEvents() const { return blackListedEvents; }
    void SetBlackListedEvents(std::vector<std::string> events) { blackListedEvents = std::move(events); }

    // The first setting with `id`: its value of the asked kind whatever its type (text: the
    // default when the setting's text is empty); none: the default.
    bool GetOptionalSetting(const std::string& id, bool defaultValue) const;
    std::string GetOptionalSetting(const std::string& id, const std::string& defaultValue) const;
    std::string GetOptionalSetting(const std::string& id, const char* defaultValue) const {
        return GetOptionalSetting(id, std::string(defaultValue));
    }
    std::int32_t GetOptionalSetting(const std::string& id, std::int32_t defaultValue) const;
    float GetOptionalSetting(const std::string& id, float defaultValue) const;

    // Outside a running game: adds the setting, or changes an existing one when
    // `overrideSetting`; false when nothing changed (and logged for a blank id or a running game).
    bool SetOptionalSetting(const std::string& id, bool value, bool overrideSetting);
    bool SetOptionalSetting(const std::string& id, const std::string& value, bool overrideSetting);
    bool SetOptionalSetting(const std::string& id, std::int32_t value, bool overrideSetting);
    bool SetOptionalSetting(const std::string& id, float value, bool overrideSetting);
    // Removes every setting with `id`.
    void DeleteOptionalSetting(const std::string& id);
    // Marks the settings as edited when an item changed; true then.
    bool MarkConfigAsDirty(const OptionalSetting* changedItem);
    bool IsDirty() const { return dirty_; }

private:
    const OptionalSetting* Find(const std::string& id) const;
    template <class T>
    bool Edit(const std::string& id, const T& value, bool overrideSetting);

    bool dirty_ = false;
};

}  // namespace Quenmark
