// The game as it starts: every module of the composition root installed and reachable through
// its singleton, every layer's scene components usable by scenes, and the drop selectors and the
// scenes' global components reading the game's global-variable assets.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/BootLoader.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/drops/builders/CompositeDropDefinition.h"
#include "foundation/drops/builders/IntVariableSelectorDropDefinition.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/globals/GlobalListeners.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Log.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/analytics/AnalyticsModule.h"
#include "services/notifications/GameNotificationsModule.h"
#include "services/purchasing/PurchasingModule.h"
#include "services/trackingcontrol/TrackingControlModule.h"
#include "tests/boot/HeadlessGame.h"
#include "tests/support/TempDir.h"
#include "ui/app/location/DropMenuModule.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/modules/CoreUiModules.h"
#include "ui/app/modules/MegaKnightMenuModule.h"
#include "ui/app/modules/ZombieCardCollectionModule.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using hm::core::LogLevel;
using Velloran::Install::MainInstaller;
using Velloran::Install::MainInstallerPreload;
using Velloran::Install::ScriptableModule;

// Each test gets its own temporary data folder, log capture and headless game, none of them booted
// yet. Tests that need the modules' finished start call BootToMenu(); those that only look at what
// exists straight after start call game.Boot() themselves.
class StartUpWiring : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the game shuts down while its log capture
    // and data folder still exist. The minimum log level is process-wide, so it is put back for
    // the tests that follow.
    ~StartUpWiring() override {
        game.ShutDown();
        hm::core::Log::SetMinimumLevel(savedLevel);
    }

    // Boots the game (consents answered before) to the menu.
    void BootToMenu() {
        // The gtest ASSERT macros return from the enclosing function without a value, which is why
        // this helper returns void.
        game.Boot({.consentAnswered = true});
        // Ending and finishing are separate questions: the wait stops once the boot has ended in
        // whatever way, then Finished() tells a complete boot from one that stopped, and
        // FailedStep() names where.
        ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); })) << Errors();
        ASSERT_TRUE(game.Loader()->Finished()) << game.Loader()->FailedStep() << "\n" << Errors();
    }

    // Joins the captured records of level Error, one to a line, so that a failed check shows the
    // messages themselves and not just their number.
    std::string Errors() const {
        std::string text;
        for (const auto& record : log->Records())
            if (record.level == LogLevel::Error) text += record.message + "\n";
        return text;
    }

    // Looks up the singleton of T and requires it to be one of the modules in the given list. Type
    // names go into each failure, since the same two checks run for many types.
    template <class T>
    void ExpectSingletonOfTheRoot(const std::vector<ScriptableModule*>& modules) {
        const std::string type = Velloran::Install::SimpleTypeName<T>();
        // A singleton that cannot answer throws; catching it here turns that into an ordinary
        // failure, so the calls for the other types still run.
        try {
            T& module = Velloran::Install::SingletonScriptableModule<T>::Instance();
            // Compares addresses: the singleton has to be the very object the root lists, and a
            // second instance of the same type would fail.
            EXPECT_NE(std::find(modules.begin(), modules.end(), &module), modules.end()) << type;
        } catch (const std::exception& e) {
            ADD_FAILURE() << type << ": " << e.what();
        }
    }

    // Members are initialized in the order they are declared, so the level is read before the
    // capture and the game are made and is the one from before the test.
    LogLevel savedLevel = hm::core::Log::MinimumLevel();
    hm::test::TempDir data{"hm-wiring"};
    hm::core::ScopedLogCapture log{LogLevel::Debug};
    // Declared last because it takes the path of data, and because members are destroyed in
    // reverse: the game goes first, then the log capture, then the folder.
    Testing::HeadlessGame game{data.Path()};
};

TEST_F(StartUpWiring, EveryModuleOfTheCompositionRootIsInstalledAndItsSingletonsAnswer) {
    BootToMenu();
    const auto root = MainInstallerPreload::CompositionRoot();
    ASSERT_NE(root, nullptr);
    MainInstaller& installer = MainInstaller::Instance();
    // Installation and initialization are tracked in separate contexts, so a module that was
    // installed but never initialized still fails here.
    for (ScriptableModule* module : root->Modules()) {
        EXPECT_TRUE(installer.GetInstallContext().IsInstalled(module)) << module->Name();
        EXPECT_TRUE(installer.GetInitializationContext().IsInitialized(module)) << module->Name();
    }

    const std::vector<ScriptableModule*>& modules = root->Modules();
    ExpectSingletonOfTheRoot<Brindlewick::Modules::Analytics::AnalyticsModule>(modules);
    ExpectSingletonOfTheRoot<Brindlewick::Modules::Advertising::AdvertisingModule>(modules);
    ExpectSingletonOfTheRoot<Brindlewick::Modules::Purchasing::PurchasingModule>(modules);
    ExpectSingletonOfTheRoot<Brindlewick::Modules::Notifications::GameNotificationsModule>(modules);
    ExpectSingletonOfTheRoot<Brindlewick::Modules::TrackingControlModule::TrackingControlModule>(modules);
    ExpectSingletonOfTheRoot<Velloran::DropSystem::Module::DropSystemModule>(modules);
    ExpectSingletonOfTheRoot<BWK::Hollowmere::UI::Code::GameMainModule>(modules);
    ExpectSingletonOfTheRoot<BWK::Hollowmere::UI::Code::LocationModule>(modules);
    ExpectSingletonOfTheRoot<BWK::Hollowmere::UI::Code::DropMenuModule>(modules);
    ExpectSingletonOfTheRoot<BWK::Hollowmere::UI::Code::SettingsMenuModule>(modules);
    ExpectSingletonOfTheRoot<BWK::Hollowmere::UI::Code::Modules::ZombieCardCollectionModule>(modules);
    // Eleven is the number of calls just above. When a singleton module is added to or removed
    // from the root, change the calls and this number together.
    EXPECT_EQ(installer.SingletonModules().size(), 11u) << "a singleton module this test does not know";

    // What the modules' own start did: the notifications found their manager in the boot scene,
    // the drop controller exists, and the back-end login published the player.
    auto& notifications = Brindlewick::Modules::Notifications::GameNotificationsModule::Instance();
    ASSERT_NE(notifications.Manager(), nullptr);
    EXPECT_TRUE(notifications.Manager()->Initialized());
    EXPECT_NE(notifications.Manager()->Platform(), nullptr);
    EXPECT_NO_THROW(Velloran::DropSystem::Module::DropSystemModule::Instance().DropController());
    auto playerId = MainInstallerPreload::AssetSet().TryLoad<Skerrow::Globals::ScriptableGlobalVariableString>(
        "globals/KestavoPlayerId");
    ASSERT_NE(playerId, nullptr);
    EXPECT_FALSE(playerId->Global().Value().empty());
    // The capture exists since the fixture was made, so this covers errors logged during the whole
    // boot, not only during the checks above.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// Writes a scene as JSON, registers it as an asset, loads it beside the scenes already there, then
// compares the component types actually made with the expected list.
TEST_F(StartUpWiring, ScenesCanUseEveryFoundationComponent) {
    BootToMenu();
    using nlohmann::json;
    // Each name here must also appear as a component in the objects below. Helpers such as
    // CanvasScaler, Renderer, Camera and AudioSource are in the scene only to support these and
    // are not checked.
    const std::vector<std::string> types = {
        "RectFilter",          "SafeAreaFilter",        "MeshAnimator",       "CustomEnvironmentLightning",
        "ObliqueCamera",       "PersistentSceneObject", "MusicSwitcher",      "PlaySoundOnChestOpen",
        "DebugWorldGizmos",    "EnsureSceneObjectInactive", "GlobalVariableBoolListener",
        "GlobalSceneObjectActivator"};
    // In nlohmann's brace syntax a list made only of pairs that start with a string becomes an
    // object, and other lists become arrays; the extra braces around a single component keep
    // "components" an array. Values such as "Unit" or "View" name an object of this scene, while
    // "globals/..." values are asset paths.
    const json objects = {
        {{"name", "SafeAreaPanel"},
         {"components", {{{"type", "CanvasScaler"}}, {{"type", "RectTransform"}}, {{"type", "RectFilter"}},
                         {{"type", "SafeAreaFilter"}, {"top", true}}}}},
        {{"name", "Unit"},
         {"components", {{{"type", "Renderer"}}, {{"type", "MeshAnimator"}, {"meshRenderer", "Unit"}}}}},
        {{"name", "Lighting"}, {"components", {{{"type", "CustomEnvironmentLightning"}}}}},
        {{"name", "View"},
         {"components", {{{"type", "Camera"}}, {{"type", "ObliqueCamera"}, {"camera", "View"}}}}},
        {{"name", "Keeper"}, {"components", {{{"type", "PersistentSceneObject"}}}}},
        {{"name", "Music"},
         {"components", {{{"type", "AudioSource"}}, {{"type", "MusicSwitcher"}, {"audioSource", "Music"}}}}},
        {{"name", "Chest"}, {"components", {{{"type", "PlaySoundOnChestOpen"}}}}},
        {{"name", "Gizmos"}, {"components", {{{"type", "DebugWorldGizmos"}}}}},
        {{"name", "Hidden"}, {"active", false}, {"components", {{{"type", "EnsureSceneObjectInactive"}}}}},
        {{"name", "Listener"},
         {"components", {{{"type", "GlobalVariableBoolListener"}, {"variable", "globals/InterstitialRealVideo"}}}}},
        {{"name", "Ranks"},
         {"components", {{{"type", "GlobalSceneObjectActivator"}, {"rank", "globals/RewardedAdCount"}}}},
         {"children", {{{"name", "Rank0"}}, {{"name", "Rank1"}}}}},
    };
    hm::engine::Engine& engine = *game.engine;
    // The document has to be registered before the load. Its key carries the "scenes/" prefix,
    // while LoadSceneAsync takes the bare scene name.
    engine.GetAssets().AddDocument("scenes/FoundationComponents", {{"kind", "scene"}, {"objects", objects}});
    auto load = engine.Scenes().LoadSceneAsync("FoundationComponents", hm::engine::LoadSceneMode::Additive);
    ASSERT_TRUE(game.RunUntil([&] { return load->IsDone(); }, 10));
    ASSERT_TRUE(load->Succeeded()) << load->ErrorMessage();

    std::vector<std::string> found;
    // Visits the top-level objects only; the children Rank0 and Rank1 carry no components and are
    // looked up by name further down.
    for (const json& object : objects) {
        hm::engine::SceneObject* made = engine.Scenes().Find(object["name"].get<std::string>(), true);
        ASSERT_NE(made, nullptr) << object["name"];
        for (const hm::engine::Component* component : made->GetComponents<hm::engine::Component>())
            found.push_back(component->TypeName());
    }
    // Checks in one direction: a missing type fails, while additional types in the scene are
    // ignored.
    for (const std::string& type : types)
        EXPECT_NE(std::find(found.begin(), found.end(), type), found.end()) << type << " was not made";
    EXPECT_TRUE(engine.Scenes().Find("Rank0", true)->ActiveSelf()) << "the rank global reached the scene";
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// No frame is run after Boot(), so these names must be registered by the time it returns.
TEST_F(StartUpWiring, TheBattleAndLogicScenesComponentsAreRegistered) {
    game.Boot({.consentAnswered = true});
    const hm::engine::ComponentRegistry& components = game.engine->Components();
    for (const char* type : {"SceneInstaller", "UnitControl", "UnitStatusControl", "UnitReloadingBar",
                             "ExtraUnitFeature", "AttackEffectPoint", "AnimatorLayer", "MeshAnimatorLayer",
                             "MegaKnightControl"})
        EXPECT_TRUE(components.Contains(type)) << type;
}

TEST_F(StartUpWiring, DropSelectorsReadTheGlobalVariableAssets) {
    game.Boot({.consentAnswered = true});
    hm::engine::Engine& engine = *game.engine;
    // The variable is given by asset path inside a nested definition, so the load has to build the
    // selector within the composite and also resolve the path to a global.
    engine.GetAssets().AddDocument(
        "drops/ByAdverts",
        {{"kind", "dropDefinition"},
         {"type", "CompositeDropDefinition"},
         {"drop", {{"type", "IntVariableSelectorDropDefinition"}, {"variable", "globals/RewardedAdCount"}}}});
    // The raw pointers taken below lead into this object, so definition has to stay alive until
    // the last check.
    const auto definition = engine.GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>("drops/ByAdverts");
    // Load returns the base type; the cast shows that the "type" text in the document chose the
    // concrete class.
    const auto* composite = dynamic_cast<const Velloran::DropSystem::DropBuilders::CompositeDropDefinition*>(definition.get());
    ASSERT_NE(composite, nullptr);
    const auto* selector =
        dynamic_cast<const Velloran::DropSystem::DropBuilders::IntVariableSelectorDropDefinition*>(composite->drop.get());
    ASSERT_NE(selector, nullptr);
    auto count = MainInstallerPreload::AssetSet().TryLoad<Skerrow::Globals::ScriptableGlobalVariableInt>(
        "globals/RewardedAdCount");
    ASSERT_NE(count, nullptr);
    // Addresses are compared because two separate variables that both hold 0 would pass a
    // comparison of values, yet the selector would miss later changes to the asset.
    EXPECT_EQ(selector->variable, &count->Global());
}

// Every reward the game ships, chests with their zombie cards among them, has the builder its
// module registers at start-up: a level's chest must open in the game, not only in a test that
// registers the builders itself.
TEST_F(StartUpWiring, EveryShippedRewardHasItsBuilderOnceTheModulesAreInstalled) {
    BootToMenu();
    Velloran::DropSystem::DropController& drops = Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
    int checked = 0;
    // Reads the folder on disk instead of a fixed list, so a newly added drop asset is covered
    // without touching this test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(HM_ASSETS_DIR) + "/drops")) {
        // stem() cuts the folder and the extension: a file Name.json becomes the asset name
        // "drops/Name".
        const std::string name = "drops/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto definition = game.engine->GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(name);
        ASSERT_NE(definition, nullptr);
        // The answer of HasDrop does not matter, as a reward may or may not be available; only an
        // exception counts as a failure.
        EXPECT_NO_THROW(drops.HasDrop(definition.get()));
        ++checked;
    }
    // Without this, an empty folder would pass, since the loop would check nothing.
    EXPECT_GT(checked, 0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u) << Errors();
}

// The main menu's champion badge asks the champion module's own model: cards that model sees make
// it show, in the game as started.
TEST_F(StartUpWiring, TheChampionBadgeFollowsTheChampionModulesInventory) {
    BootToMenu();
    auto mainMenu = MainInstallerPreload::AssetSet().TryLoad<UI::Code::MainMenuModule>("modules/MainMenu");
    auto champion = MainInstallerPreload::AssetSet().TryLoad<UI::Code::Modules::MegaKnightMenuModule>("modules/MegaKnightMenu");
    ASSERT_NE(mainMenu, nullptr);
    ASSERT_NE(champion, nullptr);
    ASSERT_NE(champion->Model(), nullptr);
    const std::function<bool()>& notify = mainMenu->Inputs().megaKnightNotify;
    // Tests whether the std::function holds a target; calling an empty one throws
    // std::bad_function_call.
    ASSERT_TRUE(notify) << "the main menu names no champion module";
    // The baseline: without it, a badge that is permanently on would pass the last check.
    EXPECT_FALSE(notify()) << "a new player owns no champion item";
    // Three different ids share one item name and the same numbers, which makes them alike. They
    // are added straight to the model, so the second notify() call must read its present state and
    // not an answer kept from the first.
    for (const char* id : {"a", "b", "c"}) champion->Model()->Cards().Add(id, "Helmet_Iron", 1, 0);
    EXPECT_TRUE(notify()) << "three alike merge";
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
