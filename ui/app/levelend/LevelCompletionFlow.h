#pragma once
// The way from a won level back to the city, pushed by the root flow as "level_completed_flow".
// `Run`, each step awaited in turn:
//    1. unless `autoCompletion` (autoplay): the result screen, "level_completed" for the campaign
//       (location "Location") or "event_completed" for any other location (full screen, fade
//       0.2 / 0.2 s; LevelResultScreens.h), until its button pops it;
//    2. the blank scene: the battle is gone;
//    3. every construction whose `BattleLocation` is the finished location begins its next rank
//       for free, in table order;
//    4. with `interstitial`: an interstitial advert "Level_Completion" (its result unused);
//    5. the location row's completion chest, if this level has one (`OpenDrop`);
//    6. the location's level index + 1 and a save request (with a chest: as soon as it is queued);
//    8. the loading page "level_loading" (full screen, fade 0.4 / 0.4 s), 0.5 s of game time;
//    9. the city, its progress on the loading bar; 10. the loading page popped, 0.5 s, end.
//
// `OpenDrop(key)`: a key with no drop row logs the error "Bad drop <key>" and gives nothing; a
// row that has no drop now gives nothing; otherwise the drop is queued with the root flow
// (source InGame, "level_completion_chest", which requests a save), the level is advanced in that
// same save, and the pending-drop unlocking flow shows and credits the chest. A chest queued but
// not yet shown when the run stops is unlocked by the root flow at the next start; had the level
// stayed at its index, it would be won, and its chest given, a second time. The unlocking flow
// keeps an entry it could not show queued in the same way.
//
// A failure in any other step ends `Run` with it (the flow base logs it); what was done stays done.

#include <memory>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/levelend/LevelEndServices.h"

namespace BWK::Hollowmere::ECS::Code::Drops {
class DropsModel;
}
namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class LevelCompletionFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LevelCompletionFlow>(); }
};

class LevelCompletionFlowState final : public FlowState<LevelCompletionFlow> {
public:
    static constexpr const char* kMainLocationKey = "Location";
    static constexpr const char* kLevelCompletedRoute = "level_completed";
    static constexpr const char* kEventCompletedRoute = "event_completed";
    static constexpr const char* kLoadingRoute = "level_loading";
    static constexpr const char* kInterstitialPlacement = "Level_Completion";
    static constexpr const char* kChestSourceName = "level_completion_chest";
    static constexpr float kResultFade = 0.2f;  // seconds, in and out

    struct Setup {
        const ECS::Code::Drops::DropsModel* drops = nullptr;
        Skerrow::Globals::GlobalVariableBool* autoCompletion = nullptr;  // null: false
        Skerrow::Globals::GlobalVariableBool* interstitial = nullptr;    // null: false
        ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
        LevelEndServices services = LevelEndServices::Game();
    };

    explicit LevelCompletionFlowState(Setup setup);

    hm::ui::Color BackgroundColor() const override;
    hm::tasks::Task<> OpenDrop(std::string dropKey);

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<> ShowResultScreen(bool campaign);
    void BeginFreeConstructions(const std::string& locationKey);
    // The location's level index + 1 and a save request, once per run.
    void AdvanceLocation();

    Setup setup_;
    std::shared_ptr<hm::reactive::Atom<float>> progress_;
    bool advanced_ = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
