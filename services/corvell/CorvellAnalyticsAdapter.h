#pragma once
// Sends the attribution service the few in-app events that mark user value: every advert view
// and completion ("ad_view", "ad_completed"), the milestone counts of both (ad_view_1, _2, _5,
// _10, _20, _30, _50, once per installation each), and reaching location 3, 5, 10, 20 or 50
// ("lvl_reach_" + number, at every such completion). Every event carries an empty value map.
//
// The counters live in the device preferences ("corvell_view_c", "corvell_completed_c") and are
// stored as soon as they grow; a completed rewarded advert and a completed interstitial share
// one counter. Purchases do not go to this service.

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/sdk/AttributionService.h"
#include "services/analytics/IAnalyticsAdapter.h"

namespace Brindlewick::Modules::Corvell {

class CorvellAnalyticsAdapter final : public Analytics::IAnalyticsAdapter {
public:
    static constexpr const char* kAdViewCountKey = "corvell_view_c";
    static constexpr const char* kAdCompletedCountKey = "corvell_completed_c";

    explicit CorvellAnalyticsAdapter(hm::sdk::IAttributionService& service);

    std::string Name() const override { return "Corvell"; }
    void Send(const Analytics::AnalyticsAdapterEvent& evt, Analytics::AnalyticsEventImportance importance) override;
    void SendPurchase(const Analytics::AnalyticsPurchaseEvent&) override {}

    // One in-app event; a null map sends the shared empty one.
    void CorvellSend(const std::string& eventName, const hm::sdk::AttributionValues* eventValues = nullptr);

    static int32_t AdViewCount();
    static void SetAdViewCount(int32_t value);
    static int32_t AdCompletedCount();
    static void SetAdCompletedCount(int32_t value);

private:
    void SendAdView();
    void SendAdCompleted();

    static const hm::sdk::AttributionValues EmptyEventValues;

    hm::sdk::IAttributionService& service_;
    std::map<std::string, std::function<void()>> eventsMapping_;
    std::array<int32_t, 7> adViewEventTargetCount_{1, 2, 5, 10, 20, 30, 50};
    std::array<int32_t, 7> adCompletedEventTargetCount_{1, 2, 5, 10, 20, 30, 50};
};

}  // namespace Brindlewick::Modules::Corvell
