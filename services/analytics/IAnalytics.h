#pragma once
// The analytics hub every event of the game goes through (reached as
// `AnalyticsModule::Instance().Analytics()`). See Analytics.h.

#include <functional>
#include <memory>
#include <string>

#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsPurchaseEvent.h"
#include "services/analytics/IAnalyticsAdapter.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace Brindlewick::Modules::Analytics {

using AnalyticsArgBuilder = std::function<AnalyticsArg()>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // Null throws ArgumentNullException("adapter").
    virtual void RegisterAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) = 0;
    // An empty function throws ArgumentNullException("argBuilder").
    virtual void RegisterGlobalArgument(AnalyticsArgBuilder argBuilder) = 0;
    // An empty name throws ArgumentException("evt.Name is null or empty"), a null argument array
    // ArgumentException("evt.Args is null"); adapter failures never reach the caller.
    virtual void Send(const IAnalyticsEvent& evt, AnalyticsEventImportance importance) = 0;
    virtual void Send(const std::string& name, AnalyticsArgArray args) = 0;
    virtual void SendPurchase(const AnalyticsPurchaseEvent& evt) = 0;
};

}  // namespace Brindlewick::Modules::Analytics
