#pragma once
// The level start: from the city (or the level map) into a battle level. Pushed by the root
// flow as the popup route "start_level_flow"; its `Run`:
//    1.-3. the loading screen ("level_loading", on the flow's own navigator), 0.5 s of game time;
//    4.-6. the location global set to `LocationKey`, the level map told a level starts, a save;
//    7.-8. "Empty", then the location's scene with its progress on the loading bar;
//    9.    the world generated (LevelGeneration.h);
//   10.-13. the loading screen popped, 0.5 s of game time, an interstitial advert preloaded and the
//          level marked as loaded (`LocationModule.SetLevelLoaded`).
// A failing step ends `Run` (the flow base logs it and the flow's route, loading screen with it,
// is popped); `levelLoaded` then stays false. The scene loads are not tied to the state's
// lifetime: the root flow pops this flow only from its `OnComplete`.

#include <memory>
#include <string>

#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/navigation/Route.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/levelstart/LevelGeneration.h"
#include "ui/app/levelstart/LoadingWidget.h"

namespace Skerrow::Globals {
class GlobalVariableString;
}
namespace BWK::Hollowmere::ECS::Code::LevelMap {
class LevelMapSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class StartLevelFlow final : public StatefulFlowWidget {
public:
    explicit StartLevelFlow(std::string locationKey = {}) : LocationKey(std::move(locationKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StartLevelFlow>(); }

    std::string LocationKey;
};

class StartLevelFlowState final : public FlowState<StartLevelFlow> {
public:
    static constexpr const char* kLoadingRoute = "level_loading";
    static constexpr float kLoadingFade = 0.4f;  // seconds, in and out
    static constexpr double kSettle = 0.5;       // seconds of game time, before the load and after it

    // `levelMapSystem` may be null (no level map in the game).
    StartLevelFlowState(Skerrow::Globals::GlobalVariableString& location, ECS::Code::LevelMap::LevelMapSystem* levelMapSystem,
                        LevelGenerationHooks hooks = {});

    hm::ui::Color BackgroundColor() const override;
    static hm::ui::RoutePtr CreateLevelLoadingRoute(LoadingProgress progress);

protected:
    hm::tasks::Task<> Run() override;

private:
    hm::tasks::Task<LevelGenerationReport> GenerateLevel();

    Skerrow::Globals::GlobalVariableString* location_;
    ECS::Code::LevelMap::LevelMapSystem* levelMapSystem_;
    LevelGenerationHooks hooks_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
