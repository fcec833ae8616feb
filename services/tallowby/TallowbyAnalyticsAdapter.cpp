/*
 * Turns hub events into calls on the game-analytics service, along two separate paths. A general
 * event is sorted by its progression marker, reduced to a list of place names with an optional
 * score, and sent as progression. A purchase is copied into a business event whose amount is in
 * whole cents. The adapter keeps no state between events.
 */
#include "services/tallowby/TallowbyAnalyticsAdapter.h"

#include <limits>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Brindlewick::Modules::Tallowby {

using namespace Brindlewick::Modules::Analytics;
using hm::sdk::ProgressionStatus;

void TallowbyAnalyticsAdapter::Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance) {
    const IAnalyticsEvent& source = evt.SourceEvent();
    // The order of the tests matters: the start, complete and fail interfaces all convert to the
    // plain progression one, so testing that first would catch their events as errors.
    if (const auto* started = dynamic_cast<const IProgressionStartedAnalyticsEvent*>(&source)) {
        SendProgressionEvent(ProgressionStatus::Start, *started);
    } else if (const auto* completed = dynamic_cast<const IProgressionCompletedAnalyticsEvent*>(&source)) {
        SendProgressionEvent(ProgressionStatus::Complete, *completed);
    } else if (const auto* failed = dynamic_cast<const IProgressionFailedAnalyticsEvent*>(&source)) {
        SendProgressionEvent(ProgressionStatus::Fail, *failed);
    } else if (dynamic_cast<const IProgressionAnalyticsEvent*>(&source) != nullptr) {
        hm::core::Log::Error("Abstract IProgressionAnalyticsEvent not supported");
    }
}

void TallowbyAnalyticsAdapter::SendProgressionEvent(ProgressionStatus status, const IProgressionAnalyticsEvent& evt) {
    const std::string world = evt.World();
    const std::string level = evt.Level();
    const std::string phase = evt.Phase();
    const std::optional<int32_t> score = evt.Score();

    std::vector<std::string> parts;
    // The deepest non-empty name sets the length, and empty names above it are kept: world "2",
    // level "" and phase "5" give {"2", "", "5"}.
    if (!phase.empty()) {
        parts = {world, level, phase};
    } else if (!level.empty()) {
        parts = {world, level};
    } else if (!world.empty()) {
        parts = {world};
    } else {
        return;
    }
    service_.NewProgressionEvent(status, parts, score);
}

int32_t TallowbyAnalyticsAdapter::PurchaseAmount(const hm::sdk::Decimal& localizedPrice) {
    // Exact decimal arithmetic: a binary double would make 0.29 * 100 come out as 28.999...
    const int64_t cents = localizedPrice.ScaledTruncated(2);
    // Checked while still 64 bits wide, before narrowing: 21474836.47 gives 2147483647 and passes,
    // 21474836.48 throws.
    if (cents < std::numeric_limits<int32_t>::min() || cents > std::numeric_limits<int32_t>::max())
        throw hm::core::OverflowException("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(cents);
}

void TallowbyAnalyticsAdapter::SendPurchase(const AnalyticsPurchaseEvent& evt) {
    hm::sdk::BusinessEvent business;
    business.currency = evt.IsoCurrencyCode;
    // When the amount overflows, the exception leaves here, before the service is called, so
    // nothing is sent.
    business.amount = PurchaseAmount(evt.LocalizedPrice);
    business.itemType = "unknown";
    business.itemId = evt.ProductId;
    business.cartType = "unknown";
    business.receipt = evt.GoogleJsonData;
    business.signature = evt.GoogleSignature;
    service_.NewBusinessEventAndroid(business);
}

}  // namespace Brindlewick::Modules::Tallowby
