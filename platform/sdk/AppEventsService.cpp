#include "platform/sdk/AppEventsService.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

void AppEventsService::Initialize(std::function<void()> onInitialized) {
    transport_.Send({std::string(kAppEventsService), "initialize"});
    transport_.Answer([this, onInitialized = std::move(onInitialized)] {
        initialized_.store(true);
        if (onInitialized) onInitialized();
    });
}

void AppEventsService::ActivateApp() { transport_.Send({std::string(kAppEventsService), "activate_app"}); }

void AppEventsService::LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                                   const EventArgs& parameters) {
    if (name.empty()) throw core::ArgumentException("App event name is empty");
    RequireObject(parameters, "App event parameters");
    AnalyticsRecord record{std::string(kAppEventsService), name};
    if (valueToSum) record.args["valueToSum"] = *valueToSum;
    record.args["parameters"] = parameters;
    transport_.Send(record);
}

void AppEventsService::SetAdvertiserTrackingEnabled(bool enabled) {
    AnalyticsRecord record{std::string(kAppEventsService), "set_advertiser_tracking_enabled"};
    record.args["enabled"] = enabled;
    transport_.Send(record);
}

}  // namespace hm::sdk
