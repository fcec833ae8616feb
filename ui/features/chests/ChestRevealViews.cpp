/*
 * Draws the chest reveal and animates its counters. `Awake` looks up a view's nodes and styles
 * once, and `Render` then pushes the current state into style variables, named styles and child
 * hosts. The two counter views share a base that runs a scale punch and a 0 to 1 progress tween
 * side by side; on each tween update the view turns that progress into an amount between the old
 * and the new value. The zombie card counter also has a bar, which `Update` moves frame by frame
 * towards the fraction the count last set.
 */
#include "ui/features/chests/ChestRevealViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/views/ViewInstance.h"
#include "ui/app/widgets/ViewStyles.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;
using Velloran::StyleComponents::StyleContext;

constexpr const char* kDefaultStyle = "Default";
constexpr const char* kUpgradeStyle = "Upgrade";
constexpr double kShortGain = 5;  // gains up to this count faster

// Nearest integer, halves to the even neighbour (the current rounding mode is to-nearest).
double RoundHalfEven(double value) { return std::nearbyint(value); }

}  // namespace

// ---- NodeScaleTarget ----

glm::vec3 NodeScaleTarget::LocalScale() const {
    if (!node_) return {1.0f, 1.0f, z_};
    const hm::ui::Vec2 scale = node_->Scale();
    return {scale.x, scale.y, z_};
}

// Keeps z here, since the node's scale has only x and y; a tween that reads back what it wrote
// then gets all three components.
void NodeScaleTarget::SetLocalScale(const glm::vec3& scale) {
    z_ = scale.z;
    if (node_) node_->SetScale({scale.x, scale.y});
}

// ---- CounterSettings ----

CounterSettings CounterSettings::Of(const hm::ui::ViewTemplate& viewTemplate) {
    CounterSettings settings;
    // A setting absent from the template keeps the struct's default, and a negative one becomes 0.
    settings.durationText = std::max(0.0f, viewTemplate.SettingOr("durationText", settings.durationText));
    settings.vibratoMax = std::max(0.0f, viewTemplate.SettingOr("vibratoMax", settings.vibratoMax));
    settings.delay = std::max(0.0f, viewTemplate.SettingOr("delay", settings.delay));
    // A punch vector without exactly three numbers is ignored and the default stays.
    if (const std::vector<float>* punch = viewTemplate.Setting("vectorPunch"); punch && punch->size() == 3)
        settings.vectorPunch = glm::vec3((*punch)[0], (*punch)[1], (*punch)[2]);
    return settings;
}

float CounterSettings::Duration(double delta) const {
    if (delta > kShortGain) return durationText;
    return durationText / static_cast<float>(kShortGain + 1 - std::max(0.0, delta));
}

// The vibrato grows with the gain up to `vibratoMax`: with a maximum of 10, a gain of 3 gives 3
// and a gain of 25 gives 10. Capping before the cast also keeps a very large gain out of the int
// conversion.
int CounterSettings::Vibrato(double delta) const {
    const double vibrato = delta > vibratoMax ? vibratoMax : RoundHalfEven(delta);
    return static_cast<int>(std::max(0.0, vibrato));  // a loss punches as little as no gain
}

// ---- ChestView ----

ChestView::ChestView() = default;
ChestView::~ChestView() = default;

void ChestView::Awake() { styles_ = StylesWithSlot(Root()); }

void ChestView::Render(Widgets::IChestState&) { styles_->Get(kStyleSlot).Apply(kDefaultStyle, false); }

// ---- ChestDropView ----

ChestDropView::ChestDropView() = default;
ChestDropView::~ChestDropView() = default;

void ChestDropView::Awake() {
    // Subscribed once, with the state looked up at each click, so the button closes whichever
    // popup the view shows then and does nothing when it shows none.
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    preview_ = &Node("previewViewPanel", NodeKind::Host);
    counter_ = &Node("counterViewPanel", NodeKind::Host);
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void ChestDropView::Render(Widgets::IChestDropState& state) {
    styleContext_->SetVariable("item_key", state.ItemKey());
    styles_->Get(kStyleSlot).Apply(state.Style(), false);
    Show(*preview_, state.Preview());
    Show(*counter_, state.Counter());
}

// ---- ResourceCardView ----

ResourceCardView::ResourceCardView() = default;
ResourceCardView::~ResourceCardView() = default;

void ResourceCardView::Awake() {
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void ResourceCardView::Render(Widgets::IResourceCardState& state) {
    styleContext_->SetVariable("amount", state.Amount());
    styles_->Get(kStyleSlot).Apply(state.Style(), false);
}

// ---- CounterViewBase ----

CounterViewBase::~CounterViewBase() {
    // The nodes may be gone already: only the tweens, which hold this view, are stopped.
    punch_.Kill();
    count_.Kill();
}

void CounterViewBase::AttachCounter(hm::ui::ViewNode& root, const hm::ui::ViewTemplate& viewTemplate) {
    settings_ = CounterSettings::Of(viewTemplate);
    root_ = NodeScaleTarget(&root);
}

void CounterViewBase::Stop() {
    // Killed tweens run no callbacks, so neither touches the view once it is gone.
    punch_.Kill();
    count_.Kill();
    root_.SetLocalScale(glm::vec3(1.0f));
}

void CounterViewBase::Start(double delta, hm::tween::Ease ease, std::function<void(float)> update) {
    // Ends a run still in progress and puts the scale back to 1, so the new punch does not start
    // from a half-swung node.
    Stop();
    duration_ = settings_.Duration(delta);
    vibrato_ = settings_.Vibrato(delta);
    // Shows the starting value at once; otherwise the old text would stay until the delay has
    // passed.
    update(0.0f);
    punch_ = hm::tween::PunchScale(root_, settings_.vectorPunch, duration_, vibrato_, 0.0f).SetDelay(settings_.delay);
    progress_ = 0.0f;
    count_ = hm::tween::To([this] { return progress_; }, [this](const float& p) { progress_ = p; }, 1.0f, duration_)
                 .From(0.0f)
                 .SetDelay(settings_.delay)
                 .SetEase(ease)
                 .OnUpdate([this, update = std::move(update)] { update(progress_); });
}

// ---- ChestResourceCardCounterView ----

ChestResourceCardCounterView::ChestResourceCardCounterView() = default;
ChestResourceCardCounterView::~ChestResourceCardCounterView() = default;

void ChestResourceCardCounterView::Awake() {
    AttachCounter(Node("root"), Root().Instance().Template());
    icon_ = &Node("icon");
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void ChestResourceCardCounterView::Render(Widgets::IChestResourceCardCounterState& state) {
    // Both ends must be set before `Start`, which calls `UpdateAmount` straight away.
    from_ = state.PrevAmount();
    to_ = state.Amount();
    Start((to_ - from_).ToDoubleUnsafe(), hm::tween::Ease::OutQuad, [this](float p) { UpdateAmount(p); });
    icon_->SetActive(state.ShowIcon());
}

void ChestResourceCardCounterView::UpdateAmount(float progress) {
    Widgets::IChestResourceCardCounterState* state = Current();
    if (!state) return;
    const BigDouble value = from_ + (to_ - from_) * BigDouble(static_cast<double>(progress));
    std::string text;
    if (state->DropType() == Velloran::DropSystem::DropAmountType::Int) {
        char digits[32];
        // Rounded first, so the count passes through whole numbers, halves going to the even one:
        // 12.5 prints as 12.
        std::snprintf(digits, sizeof digits, "%.0f", RoundHalfEven(value.ToDoubleUnsafe()));
        text = digits;
    } else {
        text = BigString::ToString(value);
    }
    styleContext_->SetVariable("amount", text);
    styles_->Get(kStyleSlot).Apply(state->CurrencyKey(), false);
}

// ---- ChestZombieCardCounterView ----

ChestZombieCardCounterView::ChestZombieCardCounterView() = default;
ChestZombieCardCounterView::~ChestZombieCardCounterView() = default;

float ChestZombieCardCounterView::Fraction(std::int32_t amount, std::int32_t max) {
    // A next rank that needs no points is reached: a full bar rather than a division by 0.
    if (max <= 0) return 1.0f;
    // More points than needed keep the bar full: 13 of 10 gives 1, while 8 of 10 gives 0.8.
    return std::clamp(static_cast<float>(amount) / static_cast<float>(max), 0.0f, 1.0f);
}

void ChestZombieCardCounterView::Awake() {
    AttachCounter(Node("root"), Root().Instance().Template());
    // This `progress_` is the bar's image and hides the base's tween progress of the same name.
    progress_ = &Node("progress", NodeKind::Image);
    upgradeNotification_ = &Node("upgradeNotification");
    styles_ = StylesWithSlot(Root());
    styleContext_ = std::make_unique<StyleContext>(Context(), Name());
}

void ChestZombieCardCounterView::Render(Widgets::IChestZombieCardCounterState& state) {
    from_ = state.PrevAmount();
    to_ = state.Amount();
    max_ = state.MaxAmount();
    targetFillProgress_ = Fraction(from_, max_);
    // Sets the bar to the old points directly, so it does not slide there from what the view
    // showed before.
    progress_->SetFillAmount(targetFillProgress_);
    Start(static_cast<double>(to_) - from_, hm::tween::kDefaultEase, [this](float p) { UpdateAmount(p); });
}

void ChestZombieCardCounterView::UpdateAmount(float progress) {
    Widgets::IChestZombieCardCounterState* state = Current();
    if (!state) return;
    // Worked out in double, so the difference of two 32-bit values cannot overflow.
    const double counted = (static_cast<double>(to_) - from_) * progress + from_;
    const std::int32_t amount = static_cast<std::int32_t>(RoundHalfEven(counted));
    targetFillProgress_ = Fraction(amount, max_);
    styleContext_->SetVariable("max", std::to_string(max_));
    styleContext_->SetVariable("amount", std::to_string(amount));
    // The mark appears once the running count gets there: from 8 to 13 with 10 needed it is off at
    // 8 and on from 10.
    const bool reached = state->ShowNotification() && amount >= max_;
    styles_->Get(kStyleSlot).Apply(reached ? kUpgradeStyle : kDefaultStyle, false);
    upgradeNotification_->SetActive(reached);
}

void ChestZombieCardCounterView::Update(const hm::ui::UiFrame&) {
    if (!Current()) return;
    const float fill = progress_->FillAmount();
    // Close enough counts as arrived: the bar lands exactly on the target, and later frames write
    // nothing until the target moves.
    if (std::fabs(fill - targetFillProgress_) <= kFillTolerance) {
        if (fill != targetFillProgress_) progress_->SetFillAmount(targetFillProgress_);
        return;
    }
    // Scaled time: the bar stands still with the game, as the count does.
    const float step = std::clamp(hm::tasks::Scheduler::Time().deltaTime * kFillSpeed, 0.0f, 1.0f);
    // Covers a share of the remaining gap, so the bar slows as it nears: from 0.2 towards 0.6 with
    // a step of 0.25 the next fill is 0.3. The clamp of the step to 1 keeps a long frame from
    // overshooting.
    const float next = fill + (targetFillProgress_ - fill) * step;
    progress_->SetFillAmount(std::fabs(next - targetFillProgress_) <= kFillTolerance ? targetFillProgress_ : next);
}

}  // namespace BWK::Hollowmere::UI::Code::Views
