#pragma once
// The states of the unit stats popup (StatsWidgets.h).
//
// StatsState: `Elements` is a vertically scrolling list, one line per row, lines centred and
// `kLineSpacing` apart, of one
// StatsElementWidget per unit model in table order that the player may see: its saved
// `CanShowInStats` flag is on and, when a zombie card has the unit's key, that card is
// `VisibleInStats`. The list is built again when a flag it read changes. `Close` raises
// `OnClose`. Sends "navigation" stats/open when made and stats/close when disposed.
//
// StatsElementState: the unit's boosted Health, Regen, Damage and Speed (UnitModel) as big
// numbers; an unknown key fails with the unit model's missing-key error.

#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/stats/StatsWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IStatsState {
public:
    virtual ~IStatsState() = default;
    virtual const hm::ui::ChildState& Elements() const = 0;
    virtual void Close() = 0;
};

class StatsState final : public hm::ui::ViewState<StatsWidget>, public IStatsState {
public:
    static constexpr const char* kRoute = "stats";
    static constexpr float kLineSpacing = 6;  // layout units between two lines

    StatsState(hm::ui::ViewReference view, const ECS::Code::Units::UnitsModel& units,
               const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards);

    void InitState() override;
    void Dispose() override;
    const hm::ui::ChildState& Elements() const override { return elements_; }
    void Close() override;
    // Whether the unit may be listed (the filter above).
    bool IsShown(const ECS::Code::Units::UnitModel& unit) const;

private:
    hm::ui::WidgetPtr BuildElements();

    const ECS::Code::Units::UnitsModel& units_;
    const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
    hm::ui::ChildState& elements_;
};

class IStatsElementState {
public:
    virtual ~IStatsElementState() = default;
    virtual std::string UnitKey() const = 0;
    virtual Skerrow::Numeric::BigDouble Health() const = 0;
    virtual Skerrow::Numeric::BigDouble Regen() const = 0;
    virtual Skerrow::Numeric::BigDouble Damage() const = 0;
    virtual Skerrow::Numeric::BigDouble Speed() const = 0;
};

class StatsElementState final : public hm::ui::ViewState<StatsElementWidget>, public IStatsElementState {
public:
    StatsElementState(hm::ui::ViewReference view, const ECS::Code::Units::UnitsModel& units)
        : ViewState(std::move(view)), units_(units) {}

    const ECS::Code::Units::UnitModel& Unit() const { return units_.Get(Widget().UnitKey); }
    std::string UnitKey() const override { return Widget().UnitKey; }
    Skerrow::Numeric::BigDouble Health() const override;
    Skerrow::Numeric::BigDouble Regen() const override;
    Skerrow::Numeric::BigDouble Damage() const override;
    Skerrow::Numeric::BigDouble Speed() const override;

private:
    const ECS::Code::Units::UnitsModel& units_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
