/*
 * Answers named native calls on the desktop, and in a recording fake for tests. The desktop device
 * gathers its facts and advertising id once, in the constructor, and later calls return those
 * stored strings. An alert takes the longer path: CallStatic parses the dialog JSON, the presenter
 * shows it, and the answer returns through SendMessage to the sink. Both devices reject unknown
 * class and method pairs through NoSuchMethod, which throws.
 */
#include "platform/sdk/NativeDevice.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

constexpr const char* kTag = "NativeDevice";
constexpr size_t kAndroidIdLength = 16;  // hex digits
constexpr size_t kMaxBrandBytes = 64;

// Gives the system vendor as one line of printable ASCII, or "PC" when the file is missing, empty,
// too long or holds other bytes. The check also keeps invalid UTF-8 out of the facts, where dump()
// would throw on it.
std::string ReadBrand() {
    std::ifstream in("/sys/devices/virtual/dmi/id/sys_vendor");
    std::string brand;
    std::getline(in, brand);
    while (!brand.empty() && std::isspace(static_cast<unsigned char>(brand.back()))) brand.pop_back();
    if (brand.empty() || brand.size() > kMaxBrandBytes) return "PC";
    for (char c : brand)
        if (c < 0x20 || c > 0x7E) return "PC";
    return brand;
}

// The id the app-info class reports: 16 hex digits, stable for the installation.
std::string AndroidIdFrom(const std::string& deviceId) {
    // Keeps the first 16 hex digits and skips the dashes of a GUID: "1234abcd-56ef-7890-..." gives
    // "1234abcd56ef7890". An id with fewer hex digits gives a shorter result.
    std::string hex;
    for (char c : deviceId)
        if (std::isxdigit(static_cast<unsigned char>(c)) && hex.size() < kAndroidIdLength) hex.push_back(c);
    return hex;
}

}  // namespace

void INativeDevice::SendMessage(const std::string& objectName, const std::string& method,
                                const std::string& text) const {
    if (sink_) sink_(objectName, method, text);
}

void INativeDevice::NoSuchMethod(const std::string& className, const std::string& method) {
    throw NativeCallException("No native method " + className + "." + method);
}

// The body must read setup_, because the setup parameter has already been moved from.
DesktopNativeDevice::DesktopNativeDevice(Setup setup) : setup_(std::move(setup)) {
    const DesktopDeviceInfo system(setup_.dataDirectory / kDeviceIdFileName, setup_.versionName);
    const std::string& locale = system.Locale();
    const size_t dash = locale.find('-');
    // The ordered type keeps the fields in the order written here; the plain json type would sort
    // them by name.
    const nlohmann::ordered_json facts = {
        {"androidId", AndroidIdFrom(system.DeviceId())},
        {"packageName", setup_.packageName},
        {"versionName", setup_.versionName},
        {"versionCode", VersionCode(setup_.versionName)},
        {"osVersionNumber", system.OsVersion()},
        {"deviceBrand", ReadBrand()},
        {"locale", locale},
        {"localeCountry", dash == std::string::npos ? std::string() : locale.substr(dash + 1)},
        {"deviceFamily", "desktop"},
    };
    deviceJson_ = facts.dump();
    advertisingId_ = ReadOrMakeGuidFile(setup_.dataDirectory / kAdvertisingIdFileName, "advertising id");
}

// Packs up to three numeric parts into two decimal digits each, so later versions compare higher
// as numbers. "1.4.2" goes 1, 104, 10402. Reading stops at the first part that does not start with
// a digit.
std::string DesktopNativeDevice::VersionCode(const std::string& versionName) {
    long long code = 0;
    int parts = 0;
    size_t at = 0;
    while (parts < 3 && at < versionName.size() && std::isdigit(static_cast<unsigned char>(versionName[at]))) {
        long long part = 0;
        while (at < versionName.size() && std::isdigit(static_cast<unsigned char>(versionName[at])) && part < 100)
            part = part * 10 + (versionName[at++] - '0');
        // A part of 100 or more is capped so it cannot spill into the part before it: "1.123.2"
        // gives 19902.
        code = code * 100 + std::min(part, 99LL);
        ++parts;
        if (at < versionName.size() && versionName[at] == '.') ++at;
    }
    // Missing parts count as zero, so "1.4" gives 10400, the same as "1.4.0". With no part read
    // the code stays 0 and the result is "1", as it is for "0.0.0".
    while (parts > 0 && parts < 3) {
        code *= 100;
        ++parts;
    }
    return code > 0 ? std::to_string(code) : "1";
}

std::string DesktopNativeDevice::CallStaticString(const std::string& className, const std::string& method) {
    if (className == kAppInfoClass && method == kDeviceInfoMethod) return deviceJson_;
    // No return is needed here, as NoSuchMethod is declared noreturn.
    NoSuchMethod(className, method);
}

void DesktopNativeDevice::CallStatic(const std::string& className, const std::string& method,
                                     const std::string& argument) {
    if (className != kSupportClass || method != kShowAlertMethod) NoSuchMethod(className, method);
    // With exceptions off, bad JSON gives a discarded value, which the object check below turns
    // into a NativeCallException.
    const nlohmann::json config = nlohmann::json::parse(argument, nullptr, false);
    if (!config.is_object()) throw NativeCallException("showAlert needs a JSON object of the dialog");
    // A field that is missing or not a string becomes an empty label instead of an error.
    auto text = [&config](const char* field) {
        const auto it = config.find(field);
        return it != config.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    AlertRequest request{text("title"), text("message"), text("pos_btn_label"), text("neg_btn_label")};
    if (!setup_.alerts) {
        core::Log::Info(kTag, "Alert (nobody to answer it): " + request.title + " - " + request.message);
        return;
    }
    // The callback captures this, so the device must still exist when the presenter answers.
    setup_.alerts->Show(request, [this](bool positive) {
        SendMessage(kAlertObject, kAlertCallback, positive ? kPositiveAnswer : kNegativeAnswer);
    });
}

std::string FakeNativeDevice::CallStaticString(const std::string& className, const std::string& method) {
    calls.push_back(className + "." + method);
    if (className == kAppInfoClass && method == kDeviceInfoMethod) return deviceJson;
    NoSuchMethod(className, method);
}

void FakeNativeDevice::CallStatic(const std::string& className, const std::string& method,
                                  const std::string& argument) {
    // Recorded before the check, so rejected calls are listed too. The argument is not parsed, and
    // an answer comes only from AnswerAlert.
    calls.push_back(className + "." + method + "(" + argument + ")");
    if (className != kSupportClass || method != kShowAlertMethod) NoSuchMethod(className, method);
}

std::string FakeNativeDevice::AdvertisingId() {
    calls.push_back(std::string(kAdvertisingIdClientClass) + ".getAdvertisingIdInfo.getId");
    if (!advertisingId) throw NativeCallException("The advertising id is not available");
    return *advertisingId;
}

}  // namespace hm::sdk
