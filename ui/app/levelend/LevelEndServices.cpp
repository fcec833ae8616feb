/*
 * Ties what happens after a level to the running game: `Game()` fills a table of callbacks that
 * forward to the location, advert and save singletons, and two free helpers use the same world.
 * One helper drives the loading page around the city load, the other reads a location's row. The
 * flows go through the table instead of the singletons, which lets a caller swap any step.
 */
#include "ui/app/levelend/LevelEndServices.h"

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/ecs/World.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/levelstart/StartLevelFlow.h"
#include "services/advertising/AdvertisingModule.h"
#include "ui/app/location/LocationModule.h"

namespace BWK::Hollowmere::UI::Code {

LevelEndServices LevelEndServices::Game() {
    using Brindlewick::Modules::Advertising::AdvertisingModule;
    // Each lambda looks its singleton up when it is called, so building the table touches no
    // module.
    return LevelEndServices{
        .locationKey = [] { return LocationModule::Instance().LocationKey(); },
        .loadEmpty = [](Progress progress) { return LocationModule::Instance().LoadEmpty(std::move(progress)); },
        .loadCity = [](Progress progress) { return LocationModule::Instance().LoadCity(std::move(progress), false); },
        .incrementCurrentLocation = [] { LocationModule::Instance().IncrementCurrentLocation(); },
        .showInterstitial =
            [](std::string placement) { return AdvertisingModule::Instance().Advertisement().ShowInterstitial(std::move(placement)); },
        .showRewarded =
            [](std::string placement) { return AdvertisingModule::Instance().Advertisement().ShowRewarded(std::move(placement)); },
        .save = [] { Skerrow::Globals::GlobalsSaveControl::Save(); },
        .saveNow = [] { Skerrow::Globals::GlobalsSaveControl::SaveNow(); },
        .savePending = [] { return Skerrow::Globals::GlobalsSaveControl::Busy(); },
    };
}

// The coroutine keeps `services` and `navigator` as references, so both must outlive the returned
// task.
hm::tasks::Task<> LoadCityBehindLoadingPage(LevelEndServices& services, hm::ui::NavigatorState& navigator,
                                            std::shared_ptr<hm::reactive::Atom<float>> progress, hm::reactive::Lifetime lifetime) {
    constexpr double kSettle = 0.5;  // seconds of game time, after the page shows and after it goes
    // Awaiting this push would wait for the page's pop, which comes further down in this same
    // function.
    navigator.Push(Widgets::StartLevelFlowState::CreateLevelLoadingRoute(progress)).Forget();
    co_await hm::tasks::Delay(kSettle, lifetime);
    const LevelEndServices::Progress report = [progress](float value) { progress->SetValue(value); };
    hm::tasks::Task<> city = services.loadCity(report);
    co_await city;
    navigator.Pop();
    co_await hm::tasks::Delay(kSettle, lifetime);
}

ECS::Code::Locations::LocationDefComponent LocationRow(const std::string& key) {
    using Row = ECS::Code::Locations::LocationDefComponent;
    // Returned by value, so a caller may keep the row across a `co_await`.
    return Skerrow::LookupExtensions::FilterLookup<Row>(hm::ecs::World::Default()).GetData(key);
}

}  // namespace BWK::Hollowmere::UI::Code
