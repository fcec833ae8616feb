#pragma once
// The states of the construction panel (ConstructionPanelWidgets.h) and of the all-builders-busy
// popup (MaxBuildingWidget.h). Every state with a construction key looks its model up on each
// read (`ConstructionsModel::Get`, which throws for a key without a row); none changes game
// state itself: the panel's buttons go through the root flow (`AppFlowState`).
//
//   panel (ConstructionState::Choose)  when
//   level-locked                       the construction is locked by the player's level
//   building                           it builds and its build time at this rank is not 0
//   completed                          at its top rank
//   available                          otherwise
//
// Divisions the raw values do not guard: a build time of 0 while building reads as a finished
// build (100 percent, a full bar), and a top rank of 0 as a full rank bar.
//
// A missing constructions model (an empty module reference) throws InvalidOperationException
// naming the state; the toolkit logs it and the part shows nothing.

#include <cstdint>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/constructions/ConstructionPanelWidgets.h"
#include "ui/features/constructions/MaxBuildingWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::Construction::ConstructionModel;
using ECS::Code::Construction::ConstructionsModel;

// Where the panel's values come from.
class ConstructionsSource {
public:
    explicit ConstructionsSource(ConstructionsModel* constructions) : constructions_(constructions) {}
    ConstructionsModel& Constructions(const std::string& owner) const {
        if (!constructions_) throw hm::core::InvalidOperationException(owner + " has no constructions model");
        return *constructions_;
    }

private:
    ConstructionsModel* constructions_;
};

// Splits whole seconds into a time span's days, hours 0-23, minutes 0-59 and seconds 0-59.
struct TimeParts {
    std::int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    static TimeParts Of(std::int64_t totalSeconds);
};

class ConstructionState final : public hm::ui::StateOf<ConstructionWidget>, private ConstructionsSource {
public:
    enum class Panel { LevelLocked, Building, Completed, Available };

    explicit ConstructionState(ConstructionsModel* constructions) : ConstructionsSource(constructions) {}
    static Panel Choose(const ConstructionModel& construction);
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
};

// A panel state over one construction key.
template <class TWidget>
class ConstructionPanelState : public hm::ui::ViewState<TWidget>, private ConstructionsSource {
public:
    ConstructionPanelState(hm::ui::ViewReference view, ConstructionsModel* constructions)
        : hm::ui::ViewState<TWidget>(std::move(view)), ConstructionsSource(constructions) {}

    const std::string& ConstructionName() const { return this->Widget().ConstructionKey; }
    ConstructionModel& Model() const { return Constructions(this->TypeName()).Get(this->Widget().ConstructionKey); }
    std::int32_t Rank() const { return Model().Rank(); }
    std::int32_t MaxRank() const { return Model().MaxRank(); }
};

class ConstructionAvailableState final : public ConstructionPanelState<ConstructionAvailableWidget> {
public:
    static constexpr const char* kPlacement = "construction";
    // The cost column's order.
    static constexpr const char* kPriceTypes[] = {"Energy", "Blood", "Brains", "Bones"};

    ConstructionAvailableState(hm::ui::ViewReference view, ConstructionsModel* constructions);

    std::int32_t BuildTimeSeconds() const { return Model().BuildTime(); }
    bool CanBuild() const { return Model().IsEnoughAllResources(); }
    bool CanBattle() const { return Model().CanBattleForRankUp(); }
    bool ShouldBattle() const { return Model().ShouldBattleForRankUp(); }
    const hm::ui::ChildState& Cost() const { return cost_; }

    // "click" construction/begin_construction, then the root flow's begin flow.
    void BeginConstruction();
    // Closes the enclosing construction upgrade screen, then starts the battle location's level.
    void BattleForConstruction();

private:
    hm::ui::WidgetPtr BuildCost();
    hm::ui::ChildState& cost_;
};

class ConstructionBuildingState final : public ConstructionPanelState<ConstructionBuildingWidget> {
public:
    static constexpr const char* kPlacement = "construction";

    using ConstructionPanelState::ConstructionPanelState;

    std::int32_t BuildTimeSeconds() const { return Model().BuildTime(); }
    std::int32_t TimeRemainingSeconds() const { return Model().BuildTime() - Model().BuildProgressTime(); }
    // Gems to finish now.
    std::int32_t Amount() const { return Model().GemsFinishPrice(); }
    // "click" construction/finish_for_gems, then the root flow's finish-for-gems flow.
    void BuildInstantly();

    // (T - R) / T in single precision, not clamped; 1 for T = 0 (nothing left to build).
    static float Progress(std::int32_t buildTime, std::int32_t remaining);
    // (T - R) x 100 / T in single precision, truncated toward zero; 100 for T = 0.
    static std::int32_t BuildPercent(std::int32_t buildTime, std::int32_t remaining);
};

class ConstructionCompletedWState final : public ConstructionPanelState<ConstructionCompletedWidget> {
public:
    using ConstructionPanelState::ConstructionPanelState;
};

class ConstructionLockedState final : public ConstructionPanelState<ConstructionLockedWidget> {
public:
    using ConstructionPanelState::ConstructionPanelState;
};

class ConstructionLevelLockedState final : public ConstructionPanelState<ConstructionLevelLockedWidget> {
public:
    using ConstructionPanelState::ConstructionPanelState;
    std::string UnlockLevel() const { return std::to_string(Model().RequiredLevel()); }
};

// What a cost row shows: its style (a price type or "Free") and its price.
class IConstructionCostState {
public:
    virtual ~IConstructionCostState() = default;
    virtual std::string Style() const = 0;
    virtual Skerrow::Numeric::BigDouble Cost() const = 0;
};

class ConstructionCostState final : public ConstructionPanelState<ConstructionCostWidget>, public IConstructionCostState {
public:
    using ConstructionPanelState::ConstructionPanelState;
    std::string Style() const override { return Widget().PriceType; }
    Skerrow::Numeric::BigDouble Cost() const override { return PriceOf(Model(), Widget().PriceType); }

    // The price of that type; 0 for any other type.
    static Skerrow::Numeric::BigDouble PriceOf(const ConstructionModel& construction, const std::string& type);
};

class ConstructionFreeCostState final : public hm::ui::ViewState<ConstructionFreeCostWidget>, public IConstructionCostState {
public:
    static constexpr const char* kStyle = "Free";
    using ViewState::ViewState;
    std::string Style() const override { return kStyle; }
    Skerrow::Numeric::BigDouble Cost() const override { return Skerrow::Numeric::BigDouble::Zero; }
};

class MaxBuildingState final : public hm::ui::ViewState<MaxBuildingWidget>, private ConstructionsSource {
public:
    static constexpr const char* kPlacement = "max_builders";
    static constexpr const char* kNothingBuilding = "Bone_Bank";

    MaxBuildingState(hm::ui::ViewReference view, ConstructionsModel* constructions)
        : ViewState(std::move(view)), ConstructionsSource(constructions) {}

    // The cheapest build to finish, or "Bone_Bank" while nothing builds.
    std::string ConstructionKey() const;
    // Its gem price to finish now; 0 for a key without a row.
    std::int32_t PriceGems() const;
    // Each sends its "click" max_builders/<button>, then calls the widget's callback if set.
    void OnClose();
    void OnFinish();

    void InitState() override;
    void Dispose() override;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
