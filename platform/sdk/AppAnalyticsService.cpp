#include "platform/sdk/AppAnalyticsService.h"

#include "platform/core/Exceptions.h"

namespace hm::sdk {

void AppAnalyticsService::LogEvent(const std::string& name, const EventArgs& parameters) {
    if (name.empty()) throw core::ArgumentException("App-analytics event name is empty");
    RequireObject(parameters, "App-analytics event parameters");
    transport_.Send({std::string(kAppAnalyticsService), name, parameters});
}

}  // namespace hm::sdk
