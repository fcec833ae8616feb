#pragma once
// The views of the parameter rows (templates "BoostParameterView", "UpgradeBoostParameterView").
//
//   BoostParameterView         variables "boost_key", "boost_desc"; style "Default"
//   UpgradeBoostParameterView  variables "boost_key", "boost_desc"; style slot at the state's
//                              style; node "root" punched
//
// The upgrade row counts at each render: it stops what ran, shows `Value` at once, and after
// `delay` punches `root` by `vectorPunch` (vibrato: the gain, at most `vibratoMax`, truncated)
// while the number runs to `NextValue` over `textAnimationDuration` (the tween default ease).
// Int rows show whole numbers (halves to even), the others at most two decimals ("0.##").
// Template settings and their defaults: textAnimationDuration 0.85 s, vibratoMax 25,
// delay 0.25 s, vectorPunch [0, 0, 1]. Tweens run on the default runner and stop with the next
// render or when the view loses its state.

#include <string>

#include "platform/tween/Tween.h"
#include "ui/features/chests/ChestRevealViews.h"
#include "ui/features/parameters/BoostParameterStates.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Views {

class BoostParameterView final : public PartOf<Widgets::BoostParameterState> {
public:
    static constexpr const char* kTemplateName = "BoostParameterView";

protected:
    void Render(Widgets::BoostParameterState& state) override;
};

class UpgradeBoostParameterView final : public PartOf<Widgets::UpgradeBoostParameterState> {
public:
    static constexpr const char* kTemplateName = "UpgradeBoostParameterView";

    struct Settings {
        float textAnimationDuration = 0.85f;  // seconds
        float vibratoMax = 25;
        float delay = 0.25f;                  // seconds
        glm::vec3 vectorPunch{0.0f, 0.0f, 1.0f};
    };
    ~UpgradeBoostParameterView() override;

    // The number shown at progress `p` of the count from `from` to `to`.
    static std::string Text(Widgets::UpgradeBoostParameterWidget::DescriptionFormat format, float from, float to, float p);
    // The punch's vibrato for a count from `from` to `to`.
    static int Vibrato(float from, float to, float vibratoMax);
    // Of the running count (tests).
    int PunchVibrato() const { return vibrato_; }

protected:
    void Awake() override;
    void OnDeactivate() override { Stop(); }
    void Render(Widgets::UpgradeBoostParameterState& state) override;

private:
    void Stop();
    void ShowProgress(float p);

    Settings settings_;
    NodeScaleTarget root_;
    hm::tween::Tween punch_;
    hm::tween::Tween count_;
    float progress_ = 0, from_ = 0, to_ = 0;
    int vibrato_ = 0;
};

// Registers the two row states on their templates. Throws hm::core::InvalidOperationException
// for a missing template.
void RegisterBoostParameterRows(const hm::ui::ViewTemplatePtr& boostParameterView,
                                const hm::ui::ViewTemplatePtr& upgradeBoostParameterView);

}  // namespace BWK::Hollowmere::UI::Code::Views
