/*
 * Completes after a single real-time delay; it takes no lifetime that could end it sooner.
 */
#include "ui/app/processing/TransactionProcessing.h"

#include "platform/tasks/Scheduler.h"

namespace BWK::Hollowmere::UI::Code {

hm::tasks::Task<> WaitTransactionProcessing() { co_await hm::tasks::DelayRealtime(kTransactionProcessingSeconds); }

}  // namespace BWK::Hollowmere::UI::Code
