#pragma once
// The views of the daily missions popup.
//
//   DailyMissionsView ("DailyMissionsView")   host "contentPanel" shows the list; "closeButton"
//                                             and "backgroundCloseButton" close; "infoButton"
//                                             shows the panel "tooltip" (it grows from 0 in
//                                             0.15 s), "tooltipCloseButton" shrinks and hides it
//                                             (0.1 s); style slot "style" at "Default"
//   DailyMissionsTaskView ("DailyMissionsTaskView")
//                                             texts "missionName", "description", "rewardAmount";
//                                             slider "progress"; status objects "inProgress",
//                                             "completed", "claimed", "missed" (one shown);
//                                             button "claimButton"; icons "uncheckedIcon",
//                                             "checkIcon", "missedIcon"; the palettes are the
//                                             slots "backgroundPalette" and "rewardTextPalette"
//                                             with presets "InProgress", "ReadyToClaim",
//                                             "Claimed", "Missed"; the reward's look is slot
//                                             "rewardStyle" with one preset per reward item key;
//                                             style slot "style" at "Default"
//   DailyMissionsTimeLeftView ("DailyMissionsTimeLeftView")
//                                             text "timeLeft", set every second while shown to
//                                             "hh:mm:ss" (whole days left out)
//   DailyMissionsStreakView ("DailyMissionsStreakView")
//                                             toggles "check0", "check1" ... in order: the first
//                                             ChecksCount are on
//
// In a description every "<value>" becomes the mission's target in the highlight colour.

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/ui/views/View.h"
#include "ui/menu/daily_missions/DailyMissionsStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

class DailyMissionsView final : public hm::ui::ViewOf<Widgets::IDailyMissionsState> {
public:
    static constexpr const char* kTemplateName = "DailyMissionsView";
    static constexpr float kTooltipShowSeconds = 0.15f, kTooltipHideSeconds = 0.1f;  // real time
    DailyMissionsView();
    ~DailyMissionsView() override;

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::IDailyMissionsState& state) override;

private:
    void ScaleTooltip(float to, float seconds, hm::tween::Ease ease, bool hideAtEnd);

    hm::ui::ViewNode* content_ = nullptr;
    hm::ui::ViewNode* tooltip_ = nullptr;
    hm::tween::Tween tooltipTween_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class DailyMissionsTaskView final : public hm::ui::ViewOf<Widgets::IDailyMissionsTaskState> {
public:
    static constexpr const char* kTemplateName = "DailyMissionsTaskView";
    static constexpr const char* kValueTag = "<value>";
    static constexpr const char* kValueColor = "#F5BA30";

    DailyMissionsTaskView();
    ~DailyMissionsTaskView() override;

    // The description with each "<value>" replaced by the target, coloured.
    static std::string DescriptionText(const std::string& description, std::int32_t value);
    // The name of the palette preset of a status (unknown values use "InProgress").
    static const char* PaletteName(Widgets::DailyMissionsTaskStatus status);

protected:
    void Awake() override;
    void Render(Widgets::IDailyMissionsTaskState& state) override;

private:
    void ApplyPreset(std::string_view slot, std::string_view preset);

    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class DailyMissionsTimeLeftView final : public hm::ui::ViewOf<Widgets::IDailyMissionsTimeLeftState> {
public:
    static constexpr const char* kTemplateName = "DailyMissionsTimeLeftView";
    static constexpr double kRefreshSeconds = 1.0;  // real time between label updates

    DailyMissionsTimeLeftView();
    ~DailyMissionsTimeLeftView() override;

    // "hh:mm:ss" of the span's hours, minutes and seconds (whole days left out).
    static std::string Format(Widgets::DailyMissionsInitializer::TimeSpan span);

protected:
    void Awake() override;
    void OnActivate() override;
    void Render(Widgets::IDailyMissionsTimeLeftState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void Refresh();

    hm::ui::ViewNode* label_ = nullptr;
    double nextRefresh_ = 0;  // real seconds; 0: at the next update
    bool pending_ = true;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class DailyMissionsStreakView final : public hm::ui::ViewOf<Widgets::IDailyMissionsStreakState> {
public:
    static constexpr const char* kTemplateName = "DailyMissionsStreakView";
    DailyMissionsStreakView();
    ~DailyMissionsStreakView() override;

protected:
    void Awake() override;
    void Render(Widgets::IDailyMissionsStreakState& state) override;

private:
    std::vector<hm::ui::ViewNode*> checks_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
