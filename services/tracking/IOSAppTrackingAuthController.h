#pragma once
// The publisher kit's front to the system prompt that asks the player for permission to track
// across apps. This platform has no such prompt: the status is always
// `AuthorizationStatusAuthorized`, nothing ever changes it, and a request is answered during the
// call. It sits in the service layer because both the tracking-control module here and the
// publisher kit's attribution tracker above read it.
//
// Static, like the kit's other entry points; `ResetForTests` empties the subscriber lists and
// the waiting requests. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Signal.h"

namespace Quenmark {

enum class AuthorizationStatus : int32_t {
    AuthorizationStatusNotDetermined = 0,
    AuthorizationStatusRestricted = 1,
    AuthorizationStatusDenied = 2,
    AuthorizationStatusAuthorized = 3,
};

class IOSAppTrackingAuthController {
public:
    static AuthorizationStatus CurrentStatus() { return AuthorizationStatus::AuthorizationStatusAuthorized; }

    // Never raised on this platform.
    static hm::core::Signal<AuthorizationStatus>& StatusChanged();
    static hm::core::Signal<int32_t>& ConversionValueSet();

    // Queues the callback (a null one is not queued). When no other request is waiting, answers
    // every waiting callback with the status at once; a request made from inside such a callback
    // is answered after it, not lost.
    static void RequestTrackingAuthorization(std::function<void(AuthorizationStatus)> onRequestComplete);

    static void ResetForTests();

private:
    static std::vector<std::function<void(AuthorizationStatus)>>& Requesting();
};

}  // namespace Quenmark
