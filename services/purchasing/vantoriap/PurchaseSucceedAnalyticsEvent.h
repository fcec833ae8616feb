#pragma once
// The analytics event of a completed purchase, which also marks the player as paying and raises
// the purchase counters of the player's profile.

#include <map>
#include <string>

#include "services/analytics/AnalyticsEventCapabilities.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {

class PurchaseSucceedAnalyticsEvent final : public Analytics::IAnalyticsEvent,
                                            public Analytics::IAnalyticProfileUpdate,
                                            public Analytics::IAnalyticsProfileIncrement {
public:
    // `price`: US dollars, the product row's list price.
    PurchaseSucceedAnalyticsEvent(std::string productID, double price)
        : productID_(std::move(productID)), price_(price) {}

    const std::string& ProductID() const { return productID_; }
    double Price() const { return price_; }

    std::string Name() const override { return "iap_purchase_succeed"; }
    Analytics::AnalyticsArgArray Args() const override {
        return Analytics::MakeArgs({Analytics::AnalyticsArg("product", productID_)});
    }
    Analytics::AnalyticsArgArray ProfileAttributesToUpdate() const override {
        return Analytics::MakeArgs({Analytics::AnalyticsArg("Is Paying User", true)});
    }
    std::map<std::string, double> ProfileAttributesToIncrement() const override {
        return {{"Purchases Count", 1.0}, {"Purchases Revenue USD", price_}};
    }

private:
    std::string productID_;
    double price_;
};

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
