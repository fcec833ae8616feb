#pragma once
// The analytics hub: an ordered list of adapters (one per back end plus the debug log) and an
// ordered list of global-argument builders whose results follow every event's own arguments.
//
//   analytics.RegisterGlobalArgument([&] { return AnalyticsArg("playTime", minutes); });
//   analytics.Send("click", MakeArgs({AnalyticsArg("button", "buy")}));
//
// `Send` checks the event (bad events throw to the caller before any builder or adapter runs),
// builds one adapter event and hands it to every adapter in registration order. A throwing
// adapter is logged and skipped; a throwing builder costs that event all its global arguments
// (logged), and the event is still sent. Purchases go to every adapter without global
// arguments. Nothing is ever unregistered; duplicates are allowed. Main thread only; adapters
// must not register anything while an event is handed out.

#include <memory>
#include <string>
#include <vector>

#include "services/analytics/IAnalytics.h"

namespace Brindlewick::Modules::Analytics {

class Analytics final : public IAnalytics {
public:
    void RegisterAdapter(std::shared_ptr<IAnalyticsAdapter> adapter) override;
    void RegisterGlobalArgument(AnalyticsArgBuilder argBuilder) override;
    void Send(const IAnalyticsEvent& evt, AnalyticsEventImportance importance) override;
    void Send(const std::string& name, AnalyticsArgArray args) override;
    void SendPurchase(const AnalyticsPurchaseEvent& evt) override;

    // The event's own arguments followed by one from each builder; the very same array when no
    // builder is registered or one of them throws.
    AnalyticsArgArray InjectGlobalArguments(const AnalyticsArgArray& sourceArgs) const;

private:
    std::vector<std::shared_ptr<IAnalyticsAdapter>> adapters_;
    std::vector<AnalyticsArgBuilder> globalArgBuilders_;
};

}  // namespace Brindlewick::Modules::Analytics
