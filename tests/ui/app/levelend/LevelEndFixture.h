/*
 * Gives tests of the level-ending flows everything those flows touch: location rows, drops,
 * constructions, counters, screens and a scripted set of services. `SetUp` builds the data and
 * then registers a factory for each state, which hands it pointers to the fixture's members. A
 * test sets those members, calls `Start`, moves on with `Step` and `Press`, and then checks
 * `journal`, `ended`, the screen and the log. The members must outlive the mounted widgets, so
 * `TearDown` disposes of the app first.
 */
#pragma once
// The level's ending flows mounted as the root flow mounts them, on the reward fixture's stand-in
// root flow (which queues pending drops and runs the real unlocking flow), over:
//   - the campaign row "Location" and the event row "Halloween" in the default world (extra
//     seconds, control roots, completion chests by level);
//   - the construction kit's economy: gems, constructions of the campaign, of the event, of none;
//   - a drop table whose "Chest_Location" row is a fixed 15 gems (credited by the recording
//     "hard_currency" handler);
//   - the world's side of the flows as a journal (`LevelEndServices`): "empty", "city",
//     "advance", "save", "save now", "interstitial <placement>", "rewarded <placement>"; scene
//     loads take one frame, the rewarded advert answers `advert`;
//   - the real result screens, offer screen and alert; the not-enough-gems popup as a stub.
// Frames run at the engine's time scale, so a paused offer freezes game time as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/field/level/LevelTimeSystems.h"
#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "meta/world/Drops.h"
#include "platform/engine/assets/Assets.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/meta/economy/ConstructionTestKit.h"
#include "tests/support/TempDir.h"
#include "tests/ui/app/drops/DropFlowFixture.h"
#include "tests/ui/app/gems/NotEnoughGemsStub.h"
#include "ui/app/levelend/LeaveLevelFlows.h"
#include "ui/app/levelend/LevelCompletionFlow.h"
#include "ui/app/levelend/LevelFailTimeOverFlow.h"
#include "ui/app/levelend/LevelResultScreens.h"
#include "ui/app/levelstart/LoadingWidget.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code::Testing {

using Brindlewick::Modules::Advertising::AdResult;
using Brindlewick::Modules::Advertising::AdResultPtr;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::GlobalVariableString;

class LevelEndFixture : public DropFlowFixture, protected ECS::Code::testing::ConstructionKit {
protected:
    // Used both for the campaign row's second level and for the only row of the drop table, so the
    // two always match.
    static constexpr const char* kChestKey = "Chest_Location";

    void SetUp() override {
        DropFlowFixture::SetUp();
        SetUpEconomy();
        // Leaves a global pointer to this fixture's `views`; `TearDown` clears it so that it does
        // not outlive them.
        UiViewTemplates::Set(&views);
        RegisterNotEnoughGemsStub();
        AddRows();
        BuildDrops();
        ECS::Code::Construction::ConstructionDef graveyard = Row("Graveyard", {"600"});
        graveyard.battleLocation = "Location";
        // Its `battleLocation` stays at the default, which makes it the construction that belongs
        // to neither location.
        ECS::Code::Construction::ConstructionDef crypt = Row("Crypt", {"600"});
        ECS::Code::Construction::ConstructionDef pumpkins = Row("Pumpkin_Patch", {"600"});
        pumpkins.battleLocation = "Halloween";
        // Only the address is kept; the fixture does not own the model.
        constructions = &BuildConstructions({graveyard, crypt, pumpkins});
        RegisterStates();
    }
    void TearDown() override {
        // First, because mounted states hold raw pointers to members here and to the economy that
        // is taken down below.
        app.Dispose();
        UiViewTemplates::Set(nullptr);
        TearDownEconomy();
        // The drop types are registered globally by `BuildDrops`, so without this they would carry
        // over into the next test.
        Velloran::DropSystem::DropDefinitionTypes::ResetForTests();
        DropFlowFixture::TearDown();
    }

    // ---- The world ----

    void AddRows() {
        using Row = ECS::Code::Locations::LocationDefComponent;
        hm::ecs::World& world = hm::ecs::World::Default();
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        hm::ecs::Entity campaign = world.CreateEntity();
        // The lists run in parallel, one entry per level, and `levelIndex` picks the entry. Level
        // 0 has 90 seconds, 30 extra and no chest; level 1 has 600 seconds, no plain extra time
        // and the 15-gem chest; level 2 has a limit of 0 and names a chest that the drop table
        // does not hold.
        campaign.Set(Row{.key = "Location",
                         .controlRoots = {"Ashford", "Briarwood", "Cinderfall"},
                         .timeLimitSeconds = {90, 600, 0},
                         .timeExtraSeconds = {30, 0, 30},
                         .timeExtraGemsSeconds = {60, 60, 0},
                         .drops = {"", kChestKey, "Missing_Chest"},
                         .currentIndex = &levelIndex});
        lookup->Add("Location", campaign);
        hm::ecs::Entity event = world.CreateEntity();
        // A single level without chests or a time limit of its own. After one "advance" its index
        // is 1, already past the end of these lists.
        event.Set(Row{.key = "Halloween",
                      .controlRoots = {"Pumpkinville"},
                      .timeExtraSeconds = {5},
                      .timeExtraGemsSeconds = {5},
                      .drops = {},
                      .currentIndex = &eventIndex});
        lookup->Add("Halloween", event);
        // Rows are looked up by key through this component, so a new location also has to be added
        // to `lookup`.
        world.CreateEntity().Set(Skerrow::LookupComponent<Row>{lookup});
        world.Refresh();
    }
    void BuildDrops() {
        using namespace Velloran::DropSystem;
        // The name must equal the "type" in the JSON written below, since that is how the asset
        // finds its class.
        DropDefinitionTypes::RegisterAsset<Velloran::DropSystem::Testing::FixedDropDefinition>("FixedDropDefinition");
        std::filesystem::create_directories(dropDir.Path() / "drops");
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the model can load it.
        std::ofstream(dropDir.Path() / "drops/Chest.json")
            << R"({"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "hard_currency", "itemKey": "Gems", "amount": 15})";
        controller.RegisterBuilder(std::make_shared<Velloran::DropSystem::Testing::FixedDropBuilder>());
        // The path is relative to `dropDir` and leaves out the ".json" ending of the file written
        // above.
        dropTable = ECS::Code::testing::TableOf<ECS::Code::Drops::DropDataTable>("Drops", {{.key = kChestKey, .drop = "drops/Chest"}});
        // The model gets plain pointers to the table, the assets and the controller, so all three
        // have to outlive it.
        drops = std::make_unique<ECS::Code::Drops::DropsModel>(dropTable.get(), &dropAssets, &controller);
        drops->SetName("Drops");
        drops->Initialize();
    }

    // The lambdas read the fixture's members when they are called, so a test can change `advert`,
    // `failRewarded` or the location key while a flow is already running.
    LevelEndServices Services() {
        // Makes one loader per scene. The lambda itself is no coroutine: it passes `progress` by
        // value to `LoadInAFrame`, whose frame keeps it alive across the wait.
        auto load = [this](const char* what) {
            return [this, what](LevelEndServices::Progress progress) -> hm::tasks::Task<> {
                // Noted when the load is asked for, not when it is done, so the journal shows the
                // order of the flow's calls.
                journal.push_back(what);
                // One side is a `std::string` so that the text is compared and not two pointers.
                return LoadInAFrame(std::move(progress), what == std::string("city"));
            };
        };
        return LevelEndServices{
            .locationKey = [this] { return locationKey.Value(); },
            .loadEmpty = load("empty"),
            .loadCity = load("city"),
            .incrementCurrentLocation = [this] {
                journal.push_back("advance");
                // The location at the time of the call decides. In "Halloween" the event index
                // goes from 0 to 1 and the campaign's stays put. Loading the city sets the key
                // back to "Location", so an advance after that would move the campaign instead.
                GlobalVariableInt& index = locationKey.Value() == "Location" ? levelIndex : eventIndex;
                index.SetValue(index.Value() + 1);
            },
            .showInterstitial = [this](std::string placement) {
                journal.push_back("interstitial " + placement);
                // Already completed, as cancelled, so a flow waiting for the interstitial goes on
                // without a frame in between.
                return hm::tasks::FromResult<AdResultPtr>(AdResult::Canceled("test"));
            },
            .showRewarded = [this](std::string placement) {
                journal.push_back("rewarded " + placement);
                // Checked after the journal entry, so a failed attempt is recorded too. The error
                // travels in the task, so the flow meets it where it awaits the advert and not at
                // the call.
                if (failRewarded)
                    return hm::tasks::Task<AdResultPtr>::FromException(std::make_exception_ptr(std::runtime_error("the ad network is gone")));
                return hm::tasks::FromResult(AdResultPtr(advert));
            },
            .save = [this] { journal.push_back("save"); },
            .saveNow = [this] {
                journal.push_back("save now");
                // Runs the real save, unlike `save`, which only leaves a journal entry.
                // `savePending` asks the same save control whether it is busy.
                Skerrow::Globals::GlobalsSaveControl::SaveNow();
            },
            .savePending = [] { return Skerrow::Globals::GlobalsSaveControl::Busy(); },
        };
    }
    // A scene load: its progress half-way at once, whole a frame later.
    hm::tasks::Task<> LoadInAFrame(LevelEndServices::Progress progress, bool city) {
        // The callback is optional, so it is tested before each use.
        if (progress) progress(0.5f);
        co_await hm::tasks::Yield();
        if (progress) progress(1.0f);
        if (city) {
            // Changed only after the wait, so until the load ends a flow still sees the location
            // it came from. An "empty" load leaves both values alone.
            cityLoaded.SetValue(true);
            locationKey.SetValue("Location");
        }
    }

    void RegisterStates() {
        using namespace Widgets;
        using hm::ui::StateProvider;
        using hm::ui::ViewReference;
        // Holds pointers and a function rather than values, so the result screens see the counters
        // and the location as they are when read, even though this struct is copied at
        // registration.
        const LevelResultInputs inputs{.levelKilledHumans = &killedHumans,
                                       .levelSpawnedZombie = &spawnedZombies,
                                       .levelTimeSeconds = &levelTimeSeconds,
                                       .locationKey = [this] { return locationKey.Value(); }};
        // Looked up once here and shared by the factory, which copies the reference into each
        // state it makes.
        const ViewReference levelView = ViewReference::Of<Views::LevelCompletedView>(views.Get("LevelCompletedView"));
        StateProvider::Register<LevelCompletedWidget>(
            [levelView, inputs] { return std::make_unique<LevelCompletedState>(levelView, inputs, nullptr); });
        const ViewReference eventView = ViewReference::Of<Views::EventCompletedView>(views.Get("EventCompletedView"));
        StateProvider::Register<EventCompletedWidget>([eventView, inputs] { return std::make_unique<EventCompletedState>(eventView, inputs); });
        // `drops` and `constructions` are read when a flow is created, not at registration, so a
        // test may replace them before `Start`.
        StateProvider::Register<LevelCompletionFlow>([this] {
            return std::make_unique<LevelCompletionFlowState>(LevelCompletionFlowState::Setup{.drops = drops.get(),
                                                                                              .autoCompletion = &autoCompletion,
                                                                                              .interstitial = &interstitial,
                                                                                              .constructions = constructions,
                                                                                              .services = Services()});
        });
        // Works on the fixture's real time-over system, so what the flow does to it shows in the
        // globals wired into `timeOver`.
        StateProvider::Register<LevelFailTimeOverFlow>([this] {
            return std::make_unique<LevelFailTimeOverFlowState>(LevelFailTimeOverFlowState::Setup{
                .hardCurrencies = &HardCurrencies(), .levelTimeOverFailSystem = &timeOver, .interstitial = &interstitial, .services = Services()});
        });
        const ViewReference offerView = ViewReference::Of<Views::LevelFailedTimeOverView>(views.Get("LevelFailedTimeOverView"));
        // Shares `extraTries` and `autoCompletion` with the other set-ups, so a change made on one
        // side is seen on the other.
        StateProvider::Register<LevelFailedTimeOverWidget>([this, offerView] {
            return std::make_unique<LevelFailedTimeOverState>(offerView, LevelFailedTimeOverState::Setup{.levelExtraTriesCount = &extraTries,
                                                                                                        .levelKilledHumans = &killedHumans,
                                                                                                        .levelTotalHumans = &totalHumans,
                                                                                                        .autoCompletion = &autoCompletion,
                                                                                                        .adAutoWatch = &adAutoWatch,
                                                                                                        .hardCurrencies = &HardCurrencies()});
        });
        StateProvider::Register<BackToCityFlow>([this] {
            return std::make_unique<BackToCityFlowState>(
                BackToCityFlowState::Setup{.interstitial = &interstitial, .backToCityEvent = &backToCityEvent, .services = Services()});
        });
        // Takes nothing from the fixture: this flow uses neither the services nor the globals.
        StateProvider::Register<ConfirmAbandonLevelFlow>([] { return std::make_unique<ConfirmAbandonLevelFlowState>(); });
        const ViewReference loadingView = ViewReference::Of<Views::LoadingView>(views.Get(Views::LoadingView::kTemplateName));
        StateProvider::Register<LoadingWidget>([loadingView] { return std::make_unique<LoadingState>(loadingView); });
    }

    // ---- Driving it ----

    // Pushes `TFlow` on the root flow's navigator as the main loop does; `ended` turns true once it
    // has popped itself.
    template <class TFlow, class... Args>
    void Start(Args... args) {
        // Reset before the push, so a flow that ends within the frames below is not overwritten.
        ended = false;
        auto route = OwnFlowFadeRoute<TFlow>({"flow", hm::ui::ModalType::Popup}, 0.2f, 0.2f, args...);
        // Nobody awaits the wrapper, hence `Forget`; its outcome reaches the test through `ended`.
        Ended(HostNavigator().Push(route)).Forget();
        // Two frames, because a flow is mounted in the first and its run begins in the second.
        Step(2);
    }
    hm::tasks::Task<> Ended(hm::tasks::Task<std::any> popped) {
        // The route's result is dropped. Should the wait throw, `ended` stays false.
        co_await popped;
        ended = true;
    }
    // Frames at the game's time scale (0 while something holds the game still).
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The scale is read again for each frame, so a pause that starts in one frame holds
            // from the next one on.
            Frame(kFrame, engine.GetTime().TimeScale());
            Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();  // next-frame events reach their listeners
        }
    }
    // Counts 60 frames to the second; adding 0.5 makes the cast round to the nearest. 0.33 s is
    // 19.8 frames and gives 20, where plain truncation would give 19.
    void StepFor(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Clicks a button of the topmost shown view of `templateName` once it has come in.
    void Press(const char* templateName, const char* button) {
        // Longer than the 0.2 s fade of the routes pushed by `Start`, so the view is fully in
        // before the click.
        StepFor(0.3);
        // A failed assertion leaves only this helper. The test that called it goes on, so its
        // later checks may fail as a result.
        ASSERT_TRUE(screen.Click(templateName, button)) << templateName << "/" << button;
        Step(2);
    }
    // A node of the topmost shown view of `templateName`; none when it is not shown.
    std::optional<hm::ui::RecordedNode> NodeOf(const char* templateName, const char* node) const {
        // `view` is a local copy and `found` points into it, so the node is returned by value.
        const std::optional<hm::ui::RecordedView> view = screen.FindView(templateName);
        const hm::ui::RecordedNode* found = view ? view->Node(node) : nullptr;
        return found ? std::optional<hm::ui::RecordedNode>(*found) : std::nullopt;
    }
    // Keeps log order, so a test can compare the exact list of errors it expects.
    std::vector<std::string> ErrorMessages() const {
        std::vector<std::string> errors;
        for (const auto& record : log->Records())
            if (record.level == hm::core::LogLevel::Error) errors.push_back(record.message);
        return errors;
    }

    // These four depend on one another in this order. Members are destroyed in reverse, so the
    // model goes before its table, the assets and finally the directory on disk.
    hm::test::TempDir dropDir;
    hm::engine::Assets dropAssets{dropDir.Path()};
    std::unique_ptr<ECS::Code::Drops::DropDataTable> dropTable;
    std::unique_ptr<ECS::Code::Drops::DropsModel> drops;

    GlobalVariableInt eventIndex{{.name = "HalloweenIndex", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt killedHumans{{.name = "LevelKilledHumansCount", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt spawnedZombies{{.name = "LevelSpawnedZombieCount", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt levelTimeSeconds{{.name = "LevelTimeSeconds", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt totalHumans{{.name = "LevelTotalHumanCount", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt extraTries{{.name = "LevelExtraTriesCount", .customKey = "", .defaultValue = 0}};
    // Three humans are left by default, so the time-over system starts with a level that is not
    // yet cleared.
    GlobalVariableInt humansLeft{{.name = "LevelCurrentHumansCount", .customKey = "", .defaultValue = 3}};
    GlobalVariableInt totalSeconds{{.name = "TotalSecondsToLevelFail", .customKey = "", .defaultValue = 0}};
    GlobalVariableInt currentSeconds{{.name = "CurrentSecondsToLevelFail", .customKey = "", .defaultValue = 0}};
    GlobalVariableBool autoCompletion{{.name = "LevelAutoCompletion", .customKey = ""}};
    GlobalVariableBool adAutoWatch{{.name = "AdAutoWatch", .customKey = ""}};
    // On by default; a test that wants no interstitial has to switch it off before the flow reads
    // it.
    GlobalVariableBool interstitial{{.name = "LevelEndInterstitial", .customKey = "", .defaultValue = true}};
    GlobalVariableBool cityLoaded{{.name = "CityLoaded", .customKey = ""}};
    GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = "", .defaultValue = true}};
    GlobalVariableBool levelRunning{{.name = "LevelRunning", .customKey = "", .defaultValue = true}};
    GlobalVariableBool levelFailedTimeOver{{.name = "LevelFailedTimeOver", .customKey = "", .defaultValue = true}};
    GlobalVariableBool ignoreTimeFail{{.name = "IgnoreTimeFail", .customKey = ""}};
    ECS::Code::Level::AddedExtraPlayEvent addedExtraPlay{"AddedExtraPlayEvent"};
    ECS::Code::LevelMap::BackToCityEvent backToCityEvent{"BackToCityEvent"};
    // Holds the addresses of the globals and the event declared above, so it has to stay below
    // them: it is then built after them and destroyed before them.
    ECS::Code::Level::LevelTimeOverFailSystem timeOver{{.levelCompleted = &levelCompleted,
                                                        .levelRunning = &levelRunning,
                                                        .levelFailedTimeOver = &levelFailedTimeOver,
                                                        .levelCurrentHumansCount = &humansLeft,
                                                        .levelExtraTriesCount = &extraTries,
                                                        .totalSecondsToLevelFail = &totalSeconds,
                                                        .currentSecondsToLevelFail = &currentSeconds,
                                                        .ignoreTimeFail = &ignoreTimeFail,
                                                        .locationKey = &locationKey,
                                                        .addedExtraPlayEvent = &addedExtraPlay}};
    ECS::Code::Construction::ConstructionsModel* constructions = nullptr;
    // What a rewarded advert answers, completed unless a test changes it. `failRewarded` wins over
    // it.
    AdResultPtr advert = AdResult::Completed("test");
    bool failRewarded = false;
    // One entry per service call, in call order. Nothing clears it between two flows of the same
    // test.
    std::vector<std::string> journal;
    bool ended = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Testing
