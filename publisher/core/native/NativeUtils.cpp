/*
 * Routes the kit's calls to one attached native device and brings its messages back. SetDevice
 * stores the device and installs DeliverMessage as its sink; the calls out go through
 * RequireDevice, which turns a missing device into an exception. The string call lets that
 * exception through, while the advertising id and the alert catch it and log.
 */
#include "publisher/core/native/NativeUtils.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/NativeDevice.h"
#include "publisher/core/native/NativeAlertMessages.h"
#include "services/kestavo/KestavoAuthentication.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "NativeUtils";

// Gives a reference to the pointer itself, so SetDevice can assign through it.
hm::sdk::INativeDevice*& TheDevice() {
    static hm::sdk::INativeDevice* device = nullptr;
    return device;
}

hm::sdk::INativeDevice& RequireDevice() {
    hm::sdk::INativeDevice* device = TheDevice();
    if (!device) throw hm::sdk::NativeCallException("No native device is attached");
    return *device;
}

// What the native side sends back goes to the named scene object, as the engine's messages do.
void DeliverMessage(const std::string& objectName, const std::string& method, const std::string& text) {
    // Uses Current and checks for null, so a message that comes when no engine is there ends in
    // the warning below.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    hm::engine::SceneObject* object = engine ? engine->Scenes().Find(objectName, true) : nullptr;
    NativeAlertMessages* receiver = object ? object->GetComponent<NativeAlertMessages>() : nullptr;
    // Only the alert callback is understood; another method name is logged and dropped even if the
    // object has the component.
    if (!receiver || method != hm::sdk::INativeDevice::kAlertCallback) {
        hm::core::Log::Warning(kTag, "A native message " + method + " found no receiver on '" + objectName + "'");
        return;
    }
    receiver->QmSdkAlertCallback(text);
}

}  // namespace

void NativeUtils::SetDevice(hm::sdk::INativeDevice* device) {
    // The old device is called here, so it must still be alive when it is replaced. Setting the
    // same device again skips this and just installs the sink anew.
    if (TheDevice() && TheDevice() != device) TheDevice()->SetMessageSink(nullptr);
    TheDevice() = device;
    if (device) device->SetMessageSink(DeliverMessage);
}

hm::sdk::INativeDevice* NativeUtils::Device() { return TheDevice(); }

std::string NativeUtils::GetNativeAndroidStringValue(const std::string& methodName) {
    return RequireDevice().CallStaticString(hm::sdk::INativeDevice::kAppInfoClass, methodName);
}

std::string NativeUtils::GetGoogleAdvertisingIdSynchronous() {
    try {
        // Inside the try, so a missing device also ends as an empty id and a warning, not as an
        // exception.
        const std::string id = RequireDevice().AdvertisingId();
        hm::core::Log::Info(kTag, "GetGoogleAdvertisingIdSynchronous Got GAID: " + MaskId(id));
        return id;
    } catch (const std::exception& error) {
        hm::core::Log::Warning(kTag, std::string("Could not retrieve GAID: ") + error.what());
        return {};
    }
}

void NativeUtils::ShowNativeAlert(const DialogConfig& config) {
    try {
        RequireDevice().CallStatic(hm::sdk::INativeDevice::kSupportClass, hm::sdk::INativeDevice::kShowAlertMethod,
                                   config.ToJson());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Cannot show the native alert: ") + error.what());
    }
}

std::string NativeUtils::MaskId(const std::string& id) {
    return Brindlewick::Modules::Kestavo::KestavoAuthentication::MaskedDeviceId(id);
}

}  // namespace Quenmark
