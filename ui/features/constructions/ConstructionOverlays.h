#pragma once
// The four overlays the main menu's world layer pins over every construction of the city, each
// keyed by the construction key: a name label with a notification badge, a build button for a
// construction not built yet (it opens the construction upgrade screen), a lock badge with the
// required level, and the build progress with the time left. All four hide while the level map
// is open. The states hold nothing: every property is read from the construction's model, the
// spawn system's anchors (the world origin for a construction not placed) and the level map.
//
//   overlay        shown when (level map closed and ...)          view "<Name>View"
//   name           always                                         notification; "construction_key"
//   build button   rank 0, not level-locked, not building         buildButtonUp/Down, cantBuildButton,
//                                                                 priceBg; "icon", "amount"; style
//                                                                 "Default" or "Battle"
//   lock           rank 0 and level-locked                        "construction_level"
//   progress       building                                       slider; "time_d/h/m/s" (time left)
//
// The build button's price is the first non-zero one in the order blood, bones, brains, energy
// ("" and 0 when all are 0). A build time of 0 while building shows a full bar.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "foundation/numeric/BigDouble.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/constructions/ConstructionPanelViews.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionSpawnSystem;
}
namespace BWK::Hollowmere::ECS::Code::LevelMap {
class LevelMapSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class TSelf>
class ConstructionOverlayWidget : public hm::ui::StatefulWidget {
public:
    explicit ConstructionOverlayWidget(std::string key = {}) : Key(std::move(key)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<TSelf>(); }
    std::string Key;  // a construction row
};

#define HM_CONSTRUCTION_OVERLAY(Name)                                        \
    class Name final : public ConstructionOverlayWidget<Name> {              \
    public:                                                                  \
        using ConstructionOverlayWidget::ConstructionOverlayWidget;          \
    };
HM_CONSTRUCTION_OVERLAY(ConstructionNameWidget)
HM_CONSTRUCTION_OVERLAY(ConstructionBuildButtonWidget)
HM_CONSTRUCTION_OVERLAY(ConstructionLockWidget)
HM_CONSTRUCTION_OVERLAY(ConstructionProgressWidget)
#undef HM_CONSTRUCTION_OVERLAY

// What the overlays read; the constructions model may be null for the name label only.
struct ConstructionOverlayInputs {
    ECS::Code::Construction::ConstructionSpawnSystem* spawnSystem = nullptr;
    ECS::Code::LevelMap::LevelMapSystem* levelMap = nullptr;
    ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
};

template <class TWidget>
class ConstructionOverlayState : public hm::ui::ViewState<TWidget> {
public:
    ConstructionOverlayState(hm::ui::ViewReference view, ConstructionOverlayInputs inputs)
        : hm::ui::ViewState<TWidget>(std::move(view)), in_(inputs) {}
    const std::string& Key() const { return this->Widget().Key; }

protected:
    bool LevelMapOpen() const;
    ECS::Code::Construction::ConstructionModel& Model() const;
    const ConstructionOverlayInputs& In() const { return in_; }

private:
    ConstructionOverlayInputs in_;
};

class ConstructionNameState final : public ConstructionOverlayState<ConstructionNameWidget> {
public:
    using ConstructionOverlayState::ConstructionOverlayState;
    glm::vec3 WorldPosition() const;
    bool Visible() const { return !LevelMapOpen(); }
    bool Notify() const;
};

class ConstructionBuildButtonState final : public ConstructionOverlayState<ConstructionBuildButtonWidget> {
public:
    static constexpr const char* kPlacement = "main_menu";
    using ConstructionOverlayState::ConstructionOverlayState;
    glm::vec3 WorldPosition() const;
    bool Visible() const;
    bool CanBuild() const { return Model().IsEnoughAllResources(); }
    std::string CurrencyKey() const;
    std::string Style() const { return Model().ShouldBattleForRankUp() ? "Battle" : "Default"; }
    Skerrow::Numeric::BigDouble Price() const;
    // "click" main_menu/open_construction, then the root flow's construction upgrade screen.
    void Build();
    using ViewStateBase::Build;  // the toolkit's, beside the button's
};

class ConstructionLockState final : public ConstructionOverlayState<ConstructionLockWidget> {
public:
    using ConstructionOverlayState::ConstructionOverlayState;
    std::int32_t Level() const { return Model().RequiredLevel(); }
    glm::vec3 WorldPosition() const;
    bool Visible() const;
};

class ConstructionProgressState final : public ConstructionOverlayState<ConstructionProgressWidget> {
public:
    using ConstructionOverlayState::ConstructionOverlayState;
    glm::vec3 WorldPosition() const;
    float Progress() const;
    bool Visible() const { return !LevelMapOpen() && Model().IsBuilding(); }
    std::int32_t TimeRemainingSeconds() const { return Model().BuildTime() - Model().BuildProgressTime(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

// Pins its root over the state's world position after every frame while it is shown.
template <class TState>
class ConstructionOverlayView : public TimedPartOf<TState> {
protected:
    void LateUpdate(const hm::ui::UiFrame& frame) override;
    // Shows or hides the root; false when hidden.
    bool ShowRoot(bool visible);
    glm::vec3 worldPosition_{0.0f};
};

class ConstructionNameView final : public ConstructionOverlayView<Widgets::ConstructionNameState> {
public:
    static constexpr const char* kTemplateName = "ConstructionNameView";

protected:
    void Render(Widgets::ConstructionNameState& state) override;
};

class ConstructionBuildButtonView final : public ConstructionOverlayView<Widgets::ConstructionBuildButtonState> {
public:
    static constexpr const char* kTemplateName = "ConstructionBuildButtonView";

protected:
    void Awake() override;
    void Render(Widgets::ConstructionBuildButtonState& state) override;

private:
    hm::ui::ViewNode *up_ = nullptr, *down_ = nullptr, *cantBuild_ = nullptr, *priceBg_ = nullptr;
};

class ConstructionLockView final : public ConstructionOverlayView<Widgets::ConstructionLockState> {
public:
    static constexpr const char* kTemplateName = "ConstructionLockView";

protected:
    void Render(Widgets::ConstructionLockState& state) override;
};

class ConstructionProgressView final : public ConstructionOverlayView<Widgets::ConstructionProgressState> {
public:
    static constexpr const char* kTemplateName = "ConstructionProgressView";

protected:
    void Awake() override;
    void Render(Widgets::ConstructionProgressState& state) override;

private:
    hm::ui::ViewNode* slider_ = nullptr;
};

// Registers the four overlay states with the four templates (names above).
void RegisterConstructionOverlays(const Widgets::ConstructionOverlayInputs& inputs);

}  // namespace BWK::Hollowmere::UI::Code::Views
