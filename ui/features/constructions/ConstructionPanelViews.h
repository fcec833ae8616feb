#pragma once
// The views of the construction panel and of the all-builders-busy popup (templates of the same
// names under assets/views). Each sets its text variables, then applies its "style" slot.
//
//   view                        buttons (bound once)                      variables
//   ConstructionAvailableView   beginConstructionButton, battleFor...     construction_name, rank, max_rank, time_d/h/m/s
//                               roots buildRoot, noCurrencyRoot, battleRoot; host costPanel
//   ConstructionBuildingView    buildInstantlyButton; optional image      amount, time_d/h/m/s (remaining),
//                               buildingProgressImage, slider             construction_name, build_percent, rank, max_rank
//                               buildingProgressSlider
//   ConstructionCompletedView, ConstructionLockedView                     construction_name
//   ConstructionLevelLockedView                                           construction_name, unlock_level
//   ConstructionCostView                                                  cost (only when above 0); style = the row's
//   MaxBuildingView             closeButton, finishButton                 price_gems, construction_key

#include <string>

#include "foundation/styles/TMPTimeTextStyle.h"
#include "ui/features/constructions/ConstructionPanelStates.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Views {

// A part showing a span of whole seconds as "time" (its leading units: "1m 05s") and as
// "time_d", "time_h", "time_m" and "time_s".
template <class TState>
class TimedPartOf : public PartOf<TState> {
protected:
    void SetTime(std::int64_t seconds) {
        const Widgets::TimeParts parts = Widgets::TimeParts::Of(seconds);
        this->SetVariable("time_d", std::to_string(parts.days));
        this->SetVariable("time_h", std::to_string(parts.hours));
        this->SetVariable("time_m", std::to_string(parts.minutes));
        this->SetVariable("time_s", std::to_string(parts.seconds));
        this->SetVariable("time", Foundation::Scripts::Styles::TMPTimeTextStyle::FormatDuration(seconds));
    }
};

class ConstructionAvailableView final : public TimedPartOf<Widgets::ConstructionAvailableState> {
public:
    static constexpr const char* kTemplateName = "ConstructionAvailableView";

protected:
    void Awake() override;
    void Render(Widgets::ConstructionAvailableState& state) override;

private:
    hm::ui::ViewNode *begin_ = nullptr, *battle_ = nullptr, *buildRoot_ = nullptr, *noCurrencyRoot_ = nullptr,
                     *battleRoot_ = nullptr, *costPanel_ = nullptr;
};

class ConstructionBuildingView final : public TimedPartOf<Widgets::ConstructionBuildingState> {
public:
    static constexpr const char* kTemplateName = "ConstructionBuildingView";

protected:
    void Awake() override;
    void Render(Widgets::ConstructionBuildingState& state) override;

private:
    hm::ui::ViewNode *progressImage_ = nullptr, *progressSlider_ = nullptr;
};

class ConstructionCompletedView final : public PartOf<Widgets::ConstructionCompletedWState> {
public:
    static constexpr const char* kTemplateName = "ConstructionCompletedView";

protected:
    void Render(Widgets::ConstructionCompletedWState& state) override;
};

class ConstructionLockedView final : public PartOf<Widgets::ConstructionLockedState> {
public:
    static constexpr const char* kTemplateName = "ConstructionLockedView";

protected:
    void Render(Widgets::ConstructionLockedState& state) override;
};

class ConstructionLevelLockedView final : public PartOf<Widgets::ConstructionLevelLockedState> {
public:
    static constexpr const char* kTemplateName = "ConstructionLevelLockedView";

protected:
    void Render(Widgets::ConstructionLevelLockedState& state) override;
};

class ConstructionCostView final : public PartOf<Widgets::IConstructionCostState> {
public:
    static constexpr const char* kTemplateName = "ConstructionCostView";

protected:
    void Render(Widgets::IConstructionCostState& state) override;
};

class MaxBuildingView final : public PartOf<Widgets::MaxBuildingState> {
public:
    static constexpr const char* kTemplateName = "MaxBuildingView";

protected:
    void Awake() override;
    void Render(Widgets::MaxBuildingState& state) override;
};

// The panel's templates by their module field names; the defaults are the game's.
struct ConstructionPanelTemplates {
    std::string available = ConstructionAvailableView::kTemplateName;
    std::string building = ConstructionBuildingView::kTemplateName;
    std::string completed = ConstructionCompletedView::kTemplateName;
    std::string locked = ConstructionLockedView::kTemplateName;
    std::string levelLocked = ConstructionLevelLockedView::kTemplateName;
    std::string cost = ConstructionCostView::kTemplateName;
    std::string maxBuilding = MaxBuildingView::kTemplateName;
};

// Registers the states of the panel's widgets and of `MaxBuildingWidget` with the templates
// (resolved through UiViewTemplates; a missing one throws the library's error).
void RegisterConstructionPanel(ECS::Code::Construction::ConstructionsModel* constructions, const ConstructionPanelTemplates& views);

}  // namespace BWK::Hollowmere::UI::Code::Views
