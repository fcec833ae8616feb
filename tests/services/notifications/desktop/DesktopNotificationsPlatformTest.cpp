/*
 * Checks the desktop platform and its notification type against a fake device service. Channels
 * given at construction are converted and registered at once, and the first becomes the group of
 * new notifications. Scheduling passes the device form of a notification to the service and brings
 * back an id where none was set. Deliveries travel the other way, from the service to the
 * platform's event, for as long as the platform exists.
 */
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "services/notifications/desktop/DesktopGameNotification.h"

namespace Brindlewick::Modules::Notifications::Desktop {
namespace {

using hm::core::DateTime;

// The platform is declared last because its initializer uses the service and the channels. The
// fixture keeps its own share of the service, so a test can go on using it after the platform is
// destroyed.
struct Platform : ::testing::Test {
    std::shared_ptr<hm::sdk::FakeNotificationService> service = std::make_shared<hm::sdk::FakeNotificationService>();
    // The two channels differ in nearly every setting. The long pause of 2,000,000,000 in the
    // pattern is close to the top of the 32-bit range and has to come through unchanged as a
    // 64-bit value.
    std::vector<GameNotificationChannel> channels{
        {.Id = "rewards",
         .Name = "Rewards",
         .Description = "Free chests",
         .ShowsBadge = true,
         .Vibrates = true,
         .Style = NotificationStyle::Popup,
         .Privacy = PrivacyMode::Public},
        {.Id = "city",
         .Name = "City",
         .ShowLights = true,
         .HighPriority = true,
         .Style = NotificationStyle::NoSound,
         .Privacy = PrivacyMode::Secret,
         .VibrationPattern = std::vector<int32_t>{100, 2'000'000'000}},
    };
    std::unique_ptr<DesktopNotificationsPlatform> platform =
        std::make_unique<DesktopNotificationsPlatform>(service, channels);
};

TEST_F(Platform, ChannelsAreRegisteredWithTheDeviceAndTheFirstIsTheDefault) {
    const auto rewards = service->Channel("rewards");
    const auto city = service->Channel("city");
    ASSERT_TRUE(rewards && city);
    EXPECT_EQ(rewards->name, "Rewards");
    EXPECT_EQ(rewards->description, "Free chests");
    // The styles and privacy modes reach the device as integers: Popup gives 4 and Public gives 1,
    // while NoSound gives 2 and Secret gives -1 for the other channel.
    EXPECT_EQ(rewards->importance, 4);
    EXPECT_EQ(rewards->lockScreenVisibility, 1);
    EXPECT_TRUE(rewards->canShowBadge);
    EXPECT_TRUE(rewards->enableVibration);
    EXPECT_FALSE(rewards->canBypassDnd);
    // A channel without a pattern leaves the field unset instead of sending an empty one.
    EXPECT_FALSE(rewards->vibrationPattern);
    EXPECT_EQ(city->importance, 2);
    EXPECT_EQ(city->lockScreenVisibility, -1);
    // HighPriority on the channel is what allows it past do-not-disturb; the first channel leaves
    // it off.
    EXPECT_TRUE(city->canBypassDnd);
    EXPECT_TRUE(city->enableLights);
    EXPECT_EQ(city->vibrationPattern, (std::vector<int64_t>{100, 2'000'000'000}));
    EXPECT_EQ(platform->DefaultChannelId(), "rewards");
    // A new notification starts in the default channel, so a caller sets the group only to choose
    // another one.
    EXPECT_EQ(platform->CreateNotification()->Group(), "rewards");
}

TEST_F(Platform, SchedulingSendsWithTheNotificationsIdOrKeepsTheOneTheDeviceGives) {
    const DateTime at = DateTime::FromParts(2024, 5, 17, 9, 30, 0, 1234, hm::core::DateTimeKind::Local);
    auto withId = platform->CreateNotification();
    withId->SetId(77);
    withId->SetTitle("Chest");
    withId->SetDeliveryTime(at);
    auto withoutId = platform->CreateNotification();
    withoutId->SetGroup("city");
    withoutId->SetDeliveryTime(at);
    platform->ScheduleNotification(withId);
    platform->ScheduleNotification(withoutId);

    EXPECT_TRUE(withId->Scheduled());
    EXPECT_EQ(withId->Id(), 77);
    // Scheduling writes the id chosen by the service back into the notification. The assertion
    // also guards the dereference a few lines below.
    ASSERT_TRUE(withoutId->Id());
    const auto device = service->Scheduled();
    ASSERT_EQ(device.size(), 2u);
    EXPECT_EQ(device[0].id, 77);
    EXPECT_EQ(device[0].title, "Chest");
    EXPECT_EQ(device[0].color, DesktopNotificationsPlatform::kAccentColor);
    EXPECT_EQ(device[1].id, *withoutId->Id());
    EXPECT_EQ(device[1].channelId, "city");
    // Converts the device's fire time back; equality shows that nothing of the delivery time is
    // lost on the round trip.
    EXPECT_EQ(DesktopGameNotification::FromFireTime(device[0].fireTime), at);

    // Only the entry with id 77 goes; the one numbered by the service stays scheduled.
    platform->CancelNotification(77);
    EXPECT_EQ(service->Scheduled().size(), 1u);
    EXPECT_EQ(service->calls.back(), "CancelScheduled");
}

TEST_F(Platform, SchedulingRefusesNull) {
    // The exception is caught by hand because its text matters too: it carries the name of the
    // parameter. Should nothing be thrown, ADD_FAILURE reports it.
    try {
        platform->ScheduleNotification(nullptr);
        ADD_FAILURE() << "null was scheduled";
    } catch (const hm::core::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "gameNotification");
    }
    // The null is refused before anything is passed on to the service.
    EXPECT_TRUE(service->Scheduled().empty());
}

TEST_F(Platform, TheNotificationMapsOntoTheDeviceNotification) {
    DesktopGameNotification n("rewards");
    EXPECT_FALSE(n.DeliveryTime());
    EXPECT_FALSE(n.Title());
    // Setting a subtitle has no effect, and it still reads as unset afterwards.
    n.SetSubtitle("ignored");
    EXPECT_FALSE(n.Subtitle());
    n.SetBadgeNumber(3);
    EXPECT_EQ(n.Device().badge, 3);
    // Clearing is allowed for the badge and the icons, unlike the delivery time further down,
    // which throws when it is unset.
    n.SetBadgeNumber(std::nullopt);
    EXPECT_FALSE(n.Device().badge);
    n.SetSmallIcon("icon_small");
    n.SetLargeIcon(std::nullopt);
    EXPECT_EQ(n.Device().smallIcon, "icon_small");
    EXPECT_FALSE(n.LargeIcon());
    try {
        n.SetDeliveryTime(std::nullopt);
        ADD_FAILURE() << "an unset delivery time was accepted";
    } catch (const hm::core::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "value");
    }
    // Times beyond the device clock's range are clamped rather than overflowing.
    n.SetDeliveryTime(DateTime(DateTime::MaxTicks));
    // Without the clamp an overflow could turn the far future into a date in the past. The bounds
    // are loose, so the check does not depend on the exact limit; the lower end is tested the same
    // way with tick 0.
    EXPECT_GT(n.DeliveryTime()->Year(), 2200);
    n.SetDeliveryTime(DateTime(0));
    EXPECT_LT(n.DeliveryTime()->Year(), 1700);
}

TEST_F(Platform, ADeliveryIsRaisedWithItsIdAndChannelUntilThePlatformIsGone) {
    std::vector<std::pair<std::optional<int32_t>, std::optional<std::string>>> received;
    platform->NotificationReceived.Subscribe(
        [&](const std::shared_ptr<IGameNotification>& n) { received.emplace_back(n->Id(), n->Group()); });
    service->Receive(hm::sdk::LocalNotification{.id = 5, .channelId = "city"});
    // The outer parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(received, (decltype(received){{5, "city"}}));
    // Destroying the platform has to end its subscription to the service, which lives on in the
    // fixture. The second delivery therefore reaches no handler, and the count stays at one.
    platform.reset();
    service->Receive(hm::sdk::LocalNotification{.id = 6, .channelId = "city"});  // nobody listens now
    EXPECT_EQ(received.size(), 1u);
}

}  // namespace
}  // namespace Brindlewick::Modules::Notifications::Desktop
