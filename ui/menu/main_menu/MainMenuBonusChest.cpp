/*
 * Carries the bonus chest event from the state to an animation in the view. The state subscribes
 * at init and runs its registered callbacks for each batch; the view registers one callback on
 * activation and removes it on deactivation. That callback reaches the view's OnChest, which
 * builds two independent sequences, one for the chest and one for the banner. Both work on nodes
 * found in Awake, so Awake has to come first.
 */
#include "ui/menu/main_menu/MainMenuBonusChest.h"

#include <algorithm>

#include "meta/ad_offers/AdChestSystem.h"
#include "platform/core/Random.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

void MainMenuBonusChestState::InitState() {
    if (!adChestEvent_) return;
    // Once per batch: two grants in one frame play one animation.
    adChestEvent_->Subscribe(Lifetime(), [this](const std::vector<ECS::Code::AdOffers::AdChestEventArgs>&) { OnChest(); });
}

void MainMenuBonusChestState::Dispose() { callbacks_.clear(); }

// Compares the shared pointers, not the functions they hold, so a caller must pass the very
// pointer it registered. An unknown one is ignored.
void MainMenuBonusChestState::UnregisterChestCallback(const Callback& action) {
    const auto found = std::find(callbacks_.begin(), callbacks_.end(), action);
    if (found != callbacks_.end()) callbacks_.erase(found);
}

void MainMenuBonusChestState::OnChest() {
    const std::vector<Callback> callbacks = callbacks_;  // a callback may unregister itself
    // The copy also keeps each callback alive during the walk; one that is unregistered by an
    // earlier callback still runs this time.
    for (const Callback& callback : callbacks)
        if (callback && *callback) (*callback)();
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

using hm::tween::Ease;
using hm::ui::NodeKind;
using hm::ui::Vec2;

MainMenuBonusChestView::MainMenuBonusChestView() = default;
// The sequences hold this and raw node pointers, so both are stopped before the members are
// destroyed.
MainMenuBonusChestView::~MainMenuBonusChestView() {
    chestTween_.Kill();
    panelTween_.Kill();
}

void MainMenuBonusChestView::Awake() {
    for (const auto& point : Node("startPoints", NodeKind::Panel).Children()) startPoints_.push_back(point.get());
    endPoint_ = &Node("endPoint", NodeKind::Panel);
    chest_ = &Node("chestRect", NodeKind::Panel);
    banner_ = &Node("bonusChestPanel", NodeKind::Panel);
    SetChestOpacity(0.0f);
    // Parks the banner one width to the left, out of view until the first event: a width of 400
    // gives an offset of -400.
    banner_->SetOffset({-banner_->Width().value_or(0.0f), banner_->Offset().y});
    callback_ = std::make_shared<const std::function<void()>>([this] { OnChest(); });
}

void MainMenuBonusChestView::OnActivate() {
    // The state is remembered so that deactivation unregisters from the one that got the callback,
    // whatever Current() returns by then.
    registeredWith_ = Current();
    if (registeredWith_) registeredWith_->RegisterChestCallback(callback_);
}

void MainMenuBonusChestView::OnDeactivate() {
    if (registeredWith_) registeredWith_->UnregisterChestCallback(callback_);
    registeredWith_ = nullptr;
}

// Only the alpha changes; the chest's tint is kept, or the default colour is used where the node
// has none.
void MainMenuBonusChestView::SetChestOpacity(float opacity) {
    hm::ui::Color color = chest_->GetColor().value_or(hm::ui::Color{});
    color.a = opacity;
    chest_->SetColor(color);
}

float MainMenuBonusChestView::ChestOpacity() const { return chest_->GetColor().value_or(hm::ui::Color{}).a; }

void MainMenuBonusChestView::OnChest() {
    chestTween_.Kill();
    panelTween_.Kill();
    const Vec2 target = endPoint_->Offset();
    const float bannerWidth = banner_->Width().value_or(0.0f);
    hm::ui::ViewNode* chest = chest_;
    hm::ui::ViewNode* banner = banner_;
    const auto offset = [chest] { return glm::vec2(chest->Offset().x, chest->Offset().y); };
    const auto setOffset = [chest](const glm::vec2& v) { chest->SetOffset({v.x, v.y}); };
    const auto scale = [chest] { return chest->Scale().x; };
    const auto setScale = [chest](const float& s) { chest->SetScale({s, s}); };
    const auto opacity = [this] { return ChestOpacity(); };
    const auto setOpacity = [this](const float& a) { SetChestOpacity(a); };
    const std::vector<hm::ui::ViewNode*> points = startPoints_;

    chestTween_ = hm::tween::NewSequence();
    chestTween_
        .AppendCallback([this, chest, banner, bannerWidth, points] {
            // Picks a random start point; a template without any leaves the chest at its last
            // offset.
            if (!points.empty()) chest->SetOffset(points[static_cast<size_t>(hm::core::Rng().Range(static_cast<int>(points.size())))]->Offset());
            chest->SetScale({kStartScale, kStartScale});
            SetChestOpacity(0.0f);
            banner->SetOffset({-bannerWidth, 0.0f});
        })
        .Append(hm::tween::To(opacity, setOpacity, 1.0f, kFadeIn))
        .Join(hm::tween::To(scale, setScale, 1.0f, kPop).SetEase(Ease::OutBack))
        .Insert(kPop, hm::tween::To(offset, setOffset, glm::vec2(target.x, target.y), kFlight).SetEase(Ease::InCubic))
        .Insert(kPop, hm::tween::To(scale, setScale, kEndScale, kFlight).SetEase(Ease::InCubic))
        .Insert(kPop, hm::tween::To(opacity, setOpacity, 0.0f, kFadeOut).SetEase(Ease::InCubic))
        .InsertCallback(kHidden, [this] { SetChestOpacity(0.0f); });

    // The banner follows a factor from 1 (out of view on the left) to 0 and back.
    auto factor = std::make_shared<float>(1.0f);
    // The factor is shared because the tweens go on using it after this function has returned.
    const auto getFactor = [factor] { return *factor; };
    const auto setFactor = [factor, banner, bannerWidth](const float& f) {
        *factor = f;
        // With a width of 400, a factor of 0.25 places the banner at -100.
        banner->SetOffset({-bannerWidth * f, 0.0f});
    };
    panelTween_ = hm::tween::NewSequence();
    // Sliding in, staying and sliding out take 0.2 + 1.6 + 0.2 = 2 seconds.
    panelTween_.Append(hm::tween::To(getFactor, setFactor, 0.0f, kSlide))
        .AppendInterval(kBannerStay)
        .Append(hm::tween::To(getFactor, setFactor, 1.0f, kSlide));
}

}  // namespace BWK::Hollowmere::UI::Code::Views
