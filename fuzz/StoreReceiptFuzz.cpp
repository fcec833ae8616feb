// Store receipts are outside input: any bytes as a receipt must give an ownership answer or the
// one documented exception, and a purchase record, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/purchasing/vantoriap/VantorIapAnalyticsPurchaseDataBuilder.h"
#include "services/purchasing/vantoriap/VantorIapPurchasingProvider.h"

namespace {

struct QuietSink final : hm::core::LogSink {
    void Write(const hm::core::LogRecord&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QuietSink quiet;
    static const bool installed = [] {
        hm::core::Log::AddSink(&quiet);
        return true;
    }();
    (void)installed;
    static Brindlewick::Modules::Purchasing::VantorIAP::VantorIapPurchasingProvider provider;

    const std::string receipt(reinterpret_cast<const char*>(data), size);
    try {
        provider.CheckIfProductIsAvailableForSubscriptionManager(receipt);
    } catch (const hm::core::FormatException&) {
        // A receipt that is not a JSON object; its subscription counts as not owned.
    }
    hm::sdk::StoreProduct product;
    product.id = "pass";
    product.hasReceipt = true;
    product.receipt = receipt;
    Brindlewick::Modules::Purchasing::VantorIAP::VantorIapAnalyticsPurchaseDataBuilder::Build(product);
    return 0;
}
