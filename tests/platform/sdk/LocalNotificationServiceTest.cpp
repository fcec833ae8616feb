/*
 * Tests notification services that run inside the process. Schedule files a notification under an
 * id, and Poll, given a time, delivers whatever is due by then, earliest first, to the log and the
 * handlers. Delivered notifications move from the scheduled list to the displayed one, and each
 * list is cancelled separately. A channel must be registered before anything is scheduled on it.
 * The last test covers a fake that delivers only on request.
 */
#include "platform/sdk/LocalNotificationService.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

using namespace std::chrono_literals;

struct Notifications : ::testing::Test {
    DesktopNotificationService service;
    // A fixed starting time; Poll is told the time as an argument, so no test depends on the real
    // clock or has to wait.
    core::SystemTime now = core::FromUnixSeconds(1'700'000'000);
    std::vector<int32_t> received;

    void SetUp() override {
        service.RegisterChannel({.id = "constructions", .name = "Constructions"});
        service.SetReceivedHandler([this](const LocalNotification& n) { received.push_back(n.id); });
    }
    LocalNotification At(core::SystemTime time, const char* title = "t") {
        return LocalNotification{.title = title, .channelId = "constructions", .fireTime = time, .smallIcon = "icon_0"};
    }
};

TEST_F(Notifications, DueNotificationsAreDeliveredEarliestFirstWhenPolled) {
    // The latest one is scheduled first, so the order checked below comes from sorting and not
    // from the order of the calls. A given id is kept; std::nullopt makes the service choose one.
    const int32_t late = service.Schedule(At(now + 10min), 7);
    const int32_t early = service.Schedule(At(now + 1min), std::nullopt);
    // Due at the same moment as the one before it; equal times are delivered in the order they
    // were scheduled.
    const int32_t tie = service.Schedule(At(now + 1min), std::nullopt);
    EXPECT_EQ(late, 7);
    EXPECT_NE(early, tie);
    ASSERT_EQ(service.Scheduled().size(), 3u);
    EXPECT_EQ(service.Scheduled()[0].id, early);

    EXPECT_EQ(service.Poll(now + 59s), 0);
    // A notification is due from its exact fire time on: 59 s delivers nothing, 60 s delivers
    // both.
    EXPECT_EQ(service.Poll(now + 1min), 2);
    EXPECT_EQ(received, (std::vector<int32_t>{early, tie}));
    EXPECT_EQ(service.Delivered().size(), 2u);
    EXPECT_EQ(service.Delivered()[0].smallIcon, "icon_0");
    EXPECT_EQ(service.Scheduled().size(), 1u);

    service.CancelDisplayed(early);
    EXPECT_EQ(service.Delivered().size(), 1u);
    service.CancelAllDisplayed();
    EXPECT_TRUE(service.Delivered().empty());
}

TEST_F(Notifications, ADueNotificationIsShownAsALogLineAndToTheShownHandlerBeforeItIsReported) {
    core::ScopedLogCapture capture;
    std::vector<std::string> order;
    // Both handlers write into one list, which is what makes their order visible. The received
    // handler set next replaces the one from SetUp.
    service.SetShownHandler([&](const LocalNotification& n) { order.push_back("shown " + n.title); });
    service.SetReceivedHandler([&](const LocalNotification& n) { order.push_back("received " + n.title); });
    LocalNotification ready = At(now, "Barracks ready");
    ready.body = "Your barracks are built";
    service.Schedule(ready, 3);
    EXPECT_EQ(service.Poll(now), 1);
    EXPECT_TRUE(capture->Contains(core::LogLevel::Info, "[Notification] Barracks ready: Your barracks are built"));
    EXPECT_EQ(order, (std::vector<std::string>{"shown Barracks ready", "received Barracks ready"}));
}

TEST_F(Notifications, SchedulingAnIdAgainReplacesAndCancellingRemoves) {
    service.Schedule(At(now + 1min, "first"), 5);
    // The same id again replaces title and time, leaving one entry rather than two.
    service.Schedule(At(now + 2min, "second"), 5);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].title, "second");
    service.Schedule(At(now + 3min), 6);
    service.CancelScheduled(5);
    ASSERT_EQ(service.Scheduled().size(), 1u);
    service.CancelAllScheduled();
    // An hour is past every fire time used here, so a notification that survived cancelling would
    // be delivered now.
    EXPECT_EQ(service.Poll(now + 1h), 0);
    EXPECT_TRUE(received.empty());
}

TEST_F(Notifications, ChannelsAreRegisteredByIdAndRequired) {
    // Registering a known id overwrites its settings instead of adding a second channel.
    service.RegisterChannel({.id = "constructions", .name = "Renamed", .importance = 4});
    ASSERT_TRUE(service.Channel("constructions"));
    EXPECT_EQ(service.Channel("constructions")->name, "Renamed");
    EXPECT_FALSE(service.Channel("store"));
    auto onOtherChannel = At(now);
    onOtherChannel.channelId = "store";
    // The channel is checked before anything is stored, so the refused notification leaves the
    // scheduled list empty.
    EXPECT_THROW(service.Schedule(onOtherChannel, 1), core::ArgumentException);
    EXPECT_TRUE(service.Scheduled().empty());
    EXPECT_THROW(service.RegisterChannel({}), core::ArgumentException);
}

TEST(FakeNotifications, RecordsCallsAndDeliversOnlyWhenTold) {
    FakeNotificationService fake;
    std::vector<std::string> titles;
    fake.SetReceivedHandler([&](const LocalNotification& n) { titles.push_back(n.title); });
    fake.RegisterChannel({.id = "c"});
    const auto id = fake.Schedule(LocalNotification{.title = "hi", .channelId = "c"}, std::nullopt);
    fake.CancelAllScheduled();
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"RegisterChannel", "Schedule", "CancelAllScheduled"}));
    // Receive takes the notification from its caller, so it arrives even though everything
    // scheduled was cancelled above.
    fake.Receive(LocalNotification{.id = id, .title = "hi", .channelId = "c"});
    EXPECT_EQ(titles, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(fake.Delivered().size(), 1u);
    // Receiving a notification is not the same as the player opening it, so there is still no last
    // opened one.
    EXPECT_FALSE(fake.LastOpened());
}

}  // namespace
}  // namespace hm::sdk
