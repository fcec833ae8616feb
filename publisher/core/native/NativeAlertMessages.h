#pragma once
// Where the native alert reports the player's answer: a scene component on the persistent scene
// object "QuenmarkSDK". The native side answers through its method `QmSdkAlertCallback` with
// "positive" for the positive button and anything else otherwise; `AlertCallback` subscribers
// get true exactly for "positive" (those that throw are logged, the others still run).
//
//   NativeAlertMessages::AlertCallback().Subscribe([](bool yes) { ... });
//   NativeAlertMessages::ShowAlert("Restore purchases?", "...", "Yes", "No");
//
// `ShowAlert` needs a native device (NativeUtils::SetDevice); without one it does nothing.
// `CheckForInstance` is also a load-time hook after the first scene. Main thread only.

#include <string>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Component.h"

namespace Quenmark {

class NativeAlertMessages final : public hm::engine::Component {
public:
    static constexpr const char* SceneObjectName = "QuenmarkSDK";

    // The component; null before `CheckForInstance` and once its object is gone.
    static NativeAlertMessages* Instance();
    static hm::core::Signal<bool>& AlertCallback();
    // Makes sure the component exists on "QuenmarkSDK" (found or made, kept across scene loads).
    static void CheckForInstance();
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& yesButton,
                          const std::string& noButton);
    // Called by the native side.
    void QmSdkAlertCallback(const std::string& dialogResult);

    // Forgets the component and every subscriber.
    static void ResetForTests();
};

}  // namespace Quenmark
