#pragma once
// An event as the adapters receive it: the event object the game sent (for capability tests),
// its name, and its arguments followed by the global ones. One object is handed to every
// adapter of a send and lives only for that send: adapters must not keep references to it.

#include <string>

#include "services/analytics/AnalyticsArg.h"
#include "services/analytics/AnalyticsArgTraverse.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace Brindlewick::Modules::Analytics {

class AnalyticsAdapterEvent {
public:
    AnalyticsAdapterEvent(const IAnalyticsEvent& sourceEvent, std::string eventName, AnalyticsArgArray args)
        : sourceEvent_(sourceEvent), eventName_(std::move(eventName)), args_(std::move(args)) {}

    const IAnalyticsEvent& SourceEvent() const { return sourceEvent_; }
    const std::string& EventName() const { return eventName_; }
    const AnalyticsArgArray& Args() const { return args_; }

    // The top-level arguments, that is `Args` itself.
    const AnalyticsArgArray& GetArgsTree() const { return args_; }
    // Every argument of the tree, each parent before its children (lazy, see AnalyticsArgTraverse).
    AnalyticsArgTraverse::Sequence<AnalyticsArg> EnumerateArgs() const {
        return AnalyticsArgTraverse::Linear<AnalyticsArg>(args_, [](const AnalyticsArg& arg) { return arg; });
    }

private:
    const IAnalyticsEvent& sourceEvent_;
    std::string eventName_;
    AnalyticsArgArray args_;
};

}  // namespace Brindlewick::Modules::Analytics
