#pragma once
// Sends level progression and store purchases to the game-analytics service. Every other event
// is none of this service's business and is dropped here.
//
// Progression: the event's first marker of start, complete, fail decides the status; the parts
// sent are world, level, phase up to the last non-empty one (none at all sends nothing), the
// score last when present. A bare `IProgressionAnalyticsEvent` is logged as an error.
// Purchases: the amount is the price in cents, exactly (0.99 -> 99, 1.999 -> 199, the fraction
// cut off); a price beyond 32 bits of cents throws OverflowException, which the hub logs.

#include <string>

#include "platform/sdk/GameAnalyticsService.h"
#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/analytics/IAnalyticsAdapter.h"

namespace Brindlewick::Modules::Tallowby {

class TallowbyAnalyticsAdapter final : public Analytics::IAnalyticsAdapter {
public:
    explicit TallowbyAnalyticsAdapter(hm::sdk::IGameAnalyticsService& service) : service_(service) {}

    std::string Name() const override { return "Tallowby"; }
    void Send(const Analytics::AnalyticsAdapterEvent& evt, Analytics::AnalyticsEventImportance importance) override;
    void SendPurchase(const Analytics::AnalyticsPurchaseEvent& evt) override;

    // The price in cents; throws OverflowException beyond 32 bits.
    static int32_t PurchaseAmount(const hm::sdk::Decimal& localizedPrice);

private:
    void SendProgressionEvent(hm::sdk::ProgressionStatus status, const Analytics::IProgressionAnalyticsEvent& evt);

    hm::sdk::IGameAnalyticsService& service_;
};

}  // namespace Brindlewick::Modules::Tallowby
