#pragma once
// The purchase record that analytics receives for a store product: id, currency and price, and
// from its receipt the transaction id, the payload and the payload's Google Play data and
// signature. A product without a receipt gives only the first three (and an error line), so does
// a receipt that is not a JSON object (and a warning); a payload that is not a JSON object (other
// stores than Google Play) leaves the two Google fields empty.

#include "platform/sdk/InAppStore.h"
#include "services/analytics/AnalyticsPurchaseEvent.h"

namespace Brindlewick::Modules::Purchasing::VantorIAP {

struct VantorIapAnalyticsPurchaseDataBuilder {
    static Analytics::AnalyticsPurchaseEvent Build(const hm::sdk::StoreProduct& product);
};

}  // namespace Brindlewick::Modules::Purchasing::VantorIAP
