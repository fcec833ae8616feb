// "Schedule all notifications": every enabled notification, 2:10 from now and 10 s apart.
#include "services/console/QuillonNotifications.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/services/notifications/NotificationsModuleKit.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DateTime;

class QuillonNotificationsTest : public Brindlewick::Modules::Notifications::testing::NotificationsModuleKit {
protected:
    // The disabled entry sits between enabled ones on purpose: it shows whether a skipped entry
    // still uses up a time slot.
    QuillonNotificationsTest() {
        table.MutableItems() = {
            {.key = "ChestReady", .enabled = true, .channel = "A", .id = 11},
            {.key = "Built", .enabled = false, .channel = "A", .id = 12},
            {.key = "StoreOpen", .enabled = true, .channel = "A", .id = 13},
            {.key = "EnergyFull", .enabled = true, .channel = "A", .id = 14},
        };
    }
};

TEST_F(QuillonNotificationsTest, ThreeEnabledNotificationsComeTwoMinutesTenTwentyAndThirtyFromNow) {
    auto& manager = AddManager();
    Initialize(module);
    // One reading of the clock serves both the scheduling and the comparison, so time that passes
    // during the test cannot shift the results.
    const DateTime now = DateTime::Now();
    QuillonNotifications::ScheduleAll(module, now);

    std::vector<int> ids;
    std::vector<std::int64_t> secondsFromNow;
    for (const auto& pending : manager.PendingNotifications()) {
        // A notification without an id shows up as -1 and fails the comparison of ids below.
        ids.push_back(pending.Notification().Id().value_or(-1));
        // Ticks are turned into whole seconds by integer division, which drops a fraction. The
        // delivery time is read without a check, so it must be set on each pending notification.
        secondsFromNow.push_back((pending.Notification().DeliveryTime()->Ticks() - now.Ticks()) / DateTime::TicksPerSecond);
    }
    EXPECT_EQ(ids, (std::vector<int>{11, 13, 14})) << "the disabled one is left out";
    // 2 minutes 10 seconds is 130, then 10 more for each one scheduled. StoreOpen, third in the
    // table, gets 140 and not 150, because the disabled entry takes no slot.
    EXPECT_EQ(secondsFromNow, (std::vector<std::int64_t>{130, 140, 150}));
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Console
