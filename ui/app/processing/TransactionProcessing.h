#pragma once
// What the gem transactions (finishing a build, buying a gem upgrade) show behind the processing
// popup: a pause of 0.3 s of real time and nothing else, so that a spend is seen to happen. Push it
// as the popup's task: `NavigatorExtensions::PushProcessing(navigator, WaitTransactionProcessing)`.

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::UI::Code {

inline constexpr double kTransactionProcessingSeconds = 0.3;  // real time

hm::tasks::Task<> WaitTransactionProcessing();

}  // namespace BWK::Hollowmere::UI::Code
