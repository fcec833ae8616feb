// The stand-ins' files are outside input (a user or another program may change them): any bytes
// must parse or be rejected with a problem, never crash, and what parses must write back to the
// same content.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/StorePurchaseFile.h"

using namespace hm::sdk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;

    RemoteValues values;
    if (!ParseRemoteValues(text, values, problem) && problem.empty()) std::abort();

    std::vector<StoreTransaction> transactions;
    problem.clear();
    if (ParseStorePurchases(text, transactions, problem)) {
        std::vector<StoreTransaction> again;
        if (!ParseStorePurchases(FormatStorePurchases(transactions), again, problem) || again != transactions)
            std::abort();
    } else if (problem.empty()) {
        std::abort();
    }

    AnalyticsRecord record;
    problem.clear();
    if (ParseAnalyticsLine(text, record, problem)) {
        AnalyticsRecord again;
        if (!ParseAnalyticsLine(ToJsonLine(record), again, problem)) std::abort();
    } else if (problem.empty()) {
        std::abort();
    }
    return 0;
}
