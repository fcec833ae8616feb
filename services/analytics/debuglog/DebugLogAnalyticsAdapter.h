#pragma once
// Writes every analytics event and purchase to the engine log as one plain message, so a
// developer can follow what the game reports. Silent (and builds nothing) while the log lets
// errors only through, as it does after start-up.
//
//   Analytics: click
//    - placement = shop
//    - button = buy
//    - playTime = 12
//
// Every line ends with a line break; nested arguments follow their parent with the same prefix.
// Main thread only: one text buffer is reused by every call.

#include <string>

#include "services/analytics/IAnalyticsAdapter.h"

namespace Brindlewick::Modules::Analytics::DebugLog {

class DebugLogAnalyticsAdapter final : public IAnalyticsAdapter {
public:
    std::string Name() const override { return "DebugLog"; }
    void Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance importance) override;
    void SendPurchase(const AnalyticsPurchaseEvent& data) override;

private:
    std::string sb_;
};

}  // namespace Brindlewick::Modules::Analytics::DebugLog
