#pragma once
// The two result screens of a won level, shown by the level-completion flow: the level screen
// for the campaign (location "Location") and the event screen for every other location. Both
// show the level just won and the next one (counted from 1: the location's level index + 1 and
// + 2, read once when the screen opens, before the flow advances the location), the humans killed,
// the zombies raised and the time played; the level screen adds the highest horde rank and the
// largest horde of the level, the event screen the location's key.
//
// "navigation" "level_completed" open / close bracket either state; `LoadNextLevel` sends "click"
// {"level_completed", "load_next"} and then calls the widget's `OnNextLevelClick`.
//
// Views (templates "LevelCompletedView", "EventCompletedView"): the button "loadNextLevelButton"
// (one click per 0.5 s of game time), the style slot "style" and these variables, set before the
// preset "Default" is applied:
//   "current_level_num" "next_level_num" "killed_humans" "spawned_zombie" "level_time_minutes"
//   "level_time_seconds"  the seconds of the minute: "05" on the level screen, "5" on the event one
//   "rank_name" "horde_size"  level screen only (the rank's name localized)
//   "key"                     event screen only
// A location without a row shows level 0 and 1 and logs the error.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/navigation/ClickThrottledExtension.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}
namespace BWK::Hollowmere::ECS::Code::Progression {
class RankUpSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class LevelCompletedWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LevelCompletedWidget>(); }
    std::function<void()> OnNextLevelClick{};  // may be empty
};

class EventCompletedWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<EventCompletedWidget>(); }
    std::function<void()> OnNextLevelClick{};  // may be empty
};

class ILevelResultState {
public:
    virtual ~ILevelResultState() = default;
    virtual std::int32_t CurrentLevelNum() const = 0;
    virtual std::int32_t NextLevelNum() const = 0;
    virtual std::int32_t KilledHumans() const = 0;
    virtual std::int32_t SpawnedZombie() const = 0;
    virtual std::int32_t LevelTimeSeconds() const = 0;
    virtual void LoadNextLevel() = 0;
};

class ILevelCompletedState : public ILevelResultState {
public:
    virtual std::string MaxRankNameKey() const = 0;
    virtual std::int32_t MaxHordeSize() const = 0;
};

class IEventCompletedState : public ILevelResultState {
public:
    virtual std::string EventKey() const = 0;
};

// The level's counters the result screens read, and the running location's key.
struct LevelResultInputs {
    Skerrow::Globals::GlobalVariableInt* levelKilledHumans = nullptr;
    Skerrow::Globals::GlobalVariableInt* levelSpawnedZombie = nullptr;
    Skerrow::Globals::GlobalVariableInt* levelTimeSeconds = nullptr;
    std::function<std::string()> locationKey{};  // empty: LocationModule's
};

// The part both states share: the copied numbers and the analytics.
template <class TWidget, class TInterface>
class LevelResultState : public hm::ui::ViewState<TWidget>, public TInterface {
public:
    static constexpr const char* kRoute = "level_completed";
    static constexpr const char* kLoadNextButton = "load_next";

    LevelResultState(hm::ui::ViewReference view, LevelResultInputs inputs);

    std::int32_t CurrentLevelNum() const override { return currentLevelNum_; }
    std::int32_t NextLevelNum() const override { return nextLevelNum_; }
    std::int32_t KilledHumans() const override { return killedHumans_; }
    std::int32_t SpawnedZombie() const override { return spawnedZombie_; }
    std::int32_t LevelTimeSeconds() const override { return levelTimeSeconds_; }
    void LoadNextLevel() override;

    void InitState() override;
    void Dispose() override;

protected:
    std::string CurrentLocationKey() const;

private:
    LevelResultInputs inputs_;
    std::int32_t currentLevelNum_ = 0, nextLevelNum_ = 0, killedHumans_ = 0, spawnedZombie_ = 0, levelTimeSeconds_ = 0;
};

class LevelCompletedState final : public LevelResultState<LevelCompletedWidget, ILevelCompletedState> {
public:
    // `rankUpSystem` may be null: no rank name, a horde of 0.
    LevelCompletedState(hm::ui::ViewReference view, LevelResultInputs inputs, const ECS::Code::Progression::RankUpSystem* rankUpSystem);

    std::string MaxRankNameKey() const override;
    std::int32_t MaxHordeSize() const override;

private:
    const ECS::Code::Progression::RankUpSystem* rankUpSystem_;
};

class EventCompletedState final : public LevelResultState<EventCompletedWidget, IEventCompletedState> {
public:
    using LevelResultState::LevelResultState;
    std::string EventKey() const override { return CurrentLocationKey(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

// The view of either screen; `TInterface` is the state's interface.
template <class TInterface>
class LevelResultView final : public hm::ui::ViewOf<TInterface> {
public:
    static constexpr float kClickThrottle = 0.5f;  // seconds of game time

    LevelResultView();
    ~LevelResultView() override;

protected:
    void Awake() override;
    void Render(TInterface& state) override;

private:
    ClickThrottle loadNext_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

using LevelCompletedView = LevelResultView<Widgets::ILevelCompletedState>;
using EventCompletedView = LevelResultView<Widgets::IEventCompletedState>;

// "05" with `twoDigits`, else "5": the seconds of the minute.
std::string SecondsOfMinute(std::int32_t seconds, bool twoDigits);

}  // namespace BWK::Hollowmere::UI::Code::Views
