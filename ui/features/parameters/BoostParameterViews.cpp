/*
 * Draws the parameter rows and animates the number of the upgrade row. A render stops the running
 * tweens, reads both ends of the count as floats, shows the first and starts two delayed tweens:
 * one punches the root node, the other runs a progress from 0 to 1 and rewrites the text at each
 * update. The tweens work on members of the view, so the next render, deactivation and destruction
 * kill them first. The registration at the end ties each widget type to a state on its template.
 */
#include "ui/features/parameters/BoostParameterViews.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Exceptions.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/views/ViewInstance.h"
#include "platform/ui/views/ViewReference.h"

namespace BWK::Hollowmere::UI::Code::Views {

using ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;

void BoostParameterView::Render(Widgets::BoostParameterState& state) {
    SetVariable("boost_desc", state.BoostDescription());
    SetVariable("boost_key", state.BoostKey());
    ApplyStyle("Default");
}

UpgradeBoostParameterView::~UpgradeBoostParameterView() {
    // Only the tweens, which hold this view: the nodes may be gone already.
    punch_.Kill();
    count_.Kill();
}

std::string UpgradeBoostParameterView::Text(UpgradeBoostDescriptionFormat format, float from, float to, float p) {
    // Linear in p: from 5 to 7, p 0.5 gives 6. Any easing is already in p.
    const float value = from + (to - from) * p;
    char digits[64];
    if (format == UpgradeBoostDescriptionFormat::Int) {
        std::snprintf(digits, sizeof digits, "%.0f", std::nearbyint(static_cast<double>(value)));  // halves to even
        return digits;
    }
    // "0.##": at most two decimals, no trailing zeros.
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(value));
    std::string text = digits;
    // "12.50" becomes "12.5"; "12.00" loses both zeros and then the point. The point stops the
    // loop, so "100.00" still ends as "100".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

int UpgradeBoostParameterView::Vibrato(float from, float to, float vibratoMax) {
    // With a maximum of 25, 5 to 7.8 gives 2 and 10 to 100 gives 25.
    const float gain = std::min(to - from, vibratoMax);
    // A loss (or NaN) shakes as little as no gain; the cast needs a value in range.
    return gain > 0 ? static_cast<int>(gain) : 0;
}

void UpgradeBoostParameterView::Awake() {
    PartOf::Awake();
    const hm::ui::ViewTemplate& viewTemplate = Root().Instance().Template();
    // The defaults in settings_ serve as fallbacks, and negative template values become 0.
    settings_.textAnimationDuration =
        std::max(0.0f, viewTemplate.SettingOr("textAnimationDuration", settings_.textAnimationDuration));
    settings_.vibratoMax = std::max(0.0f, viewTemplate.SettingOr("vibratoMax", settings_.vibratoMax));
    settings_.delay = std::max(0.0f, viewTemplate.SettingOr("delay", settings_.delay));
    // A vector without exactly three numbers is ignored and the default punch stays.
    if (const std::vector<float>* punch = viewTemplate.Setting("vectorPunch"); punch && punch->size() == 3)
        settings_.vectorPunch = glm::vec3((*punch)[0], (*punch)[1], (*punch)[2]);
    root_ = NodeScaleTarget(&Node("root"));
}

void UpgradeBoostParameterView::Stop() {
    punch_.Kill();
    count_.Kill();
    // A punch killed midway can leave the node scaled, and the next one would start from there.
    root_.SetLocalScale(glm::vec3(1.0f));
}

void UpgradeBoostParameterView::ShowProgress(float p) {
    Widgets::UpgradeBoostParameterState* state = Current();
    // Without a state there is no format or style to show the number with.
    if (!state) return;
    SetVariable("boost_desc", Text(state->Format(), from_, to_, p));
    ApplyStyle(state->Style());
}

void UpgradeBoostParameterView::Render(Widgets::UpgradeBoostParameterState& state) {
    Stop();
    from_ = state.Value().ToFloatUnsafe();
    to_ = state.NextValue().ToFloatUnsafe();
    ShowProgress(0.0f);
    vibrato_ = Vibrato(from_, to_, settings_.vibratoMax);
    punch_ = hm::tween::PunchScale(root_, settings_.vectorPunch, settings_.textAnimationDuration, vibrato_, 0.0f)
                 .SetDelay(settings_.delay);
    progress_ = 0.0f;
    count_ = hm::tween::To([this] { return progress_; }, [this](const float& p) { progress_ = p; }, 1.0f,
                           settings_.textAnimationDuration)
                 .From(0.0f)
                 .SetDelay(settings_.delay)
                 .SetEase(hm::tween::kDefaultEase)
                 .OnUpdate([this] { ShowProgress(progress_); });
    SetVariable("boost_key", state.BoostKey());
    ApplyStyle(state.Style());
}

void RegisterBoostParameterRows(const hm::ui::ViewTemplatePtr& boostParameterView,
                                const hm::ui::ViewTemplatePtr& upgradeBoostParameterView) {
    // Both are checked before either is registered, so a missing template leaves neither row
    // registered by this call.
    if (!boostParameterView || !upgradeBoostParameterView)
        throw hm::core::InvalidOperationException("The parameter rows need a boost parameter view and an upgrade boost parameter view");
    const auto row = hm::ui::ViewReference::Of<BoostParameterView>(boostParameterView);
    const auto upgrade = hm::ui::ViewReference::Of<UpgradeBoostParameterView>(upgradeBoostParameterView);
    hm::ui::StateProvider::Register<Widgets::BoostParameterWidget>([row] { return std::make_unique<Widgets::BoostParameterState>(row); });
    hm::ui::StateProvider::Register<Widgets::UpgradeBoostParameterWidget>(
        [upgrade] { return std::make_unique<Widgets::UpgradeBoostParameterState>(upgrade); });
}

}  // namespace BWK::Hollowmere::UI::Code::Views
