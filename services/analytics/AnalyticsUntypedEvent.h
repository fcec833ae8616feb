#pragma once
// An event made from a bare name and arguments (IAnalytics::Send(name, args)).

#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace Brindlewick::Modules::Analytics {

class AnalyticsUntypedEvent final : public IAnalyticsEvent {
public:
    AnalyticsUntypedEvent(std::string name, AnalyticsArgArray args) : name_(std::move(name)), args_(std::move(args)) {}
    std::string Name() const override { return name_; }
    AnalyticsArgArray Args() const override { return args_; }

private:
    std::string name_;
    AnalyticsArgArray args_;
};

}  // namespace Brindlewick::Modules::Analytics
