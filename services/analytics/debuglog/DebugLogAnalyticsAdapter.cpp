/*
 * Turns an event into one multi-line text and hands it to the log in a single Info call; a
 * purchase becomes one line built in a temporary string instead. Both paths check the log level
 * before putting any text together.
 */
#include "services/analytics/debuglog/DebugLogAnalyticsAdapter.h"

#include "platform/core/Log.h"

namespace Brindlewick::Modules::Analytics::DebugLog {

namespace {
bool PlainMessagesPass() { return hm::core::Log::IsEnabled(hm::core::LogLevel::Info); }
}  // namespace

void DebugLogAnalyticsAdapter::Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance) {
    if (!PlainMessagesPass()) return;
    // The buffer still holds the previous event's text here, so it must be emptied before the
    // first append.
    sb_.clear();
    sb_ += "Analytics: ";
    sb_ += evt.EventName();
    sb_ += '\n';
    for (const AnalyticsArg& arg : evt.EnumerateArgs()) {
        sb_ += " - ";
        sb_ += arg.Key();
        sb_ += " = ";
        sb_ += arg.Value();
        sb_ += '\n';
    }
    hm::core::Log::Info(sb_);
}

void DebugLogAnalyticsAdapter::SendPurchase(const AnalyticsPurchaseEvent& data) {
    if (!PlainMessagesPass()) return;
    hm::core::Log::Info("Analytics: purchased " + data.ProductId + ", price = " + data.LocalizedPrice.ToString() +
                        " " + data.IsoCurrencyCode);
}

}  // namespace Brindlewick::Modules::Analytics::DebugLog
