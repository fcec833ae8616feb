#pragma once
// The level's time ran out with humans left: the root flow pushes this flow as
// "level_failed_time_over_flow". The battle stands still while the player is offered extra time,
// once per level for a rewarded advert, or for gems; giving up takes the player back to the city.
//
// `TryExtraPlay`: the seconds and the price come from the campaign's row ("Location", also during
// an event); a pausing time-scale scope holds the game at time scale 0 until the offer ends, the
// scale coming back whatever way it ends, a failure included. Then, until the player decides:
//   the offer screen "level_failed_time_over" (full screen, fade 0.2 / 0.2 s) and its answer:
//   Free  the rewarded advert "LevelTimeOver" behind the processing popup: completed, the free
//         seconds are added (LevelTimeOverFailSystem::ExtraPlay) and the answer is true; not
//         available, the alert "Ad_Not_Available" and the offer again; cancelled (or no result),
//         the offer again;
//   Gems  enough gems: the price is spent ("LevelTimeOver_ExtraPlay", the level's control root),
//         the gem seconds are added, true; too few: the not-enough-gems popup with offers for the
//         price, then the offer again. A gem pack bought there asks for a save that would wait for
//         game time, frozen here: it is written as soon as the popup closes, so a paid purchase
//         is on disk even if the run ends before the offer does;
//   Lose  false.
// `Run`: extra time ends the flow (the battle goes on); otherwise the loading page "level_loading"
// replaces the offer screens, 0.5 s of game time, the blank scene (progress 0 - 0.2), with
// `interstitial` the advert "Level_Failed_TimeOver", the city (0.2 - 1), the page popped, 0.5 s.
// Giving up neither advances the level nor saves: the same level comes again.
//
// LevelFailedTimeOverWidget's state (template "LevelFailedTimeOverView"): buttons
// "extraPlayFreeButton", "extraPlayGemsButton", "loseButton"; variables "extra_play_free_seconds",
// "extra_play_gems_seconds", "extra_play_gems_price", "killed_humans", "total_humans"; the free
// button interactable only while no extra time was taken in this level, each extra button shown
// only when its seconds are above 0; the style slot "style", preset "Default". "navigation"
// "level_failed_time_over" brackets it; each button sends "click" {"level_failed_time_over",
// "extra_play_free" | "extra_play_gems" | "lose"} before its callback. In autoplay
// (`autoCompletion`) it answers as it opens: the advert when it may and `adAutoWatch` is set,
// else the gems when there are enough, else it gives up.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/runtime/TimeScaleScope.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/levelend/LevelEndServices.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::Level {
class LevelTimeOverFailSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class LevelFailTimeOverFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LevelFailTimeOverFlow>(); }
};

class LevelFailTimeOverFlowState final : public FlowState<LevelFailTimeOverFlow> {
public:
    enum class ExtraPlayResult : std::int32_t { Free = 0, Gems = 1, Lose = 2 };

    static constexpr const char* kMainLocationKey = "Location";
    static constexpr const char* kOfferRoute = "level_failed_time_over";
    static constexpr const char* kRewardedPlacement = "LevelTimeOver";
    static constexpr const char* kInterstitialPlacement = "Level_Failed_TimeOver";
    static constexpr const char* kGemsKey = "Gems";
    static constexpr const char* kSpendCategory = "LevelTimeOver_ExtraPlay";
    static constexpr float kOfferFade = 0.2f;    // seconds, in and out
    static constexpr double kSettle = 0.5;       // seconds of game time
    static constexpr float kEmptyShare = 0.2f;   // of the loading bar, while the blank scene loads

    struct Setup {
        ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        ECS::Code::Level::LevelTimeOverFailSystem* levelTimeOverFailSystem = nullptr;
        Skerrow::Globals::GlobalVariableBool* interstitial = nullptr;  // null: false
        LevelEndServices services = LevelEndServices::Game();
    };

    explicit LevelFailTimeOverFlowState(Setup setup);

    hm::ui::Color BackgroundColor() const override;
    // The campaign's row, whatever location runs.
    ECS::Code::Locations::LocationDefComponent LocationDef() const;

    hm::tasks::Task<bool> TryExtraPlay();
    hm::tasks::Task<ExtraPlayResult> PushExtraPlayRoute(hm::ui::NavigatorState* navigator);

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<bool> OfferLoop();
    hm::tasks::Task<> BackToCity();

    Setup setup_;
    std::int32_t freeSeconds_ = 0, gemsSeconds_ = 0, gemsPrice_ = 0;
    std::optional<Velloran::TimeScaleScope> timeScaleScope_;
    std::shared_ptr<hm::reactive::Atom<float>> progress_;
};

class LevelFailedTimeOverWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LevelFailedTimeOverWidget>(); }
    std::function<void()> OnExtraPlayFreeClick{};  // each may be empty
    std::function<void()> OnExtraPlayGemsClick{};
    std::function<void()> OnLoseClick{};
};

class ILevelFailedTimeOverState {
public:
    virtual ~ILevelFailedTimeOverState() = default;
    virtual bool CanExtraPlayFree() const = 0;
    virtual bool CanExtraPlayGems() const = 0;
    virtual std::int32_t ExtraPlayFreeSeconds() const = 0;
    virtual std::int32_t ExtraPlayGemsSeconds() const = 0;
    virtual std::int32_t ExtraPlayGemsPrice() const = 0;
    virtual bool EnableExtraPlayFree() const = 0;
    virtual bool EnableExtraPlayGems() const = 0;
    virtual std::int32_t KilledHumans() const = 0;
    virtual std::int32_t TotalHumans() const = 0;
    virtual void ExtraPlayFree() = 0;
    virtual void ExtraPlayGems() = 0;
    virtual void Lose() = 0;
};

class LevelFailedTimeOverState final : public hm::ui::ViewState<LevelFailedTimeOverWidget>, public ILevelFailedTimeOverState {
public:
    static constexpr const char* kRoute = "level_failed_time_over";

    struct Setup {
        Skerrow::Globals::GlobalVariableInt* levelExtraTriesCount = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelKilledHumans = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelTotalHumans = nullptr;
        Skerrow::Globals::GlobalVariableBool* autoCompletion = nullptr;  // null: false
        Skerrow::Globals::GlobalVariableBool* adAutoWatch = nullptr;     // null: false
        const ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
    };

    LevelFailedTimeOverState(hm::ui::ViewReference view, Setup setup);

    ECS::Code::Locations::LocationDefComponent LocationDef() const;

    bool CanExtraPlayFree() const override;
    bool CanExtraPlayGems() const override { return true; }
    std::int32_t ExtraPlayFreeSeconds() const override { return LocationDef().GetTimeExtraFreeSeconds(); }
    std::int32_t ExtraPlayGemsSeconds() const override { return LocationDef().GetTimeExtraGemsSeconds(); }
    std::int32_t ExtraPlayGemsPrice() const override { return LocationDef().GetTimeExtraGemsPrice(); }
    bool EnableExtraPlayFree() const override { return ExtraPlayFreeSeconds() > 0; }
    bool EnableExtraPlayGems() const override { return ExtraPlayGemsSeconds() > 0; }
    std::int32_t KilledHumans() const override { return killedHumans_; }
    std::int32_t TotalHumans() const override { return totalHumans_; }
    void ExtraPlayFree() override;
    void ExtraPlayGems() override;
    void Lose() override;

    void InitState() override;
    void Dispose() override;

private:
    void Decide();
    hm::tasks::Task<> DecideNextFrame();

    Setup setup_;
    std::int32_t killedHumans_ = 0, totalHumans_ = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class LevelFailedTimeOverView final : public hm::ui::ViewOf<Widgets::ILevelFailedTimeOverState> {
public:
    LevelFailedTimeOverView();
    ~LevelFailedTimeOverView() override;

protected:
    void Awake() override;
    void Render(Widgets::ILevelFailedTimeOverState& state) override;

private:
    hm::ui::ViewNode* free_ = nullptr;
    hm::ui::ViewNode* gems_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
