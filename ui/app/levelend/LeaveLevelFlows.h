#pragma once
// Leaving a running level without a reward, in two flows:
//
// ConfirmAbandonLevelFlow ("confirm_abandon_level", pushed by AppFlowState::ConfirmAbandonLevel
// with LeaveLevel as its success callback): the closeable alert "Abandon_Level"; OK calls the
// callback, closing it leaves the level running.
//
// BackToCityFlow ("back_to_city_flow", pushed by the main loop once the level is marked left):
//   1. BackToCityEvent for the next frame (the leaderboard challenges post the level's score);
//   2. the blank scene: the battle is gone; 3. with `interstitial`, the advert "Abandon_Level";
//   4. a save request; 5. the loading page "level_loading" (fade 0.4 / 0.4 s), 0.5 s of game time;
//   6. the city, its progress on the loading bar; 7. the page popped, 0.5 s, end.
// No result screen, no free construction, no chest; the level index stays, so the same level
// comes again.

#include <functional>
#include <memory>

#include "foundation/globals/GlobalVariables.h"
#include "meta/world/LevelMapEvents.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/levelend/LevelEndServices.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ConfirmAbandonLevelFlow final : public StatefulFlowWidget {
public:
    explicit ConfirmAbandonLevelFlow(std::function<void()> successCallback = {}) : SuccessCallback(std::move(successCallback)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ConfirmAbandonLevelFlow>(); }

    std::function<void()> SuccessCallback;  // may be empty
};

class ConfirmAbandonLevelFlowState final : public FlowState<ConfirmAbandonLevelFlow> {
public:
    static constexpr const char* kAlertStyle = "Abandon_Level";

    hm::ui::Color BackgroundColor() const override;
    // The callback the factory hands on; the widget's own `SuccessCallback` when none is given.
    ConfirmAbandonLevelFlowState& WithSuccessCallback(std::function<void()> callback);

protected:
    hm::tasks::Task<> Run() override;

private:
    std::function<void()> successCallback_;
};

class BackToCityFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<BackToCityFlow>(); }
};

class BackToCityFlowState final : public FlowState<BackToCityFlow> {
public:
    static constexpr const char* kInterstitialPlacement = "Abandon_Level";

    struct Setup {
        Skerrow::Globals::GlobalVariableBool* interstitial = nullptr;  // null: false
        ECS::Code::LevelMap::BackToCityEvent* backToCityEvent = nullptr;  // null: nobody listens
        LevelEndServices services = LevelEndServices::Game();
    };

    explicit BackToCityFlowState(Setup setup);
    hm::ui::Color BackgroundColor() const override;

protected:
    hm::tasks::Task<> Run() override;

private:
    Setup setup_;
    std::shared_ptr<hm::reactive::Atom<float>> progress_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
