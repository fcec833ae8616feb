/*
 * Follows one notification through the whole desktop path, from the manager's queue to the text
 * shown and back. The manager keeps the entry while the game is open, and the pause passes it to
 * the desktop service, which shows it once the clock reaches its time. The delivery then returns
 * to the manager, which raises its own event and drops the entry. A manual clock drives it all,
 * and frames have to run for a due time to be noticed.
 */
#include "services/notifications/desktop/DesktopNotifications.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/tasks/Scheduler.h"
#include "services/notifications/GameNotificationsManager.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Notifications::Desktop {
namespace {

using hm::core::DateTime;

// The desktop run as the game starts it: no other platform registered, the manager in a scene.
TEST(DesktopNotifications, ANotificationHandedOverAtThePauseIsShownWhenDueAndReachesTheManager) {
    // Declared before everything that reads the time, so it is destroyed after the engine and
    // after the scope that installs it.
    hm::core::ManualClock clock{0.0, hm::core::FromUnixSeconds(1'700'000'000)};
    hm::core::ScopedClocks clocks{clock};
    hm::test::TempDir dir;
    hm::core::ScopedLogCapture capture;
    {
        // The engine and the desktop service live in this inner block, so they are gone before the
        // log is checked and the global state is reset.
        hm::engine::EngineOptions options;
        options.application.persistentDataPath = dir.Path();
        hm::engine::Engine engine(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // Runs on the engine's loop, so it is declared after the engine and destroyed before it.
        DesktopNotifications desktop(engine.Loop());
        std::vector<std::string> shown;
        desktop.NotificationShown.Subscribe([&](const hm::sdk::LocalNotification& n) { shown.push_back(n.title); });

        auto& manager = engine.Scenes().CreateObject("Notifications").AddComponent<GameNotificationsManager>();
        std::vector<int32_t> delivered;
        manager.LocalNotificationDelivered.Subscribe(
            [&](const PendingNotification& entry) { delivered.push_back(*entry.Notification().Id()); });
        ASSERT_NO_THROW(manager.Initialize({{.Id = "rewards", .Name = "Rewards"}}));
        auto n = manager.CreateNotification();
        n->SetId(9);
        n->SetTitle("Free chest");
        n->SetBody("Your free chest is ready");
        // Due 60 seconds from the manual clock's present time, which the two steps of 30 seconds
        // below add up to.
        n->SetDeliveryTime(
            DateTime(DateTime::Now().Ticks() + 60 * DateTime::TicksPerSecond, hm::core::DateTimeKind::Local));
        manager.ScheduleNotification(n);

        engine.RunFrame();
        EXPECT_TRUE(shown.empty());  // nothing fires while the game is open
        engine.GetApplication().SetPaused(true);
        clock.Advance(30.0);
        // Only 30 of the 60 seconds have passed, so the hand-over alone must not show anything.
        engine.RunFrame();
        EXPECT_TRUE(shown.empty());
        clock.Advance(30.0);
        engine.RunFrame();
        // At 30 + 30 = 60 seconds the time is reached exactly, and that already counts as due.
        EXPECT_EQ(shown, std::vector<std::string>{"Free chest"});
        EXPECT_EQ(delivered, std::vector<int32_t>{9});
        // A delivered entry leaves the queue, so it cannot be handed over again at a later pause.
        EXPECT_TRUE(manager.PendingNotifications().empty());
    }
    EXPECT_TRUE(
        capture->Contains(hm::core::LogLevel::Info,
                          "Brindlewick.Modules.Notifications.Desktop.DesktopNotificationsPlatform registered."));
    EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Info, "[Notification] Free chest: Your free chest is ready"));
    EXPECT_EQ(capture->Count(hm::core::LogLevel::Error), 0u);
    // There is no fixture here to clean up, so the test itself resets the scheduler and the
    // platform registration for the tests that follow.
    hm::tasks::Scheduler::ResetForTests();
    GameNotificationsPlatformFactory::ResetForTests();
}

}  // namespace
}  // namespace Brindlewick::Modules::Notifications::Desktop
