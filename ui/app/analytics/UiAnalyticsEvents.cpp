/*
 * Builds the screens' navigation and click events and passes them to the analytics hub.
 * SendNavigation and SendClick each make a temporary event and hand it to SendUiEvent, the one
 * place that checks for installed modules and turns a failure into a log line.
 */
#include "ui/app/analytics/UiAnalyticsEvents.h"

#include <exception>

#include "foundation/install/MainInstaller.h"
#include "platform/core/Log.h"
#include "services/analytics/AnalyticsModule.h"

namespace BWK::Hollowmere::UI::Code::Analytics {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsArgArray;
using Brindlewick::Modules::Analytics::MakeArgs;

constexpr const char* kUnknown = "unknown";

const char* ActionName(AnalyticsNavigationEventAction action) {
    switch (action) {
        case AnalyticsNavigationEventAction::Open: return "open";
        case AnalyticsNavigationEventAction::Close: return "close";
    }
    return kUnknown;
}

}  // namespace

// Built from the inside out: the extras go into action before action goes into route. A route
// "shop" opened with no extras gives route=shop holding action=open.
AnalyticsArgArray AnalyticsNavigationEvent::Args() const {
    AnalyticsArg action("action", ActionName(action_));
    if (extraArgs_)
        for (const AnalyticsArg& extra : *extraArgs_) action.Add(extra);
    AnalyticsArg route("route", route_);
    route.Add(action);
    return MakeArgs({route});
}

// Only an absent value becomes "unknown"; an empty string is sent as it stands.
AnalyticsArgArray AnalyticsClickEvent::Args() const {
    AnalyticsArg placement("placement", placement_.value_or(kUnknown));
    placement.Add(AnalyticsArg("button", button_.value_or(kUnknown)));
    return MakeArgs({placement});
}

void SendUiEvent(const Brindlewick::Modules::Analytics::IAnalyticsEvent& event) {
    // Asking for a module builds the installer when there is none; a screen must not do that.
    if (!Velloran::Install::MainInstaller::Current()) {
        hm::core::Log::Error("Analytics", "'" + event.Name() + "' not sent: no modules are installed");
        return;
    }
    // The module lookup is inside the try as well, so a failure to reach the hub is logged like a
    // refused event.
    try {
        Brindlewick::Modules::Analytics::AnalyticsModule::Instance().Analytics().Send(
            event, Brindlewick::Modules::Analytics::AnalyticsEventImportance::Default);
    } catch (const std::exception& error) {
        hm::core::Log::Error("Analytics", "'" + event.Name() + "' not sent: " + error.what());
    }
}

void SendNavigation(std::string route, AnalyticsNavigationEventAction action) {
    SendUiEvent(AnalyticsNavigationEvent(std::move(route), action));
}

void SendClick(std::string placement, std::string button) {
    SendUiEvent(AnalyticsClickEvent(std::move(placement), std::move(button)));
}

}  // namespace BWK::Hollowmere::UI::Code::Analytics
