#pragma once
// A store purchase as the adapters receive it. Without a store receipt only the first three
// fields are set. The price is an exact decimal, so 0.99 stays 0.99 on its way to the back ends.

#include <string>

#include "platform/sdk/Decimal.h"

namespace Brindlewick::Modules::Analytics {

struct AnalyticsPurchaseEvent {
    std::string ProductId{};
    std::string IsoCurrencyCode{};  // ISO 4217 code of the localized price
    hm::sdk::Decimal LocalizedPrice{};
    std::string TransactionID{};
    std::string Payload{};
    std::string GoogleSignature{};
    std::string GoogleJsonData{};  // the Android purchase data, JSON text
};

}  // namespace Brindlewick::Modules::Analytics
