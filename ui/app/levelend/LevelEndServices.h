#pragma once
// What the flows that end a level (the completion, the time-over offer, the way back to the city)
// do to the world outside the screens: the scene changes and the level index of LocationModule,
// the adverts of the advertising facade and the save. `Game()` binds them to the running game;
// tests hand their own, so a flow's whole sequence can be followed step by step.
//
//   LevelEndServices services = LevelEndServices::Game();
//   co_await services.loadEmpty(ignore);          // the battle scene is gone
//   co_await services.loadCity(progress);         // LocationModule::LoadCity(progress, false)
//
// Every member is set by `Game()`; a flow given an empty one fails where it calls it.

#include <functional>
#include <string>

#include "meta/world/LocationDefComponent.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/navigation/Navigator.h"
#include "services/advertising/AdResult.h"

namespace BWK::Hollowmere::UI::Code {

struct LevelEndServices {
    using Progress = std::function<void(float)>;
    using AdResultPtr = Brindlewick::Modules::Advertising::AdResultPtr;

    std::function<std::string()> locationKey{};                                 // the running location
    std::function<hm::tasks::Task<>(Progress)> loadEmpty{};                     // the blank scene
    std::function<hm::tasks::Task<>(Progress)> loadCity{};                      // the city, in one stage
    std::function<void()> incrementCurrentLocation{};                           // the running location's level + 1
    std::function<hm::tasks::Task<AdResultPtr>(std::string)> showInterstitial{};  // by placement
    std::function<hm::tasks::Task<AdResultPtr>(std::string)> showRewarded{};      // by placement
    std::function<void()> save{};     // a save request (written after 1 s of game time)
    std::function<void()> saveNow{};  // written at once
    std::function<bool()> savePending{};  // a requested save not written yet

    static LevelEndServices Game();
};

// The end of the way back: the loading page "level_loading" pushed on `navigator` (not awaited),
// 0.5 s of game time, the city with its progress written to `progress` (the page's bar), the page
// popped, 0.5 s. The waits end with `lifetime` (the flow state's).
hm::tasks::Task<> LoadCityBehindLoadingPage(LevelEndServices& services, hm::ui::NavigatorState& navigator,
                                            std::shared_ptr<hm::reactive::Atom<float>> progress, hm::reactive::Lifetime lifetime);

// A copy of the location row of `key` among the default world's rows; throws the lookup's
// errors (no rows, no row of that key).
ECS::Code::Locations::LocationDefComponent LocationRow(const std::string& key);

}  // namespace BWK::Hollowmere::UI::Code
