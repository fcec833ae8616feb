#pragma once
// Device preferences by key, written to the disk at once (the counters and flags of the
// analytics modules must survive a crash right after they change). Over
// `OutsideServices::Prefs()`; a key that holds another type reads as the fallback.

#include <cstdint>
#include <string>

namespace Brindlewick::Modules {

class DevicePrefs {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int32_t GetInt(const std::string& key, int32_t fallback = 0);
    // Throw InvalidOperationException when the preferences cannot be written.
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
};

}  // namespace Brindlewick::Modules
