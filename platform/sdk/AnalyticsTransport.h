#pragma once
// What the analytics stand-ins send: one record per call of an outside analytics service
// (app analytics, game analytics, attribution, the social network's app events), and the way
// such a service answers the few calls that have a callback.
//
// `AnalyticsRecorder` writes the records to a JSON-lines file; `FakeAnalyticsTransport` keeps
// them in memory for tests and can fail, hold or thread its answers. The services of
// AppAnalyticsService.h, GameAnalyticsService.h, AttributionService.h and AppEventsService.h
// turn their calls into records over either.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hm::sdk {

// Arguments in the order they were given, typed as sent: strings, integers, floats, booleans,
// nested objects and arrays.
using EventArgs = nlohmann::ordered_json;

// The "service" field of each kind of outside service.
inline constexpr std::string_view kAppAnalyticsService = "app-analytics";
inline constexpr std::string_view kGameAnalyticsService = "game-analytics";
inline constexpr std::string_view kAttributionService = "attribution";
inline constexpr std::string_view kAppEventsService = "app-events";

struct AnalyticsRecord {
    std::string service;
    std::string name;
    EventArgs args = EventArgs::object();

    bool operator==(const AnalyticsRecord&) const = default;
};

class IAnalyticsTransport {
public:
    virtual ~IAnalyticsTransport() = default;
    // Sends one record. Throws when the service fails (an I/O error, a scripted failure); the
    // analytics hub catches per adapter.
    virtual void Send(const AnalyticsRecord& record) = 0;
    // Delivers a service's answer (an initialization completed, remote values ready). It may run
    // inside the call, later, or on another thread: callers post it to the main thread.
    virtual void Answer(std::function<void()> answer) = 0;
};

// Checks that `args` is a JSON object, as every record's arguments must be; throws
// ArgumentException naming `what` otherwise.
void RequireObject(const EventArgs& args, std::string_view what);

}  // namespace hm::sdk
