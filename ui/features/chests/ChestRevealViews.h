#pragma once
// The views of the chest reveal.
//
//   ChestView (template "ChestView")            style slot "style" at "Default"
//   ChestDropView (templates "ChestDropView",   button "closeButton" closes; variable "item_key";
//     "ChestZombieCardDropView")                style slot "style" at the state's style; hosts
//                                               "previewViewPanel" and "counterViewPanel"
//   ResourceCardView ("ResourceCardView")       variable "amount"; style slot "style" at the
//                                               resource key
//   ChestResourceCardCounterView                node "root" punched, node "icon" shown when
//     ("ChestResourceCardCounterView")          wanted; variable "amount"; style slot "style" at
//                                               the currency key
//   ChestZombieCardCounterView                  node "root" punched, image "progress" filled,
//     ("ChestZombieCardCounterView")            node "upgradeNotification"; variables "amount",
//                                               "max"; style slot "style" "Default" / "Upgrade"
//
// The counters count from the previous amount to the new one: at each render they stop what ran,
// show the start value at once and, after `delay`, punch `root` and count over the duration
//   durationText                      when the gain is above 5
//   durationText / (6 - max(0, gain))  otherwise (a gain of 0 runs a sixth of it)
// with a punch vibrato of the gain (rounded, halves to even), at most `vibratoMax`. The currency
// count eases out quadratically; the card count uses the tween default. Template settings and
// their defaults: durationText 0.85 s, vibratoMax 25, vectorPunch [0, 0, 1], delay 0.25 s (the
// punch's z has no look in the 2-D UI; the game's templates punch x and y).
//
// The card's bar follows the count: each frame it closes (frame time x 20) of the gap to the
// count's share of `max`, on scaled time, and lands on it when close. A card whose next rank
// needs 0 points shows a full bar and counts as reached (no division by 0). Tweens run on the
// default tween runner (scaled time) and stop when the view loses its state or goes.

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/views/View.h"
#include "ui/features/chests/ChestRevealStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
class StyleContext;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

// A view node as a tween target: its drawn scale (x, y); z is kept but not shown.
class NodeScaleTarget final : public hm::tween::ITransformTarget {
public:
    explicit NodeScaleTarget(hm::ui::ViewNode* node = nullptr) : node_(node) {}
    glm::vec3 Position() const override { return {}; }
    void SetPosition(const glm::vec3&) override {}
    glm::vec3 LocalPosition() const override { return {}; }
    void SetLocalPosition(const glm::vec3&) override {}
    glm::vec3 LocalScale() const override;
    void SetLocalScale(const glm::vec3& scale) override;
    glm::vec3 LocalEulerAngles() const override { return {}; }
    void SetLocalEulerAngles(const glm::vec3&) override {}

private:
    hm::ui::ViewNode* node_;
    float z_ = 1.0f;
};

// The timing of one count, from the template's settings.
struct CounterSettings {
    float durationText = 0.85f;  // seconds
    float vibratoMax = 25;
    glm::vec3 vectorPunch{0.0f, 0.0f, 1.0f};
    float delay = 0.25f;  // seconds

    static CounterSettings Of(const hm::ui::ViewTemplate& viewTemplate);
    // Seconds the count takes for a gain of `delta`.
    float Duration(double delta) const;
    // The punch's vibrato for a gain of `delta`.
    int Vibrato(double delta) const;
};

class ChestView final : public hm::ui::ViewOf<Widgets::IChestState> {
public:
    static constexpr const char* kTemplateName = "ChestView";
    ChestView();
    ~ChestView() override;

protected:
    void Awake() override;
    void Render(Widgets::IChestState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class ChestDropView final : public hm::ui::ViewOf<Widgets::IChestDropState> {
public:
    static constexpr const char* kTemplateName = "ChestDropView";
    static constexpr const char* kZombieCardTemplateName = "ChestZombieCardDropView";
    ChestDropView();
    ~ChestDropView() override;

protected:
    void Awake() override;
    void Render(Widgets::IChestDropState& state) override;

private:
    hm::ui::ViewNode* preview_ = nullptr;
    hm::ui::ViewNode* counter_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

class ResourceCardView final : public hm::ui::ViewOf<Widgets::IResourceCardState> {
public:
    static constexpr const char* kTemplateName = "ResourceCardView";
    ResourceCardView();
    ~ResourceCardView() override;

protected:
    void Awake() override;
    void Render(Widgets::IResourceCardState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

// What both counters do around their count: the settings, the punch target, the two tweens.
class CounterViewBase {
public:
    // Of the running count (tests): its seconds and the punch's vibrato.
    float CountDuration() const { return duration_; }
    int PunchVibrato() const { return vibrato_; }

protected:
    ~CounterViewBase();
    void AttachCounter(hm::ui::ViewNode& root, const hm::ui::ViewTemplate& viewTemplate);
    void Stop();
    // Shows progress 0 at once, then punches and counts after the delay; `update(p)` shows p.
    void Start(double delta, hm::tween::Ease ease, std::function<void(float)> update);

private:
    CounterSettings settings_;
    NodeScaleTarget root_;
    hm::tween::Tween punch_;
    hm::tween::Tween count_;
    float progress_ = 0;
    float duration_ = 0;
    int vibrato_ = 0;
};

class ChestResourceCardCounterView final : public hm::ui::ViewOf<Widgets::IChestResourceCardCounterState>,
                                           public CounterViewBase {
public:
    static constexpr const char* kTemplateName = "ChestResourceCardCounterView";
    ChestResourceCardCounterView();
    ~ChestResourceCardCounterView() override;

protected:
    void Awake() override;
    void OnDeactivate() override { Stop(); }
    void Render(Widgets::IChestResourceCardCounterState& state) override;

private:
    void UpdateAmount(float progress);

    hm::ui::ViewNode* icon_ = nullptr;
    Skerrow::Numeric::BigDouble from_ = Skerrow::Numeric::BigDouble::Zero;
    Skerrow::Numeric::BigDouble to_ = Skerrow::Numeric::BigDouble::Zero;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

class ChestZombieCardCounterView final : public hm::ui::ViewOf<Widgets::IChestZombieCardCounterState>,
                                         public CounterViewBase {
public:
    static constexpr const char* kTemplateName = "ChestZombieCardCounterView";
    static constexpr float kFillSpeed = 20;          // share of the gap closed per second
    static constexpr float kFillTolerance = 0.0005f;  // of a full bar: close enough to land

    ChestZombieCardCounterView();
    ~ChestZombieCardCounterView() override;

    float TargetFillProgress() const { return targetFillProgress_; }
    // The bar's share for `amount` of `max` points, within 0 .. 1; full when `max` is 0 or less.
    static float Fraction(std::int32_t amount, std::int32_t max);

protected:
    void Awake() override;
    void OnDeactivate() override { Stop(); }
    void Render(Widgets::IChestZombieCardCounterState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void UpdateAmount(float progress);

    hm::ui::ViewNode* progress_ = nullptr;
    hm::ui::ViewNode* upgradeNotification_ = nullptr;
    std::int32_t from_ = 0, to_ = 0, max_ = 0;
    float targetFillProgress_ = 0;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
