#pragma once
// The phone's native side as the publisher kit calls it: static methods of named native classes,
// called with the current activity, the platform's advertising-id client, and messages that the
// native side sends back to a named scene object (the answer of a native alert).
//
//   device.SetMessageSink([](const std::string& object, const std::string& method, const std::string& text) { ... });
//   std::string json = device.CallStaticString(INativeDevice::kAppInfoClass, "getCompleteDeviceInfo");
//   device.CallStatic(INativeDevice::kSupportClass, "showAlert", dialogJson);   // answer: a message later
//
// `DesktopNativeDevice` stands in for a phone on the desktop: the device facts come from the
// system (DeviceInfo.h) as the JSON object of the native app-info class, the advertising id is a
// random GUID of ours kept in "advertising_id" in the data folder (a missing or damaged file gets
// a new one), and an alert is drawn by an `IAlertPresenter` (a UI dialog) whose answer goes back
// as the message "QmSdkAlertCallback" to the object "QuenmarkSDK" with "positive" or "negative".
// Without a presenter the alert is only logged and never answered. `FakeNativeDevice` answers
// with whatever the test sets and records the calls. Main thread only.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/sdk/DeviceInfo.h"

namespace hm::sdk {

// A native call the device cannot make (no such class or method, a service that is not there).
class NativeCallException : public core::Exception {
public:
    using Exception::Exception;
};

// A native two-button alert.
struct AlertRequest {
    std::string title{};
    std::string message{};
    std::string positiveLabel{};
    std::string negativeLabel{};  // empty: no negative button
};

// Draws alerts; `answer` runs once, on the main thread, true for the positive button.
class IAlertPresenter {
public:
    virtual ~IAlertPresenter() = default;
    virtual void Show(const AlertRequest& request, std::function<void(bool positive)> answer) = 0;
};

class INativeDevice {
public:
    static constexpr const char* kAppInfoClass = "com.quenmark.android.NativeAppInfo";
    static constexpr const char* kSupportClass = "com.quenmark.android.VantorSupport";
    static constexpr const char* kAdvertisingIdClientClass =
        "com.google.android.gms.ads.identifier.AdvertisingIdClient";
    static constexpr const char* kDeviceInfoMethod = "getCompleteDeviceInfo";
    static constexpr const char* kShowAlertMethod = "showAlert";
    // Where the alert's answer goes.
    static constexpr const char* kAlertObject = "QuenmarkSDK";
    static constexpr const char* kAlertCallback = "QmSdkAlertCallback";
    static constexpr const char* kPositiveAnswer = "positive";
    static constexpr const char* kNegativeAnswer = "negative";

    using MessageSink =
        std::function<void(const std::string& objectName, const std::string& method, const std::string& text)>;

    virtual ~INativeDevice() = default;
    // A static method that returns text; throws NativeCallException naming class and method
    // when the device has none.
    virtual std::string CallStaticString(const std::string& className, const std::string& method) = 0;
    // A static method that takes one text and returns nothing; throws as above.
    virtual void CallStatic(const std::string& className, const std::string& method, const std::string& argument) = 0;
    // getAdvertisingIdInfo(activity).getId() of the advertising-id client; blocks until the
    // platform answers; throws NativeCallException when there is no id.
    virtual std::string AdvertisingId() = 0;
    // Where messages from the native side go (none: they are dropped).
    void SetMessageSink(MessageSink sink) { sink_ = std::move(sink); }

protected:
    void SendMessage(const std::string& objectName, const std::string& method, const std::string& text) const;
    [[noreturn]] static void NoSuchMethod(const std::string& className, const std::string& method);

private:
    MessageSink sink_;
};

class DesktopNativeDevice final : public INativeDevice {
public:
    static constexpr const char* kAdvertisingIdFileName = "advertising_id";

    struct Setup {
        std::filesystem::path dataDirectory{};  // advertising_id and device_id live here
        std::string packageName = "com.hollowmere.game";
        std::string versionName = "0.0.0";
        IAlertPresenter* alerts = nullptr;  // not owned; must outlive the device
    };

    explicit DesktopNativeDevice(Setup setup);

    std::string CallStaticString(const std::string& className, const std::string& method) override;
    void CallStatic(const std::string& className, const std::string& method, const std::string& argument) override;
    std::string AdvertisingId() override { return advertisingId_; }

    // The JSON object of the device facts (fields androidId, packageName, versionName,
    // versionCode, osVersionNumber, deviceBrand, locale, localeCountry, deviceFamily).
    const std::string& DeviceInfoJson() const { return deviceJson_; }
    // "1.4.2" -> "10402"; what no version gives "1".
    static std::string VersionCode(const std::string& versionName);

private:
    Setup setup_;
    std::string deviceJson_;
    std::string advertisingId_;
};

class FakeNativeDevice final : public INativeDevice {
public:
    std::string deviceJson =
        R"({"androidId":"a1b2c3d4e5f60718","packageName":"com.hollowmere.test",)"
        R"("versionName":"1.2.3","versionCode":"10203","osVersionNumber":"14",)"
        R"("deviceBrand":"TestBrand","locale":"de-DE","localeCountry":"DE","deviceFamily":"phone"})";
    std::optional<std::string> advertisingId = std::string("38400000-8cf0-11bd-b23e-10b96e40000d");
    // Every (class, method, argument) called, in order.
    std::vector<std::string> calls;

    std::string CallStaticString(const std::string& className, const std::string& method) override;
    void CallStatic(const std::string& className, const std::string& method, const std::string& argument) override;
    std::string AdvertisingId() override;
    // Sends the alert answer the native side would send.
    void AnswerAlert(const std::string& answer) const { SendMessage(kAlertObject, kAlertCallback, answer); }
};

}  // namespace hm::sdk
