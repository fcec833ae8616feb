/*
 * Turns a parameter row's widget into the strings its view shows, reading the widget again at each
 * call.
 */
#include "ui/features/parameters/BoostParameterStates.h"

#include "meta/upgrades/UpgradeBoostDescriptionFormatter.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
using ECS::Code::Upgrades::UpgradeBoostDescriptionFormatter;

std::string BoostParameterName(BoostParameterType type) {
    switch (type) {
#define HM_BOOST_PARAMETER_CASE(name) \
    case BoostParameterType::name:    \
        return #name;
        // Expands to one case per name in the list, so a parameter added there gets its text here
        // without an edit.
        HM_BOOST_PARAMETER_TYPES(HM_BOOST_PARAMETER_CASE)
#undef HM_BOOST_PARAMETER_CASE
    }
    // Reached by a number outside the list: a value cast from -1 gives "-1".
    return std::to_string(static_cast<std::int32_t>(type));
}

std::string BoostParameterState::BoostDescription() const {
    const BoostParameterWidget& widget = Widget();
    if (widget.NextValue) return UpgradeBoostDescriptionFormatter::FormatUpgrade(widget.Format, widget.Value, *widget.NextValue);
    return UpgradeBoostDescriptionFormatter::FormatValue(widget.Format, widget.Value, true);
}

std::string UpgradeBoostParameterState::Style() const {
    return Widget().Format == UpgradeBoostDescriptionFormat::Add_Percent ? kAddPercentStyle : kDefaultStyle;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
