#pragma once
// The publisher kit's calls into the device's native side (platform/sdk/NativeDevice.h): the
// device facts, the platform advertising id and the native two-button alert. The host gives the
// device with `SetDevice` (the desktop's stand-in, a fake in tests); without one every call
// fails as a missing native class would.
//
//   std::string json = NativeUtils::GetCompleteAndroidDeviceInfo();
//   std::string gaid = NativeUtils::GetGoogleAdvertisingIdSynchronous();   // "" when unavailable
//   NativeUtils::ShowNativeAlert(DialogConfig("Test device", "...", "Ok", ""));
//
// The alert's answer comes back as a message to the scene object "QuenmarkSDK", whose
// `NativeAlertMessages` reports it. Main thread only.

#include <string>

#include "publisher/core/native/DialogConfig.h"

namespace hm::sdk {
class INativeDevice;
}

namespace Quenmark {

class NativeUtils {
public:
    // Not owned; null: none. The device must stay until it is replaced or `SetDevice(nullptr)`.
    static void SetDevice(hm::sdk::INativeDevice* device);
    static hm::sdk::INativeDevice* Device();

    // The text of that static method of the native app-info class; throws
    // hm::sdk::NativeCallException when the device (or the method) is missing.
    static std::string GetNativeAndroidStringValue(const std::string& methodName);
    static std::string GetCompleteAndroidDeviceInfo() { return GetNativeAndroidStringValue("getCompleteDeviceInfo"); }
    // Logs "GetGoogleAdvertisingIdSynchronous Got GAID: <id>" (the id masked), or
    // "Could not retrieve GAID: <why>" and gives "".
    static std::string GetGoogleAdvertisingIdSynchronous();
    static bool IsTestflightBuild() { return false; }
    // Logs a failure as an error; the player simply sees no alert.
    static void ShowNativeAlert(const DialogConfig& config);

    // An id as logs show it: "****" and its last four characters, as the back-end login logs ids.
    static std::string MaskId(const std::string& id);
};

}  // namespace Quenmark
