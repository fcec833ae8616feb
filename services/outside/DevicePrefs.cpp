#include "services/outside/DevicePrefs.h"

#include "platform/core/NumberText.h"
#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules {

bool DevicePrefs::HasKey(const std::string& key) { return OutsideServices::Prefs().HasKey(key); }

std::string DevicePrefs::GetString(const std::string& key, const std::string& fallback) {
    auto& prefs = OutsideServices::Prefs();
    return prefs.HasKey(key) ? prefs.GetString(key) : fallback;
}

int32_t DevicePrefs::GetInt(const std::string& key, int32_t fallback) {
    auto& prefs = OutsideServices::Prefs();
    if (!prefs.HasKey(key)) return fallback;
    return hm::core::ParseInt(prefs.GetString(key)).value_or(fallback);
}

void DevicePrefs::SetString(const std::string& key, const std::string& value) {
    auto& prefs = OutsideServices::Prefs();
    prefs.SetString(key, value);
    prefs.Save();
}

void DevicePrefs::SetInt(const std::string& key, int32_t value) { SetString(key, hm::core::FormatInt(value)); }

}  // namespace Brindlewick::Modules
