/*
 * Turns the unit table into the popup's list and reads one unit's figures for a line. The
 * constructor hands BuildElements to a child slot; it walks the units, filters them through
 * IsShown and wraps each key in a line widget. A line carries just that key, so its state looks
 * the unit up again on each read and keeps no numbers of its own.
 */
#include "ui/menu/stats/StatsStates.h"

#include <vector>

#include "platform/ui/layout/Grid.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;
using Skerrow::Numeric::BigDouble;

StatsState::StatsState(hm::ui::ViewReference view, const ECS::Code::Units::UnitsModel& units,
                       const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards)
    : ViewState(std::move(view)),
      units_(units),
      zombieCards_(zombieCards),
      elements_(CreateChild([this](hm::ui::BuildContext&) { return BuildElements(); })) {}

void StatsState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void StatsState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void StatsState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    // An empty std::function throws when called, so without a handler closing does nothing.
    if (onClose) onClose();
}

bool StatsState::IsShown(const ECS::Code::Units::UnitModel& unit) const {
    if (!unit.CanShowInStats()) return false;
    // A unit without a card passes on its own flag alone; testing Has first means Get is asked
    // just for keys that have a card.
    return !zombieCards_.Has(unit.Key()) || zombieCards_.Get(unit.Key()).VisibleInStats();
}

hm::ui::WidgetPtr StatsState::BuildElements() {
    std::vector<hm::ui::WidgetPtr> lines;
    for (const ECS::Code::Units::UnitModel* unit : units_.Values())
        if (IsShown(*unit)) lines.push_back(std::make_shared<StatsElementWidget>(unit->Key()));
    // A line is as wide as the list, so each takes a row of its own.
    return std::make_shared<hm::ui::ScrollGrid>(
        hm::ui::Grid::Setup{.children = std::move(lines), .crossAlign = hm::ui::Align::Center, .runSpacing = kLineSpacing});
}

BigDouble StatsElementState::Health() const { return BigDouble(static_cast<double>(Unit().Health())); }
BigDouble StatsElementState::Regen() const { return BigDouble(static_cast<double>(Unit().Regen())); }
BigDouble StatsElementState::Damage() const { return BigDouble(static_cast<double>(Unit().Damage())); }
BigDouble StatsElementState::Speed() const { return BigDouble(static_cast<double>(Unit().Speed())); }

}  // namespace BWK::Hollowmere::UI::Code::Widgets
