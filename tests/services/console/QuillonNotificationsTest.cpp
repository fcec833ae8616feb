// "Schedule all notifications": every enabled notification, 2:10 from now and 10 s apart.
#include "services/console/QuillonNotifications.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/localization/LocalizationLanguage.h"
#include "foundation/install/InitializationContext.h"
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

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using namespace Brindlewick::Modules::Notifications;
using BWK::Foundation::Scripts::Styles::GameNotificationsLocalizationProviderImpl;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using BWK::Foundation::Scripts::Styles::LocalizationLanguage;
using BWK::Foundation::Scripts::Styles::SystemLanguage;
using hm::core::DateTime;

class QuillonNotificationsTest : public hm::tasks::TaskFixture {
protected:
    QuillonNotificationsTest() {
        clock.SetUtc(hm::core::FromUnixSeconds(1'700'000'000));
        hm::core::Clocks::SetDate(&clock);
        hm::core::Clocks::SetReal(&clock);
        LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::English; });
        table.MutableItems() = {
            {.key = "ChestReady", .enabled = true, .channel = "A", .id = 11},
            {.key = "Built", .enabled = false, .channel = "A", .id = 12},
            {.key = "StoreOpen", .enabled = true, .channel = "A", .id = 13},
            {.key = "EnergyFull", .enabled = true, .channel = "A", .id = 14},
        };
        hm::engine::EngineOptions options;
        options.application.persistentDataPath = dir.Path();
        engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        Desktop::DesktopNotificationsPlatform::Register(service);
    }
    void TearDown() override {
        engine.reset();
        hm::tasks::TaskFixture::TearDown();
        GameNotificationsPlatformFactory::ResetForTests();
        LocalizationLanguage::ResetForTests();
        hm::core::Clocks::Reset();
    }

    hm::core::ManualClock clock;
    hm::test::TempDir dir;
    GameNotificationDataTable table;
    LocalizationDataTable texts;
    GameNotificationsLocalizationProviderImpl provider{&texts};
    std::shared_ptr<hm::sdk::FakeNotificationService> service = std::make_shared<hm::sdk::FakeNotificationService>();
    std::unique_ptr<hm::engine::Engine> engine;
    GameNotificationsModule module{{.dataTable = &table, .localizationProvider = &provider}};
};

TEST_F(QuillonNotificationsTest, ThreeEnabledNotificationsComeTwoMinutesTenTwentyAndThirtyFromNow) {
    GameNotificationsManager& manager =
        engine->Scenes().CreateObject("Notifications").AddComponent<GameNotificationsManager>();
    Velloran::Install::InitializationContext context;
    hm::tasks::Task<> initialized = module.Initialize(context);
    ASSERT_TRUE(initialized.IsCompleted());

    const DateTime now = DateTime::Now();
    QuillonNotifications::ScheduleAll(module, now);

    std::vector<int> ids;
    std::vector<std::int64_t> secondsFromNow;
    for (const auto& pending : manager.PendingNotifications()) {
        ids.push_back(pending.Notification().Id().value_or(-1));
        secondsFromNow.push_back((pending.Notification().DeliveryTime()->Ticks() - now.Ticks()) / DateTime::TicksPerSecond);
    }
    EXPECT_EQ(ids, (std::vector<int>{11, 13, 14})) << "the disabled one is left out";
    EXPECT_EQ(secondsFromNow, (std::vector<std::int64_t>{130, 140, 150}));
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
