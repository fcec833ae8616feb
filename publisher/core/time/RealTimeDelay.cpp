/*
 * Turns the delay into a deadline in seconds and yields before the first check, so even zero
 * milliseconds waits one yield.
 */
#include "publisher/core/time/RealTimeDelay.h"

#include "platform/core/Clock.h"
#include "platform/tasks/Scheduler.h"

namespace Quenmark {

hm::tasks::Task<> DelayRealMilliseconds(double milliseconds, hm::reactive::Lifetime lifetime) {
    const double deadline = hm::core::Clocks::RealTime() + milliseconds / 1000.0;
    do {
        co_await hm::tasks::Yield(lifetime);
    } while (hm::core::Clocks::RealTime() < deadline);
}

}  // namespace Quenmark
