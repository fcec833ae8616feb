#pragma once
// The scene changes between the worlds of the game: the blank scene "Empty", the city
// "City_Standard" and the battle scene of the current location's current level, with the level
// flags that say which world is loaded and the key of the current location. A singleton module:
//
//   LocationModule& locations = LocationModule::Instance();
//   co_await locations.LoadEmpty(progress);
//   co_await locations.LoadBattleLevel(progress, /*loadEmpty=*/true);   // cityLoaded, levelLoaded false
//   ... generate the town ...
//   locations.SetLevelLoaded();
//   co_await locations.LoadCity(progress, false);   // location "Location", cityLoaded, neither
//                                                   // levelRunning nor levelLoaded
//
//   assets/modules/Location.json:
//   {"type": "LocationModule", "location": "globals/LocationKey", "cityLoaded": "globals/CityLoaded",
//    "levelLoaded": "globals/LevelLoaded", "levelRunning": "globals/LevelRunning",
//    "locationLoadedEvent": "globals/LocationLoadedEvent"}
//
// Every scene loads in single mode. With `loadEmpty` a load is two stages: "Empty" with the
// progress p reported as 0.2 p, one frame, then the target with 0.2 + 0.8 p; otherwise the target
// reports its progress unchanged. The battle scene is the location row's `scenes` entry at its
// `currentIndex`, clamped to the list (the row is found by `LocationKey` among the logic scene's
// location rows in the default world).
//
// Failures fail the task and skip the steps after them. `LoadBattleLevel` picks its scene before
// it changes anything, so a key without a row ("item of type 'LocationDefComponent' with key 'K'
// not exists") or a row with no scenes ("Location 'K' has no scenes") leaves the flags and the
// loaded world (the city) as they were. A scene that cannot be loaded leaves `LoadCity`'s flags
// unchanged.
//
// Install registers the states of the level's ending screens (ui/app/levelend): the two result
// screens, the completion flow, the time-over flow and its offer screen, from the asset's
// further fields (views by template name; models, systems and globals by asset name):
//   "levelCompletedView", "eventCompletedView", "levelFailedTimeOverView", "levelKilledHumans",
//   "levelSpawnedZombie", "levelTimeSeconds", "levelTotalHumans", "levelExtraTriesCount",
//   "levelAutoCompletion", "adAutoWatch", "interstitial", "rankUpSystem",
//   "levelTimeOverFailSystem", "drops", "constructions", "hardCurrencies"
// A module built in code (tests) registers nothing. No dependencies; order NormalPriority;
// Initialize completes at once.

#include <functional>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "meta/world/LocationLoadedEvent.h"
#include "platform/tasks/Task.h"
#include "ui/app/modules/UiModule.h"

namespace BWK::Hollowmere::ECS::Code::Progression {
class RankUpSystem;
}
namespace BWK::Hollowmere::ECS::Code::Level {
class LevelTimeOverFailSystem;
}
namespace BWK::Hollowmere::ECS::Code::Drops {
class DropsModel;
}
namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}

namespace BWK::Hollowmere::UI::Code {

class LocationModule final : public UiModule<Velloran::Install::SingletonScriptableModule<LocationModule>> {
public:
    using Progress = std::function<void(float)>;

    static constexpr const char* kEmptyScene = "Empty";
    static constexpr const char* kCityScene = "City_Standard";
    static constexpr const char* kMainLocationKey = "Location";
    static constexpr float kEmptyStageShare = 0.2f;  // of the reported progress, in a two-stage load

    struct Setup {
        Skerrow::Globals::GlobalVariableString* location = nullptr;
        Skerrow::Globals::GlobalVariableBool* cityLoaded = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelLoaded = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        ECS::Code::Locations::LocationLoadedEvent* locationLoadedEvent = nullptr;
    };

    LocationModule() = default;
    // Built in code (tests).
    explicit LocationModule(Setup setup) : setup_(setup) {}

    const std::string& LocationKey() const;
    // The flags, read reactively; false when the module has none.
    bool LevelLoaded() const { return setup_.levelLoaded && setup_.levelLoaded->Value(); }
    bool CityLoaded() const { return setup_.cityLoaded && setup_.cityLoaded->Value(); }

    hm::tasks::Task<> LoadEmpty(Progress progress);
    hm::tasks::Task<> LoadBattleLevel(Progress progress, bool loadEmpty);
    void SetLevelLoaded();
    hm::tasks::Task<> LoadCity(Progress progress, bool loadEmpty);
    // Adds 1 to the current location row's level index.
    void IncrementCurrentLocation();
    // The scene `LoadBattleLevel` loads now; throws as it does.
    std::string CurrentLevelScene() const;

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    // What the ending screens' factories hand their states.
    struct Screens {
        bool read = false;
        std::string levelCompletedView, eventCompletedView, levelFailedTimeOverView;
        Skerrow::Globals::GlobalVariableInt* levelKilledHumans = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelSpawnedZombie = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelTimeSeconds = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelTotalHumans = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelExtraTriesCount = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelAutoCompletion = nullptr;
        Skerrow::Globals::GlobalVariableBool* adAutoWatch = nullptr;
        Skerrow::Globals::GlobalVariableBool* interstitial = nullptr;
        const ECS::Code::Progression::RankUpSystem* rankUpSystem = nullptr;
        ECS::Code::Level::LevelTimeOverFailSystem* levelTimeOverFailSystem = nullptr;
        const ECS::Code::Drops::DropsModel* drops = nullptr;
        ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
        ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
    };

    hm::tasks::Task<> LoadTarget(std::string scene, Progress progress, bool loadEmpty);

    Setup setup_;
    Screens screens_;
};

}  // namespace BWK::Hollowmere::UI::Code
