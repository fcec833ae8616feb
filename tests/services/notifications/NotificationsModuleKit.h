/*
 * Sets up and takes down the process-wide state that the notification tests share: clocks, device
 * language, registered platform and installer. The constructor installs the clock and the language
 * before it creates the engine, then registers the platform over the fake service. A test fills
 * the tables, adds a manager and initializes the module, in that order. TearDown then clears the
 * global state while the members it refers to are still alive.
 */
#pragma once
// Notification module tests: a headless engine over a temporary data folder, a manual clock
// (1.7e9 seconds after the Unix epoch, UTC), English texts, the desktop notification platform
// over a fake service, and a module over `table` and `texts` (filled by the test).

#include <memory>
#include <string>
#include <vector>

#include "data/localization/LocalizationLanguage.h"
#include "foundation/install/InitializationContext.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/sdk/LocalNotificationService.h"
#include "services/notifications/GameNotificationsLocalizationProviderImpl.h"
#include "services/notifications/GameNotificationsModule.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"
#include "tests/platform/tasks/TaskFixture.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Notifications::testing {

class NotificationsModuleKit : public hm::tasks::TaskFixture {
protected:
    using LocalizationLanguage = BWK::Foundation::Scripts::Styles::LocalizationLanguage;

    NotificationsModuleKit() {
        clock.SetUtc(hm::core::FromUnixSeconds(1'700'000'000));
        // The global clocks hold a pointer to the `clock` member, so they have to be reset in
        // TearDown before the fixture is destroyed.
        hm::core::Clocks::SetDate(&clock);
        hm::core::Clocks::SetReal(&clock);
        LocalizationLanguage::SetDeviceLanguageSource(
            [] { return BWK::Foundation::Scripts::Styles::SystemLanguage::English; });
        hm::engine::EngineOptions options;
        options.application.persistentDataPath = dir.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // The test keeps its own share of the service and reads from it what the platform passed
        // on.
        Desktop::DesktopNotificationsPlatform::Register(service);
    }
    void TearDown() override {
        // The engine goes first, with the manager in its scene, while the clocks and the platform
        // registration are still in place.
        engine.reset();
        Velloran::Install::MainInstaller::ResetForTests();
        Velloran::Install::MainInstallerPreload::ResetForTests();
        hm::tasks::TaskFixture::TearDown();
        GameNotificationsPlatformFactory::ResetForTests();
        LocalizationLanguage::ResetForTests();
        hm::core::Clocks::Reset();
    }

    // The engine's scene owns the component, so the reference is good only until the engine is
    // reset.
    GameNotificationsManager& AddManager() {
        return engine->Scenes().CreateObject("Notifications").AddComponent<GameNotificationsManager>();
    }
    // Returns void because the ASSERT macros need it. A failed assertion leaves this helper only,
    // and the calling test carries on.
    void Initialize(GameNotificationsModule& notifications) {
        Velloran::Install::InitializationContext context;
        hm::tasks::Task<> done = notifications.Initialize(context);
        ASSERT_TRUE(done.IsCompleted()) << "the module initializes at once";
    }

    hm::core::ManualClock clock;
    // Members are destroyed in reverse order, so the folder outlives the engine, and the tables
    // and the provider outlive the module that points to them.
    hm::test::TempDir dir;
    GameNotificationDataTable table;
    BWK::Foundation::Scripts::Styles::LocalizationDataTable texts;
    BWK::Foundation::Scripts::Styles::GameNotificationsLocalizationProviderImpl provider{&texts};
    std::shared_ptr<hm::sdk::FakeNotificationService> service = std::make_shared<hm::sdk::FakeNotificationService>();
    std::unique_ptr<hm::engine::Engine> engine;
    GameNotificationsModule module{{.dataTable = &table, .localizationProvider = &provider}};
};

}  // namespace Brindlewick::Modules::Notifications::testing
