#pragma once
// The app-analytics service (the analytics side of the app-analytics and remote-configuration
// service): events by name with typed parameters. Recorded as
// {"service": "app-analytics", "name": <event>, "args": <parameters>}.

#include <string>

#include "platform/sdk/AnalyticsTransport.h"

namespace hm::sdk {

// The service's standard parameter names.
inline constexpr const char* kParameterCurrency = "currency";
inline constexpr const char* kParameterValue = "value";

class IAppAnalyticsService {
public:
    virtual ~IAppAnalyticsService() = default;
    // `parameters` is a JSON object (text, integer, float or bool values). An empty name throws
    // ArgumentException, as does a `parameters` that is not an object; a failing transport throws.
    virtual void LogEvent(const std::string& name, const EventArgs& parameters = EventArgs::object()) = 0;
};

class AppAnalyticsService final : public IAppAnalyticsService {
public:
    explicit AppAnalyticsService(IAnalyticsTransport& transport) : transport_(transport) {}
    void LogEvent(const std::string& name, const EventArgs& parameters = EventArgs::object()) override;

private:
    IAnalyticsTransport& transport_;
};

}  // namespace hm::sdk
