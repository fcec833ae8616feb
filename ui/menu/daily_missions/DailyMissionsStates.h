#pragma once
// The states of the daily missions popup (DailyMissionsWidgets.h). The rules (days, counting,
// statuses, streak) are DailyMissionsInitializer's; these read them and call its claim.
//
// DailyMissionsState: `Content` is a vertically scrolling list, built once: the time left, one
// DailyMissionsTaskWidget per mission of today (keyed by its id), the streak. `Close` raises
// `OnClose`. Sends "navigation" daily_missions/open when made and daily_missions/close when disposed.
//
// DailyMissionsTaskState: the row's reward is a drop built from the key drop of its place
// (0: brains key, 1: blood key, others: bones key), rebuilt at each render (`BuildDrop`).
// `ClaimReward` on a ReadyToClaim mission marks it claimed, adds the drop's amount to the hard
// currency of its key (source InGame, "daily_missions_reward"), shows the streak reward once the
// streak is complete, and saves; on any other status it does nothing.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/IDropDefinition.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/missions/DailyMissionsInitializer.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/daily_missions/DailyMissionsWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using ECS::Code::DailyMissions::DailyMissionsInitializer;
using ECS::Code::DailyMissions::DailyMissionsTaskStatus;

class IDailyMissionsState {
public:
    virtual ~IDailyMissionsState() = default;
    virtual const hm::ui::ChildState& Content() const = 0;
    virtual void Close() = 0;
};

class DailyMissionsState final : public hm::ui::ViewState<DailyMissionsWidget>, public IDailyMissionsState {
public:
    static constexpr const char* kRoute = "daily_missions";
    static constexpr float kLineSpacing = 12;  // layout units between two lines

    DailyMissionsState(hm::ui::ViewReference view, DailyMissionsInitializer& missions);
    void InitState() override;
    void Dispose() override;
    const hm::ui::ChildState& Content() const override { return content_; }
    void Close() override;

private:
    hm::ui::WidgetPtr BuildContent();

    DailyMissionsInitializer& missions_;
    hm::ui::ChildState& content_;
};

class IDailyMissionsTimeLeftState {
public:
    virtual ~IDailyMissionsTimeLeftState() = default;
    virtual DailyMissionsInitializer::TimeSpan TimeLeft() = 0;
};

class DailyMissionsTimeLeftState final : public hm::ui::ViewState<DailyMissionsTimeLeftWidget>, public IDailyMissionsTimeLeftState {
public:
    DailyMissionsTimeLeftState(hm::ui::ViewReference view, DailyMissionsInitializer& missions)
        : ViewState(std::move(view)), missions_(missions) {}
    DailyMissionsInitializer::TimeSpan TimeLeft() override { return missions_.GetTimeLeft(); }

private:
    DailyMissionsInitializer& missions_;
};

class IDailyMissionsTaskState {
public:
    virtual ~IDailyMissionsTaskState() = default;
    virtual std::string MissionName() const = 0;
    virtual std::string Description() const = 0;
    virtual std::int32_t ConfigValue() const = 0;
    virtual float Progress() const = 0;
    virtual DailyMissionsTaskStatus MissionStatus() const = 0;
    virtual std::string RewardStyle() const = 0;
    virtual void ClaimReward() = 0;
    virtual void BuildDrop() = 0;
    // The kept reward's amount (what a claim adds); 0 before the first build.
    virtual std::int32_t RewardAmount() const = 0;
};

class DailyMissionsTaskState final : public hm::ui::ViewState<DailyMissionsTaskWidget>, public IDailyMissionsTaskState {
public:
    static constexpr const char* kRewardSourceCategory = "daily_missions_reward";
    struct Setup {
        DailyMissionsInitializer* missions = nullptr;
        ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        Velloran::DropSystem::DropController* dropController = nullptr;
        const Velloran::DropSystem::IDropDefinition* brainsKeyDrop = nullptr;
        const Velloran::DropSystem::IDropDefinition* bloodKeyDrop = nullptr;
        const Velloran::DropSystem::IDropDefinition* bonesKeyDrop = nullptr;
        const Velloran::DropSystem::IDropDefinition* streakDrop = nullptr;
        // Shows the streak reward (the app flow's event drops); empty in tests.
        std::function<void(std::vector<Velloran::DropSystem::Drop>)> showEventDrops{};
        // The one save call; empty: GlobalsSaveControl::Save.
        std::function<void()> save{};
    };

    DailyMissionsTaskState(hm::ui::ViewReference view, Setup setup) : ViewState(std::move(view)), setup_(std::move(setup)) {}

    std::string MissionName() const override { return Widget().MissionName; }
    std::string Description() const override { return Widget().Description; }
    std::int32_t ConfigValue() const override { return Widget().TaskData.Value; }
    float Progress() const override { return setup_.missions->GetProgress(Widget().TaskData.Id); }
    DailyMissionsTaskStatus MissionStatus() const override { return setup_.missions->GetStatus(Widget().TaskData.Id); }
    std::string RewardStyle() const override { return drop_ ? drop_->ItemKey() : std::string(); }
    void ClaimReward() override;
    void BuildDrop() override;
    std::int32_t RewardAmount() const override;

    // The key drop definition of a row's place.
    const Velloran::DropSystem::IDropDefinition* DefinitionFor(int index) const;

private:
    Setup setup_;
    std::optional<Velloran::DropSystem::Drop> drop_;
};

class IDailyMissionsStreakState {
public:
    virtual ~IDailyMissionsStreakState() = default;
    virtual std::int32_t ChecksCount() const = 0;
};

class DailyMissionsStreakState final : public hm::ui::ViewState<DailyMissionsStreakWidget>, public IDailyMissionsStreakState {
public:
    DailyMissionsStreakState(hm::ui::ViewReference view, const DailyMissionsInitializer& missions)
        : ViewState(std::move(view)), missions_(missions) {}
    std::int32_t ChecksCount() const override { return missions_.GetStreakCount(); }

private:
    const DailyMissionsInitializer& missions_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
