#pragma once
// The bonus chest animation of the main menu: when an advert earned a bonus chest key
// (AdChestEvent), a chest pops up at one of the view's start points, flies to its end point while
// shrinking and fading, and a banner slides in from the left for about two seconds. Decoration
// only: the key was granted by the game side.
//
// MainMenuBonusChestState: once per delivered batch of the event, whatever its size, every
// registered callback runs in registration order (one that throws stops the walk and passes on).
// The subscription starts at init and ends, with the callback list, at disposal.
//
// MainMenuBonusChestView (template "MainMenuBonusChestView"): panel "startPoints" whose children
// are the start points, "endPoint", the flying "chestRect" (its colour's alpha is the chest's
// opacity) and the banner "bonusChestPanel"; all placed by offset in one stack panel, so a point's
// offset is where the chest stands. It registers its OnChest while it has a state: a main menu
// that is not shown plays nothing. A new event restarts both sequences at a new start point.

#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Sequence.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/main_menu/MainMenuWidgets.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {
class AdChestEvent;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class IMainMenuBonusChestState {
public:
    using Callback = std::shared_ptr<const std::function<void()>>;
    virtual ~IMainMenuBonusChestState() = default;
    virtual void RegisterChestCallback(Callback action) = 0;
    // Removes the first registration of that same callback.
    virtual void UnregisterChestCallback(const Callback& action) = 0;
};

class MainMenuBonusChestState final : public hm::ui::ViewState<MainMenuBonusChestWidget>, public IMainMenuBonusChestState {
public:
    // Null event: nothing ever plays.
    MainMenuBonusChestState(hm::ui::ViewReference view, ECS::Code::AdOffers::AdChestEvent* adChestEvent)
        : ViewState(std::move(view)), adChestEvent_(adChestEvent) {}

    void InitState() override;
    void Dispose() override;
    void RegisterChestCallback(Callback action) override { callbacks_.push_back(std::move(action)); }
    void UnregisterChestCallback(const Callback& action) override;
    size_t CallbackCount() const { return callbacks_.size(); }

private:
    void OnChest();

    ECS::Code::AdOffers::AdChestEvent* adChestEvent_;
    std::vector<Callback> callbacks_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class MainMenuBonusChestView final : public hm::ui::ViewOf<Widgets::MainMenuBonusChestState> {
public:
    static constexpr const char* kTemplateName = "MainMenuBonusChestView";
    static constexpr float kStartScale = 0.5f, kEndScale = 0.1f;
    static constexpr float kFadeIn = 0.1f, kPop = 0.3f, kFlight = 0.4f, kFadeOut = 0.6f, kHidden = 0.9f;  // seconds
    static constexpr float kSlide = 0.2f, kBannerStay = 1.6f;                                            // seconds

    MainMenuBonusChestView();
    ~MainMenuBonusChestView() override;

    // Plays the animation; public for tests.
    void OnChest();
    const hm::tween::Sequence& ChestTween() const { return chestTween_; }
    const hm::tween::Sequence& PanelTween() const { return panelTween_; }

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::MainMenuBonusChestState&) override {}

private:
    void SetChestOpacity(float opacity);
    float ChestOpacity() const;

    std::vector<hm::ui::ViewNode*> startPoints_;
    hm::ui::ViewNode* endPoint_ = nullptr;
    hm::ui::ViewNode* chest_ = nullptr;
    hm::ui::ViewNode* banner_ = nullptr;
    hm::tween::Sequence chestTween_;
    hm::tween::Sequence panelTween_;
    Widgets::IMainMenuBonusChestState::Callback callback_;
    Widgets::MainMenuBonusChestState* registeredWith_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
