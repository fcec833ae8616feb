#pragma once
// The whole headless game as app/Run makes it (engine, runtime, start-up), over a data folder the
// test owns, with a recording screen for the player's clicks. Real time comes from a manual
// clock that each frame advances by `realStep`. The publisher's web services are ours, on
// loopback (`publisherServices`): each boot points the data folder's hosts at them.
//
//   HeadlessGame game(data.Path());
//   game.Boot({.consentAnswered = true});
//   ASSERT_TRUE(game.RunUntil([&] { return game.BootEnded(); }));
//   game.screen->Click("MainMenuView", "levelMapButton");

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRuntime.h"
#include "boot/BootLoader.h"
#include "boot/GameStartUp.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "publisher/SDK.h"
#include "services/notifications/desktop/DesktopNotifications.h"
#include "tests/support/PublisherWebServer.h"

namespace BWK::Hollowmere::Scripts::Legacy::Testing {

class HeadlessGame {
public:
    struct BootOptions {
        std::string sceneAssets = HM_ASSETS_DIR;  // holds the boot scene; modules and views are the game's
        std::string gameAssets = HM_ASSETS_DIR;   // the composition root, modules, tables and views
        bool consentAnswered = false;            // store "yes" for the three consents before the boot
        // Documents served in place of the asset files of those names (a switch of asset data
        // turned for one run, say {"globals/BotAutoSpawnZombies", {... "defaultValue": true}}).
        std::map<std::string, nlohmann::json> assetDocuments{};
    };

    explicit HeadlessGame(std::filesystem::path dataDir, double realStep = 1.0 / 60.0)
        : dataDir(std::move(dataDir)), realStep_(realStep) {
        hm::core::Clocks::SetReal(&realClock);
        Quenmark::SDK::ResetForTests();
    }
    ~HeadlessGame() {
        ShutDown();
        hm::core::Clocks::Reset();
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Boot() { Boot(BootOptions{}); }
    void Boot(const BootOptions& boot) {
        hm::engine::EngineOptions options;
        options.assetsDir = boot.sceneAssets;
        options.application.persistentDataPath = dataDir;
        hm::test::WritePublisherHostsOverride(dataDir, publisherServices.Url());
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        for (const auto& [name, document] : boot.assetDocuments) engine->GetAssets().AddDocument(name, document);
        if (boot.consentAnswered)
            for (const char* key : {Quenmark::SDK::kDataConsentKey, Quenmark::SDK::kAge13OrAboveConsentKey,
                                    Quenmark::SDK::kAdTargetingConsentKey})
                engine->Prefs().SetInt(key, 1);
        runtime = std::make_unique<hm::app::GameRuntime>(*engine, dataDir);
        screen = std::make_unique<hm::ui::RecordingBackend>(runtime->Ui());
        notifications = std::make_unique<Brindlewick::Modules::Notifications::Desktop::DesktopNotifications>(
            engine->Loop());
        startUp = std::make_unique<GameStartUp>(GameStartUp::Setup{.engine = engine.get(),
                                                                   .ui = &runtime->Ui(),
                                                                   .gamesService = &runtime->GamesService(),
                                                                   .dataDirectory = dataDir,
                                                                   .assetsDirectory = boot.gameAssets,
                                                                   .appVersion = "0.1.0"});
        startUp->LoadBootScene();
    }

    // The end of a run, as the app ends it: the preferences are written at shutdown, and the
    // start-up goes before the runtime and the engine it uses.
    void ShutDown() {
        if (engine) engine->Shutdown();
        startUp.reset();
        screen.reset();
        runtime.reset();
        notifications.reset();
        engine.reset();
    }

    void Frame() {
        realClock.Advance(realStep_);
        engine->RunFrame();
    }
    // Frames until `done`, at most `limit`; false when it never came.
    bool RunUntil(const std::function<bool()>& done, int limit = 600) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    BootLoader* Loader() const { return engine->Scenes().FindObjectOfType<BootLoader>(true); }
    // The boot finished, or stopped at a failed step.
    bool BootEnded() const {
        const BootLoader* loader = Loader();
        return loader && (loader->Finished() || !loader->FailedStep().empty());
    }

    std::filesystem::path dataDir;  // read at each Boot
    hm::core::ManualClock realClock;
    hm::test::PublisherWebServer publisherServices;
    std::unique_ptr<hm::engine::Engine> engine;
    std::unique_ptr<Brindlewick::Modules::Notifications::Desktop::DesktopNotifications> notifications;
    std::unique_ptr<hm::app::GameRuntime> runtime;
    std::unique_ptr<hm::ui::RecordingBackend> screen;
    std::unique_ptr<GameStartUp> startUp;

private:
    double realStep_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy::Testing
