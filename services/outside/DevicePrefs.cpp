/*
 * Forwards reads and writes to the preferences that OutsideServices holds, looked up on each call
 * instead of being kept here. A write is followed by a save before it returns.
 */
#include "services/outside/DevicePrefs.h"

#include "services/outside/OutsideServices.h"

namespace Brindlewick::Modules {

bool DevicePrefs::HasKey(const std::string& key) { return OutsideServices::Prefs().HasKey(key); }

std::string DevicePrefs::GetString(const std::string& key, const std::string& fallback) {
    return OutsideServices::Prefs().GetString(key, fallback);
}

int32_t DevicePrefs::GetInt(const std::string& key, int32_t fallback) {
    return OutsideServices::Prefs().GetInt(key, fallback);
}

void DevicePrefs::SetString(const std::string& key, const std::string& value) {
    auto& prefs = OutsideServices::Prefs();
    prefs.SetString(key, value);
    // Every set saves, so several in a row write several times. If this throws, SetString has
    // already run.
    prefs.Save();
}

void DevicePrefs::SetInt(const std::string& key, int32_t value) {
    auto& prefs = OutsideServices::Prefs();
    prefs.SetInt(key, value);
    prefs.Save();
}

}  // namespace Brindlewick::Modules
