#pragma once
// The stand-ins post answers that arrive on other threads to the main thread through the task
// scheduler's queue (`hm::tasks::Scheduler::MainThread()` in the game, a local queue in tests).

#include "platform/tasks/MainThreadQueue.h"

namespace hm::sdk {
using MainThreadQueue = hm::tasks::MainThreadQueue;
}  // namespace hm::sdk
