#pragma once
// The states of the parameter rows (BoostParameterWidgets.h).
//
//   BoostParameterState         BoostKey = the parameter's name; BoostDescription = the value
//                               with its sign ("+12", "+5%"), or, with a next value, both values
//                               with the highlight between them ("+5 > <color=...>+7</color>");
//                               a value that cannot be formatted shows "???"
//   UpgradeBoostParameterState  BoostKey, Style ("AddPercent" for Add_Percent, else "Default"),
//                               Value, NextValue, Format: the view counts from one to the other

#include <string>

#include "platform/ui/views/ViewState.h"
#include "ui/features/parameters/BoostParameterWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class BoostParameterState final : public hm::ui::ViewState<BoostParameterWidget> {
public:
    using ViewState::ViewState;
    std::string BoostKey() const { return BoostParameterName(Widget().Parameter); }
    std::string BoostDescription() const;
};

class UpgradeBoostParameterState final : public hm::ui::ViewState<UpgradeBoostParameterWidget> {
public:
    static constexpr const char* kDefaultStyle = "Default";
    static constexpr const char* kAddPercentStyle = "AddPercent";

    using ViewState::ViewState;
    std::string BoostKey() const { return BoostParameterName(Widget().Parameter); }
    std::string Style() const;
    Skerrow::Numeric::BigDouble Value() const { return Widget().Value; }
    Skerrow::Numeric::BigDouble NextValue() const { return Widget().NextValue; }
    UpgradeBoostParameterWidget::DescriptionFormat Format() const { return Widget().Format; }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
