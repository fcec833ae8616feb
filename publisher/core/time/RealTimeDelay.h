#pragma once
// A wait of real time (Clocks::Real: the steady clock in the game, a manual one in tests) for
// the kit's retries, which wait for a server rather than for the game.
//
//   co_await DelayRealMilliseconds(2000, lifetime);
//
// The time is checked once per frame: the wait resumes at the first frame's task update at
// which that much has passed (never in the frame it began). When `lifetime` ends it throws
// OperationCanceledException at the co_await. Main thread only.

#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"

namespace Quenmark {

hm::tasks::Task<> DelayRealMilliseconds(double milliseconds, hm::reactive::Lifetime lifetime);

}  // namespace Quenmark
