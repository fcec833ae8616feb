#pragma once
// One event of the advertising facade: handlers run in subscription order.
//
// Subscribing and unsubscribing are safe from any thread (a system on a worker may hang on an
// advert event); raising happens on the main thread. A raise that meets a throwing handler logs
// it and still runs the handlers after it, and reports how many failed.

#include "platform/core/LockedSignal.h"

namespace Brindlewick::Modules::Advertising {

template <typename... Args>
using AdvertEvent = hm::core::LockedSignal<Args...>;

}  // namespace Brindlewick::Modules::Advertising
