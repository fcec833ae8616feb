#include "services/tracking/IOSAppTrackingAuthController.h"

#include <utility>

namespace Quenmark {

hm::core::Signal<AuthorizationStatus>& IOSAppTrackingAuthController::StatusChanged() {
    static hm::core::Signal<AuthorizationStatus> signal;
    return signal;
}

hm::core::Signal<int32_t>& IOSAppTrackingAuthController::ConversionValueSet() {
    static hm::core::Signal<int32_t> signal;
    return signal;
}

std::vector<std::function<void(AuthorizationStatus)>>& IOSAppTrackingAuthController::Requesting() {
    static std::vector<std::function<void(AuthorizationStatus)>> requesting;
    return requesting;
}

void IOSAppTrackingAuthController::RequestTrackingAuthorization(
    std::function<void(AuthorizationStatus)> onRequestComplete) {
    auto& requesting = Requesting();
    if (onRequestComplete) requesting.push_back(std::move(onRequestComplete));
    if (requesting.size() > 1) return;  // a running request answers them all

    // Taken out before the calls: a callback that requests again starts a request of its own.
    auto answered = std::exchange(requesting, {});
    for (auto& callback : answered) callback(CurrentStatus());
}

void IOSAppTrackingAuthController::ResetForTests() {
    StatusChanged().Clear();
    ConversionValueSet().Clear();
    Requesting().clear();
}

}  // namespace Quenmark
