#pragma once
// One outside analytics back end (or the debug log) behind the hub. An adapter may throw: the
// hub logs the failure and goes on with the next adapter.

#include <string>

#include "services/analytics/AnalyticsAdapterEvent.h"
#include "services/analytics/AnalyticsPurchaseEvent.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace Brindlewick::Modules::Analytics {

class IAnalyticsAdapter {
public:
    virtual ~IAnalyticsAdapter() = default;
    virtual std::string Name() const = 0;
    virtual void Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance importance) = 0;
    virtual void SendPurchase(const AnalyticsPurchaseEvent& evt) = 0;
};

}  // namespace Brindlewick::Modules::Analytics
