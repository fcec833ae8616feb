#pragma once
// The purchase analytics of the publisher provider: the same record and success event as the
// platform-store provider's (VantorIapAnalyticsPurchaseDataBuilder.h, PurchaseSucceedAnalyticsEvent.h).

#include "services/purchasing/vantoriap/PurchaseSucceedAnalyticsEvent.h"
#include "services/purchasing/vantoriap/VantorIapAnalyticsPurchaseDataBuilder.h"

namespace Brindlewick::Modules::Purchasing::QmSdkProvider {

using PurchaseSucceedAnalyticsEvent = VantorIAP::PurchaseSucceedAnalyticsEvent;

struct QmSdkAnalyticsPurchaseDataBuilder {
    static Analytics::AnalyticsPurchaseEvent Build(const hm::sdk::StoreProduct& product) {
        return VantorIAP::VantorIapAnalyticsPurchaseDataBuilder::Build(product);
    }
};

}  // namespace Brindlewick::Modules::Purchasing::QmSdkProvider
