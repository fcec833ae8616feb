#pragma once
// The screens' analytics: "navigation" when a screen's state is created (action open) and when it
// is disposed (close), and "click" when the player uses a control. Both go through the analytics
// hub with the default importance (`SendUiEvent`).
//
// Arguments of "navigation": one argument "route" (the route value) holding one child "action"
// ("open", "close", or "unknown" for any other action value), which in turn holds the extra
// arguments, in their order. Arguments of "click": one argument "placement" (or "unknown" when
// there is none) holding one child "button" (likewise).

#include <cstdint>
#include <optional>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace BWK::Hollowmere::UI::Code::Analytics {

enum class AnalyticsNavigationEventAction : int32_t { Open = 0, Close = 1 };

class AnalyticsNavigationEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
public:
    AnalyticsNavigationEvent(std::string route, AnalyticsNavigationEventAction action,
                             Brindlewick::Modules::Analytics::AnalyticsArgArray extraArgs = nullptr)
        : route_(std::move(route)), action_(action), extraArgs_(std::move(extraArgs)) {}

    const std::string& Route() const { return route_; }
    AnalyticsNavigationEventAction Action() const { return action_; }
    // May be null.
    const Brindlewick::Modules::Analytics::AnalyticsArgArray& ExtraArgs() const { return extraArgs_; }

    std::string Name() const override { return "navigation"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

private:
    std::string route_;
    AnalyticsNavigationEventAction action_;
    Brindlewick::Modules::Analytics::AnalyticsArgArray extraArgs_;
};

class AnalyticsClickEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
public:
    AnalyticsClickEvent(std::optional<std::string> placement, std::optional<std::string> button)
        : placement_(std::move(placement)), button_(std::move(button)) {}

    const std::optional<std::string>& Placement() const { return placement_; }
    const std::optional<std::string>& Button() const { return button_; }

    std::string Name() const override { return "click"; }
    Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

private:
    std::optional<std::string> placement_;
    std::optional<std::string> button_;
};

// Sends a UI event through the analytics module's hub with the default importance. A hub that
// cannot take it (no analytics module installed, a refused event) is logged as an error and the
// screen goes on: analytics never stops a button.
void SendUiEvent(const Brindlewick::Modules::Analytics::IAnalyticsEvent& event);
void SendNavigation(std::string route, AnalyticsNavigationEventAction action);
void SendClick(std::string placement, std::string button);

}  // namespace BWK::Hollowmere::UI::Code::Analytics
