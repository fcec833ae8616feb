/*
 * Ties an alert request to its answer: ShowAlert makes sure the receiving component exists and
 * sends the dialog to the device, and the device's reply later reaches the subscribers through
 * QmSdkAlertCallback. The signal is static, so subscriptions do not depend on the component's
 * life.
 */
#include "publisher/core/native/NativeAlertMessages.h"

#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/sdk/NativeDevice.h"
#include "publisher/core/native/NativeUtils.h"

namespace Quenmark {
namespace {

hm::engine::Ref<NativeAlertMessages>& TheInstance() {
    static hm::engine::Ref<NativeAlertMessages> instance;
    return instance;
}

}  // namespace

NativeAlertMessages* NativeAlertMessages::Instance() { return TheInstance().Get(); }

hm::core::Signal<bool>& NativeAlertMessages::AlertCallback() {
    static hm::core::Signal<bool> callback;
    return callback;
}

void NativeAlertMessages::CheckForInstance() {
    if (TheInstance()) return;
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    hm::engine::SceneObject* object = scenes.Find(SceneObjectName, true);
    if (!object) object = &scenes.CreateObject(SceneObjectName);
    scenes.DontDestroyOnLoad(*object);
    // A component already on the object is adopted rather than doubled, for instance after
    // ResetForTests has dropped only the reference to it.
    NativeAlertMessages* existing = object->GetComponent<NativeAlertMessages>();
    TheInstance() = existing ? existing : &object->AddComponent<NativeAlertMessages>();
}

void NativeAlertMessages::ShowAlert(const std::string& title, const std::string& message, const std::string& yesButton,
                                    const std::string& noButton) {
    // Returning here keeps a run without a device from making the scene object and logging an
    // error for the alert.
    if (!NativeUtils::Device()) return;
    // Must come before the alert: a reply finds its receiver through the scene object, even one
    // sent during the call.
    CheckForInstance();
    NativeUtils::ShowNativeAlert(DialogConfig(title, message, yesButton, noButton));
}

void NativeAlertMessages::QmSdkAlertCallback(const std::string& dialogResult) {
    AlertCallback().InvokeIsolated("NativeAlertMessages", dialogResult == hm::sdk::INativeDevice::kPositiveAnswer);
}

void NativeAlertMessages::ResetForTests() {
    TheInstance().Reset();
    AlertCallback().Clear();
}

}  // namespace Quenmark
