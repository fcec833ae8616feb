#pragma once
// Facts about the device the game runs on: a device id that stays the same for the
// installation, the operating system and its version, the device model, the user's locale and
// the game's own version.
//
// `DesktopDeviceInfo` keeps the device id in a file of the data directory (a random GUID made
// at the first run; a missing or damaged file gets a new one) and reads the rest from the
// system. `FakeDeviceInfo` answers with whatever the test sets.

#include <filesystem>
#include <string>

namespace hm::sdk {

struct DeviceFacts {
    std::string deviceId{};
    std::string osVersion{};   // e.g. "Linux 6.1.0"
    std::string model{};       // e.g. "ThinkPad X1" or "PC (x86_64)"
    std::string locale{};      // language and region, e.g. "en-US", or "en"
    std::string appVersion{};  // e.g. "0.1.0"
};

class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;
    virtual const DeviceFacts& Facts() const = 0;
    const std::string& DeviceId() const { return Facts().deviceId; }
    const std::string& OsVersion() const { return Facts().osVersion; }
    const std::string& Model() const { return Facts().model; }
    const std::string& Locale() const { return Facts().locale; }
    const std::string& AppVersion() const { return Facts().appVersion; }
};

inline constexpr const char* kDeviceIdFileName = "device_id";

// The GUID kept in `file`; a missing or damaged file gets a new one (written atomically; when it
// cannot be written the id is logged as changing at the next run). `what` names the id in logs.
std::string ReadOrMakeGuidFile(const std::filesystem::path& file, const std::string& what);

class DesktopDeviceInfo final : public IDeviceInfo {
public:
    // Reads (or makes) the device id in `deviceIdFile` and the system facts once.
    DesktopDeviceInfo(const std::filesystem::path& deviceIdFile, std::string appVersion);
    const DeviceFacts& Facts() const override { return facts_; }

    // "en_US.UTF-8" -> "en-US", "de" -> "de"; "C", "POSIX" and unreadable values give "".
    static std::string LocaleFromEnvironmentValue(const std::string& value);

private:
    DeviceFacts facts_;
};

class FakeDeviceInfo final : public IDeviceInfo {
public:
    DeviceFacts facts{"fake-device-id", "TestOS 1.0", "Test Device", "en-US", "0.0.0"};
    const DeviceFacts& Facts() const override { return facts; }
};

}  // namespace hm::sdk
