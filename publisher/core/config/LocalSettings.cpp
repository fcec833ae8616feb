/*
 * Reads and edits typed optional settings kept in a plain vector and searched in order by id.
 * Reads go through `Find` and take the field of the asked type, with the caller's default as the
 * fallback. The setters all pass into the template `Edit`, which checks the game state and the id,
 * then changes or appends a setting and raises the dirty flag through `MarkConfigAsDirty`.
 */
#include "publisher/core/config/LocalSettings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "LocalSettings";

// No current engine counts as not playing, so edits are allowed then.
bool GameIsRunning() {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    return engine != nullptr && engine->GetApplication().IsPlaying();
}

}  // namespace

// Each overload writes the type and its own field only. A setting changed from Int 5 to Bool true
// still answers 5 to an int read.
OptionalSetting& OptionalSetting::SetValue(bool value) {
    Type = OptionalSettingType::Bool;
    BoolValue = value;
    return *this;
}
OptionalSetting& OptionalSetting::SetValue(const std::string& value) {
    Type = OptionalSettingType::String;
    StringValue = value;
    return *this;
}
OptionalSetting& OptionalSetting::SetValue(std::int32_t value) {
    Type = OptionalSettingType::Int;
    IntValue = value;
    return *this;
}
OptionalSetting& OptionalSetting::SetValue(float value) {
    Type = OptionalSettingType::Float;
    FloatValue = value;
    return *this;
}

const OptionalSetting* LocalSettings::Find(const std::string& id) const {
    for (const OptionalSetting& setting : optionalSettings)
        if (setting.Id == id) return &setting;
    return nullptr;
}

// `Type` is not consulted: a setting added as Int 3 answers a bool read with its untouched
// `BoolValue`, false, and not with `defaultValue`.
bool LocalSettings::GetOptionalSetting(const std::string& id, bool defaultValue) const {
    const OptionalSetting* setting = Find(id);
    return setting ? setting->BoolValue : defaultValue;
}
std::string LocalSettings::GetOptionalSetting(const std::string& id, const std::string& defaultValue) const {
    const OptionalSetting* setting = Find(id);
    return setting && !setting->StringValue.empty() ? setting->StringValue : defaultValue;
}
std::int32_t LocalSettings::GetOptionalSetting(const std::string& id, std::int32_t defaultValue) const {
    const OptionalSetting* setting = Find(id);
    return setting ? setting->IntValue : defaultValue;
}
float LocalSettings::GetOptionalSetting(const std::string& id, float defaultValue) const {
    const OptionalSetting* setting = Find(id);
    return setting ? setting->FloatValue : defaultValue;
}

template <class T>
bool LocalSettings::Edit(const std::string& id, const T& value, bool overrideSetting) {
    if (GameIsRunning()) {
        hm::core::Log::Error(kTag, "Attempt to set settings in Play mode!");
        return false;
    }
    // The search gives npos for an empty id as well as for one made of blanks, so one test covers
    // both.
    if (id.find_first_not_of(" \t\r\n") == std::string::npos) {
        hm::core::Log::Error(kTag, "Attempt to set settings with id == 'null' or empty!");
        return false;
    }
    for (OptionalSetting& setting : optionalSettings) {
        if (setting.Id != id) continue;
        if (!overrideSetting) return false;
        return MarkConfigAsDirty(&setting.SetValue(value));
    }
    OptionalSetting added;
    added.Id = id;
    // The setting is stored first and changed in place afterwards, so the pointer passed on is
    // that of the element in the vector.
    optionalSettings.push_back(added);
    return MarkConfigAsDirty(&optionalSettings.back().SetValue(value));
}

bool LocalSettings::SetOptionalSetting(const std::string& id, bool value, bool overrideSetting) {
    return Edit(id, value, overrideSetting);
}
bool LocalSettings::SetOptionalSetting(const std::string& id, const std::string& value, bool overrideSetting) {
    return Edit(id, value, overrideSetting);
}
bool LocalSettings::SetOptionalSetting(const std::string& id, std::int32_t value, bool overrideSetting) {
    return Edit(id, value, overrideSetting);
}
bool LocalSettings::SetOptionalSetting(const std::string& id, float value, bool overrideSetting) {
    return Edit(id, value, overrideSetting);
}

void LocalSettings::DeleteOptionalSetting(const std::string& id) {
    std::erase_if(optionalSettings, [&id](const OptionalSetting& setting) { return setting.Id == id; });
}

bool LocalSettings::MarkConfigAsDirty(const OptionalSetting* changedItem) {
    if (!changedItem) return false;
    dirty_ = true;
    return true;
}

}  // namespace Quenmark
