#pragma once
// Interfaces an event class implements next to `IAnalyticsEvent` so that an adapter can
// recognise it (by dynamic_cast on the adapter event's `SourceEvent`).
//
// The progression markers derive virtually from `IProgressionAnalyticsEvent`, so one event may
// carry two markers; the game-analytics adapter then takes the first of start, complete, fail.

#include <map>
#include <optional>
#include <string>

#include "services/analytics/AnalyticsArg.h"

namespace Brindlewick::Modules::Analytics {

class IProgressionAnalyticsEvent {
public:
    virtual ~IProgressionAnalyticsEvent() = default;
    virtual std::string World() const = 0;
    virtual std::string Level() const = 0;
    virtual std::string Phase() const = 0;
    virtual std::optional<int32_t> Score() const = 0;
};

class IProgressionStartedAnalyticsEvent : public virtual IProgressionAnalyticsEvent {};
class IProgressionCompletedAnalyticsEvent : public virtual IProgressionAnalyticsEvent {};
class IProgressionFailedAnalyticsEvent : public virtual IProgressionAnalyticsEvent {};

// Player-profile attributes to set.
class IAnalyticProfileUpdate {
public:
    virtual ~IAnalyticProfileUpdate() = default;
    virtual AnalyticsArgArray ProfileAttributesToUpdate() const = 0;
};

// Player-profile counters to raise.
class IAnalyticsProfileIncrement {
public:
    virtual ~IAnalyticsProfileIncrement() = default;
    virtual std::map<std::string, double> ProfileAttributesToIncrement() const = 0;
};

// Advert events by placement. A class that implements several overrides `Placement` once.
class IRewardedAdShowAnalyticsEvent {
public:
    virtual ~IRewardedAdShowAnalyticsEvent() = default;
    virtual std::string Placement() const = 0;
};
class IRewardedAdShowFailedAnalyticsEvent {
public:
    virtual ~IRewardedAdShowFailedAnalyticsEvent() = default;
    virtual std::string Placement() const = 0;
};
class IInterstitialAdShowAnalyticsEvent {
public:
    virtual ~IInterstitialAdShowAnalyticsEvent() = default;
    virtual std::string Placement() const = 0;
};
class IInterstitialAdShowFailedAnalyticsEvent {
public:
    virtual ~IInterstitialAdShowFailedAnalyticsEvent() = default;
    virtual std::string Placement() const = 0;
};

}  // namespace Brindlewick::Modules::Analytics
