/*
 * Builds the mission list for the popup and turns a claimed row into currency. DailyMissionsState
 * reads today's missions while its content child is built and puts their rows between the time
 * left and the streak. Each row's state keeps one optional drop: BuildDrop fills it, RewardAmount
 * and RewardStyle read it, and ClaimReward pays it out. A claim therefore relies on an earlier
 * BuildDrop, which the row's view calls at each render.
 */
#include "ui/menu/daily_missions/DailyMissionsStates.h"

#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Log.h"
#include "platform/ui/layout/Grid.h"
#include "ui/app/analytics/UiAnalyticsEvents.h"
#include "ui/app/appflow/AppFlow.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using Analytics::AnalyticsNavigationEventAction;
using ECS::Code::DailyMissions::DailyMissionsTaskData;

// The builder reads missions_ through this, so missions_ has to stay declared before content_:
// members are initialized in declaration order.
DailyMissionsState::DailyMissionsState(hm::ui::ViewReference view, DailyMissionsInitializer& missions)
    : ViewState(std::move(view)),
      missions_(missions),
      content_(CreateChild([this](hm::ui::BuildContext&) { return BuildContent(); })) {}

void DailyMissionsState::InitState() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Open); }

void DailyMissionsState::Dispose() { Analytics::SendNavigation(kRoute, AnalyticsNavigationEventAction::Close); }

void DailyMissionsState::Close() {
    const std::function<void()> onClose = Widget().OnClose;  // a copy: closing may let go of the widget
    if (onClose) onClose();
}

hm::ui::WidgetPtr DailyMissionsState::BuildContent() {
    std::vector<hm::ui::WidgetPtr> lines;
    lines.push_back(std::make_shared<DailyMissionsTimeLeftWidget>());
    // Asking for today's missions rolls the day over first when it changed.
    const std::vector<DailyMissionsTaskData> missions = missions_.GetCurrentMissions();
    // The place in the list, not the mission, picks the reward: with four missions, rows 2 and 3
    // both get the bones key.
    for (std::size_t i = 0; i < missions.size(); ++i)
        lines.push_back(hm::ui::Keyed<DailyMissionsTaskWidget>(hm::ui::Key(missions[i].Id), missions[i], static_cast<int>(i)));
    lines.push_back(std::make_shared<DailyMissionsStreakWidget>());
    return std::make_shared<hm::ui::ScrollGrid>(
        hm::ui::Grid::Setup{.children = std::move(lines), .crossAlign = hm::ui::Align::Center, .runSpacing = kLineSpacing});
}

const Velloran::DropSystem::IDropDefinition* DailyMissionsTaskState::DefinitionFor(int index) const {
    if (index == 0) return setup_.brainsKeyDrop;
    if (index == 1) return setup_.bloodKeyDrop;
    return setup_.bonesKeyDrop;
}

void DailyMissionsTaskState::BuildDrop() {
    const Velloran::DropSystem::IDropDefinition* definition = DefinitionFor(Widget().Index);
    if (definition == nullptr || setup_.dropController == nullptr) {
        // Dropping the old reward keeps it from being shown or paid for a row that has none now;
        // the amount then reads 0 and the style is empty.
        drop_.reset();
        return;
    }
    drop_ = setup_.dropController->BuildDrop(definition);
}

std::int32_t DailyMissionsTaskState::RewardAmount() const {
    if (!drop_) return 0;
    try {
        return drop_->IntAmount();
    } catch (const std::exception&) {
        return 0;  // a reward that is no whole number shows none
    }
}

// The order matters: the mission is marked claimed before the streak is asked about, so that this
// claim can count towards it, and the save comes last to include both the mark and the currency.
void DailyMissionsTaskState::ClaimReward() {
    if (MissionStatus() != DailyMissionsTaskStatus::ReadyToClaim) return;
    setup_.missions->MarkAsClaimed(Widget().TaskData.Id);
    // The amount is that of the drop built at the row's last render.
    if (drop_ && setup_.hardCurrencies != nullptr) {
        try {
            setup_.hardCurrencies->Get(drop_->ItemKey())
                .AddAmount(drop_->IntAmount(), ECS::Code::Currencies::HardCurrencySource::InGame, std::string(kRewardSourceCategory),
                           std::nullopt);
        } catch (const std::exception& e) {
            // A failed payout is only logged. The mission stays claimed, and the streak check and
            // the save still run.
            hm::core::Log::Error("DailyMissions", "The reward of '" + Widget().TaskData.Id + "' cannot be added: " + e.what());
        }
    }
    if (setup_.missions->IsStreakComplete() && setup_.streakDrop != nullptr && setup_.dropController != nullptr) {
        std::vector<Velloran::DropSystem::Drop> drops{setup_.dropController->BuildDrop(setup_.streakDrop)};
        if (setup_.showEventDrops) {
            // A function given in the setup takes precedence over the app flow, whose lookup needs
            // a mounted state for its context.
            setup_.showEventDrops(std::move(drops));
        } else if (AppFlowState* flow = IsMounted() ? AppFlowState::Of(Context()) : nullptr) {
            flow->ShowEventDrops(std::move(drops));
        } else {
            hm::core::Log::Error("DailyMissions", "The streak reward cannot be shown outside the root flow");
        }
    }
    if (setup_.save) {
        setup_.save();
    } else {
        Skerrow::Globals::GlobalsSaveControl::Save();
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
