#pragma once
// The social network's app-events service: initialization with a completion callback, app
// activation, app events with an optional value to sum and parameters, and the advertiser-
// tracking flag. Recorded under "app-events" as:
//   "initialize" {}, "activate_app" {}, "set_advertiser_tracking_enabled" {"enabled": bool},
//   <event> {"valueToSum": float (only when given), "parameters": {...}}.
//
// The initialization's callback is the service's answer: it may run inside `Initialize`, later,
// or on another thread (see IAnalyticsTransport::Answer); `IsInitialized` turns true just before
// it runs and may be read from any thread.

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/AnalyticsTransport.h"

namespace hm::sdk {

class IAppEventsService {
public:
    virtual ~IAppEventsService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void ActivateApp() = 0;
    // An empty name or parameters that are not a JSON object throw ArgumentException.
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum = std::nullopt,
                             const EventArgs& parameters = EventArgs::object()) = 0;
    virtual void SetAdvertiserTrackingEnabled(bool enabled) = 0;
};

class AppEventsService final : public IAppEventsService {
public:
    explicit AppEventsService(IAnalyticsTransport& transport) : transport_(transport) {}

    bool IsInitialized() const override { return initialized_.load(); }
    void Initialize(std::function<void()> onInitialized) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum = std::nullopt,
                     const EventArgs& parameters = EventArgs::object()) override;
    void SetAdvertiserTrackingEnabled(bool enabled) override;

private:
    IAnalyticsTransport& transport_;
    std::atomic<bool> initialized_{false};
};

}  // namespace hm::sdk
