/*
 * Follows notifications through the manager on a headless engine, with a fake service in the place
 * of the device. In the foreground a timed notification only waits in the manager's queue; a pause
 * hands the queue to the service and saves it to a file, and the return cancels what the service
 * holds and fills the queue from the file again. The return is posted to the scheduler, so a test
 * must run Scheduler::Update before it looks at the result. The clock moves only when a test
 * advances it, which makes limits of whole seconds exact.
 */
#include "services/notifications/GameNotificationsManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>

#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/sdk/LocalNotificationService.h"
#include "platform/tasks/Scheduler.h"
#include "services/notifications/DefaultSerializer.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"
#include "services/notifications/desktop/DesktopGameNotification.h"
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Notifications {
namespace {

using namespace std::chrono_literals;
using hm::core::DateTime;

// The clock, folder and service belong to the fixture and not to the engine, so they outlast a
// run: a test can destroy the engine, build another one and find the same file and the same
// scheduled notifications.
struct Manager : ::testing::Test {
    hm::core::ManualClock clock{0.0, hm::core::FromUnixSeconds(1'700'000'000)};
    hm::core::ScopedClocks clocks{clock};
    hm::test::TempDir dir;
    std::shared_ptr<hm::sdk::FakeNotificationService> service = std::make_shared<hm::sdk::FakeNotificationService>();
    std::unique_ptr<hm::engine::Engine> engine;
    // Owned by the scene, so it dangles once the engine or its object is destroyed and must then
    // be set again.
    GameNotificationsManager* manager = nullptr;
    std::vector<GameNotificationChannel> channels{{.Id = "rewards", .Name = "Rewards"}};

    Manager() {
        clock.SetLocalOffset(2h);  // local time differs from UTC, as on most devices
        hm::engine::EngineOptions options;
        options.application.persistentDataPath = dir.Path();
        engine =
            std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
        // Has to come before Initialize, which fails when the factory has no platform to create.
        Desktop::DesktopNotificationsPlatform::Register(service);
        manager = &NewManager();
    }
    // The engine goes first, so the manager is destroyed while the scheduler and the factory are
    // still in their normal state. Both are static, and without the resets the next test would
    // inherit posted work and this test's service.
    ~Manager() override {
        engine.reset();
        hm::tasks::Scheduler::ResetForTests();
        GameNotificationsPlatformFactory::ResetForTests();
    }

    // Returns a manager that is not yet initialized, so a test can write a file or set options
    // before calling Initialize. Managers created earlier stay in the scene.
    GameNotificationsManager& NewManager() {
        return engine->Scenes().CreateObject("Notifications").AddComponent<GameNotificationsManager>();
    }
    // Goes through the current manager, so Initialize must have been called. A negative fromNow
    // gives a time in the past, and without an id the manager makes one when the notification is
    // scheduled.
    std::shared_ptr<IGameNotification> Make(const std::string& title, std::chrono::seconds fromNow,
                                            std::optional<int32_t> id = std::nullopt) {
        auto n = manager->CreateNotification();
        n->SetTitle(title);
        n->SetId(id);
        n->SetDeliveryTime(DateTime(DateTime::Now().Ticks() + fromNow.count() * DateTime::TicksPerSecond,
                                    hm::core::DateTimeKind::Local));
        return n;
    }
    void Pause() { engine->GetApplication().SetPaused(true); }
    // The Update runs the work that the return posted; without it the queue would still be the one
    // from before the pause.
    void Resume() {
        engine->GetApplication().SetPaused(false);
        hm::tasks::Scheduler::Update({});
    }
    // Lists the titles in queue order. Every queued notification must have a title, as the
    // optional is read without a check.
    std::vector<std::string> QueuedTitles() const {
        std::vector<std::string> titles;
        for (const auto& entry : manager->PendingNotifications()) titles.push_back(*entry.Notification().Title());
        return titles;
    }
    std::vector<std::string> DeviceTitles() const {
        std::vector<std::string> titles;
        for (const auto& n : service->Scheduled()) titles.push_back(n.title);
        return titles;
    }
    // Parses the bytes directly and not through a platform, so a test sees the stored fields
    // themselves.
    DefaultSerializer::ParseResult File() const {
        std::ifstream in(dir / GameNotificationsManager::DefaultFilename, std::ios::binary);
        return DefaultSerializer::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    }
};

TEST_F(Manager, EveryCallBeforeInitializeFailsAndSoDoesASecondInitialize) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"CreateNotification", [&] { manager->CreateNotification(); }},
        {"ScheduleNotification", [&] { manager->ScheduleNotification(nullptr); }},
        {"CancelNotification", [&] { manager->CancelNotification(1); }},
        {"CancelAllNotifications", [&] { manager->CancelAllNotifications(); }},
        {"DismissNotification", [&] { manager->DismissNotification(1); }},
        {"DismissAllNotifications", [&] { manager->DismissAllNotifications(); }},
        {"GetLastNotification", [&] { manager->GetLastNotification(); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " did not throw";
        } catch (const hm::core::InvalidOperationException& e) {
            EXPECT_STREQ(e.what(), "Must call Initialize() first.") << name;
        }
    }
    manager->Initialize(channels);
    EXPECT_TRUE(manager->Initialized());
    try {
        manager->Initialize(channels);
        ADD_FAILURE() << "a second Initialize did not throw";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "NotificationsManager already initialized.");
    }
    // One channel gives one registration, and the rejected second Initialize added no further
    // calls.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"RegisterChannel", "CancelAllScheduled"}));
}

TEST_F(Manager, WithoutAPlatformInitializeFailsOnceAndEveryLaterCallDoesNothing) {
    GameNotificationsPlatformFactory::ResetForTests();
    try {
        manager->Initialize(channels);
        ADD_FAILURE() << "Initialize did not throw";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Failed to create GameNotifications. Current platform not supported");
    }
    // The manager counts as initialized although Initialize threw. Later calls therefore pass the
    // check for Initialize and must cope with a null platform instead.
    EXPECT_TRUE(manager->Initialized());
    EXPECT_EQ(manager->Platform(), nullptr);
    EXPECT_EQ(manager->CreateNotification(), nullptr);
    // Built by hand, because CreateNotification returns null here.
    EXPECT_FALSE(manager->ScheduleNotification(std::make_shared<Desktop::DesktopGameNotification>("rewards")));
    manager->CancelNotification(1);
    manager->DismissNotification(1);
    manager->DismissAllNotifications();
    EXPECT_EQ(manager->GetLastNotification(), nullptr);
    Pause();
    Resume();
    EXPECT_TRUE(manager->PendingNotifications().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / GameNotificationsManager::DefaultFilename));
}

TEST_F(Manager, ATimedNotificationWaitsForThePauseIsKeptInTheFileAndIsQueuedAgainOnReturn) {
    manager->Initialize(channels);
    const auto entry = manager->ScheduleNotification(Make("Barracks built", 10min, 42));
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->Notification().Scheduled());
    EXPECT_TRUE(service->Scheduled().empty());

    Pause();
    ASSERT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->Scheduled()[0].id, 42);
    EXPECT_EQ(service->Scheduled()[0].channelId, "rewards");
    // The entry returned earlier shares its notification with the queue, so it shows the change
    // made by the pause.
    EXPECT_TRUE(entry->Notification().Scheduled());
    const auto file = File();
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_EQ(file.records[0].title, "Barracks built");
    EXPECT_EQ(file.records[0].id, 42);
    // The same ticks, although local time is two hours from UTC: the file keeps local time
    // unconverted.
    EXPECT_EQ(file.records[0].deliveryTicks, entry->Notification().DeliveryTime()->Ticks());

    service->calls.clear();
    // Resume() is not used here because it would also run the scheduler, and the state between the
    // two steps is what the next lines check.
    engine->GetApplication().SetPaused(false);
    EXPECT_EQ(manager->PendingNotifications().size(), 1u);  // the return is handled on the main thread, later
    EXPECT_TRUE(service->calls.empty());
    hm::tasks::Scheduler::Update({});
    EXPECT_EQ(service->calls, std::vector<std::string>{"CancelAllScheduled"});
    EXPECT_TRUE(service->Scheduled().empty());
    ASSERT_EQ(QueuedTitles(), std::vector<std::string>{"Barracks built"});
    const IGameNotification& again = manager->PendingNotifications()[0].Notification();
    EXPECT_FALSE(again.Scheduled());
    EXPECT_EQ(again.Id(), 42);
    EXPECT_NE(&again, &entry->Notification());  // a new notification, read from the file
}

TEST_F(Manager, ANotificationLessThanTwoSecondsFromThePauseIsDropped) {
    manager->Initialize(channels);
    int32_t id = 0;
    // The clock stands still up to the pause, so 2 s is exactly the limit and is kept, while 1 s
    // and the past time are dropped. Explicit ids keep the four apart, since ids made at one
    // instant would be equal.
    for (const auto& [title, fromNow] : {std::pair{"past", -5s}, {"in 1 s", 1s}, {"in 2 s", 2s}, {"in 1 min", 60s}})
        manager->ScheduleNotification(Make(title, fromNow, ++id));
    Pause();
    EXPECT_EQ(DeviceTitles(), (std::vector<std::string>{"in 2 s", "in 1 min"}));
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"in 2 s", "in 1 min"}));
}

TEST_F(Manager, CancellingByIdInTheForegroundRemovesTheFirstQueuedEntryOnly) {
    manager->Initialize(channels);
    manager->ScheduleNotification(Make("first 5", 10min, 5));
    manager->ScheduleNotification(Make("six", 11min, 6));
    manager->ScheduleNotification(Make("second 5", 12min, 5));
    manager->CancelNotification(5);
    // No entry has this id, and the call leaves the queue as it is.
    manager->CancelNotification(99);
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"six", "second 5"}));
    EXPECT_TRUE(service->Scheduled().empty());  // nothing was handed over, so nothing can fire
    Pause();
    EXPECT_EQ(DeviceTitles(), (std::vector<std::string>{"six", "second 5"}));
}

TEST_F(Manager, ThePauseNumbersBadgesByDeliveryTimeAndTheFileHoldsNone) {
    manager->Initialize(channels);
    // Scheduled out of order on purpose: the pause sorts by time before it numbers, so 10, 20 and
    // 30 min get badges 1, 2 and 3.
    manager->ScheduleNotification(Make("30 min", 30min, 1));
    manager->ScheduleNotification(Make("10 min", 10min, 2));
    manager->ScheduleNotification(Make("20 min", 20min, 3));
    Pause();
    const auto device = service->Scheduled();  // in fire-time order
    ASSERT_EQ(device.size(), 3u);
    EXPECT_EQ(device[0].title, "10 min");
    EXPECT_EQ((std::vector{device[0].badge, device[1].badge, device[2].badge}),
              (std::vector<std::optional<int32_t>>{1, 2, 3}));
    EXPECT_EQ(QueuedTitles(), (std::vector<std::string>{"10 min", "20 min", "30 min"}));
    // The numbers go to the device only. A badge left on a queued or saved notification would
    // count as set by the game and turn numbering off at the next pause.
    for (const auto& entry : manager->PendingNotifications()) EXPECT_FALSE(entry.Notification().BadgeNumber());
    const auto file = File();
    ASSERT_EQ(file.records.size(), 3u);
    for (const auto& record : file.records) EXPECT_FALSE(record.badgeNumber) << record.title;
    EXPECT_EQ(file.records[0].title, "10 min");
}

// The first round has one badge set to 9, which stops the numbering for the plain notification
// too. The second sets no badge and turns the option off, so neither notification gets one.
TEST_F(Manager, BadgesAreLeftAloneWhenOneIsSetOrAutoBadgingIsOff) {
    for (const bool autoBadging : {true, false}) {
        GameNotificationsManager& m = NewManager();
        // Make() creates through this pointer, and the fixture's first manager is never
        // initialized in this test.
        manager = &m;
        m.autoBadging = autoBadging;
        m.Initialize(channels);
        auto badged = Make("badged", 20min, 1);
        if (autoBadging) badged->SetBadgeNumber(9);
        m.ScheduleNotification(badged);
        m.ScheduleNotification(Make("plain", 10min, 2));
        Pause();
        std::vector<std::optional<int32_t>> badges;
        for (const auto& n : service->Scheduled()) badges.push_back(n.badge);
        EXPECT_EQ(badges,
                  (std::vector<std::optional<int32_t>>{std::nullopt, autoBadging ? 9 : std::optional<int32_t>{}}))
            << "autoBadging " << autoBadging;
        // Destroyed before the application resumes, so this manager does not handle the return.
        // With the file removed as well, the next round starts with an empty queue.
        engine->Scenes().DestroyImmediate(m.GetSceneObject());
        engine->GetApplication().SetPaused(false);
        std::filesystem::remove(dir / GameNotificationsManager::DefaultFilename);
    }
}

TEST_F(Manager, ATimePassingWhileTheGameRunsExpiresTheEntry) {
    manager->Initialize(channels);
    std::vector<std::string> expired;
    manager->LocalNotificationExpired.Subscribe(
        [&](const PendingNotification& entry) { expired.push_back(*entry.Notification().Title()); });
    // Neither notification is given an id, and both are scheduled at the same instant, so their
    // made ids are equal. Expiry has to go by time alone to leave the second one queued.
    manager->ScheduleNotification(Make("soon", 10s));
    manager->ScheduleNotification(Make("later", 10min));
    engine->RunFrame();
    // One second past the first delivery time; the frame after it finds the entry expired.
    clock.Advance(11.0);
    engine->RunFrame();
    EXPECT_EQ(expired, std::vector<std::string>{"soon"});
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"later"});
}

TEST_F(Manager, ADeliveryReportedByTheDeviceIsRaisedAndLeavesTheQueue) {
    manager->Initialize(channels);
    std::vector<std::string> delivered;
    manager->LocalNotificationDelivered.Subscribe([&](const PendingNotification& entry) {
        delivered.push_back(*entry.Notification().Title());
        // Counts both entries, so a handler may still find the delivered one in the queue.
        EXPECT_EQ(manager->PendingNotifications().size(), 2u);  // removed after the handlers
    });
    manager->ScheduleNotification(Make("chest", 10min, 7));
    manager->ScheduleNotification(Make("store", 20min, 8));
    Pause();
    service->Receive(service->Scheduled()[0]);
    // No queued entry has id 1234, so the event is not raised and the queue keeps its size.
    service->Receive(hm::sdk::LocalNotification{.id = 1234, .channelId = "rewards"});  // not the game's
    EXPECT_EQ(delivered, std::vector<std::string>{"chest"});
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"store"});
}

TEST_F(Manager, ANotificationWithoutATimeGoesToTheDeviceAtOnce) {
    manager->Initialize(channels);
    auto now = manager->CreateNotification();
    now->SetTitle("now");
    const auto entry = manager->ScheduleNotification(now);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->Notification().Scheduled());
    EXPECT_EQ(DeviceTitles(), std::vector<std::string>{"now"});
    // Although it is already with the device, the entry stays queued and can still be matched when
    // its delivery is reported.
    EXPECT_EQ(manager->PendingNotifications().size(), 1u);
}

TEST_F(Manager, TheNextRunQueuesAgainWhatTheLastRunHandedOverAndIsStillAhead) {
    manager->Initialize(channels);
    manager->ScheduleNotification(Make("10 min", 10min, 1));
    manager->ScheduleNotification(Make("1 h", 1h, 2));
    Pause();
    engine.reset();  // the run ends in the background
    // Twenty minutes later the 10 min notification is past, while the 1 h one has 40 minutes left
    // and is the one to be queued again.
    clock.Advance(20 * 60.0);

    hm::engine::EngineOptions options;
    options.application.persistentDataPath = dir.Path();
    engine = std::make_unique<hm::engine::Engine>(std::move(options), std::make_unique<hm::engine::HeadlessBackend>());
    manager = &NewManager();
    // The platform registered by the fixture is still in the factory, since destroying the engine
    // does not touch it. Initialize reads the file of the earlier run and cancels what that run
    // left on the device, so the kept notification cannot be delivered twice.
    manager->Initialize(channels);
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"1 h"});
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(Manager, ADamagedFileIsReadAsFarAsItIsValidAndInitializationGoesOn) {
    // Built directly, because the manager cannot create notifications before Initialize. The time
    // lies an hour ahead, so the entry is not dropped as past.
    auto keep = std::make_shared<Desktop::DesktopGameNotification>("rewards");
    keep->SetTitle("kept");
    keep->SetDeliveryTime(DateTime(DateTime::Now().Ticks() + DateTime::TicksPerHour, hm::core::DateTimeKind::Local));
    std::string bytes = DefaultSerializer::Encode({PendingNotification(keep), PendingNotification(keep)});
    // Takes off the two empty icon lengths and the last byte of the time, so the second record is
    // cut while the first stays whole.
    bytes.resize(bytes.size() - 3);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Initialize reads them.
    std::ofstream(dir / GameNotificationsManager::DefaultFilename, std::ios::binary) << bytes;

    hm::core::ScopedLogCapture capture;
    EXPECT_NO_THROW(manager->Initialize(channels));
    EXPECT_EQ(QueuedTitles(), std::vector<std::string>{"kept"});
    EXPECT_TRUE(
        capture->Contains(hm::core::LogLevel::Warning,
                          "[GameNotificationsManager] notifications2.bin ends early; read 1 of 2 notifications"));
}

TEST_F(Manager, AnIdIsMadeForATimedNotificationWithoutOneAndIsNeverNegative) {
    manager->Initialize(channels);
    const auto entry = manager->ScheduleNotification(Make("no id", 10min));
    ASSERT_TRUE(entry);
    // The clock has not moved since the call, so the same instant gives the same id.
    EXPECT_EQ(entry->Notification().Id(), GameNotificationsManager::MakeNotificationId(DateTime::Now()));
    EXPECT_GE(*entry->Notification().Id(), 0);

    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // The lowest value has no positive counterpart in 32 bits, so negating it would overflow; it
    // maps to the highest value instead. The one above it reaches the same id by plain negation,
    // so two hashes can share an id.
    for (const auto& [hash, id] : {std::pair{kMin, kMax}, {kMin + 1, kMax}, {-5, 5}, {0, 0}, {kMax, kMax}})
        EXPECT_EQ(GameNotificationsManager::NonNegativeId(hash), id) << hash;
}

}  // namespace
}  // namespace Brindlewick::Modules::Notifications
