#pragma once
// Device preferences by key, written to the disk at once (the counters and flags of the
// analytics modules must survive a crash right after they change). Over
// `OutsideServices::Prefs()`; integers are kept as their decimal text, and a stored text that is
// not one reads as the fallback.

#include <cstdint>
#include <string>

namespace Brindlewick::Modules {

class DevicePrefs {
public:
    static bool HasKey(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static int32_t GetInt(const std::string& key, int32_t fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
};

}  // namespace Brindlewick::Modules
