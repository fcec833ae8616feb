/*
 * Asks for tracking permission during initialization when that is required, waits for the answer,
 * and logs the resulting status. The status is read from the controller on each query and not
 * stored here. The version test is a separate calculation on text that touches no state.
 */
#include "services/trackingcontrol/TrackingControlModule.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/tasks/CompletionSource.h"

namespace Brindlewick::Modules::TrackingControlModule {

std::string_view ToString(TrackingAuthorizationStatus status) {
    switch (status) {
        case TrackingAuthorizationStatus::NotDetermined:
            return "NotDetermined";
        case TrackingAuthorizationStatus::Restricted:
            return "Restricted";
        case TrackingAuthorizationStatus::Denied:
            return "Denied";
        case TrackingAuthorizationStatus::Authorized:
            return "Authorized";
    }
    // Reached when the enum holds a number outside the four names, which a cast can produce.
    return "NotDetermined";
}

// Keeps the number as it is, so both enums must number their states alike; unlike GetStatus, it
// does no range check.
TrackingAuthorizationStatus TrackingAuthorizationStatusExtensions::FromAppleReturnCode(Quenmark::AuthorizationStatus code) {
    return static_cast<TrackingAuthorizationStatus>(static_cast<int32_t>(code));
}

hm::tasks::Task<> TrackingControlModule::Initialize(Velloran::Install::InitializationContext&) {
    if (IsTrackingAuthorizationRequired()) {
        hm::tasks::CompletionSource<Quenmark::AuthorizationStatus> answer;
        // The callback may run inside this call, before the await below; the result is then
        // already set and the await just picks it up.
        Quenmark::IOSAppTrackingAuthController::RequestTrackingAuthorization(
            [answer](Quenmark::AuthorizationStatus status) { answer.TrySetResult(status); });
        auto answered = answer.Task();
        co_await answered;
    }
    hm::core::Log::Info("Tracking control status: " + std::string(ToString(GetTrackingAuthorizationStatus())));
}

TrackingAuthorizationStatus TrackingControlModule::GetTrackingAuthorizationStatus() const {
    return GetStatus(static_cast<int32_t>(Quenmark::IOSAppTrackingAuthController::CurrentStatus()));
}

TrackingAuthorizationStatus TrackingControlModule::GetStatus(int32_t status) {
    // Numbers outside 1 to 3 become NotDetermined, so 0 and 7 give the same answer.
    if (status >= 1 && status <= 3) return static_cast<TrackingAuthorizationStatus>(status);
    return TrackingAuthorizationStatus::NotDetermined;
}

bool TrackingControlModule::IsTrackingAuthorizationOptional(std::string_view version) {
    if (version.empty()) return false;
    const size_t firstDot = version.find('.');
    if (firstDot == std::string_view::npos) return false;
    const size_t secondDot = version.find('.', firstDot + 1);
    // Takes only the text between the first two dots: "14.3.1" has dots at 2 and 4, giving "3".
    const std::string_view second =
        version.substr(firstDot + 1, secondDot == std::string_view::npos ? std::string_view::npos : secondDot - firstDot - 1);
    const auto major = hm::core::ParseInt(version.substr(0, firstDot));
    const auto minor = hm::core::ParseInt(second);
    if (!major || !minor) return false;
    // "13.7" and "14.3" give true, "14.4" and "15.0" false. A text without a dot, such as "13",
    // has already returned false.
    return *major < 14 || (*major == 14 && *minor < 4);
}

}  // namespace Brindlewick::Modules::TrackingControlModule
