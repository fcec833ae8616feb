#pragma once
// The views of the main menu. One template, "MainMenuView" (assets/views), holds the five panels
// as fixed parts; each part is rendered by a sub-view rooted at the node named after its slot
// ("controlsPanelView", "playButtonView" ...). The header has its own template ("MainMenuHeaderView",
// shown in the host "headerPanelView") because the overlays show it too; list items have theirs
// ("ZombieTypeView", "LevelMapLabelView", "UnitNameView"), shown by host nodes.
//
// Every part sets its texts through its own variables and ends its render with its "style" slot
// (when the template gives one) at the part's style name. A part that fails to render is logged
// ("[MainMenuView] <part> failed: <what>") and the others still render.
//
// Toggling a control means setting its content root active or not; blinking read-outs pulse their
// "timeBlink" node (shown while the blink is on, its colour's alpha swinging every kBlinkPeriod).

#include <memory>
#include <string>
#include <string_view>

#include "platform/tween/Sequence.h"
#include "platform/ui/views/View.h"
#include "ui/app/navigation/ClickThrottledExtension.h"
#include "ui/menu/main_menu/MainMenuStates.h"
#include "ui/menu/main_menu/WorldLayers.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
class StyleContext;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

// The style slot and the variables of one part of the template.
class PartView : public hm::ui::View {
public:
    PartView();
    ~PartView() override;

protected:
    void Awake() override;
    void SetVariable(std::string_view key, std::string_view value);
    // Applies `styleName` on the part's "style" slot, when it has one.
    void ApplyStyle(std::string_view styleName, std::string_view slot = "style");
    // Renders a child part; a failure is logged and the other parts go on.
    void RenderPart(hm::ui::View& part, hm::ui::State* state);
    static void SetActive(hm::ui::ViewNode& node, bool active) {
        if (node.Active() != active) node.SetActive(active);
    }

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> context_;
};

template <class TState>
class PartOf : public PartView {
protected:
    TState* Current() const { return current_; }
    virtual void Render(TState& state) = 0;

private:
    void StateChanged() final { current_ = CurrentState() ? dynamic_cast<TState*>(CurrentState()) : nullptr; }
    void RenderState(hm::ui::State& state) final {
        if (!current_)
            throw hm::core::InvalidOperationException("View '" + Name() + "' cannot render state '" + state.TypeName() + "'");
        Render(*current_);
    }
    TState* current_ = nullptr;
};

// Pulses a node while enabled.
class TimeBlink {
public:
    static constexpr double kBlinkPeriod = 0.5;  // seconds of unscaled time per half swing
    void Attach(hm::ui::ViewNode& node);
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    void Update(const hm::ui::UiFrame& frame);

private:
    hm::ui::ViewNode* node_ = nullptr;
    hm::ui::Color base_{};
    bool enabled_ = false;
};

// ---- 1. Root and panels ----
class MainMenuBackgroundPanelView;
class MainMenuControlsPanelView;
class MainMenuAboveHeaderPanelView;

class MainMenuView final : public PartOf<Widgets::MainMenuState> {
public:
    static constexpr const char* kTemplateName = "MainMenuView";

protected:
    void Awake() override;
    void Render(Widgets::MainMenuState& state) override;

private:
    MainMenuBackgroundPanelView* background_ = nullptr;
    MainMenuControlsPanelView* controls_ = nullptr;
    MainMenuAboveHeaderPanelView* aboveHeader_ = nullptr;
    hm::ui::ViewNode* header_ = nullptr;
};

class MainMenuAutoSpawnView;
class MainMenuBackgroundPanelView final : public PartOf<Widgets::MainMenuBackgroundPanelState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuBackgroundPanelState& state) override;

private:
    hm::ui::ViewNode* drops_ = nullptr;
    hm::ui::ViewNode* megaKnightStatus_ = nullptr;
    hm::ui::ViewNode* constructions_ = nullptr;
    hm::ui::ViewNode* levelMap_ = nullptr;
    hm::ui::ViewNode* unitNames_ = nullptr;
    MainMenuAutoSpawnView* autoSpawn_ = nullptr;
};

class MainMenuAboveHeaderPanelView final : public PartOf<Widgets::MainMenuAboveHeaderPanelState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuAboveHeaderPanelState& state) override;

private:
    hm::ui::View* toast_ = nullptr;
    hm::ui::ViewNode* bonusChest_ = nullptr;
};

class MainMenuHeaderPanelView final : public PartOf<Widgets::MainMenuHeaderPanelState> {
public:
    static constexpr const char* kTemplateName = "MainMenuHeaderView";

protected:
    void Awake() override;
    void Render(Widgets::MainMenuHeaderPanelState& state) override;

private:
    hm::ui::ViewNode* currencies_ = nullptr;
    hm::ui::ViewNode* gems_ = nullptr;
};

// ---- 2. Controls panel ----
class MainMenuControlsPanelView final : public PartOf<Widgets::MainMenuControlsPanelState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuControlsPanelState& state) override;

private:
    hm::ui::ViewNode* adOffers_ = nullptr;
    // In render order: play, level map, city, champion, zombie cards, daily missions,
    // leaderboard, subscription, level bar, time left, zombies left, feedback, shop, store, selector.
    std::vector<hm::ui::View*> parts_;
};

// ---- 3. Play button and read-outs ----
class MainMenuPlayButtonView final : public PartOf<Widgets::MainMenuPlayButtonState> {
public:
    static constexpr float kThrottleSeconds = 0.5f;

protected:
    void Awake() override;
    void Render(Widgets::MainMenuPlayButtonState& state) override;

private:
    ClickThrottle throttle_;
    hm::ui::ViewNode* contentPlayRoot_ = nullptr;
};

class MainMenuLevelBarView final : public PartOf<Widgets::MainMenuLevelBarState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuLevelBarState& state) override;

private:
    hm::ui::ViewNode* root_ = nullptr;
};

class MainMenuTimeLeftView final : public PartOf<Widgets::MainMenuTimeLeftState> {
public:
    static constexpr std::int32_t kBlinkAtOrBelow = 30;  // seconds left

protected:
    void Awake() override;
    void Render(Widgets::MainMenuTimeLeftState& state) override;
    void Update(const hm::ui::UiFrame& frame) override { blink_.Update(frame); }

private:
    hm::ui::ViewNode* activeRoot_ = nullptr;
    TimeBlink blink_;
};

class MainMenuZombieLeftView final : public PartOf<Widgets::MainMenuZombieLeftState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuZombieLeftState& state) override;
    void Update(const hm::ui::UiFrame& frame) override { blink_.Update(frame); }

private:
    hm::ui::ViewNode* activeRoot_ = nullptr;
    TimeBlink blink_;
};

// The horde-rank dial: its fill runs from empty (0) to full (1) as the live zombies reach the
// next rank (the dial's half turn, emptyRotation to fullRotation, as a fill amount); a new rank's
// name slides down into view for RANK_PANEL_DURATION.
class MainMenuGameActionsFeedbackView final : public PartOf<Widgets::MainMenuGameActionsFeedbackState> {
public:
    static constexpr float RANK_PANEL_DURATION = 3.0f;  // seconds
    static constexpr float kFillSeconds = 0.3f, kRankOutSeconds = 0.15f, kRankInSeconds = 0.2f, kBannerSeconds = 0.5f;

    float FillAmount() const;
    bool BannerShown() const;

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::MainMenuGameActionsFeedbackState& state) override;

private:
    void RefreshRankDetails(Widgets::MainMenuGameActionsFeedbackState& state);
    void PlayFill(Widgets::MainMenuGameActionsFeedbackState& state, float progress);
    void OnRankUp(const std::string& rankNameKey);
    float BannerY() const;
    void SetBannerY(float y);

    hm::ui::ViewNode* activeRoot_ = nullptr;
    hm::ui::ViewNode* progressFill_ = nullptr;
    hm::ui::ViewNode* rankName_ = nullptr;
    hm::ui::ViewNode* rankNameContainer_ = nullptr;
    hm::ui::ViewNode* currentZombieCount_ = nullptr;
    hm::ui::ViewNode* targetZombieCount_ = nullptr;
    float lastProgressValue_ = 0;
    std::int32_t lastRankNumber_ = 0;
    float rankContainerDefaultPosition_ = 0;
    bool isSetup_ = false;
    hm::tween::Sequence fillTween_;
    hm::tween::Sequence rankTween_;
    hm::core::SignalToken rankUpToken_ = 0;
    Widgets::MainMenuGameActionsFeedbackState* subscribed_ = nullptr;
};

// ---- 4. Menu buttons ----
class MainMenuCityButtonView final : public PartOf<Widgets::MainMenuCityButtonState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuCityButtonState& state) override;

private:
    hm::ui::ViewNode* contentCityRoot_ = nullptr;
};

class MainMenuLevelMapButtonView final : public PartOf<Widgets::MainMenuLevelMapButtonState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuLevelMapButtonState& state) override;

private:
    ClickThrottle throttle_;
    hm::ui::ViewNode* contentLevelMapRoot_ = nullptr;
};

// A menu button with a content root, a badge and an "openButton" that runs the state's Open.
template <class TState>
class MainMenuBadgeButtonView : public PartOf<TState> {
protected:
    void Awake() override;

    hm::ui::ViewNode* contentRoot_ = nullptr;
    hm::ui::ViewNode* notificationRoot_ = nullptr;
};

// The champion and zombie-card buttons: content, badge, "Default".
template <class TState>
class MainMenuFeatureButtonView final : public MainMenuBadgeButtonView<TState> {
protected:
    void Render(TState& state) override;
};

// The daily-missions and leaderboard buttons: their badges (and the leaderboard's visibility)
// are polled every kPollSeconds while shown, their conditions not being reactive.
template <class TState>
class MainMenuPolledButtonView final : public MainMenuBadgeButtonView<TState> {
public:
    static constexpr double kPollSeconds = 2.0;  // unscaled

protected:
    void OnActivate() override;
    void Render(TState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void Poll(TState& state);

    double nextPoll_ = -1;  // unscaled seconds; below 0: at the first update
};

// The store and shop buttons.
template <class TState>
class MainMenuLockedButtonView final : public PartOf<TState> {
protected:
    void Awake() override;
    void Render(TState& state) override;

private:
    hm::ui::ViewNode* notifyRoot_ = nullptr;
    hm::ui::ViewNode* activeRoot_ = nullptr;
    hm::ui::ViewNode* lockedRoot_ = nullptr;
};

class MainMenuSubscriptionButtonView final : public PartOf<Widgets::MainMenuSubscriptionButtonState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuSubscriptionButtonState& state) override;

private:
    hm::ui::ViewNode* root_ = nullptr;
};

// ---- 5. Toast ----
class MainMenuToastView final : public PartOf<Widgets::MainMenuToastState> {
public:
    // How long a toast stays (the template's appearance has no timer of its own).
    static constexpr double kToastSeconds = 2.0;  // unscaled

protected:
    void Update(const hm::ui::UiFrame& frame) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::MainMenuToastState& state) override;

private:
    void ShowToast(const std::string& key, glm::vec2 tapPixels);
    void PlaceToast();

    hm::ui::ViewNode* hint_ = nullptr;
    hm::ui::ViewNode* toastRoot_ = nullptr;
    hm::core::SignalToken toastToken_ = 0;
    Widgets::MainMenuToastState* subscribed_ = nullptr;
    double shownAt_ = -1;  // unscaled seconds; below 0: from the next update
    float toastFromTop_ = 0.5f;  // the tap's share of the screen height, from the top
};

// ---- 6. Zombie selector ----
class MainMenuZombieSelectorView final : public PartOf<Widgets::MainMenuZombieSelectorState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuZombieSelectorState& state) override;

private:
    hm::ui::ViewNode* energy_ = nullptr;
    hm::ui::ViewNode* types_ = nullptr;
    hm::ui::ViewNode* root_ = nullptr;
};

class ZombieTypeView final : public PartOf<Widgets::ZombieTypeState> {
public:
    static constexpr const char* kTemplateName = "ZombieTypeView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieTypeState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    hm::ui::ViewNode* button_ = nullptr;
    hm::ui::ViewNode* selectedImage_ = nullptr;
    hm::ui::ViewNode* reloadingImage_ = nullptr;
    hm::ui::ViewNode* icon_ = nullptr;
    hm::ui::ViewNode* lockRoot_ = nullptr;
    hm::ui::ViewNode* progressRoot_ = nullptr;
    hm::ui::ViewNode* progressSlider_ = nullptr;
};

// ---- 7. World layers ----
class LevelMapLabelView final : public PartOf<Widgets::LevelMapLabelState> {
public:
    static constexpr const char* kTemplateName = "LevelMapLabelView";
    // The map's own offset already raises the label over its decoration; the anchor's usual lift
    // on top of it would put the label beside the next marker up the screen.
    static constexpr float kLift = 0.0f;  // world units along the camera's up axis

protected:
    void Render(Widgets::LevelMapLabelState& state) override;
    void LateUpdate(const hm::ui::UiFrame& frame) override;

private:
    glm::vec3 worldPosition_{0.0f};
};

class UnitNameView final : public PartOf<Widgets::UnitNameState> {
public:
    static constexpr const char* kTemplateName = "UnitNameView";

protected:
    void Render(Widgets::UnitNameState& state) override;
    void LateUpdate(const hm::ui::UiFrame& frame) override;
};

class MainMenuAutoSpawnView final : public PartOf<Widgets::MainMenuAutoSpawnState> {
protected:
    void Awake() override;
    void Render(Widgets::MainMenuAutoSpawnState& state) override;
    void LateUpdate(const hm::ui::UiFrame& frame) override;

private:
    hm::ui::ViewNode* progress_ = nullptr;
    hm::ui::ViewNode* root_ = nullptr;
    glm::vec3 worldPosition_{0.0f};
    bool placed_ = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
