/*
 * Builds a desktop notification, either empty on a channel or copied from a device one, and
 * translates its delivery time between calendar ticks of 100 ns and the device clock. A flag
 * beside the fire time tells set from unset, because the fire time itself has no empty value.
 * Ticks carry over without a time-zone shift, and the reading side labels them local.
 */
#include "services/notifications/desktop/DesktopGameNotification.h"

#include <algorithm>
#include <limits>

#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::Notifications::Desktop {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

}  // namespace

DesktopGameNotification::DesktopGameNotification(std::string channelId) {
    notification_.channelId = std::move(channelId);
}

// A device notification comes with a fire time, so the delivery time counts as set from the start.
DesktopGameNotification::DesktopGameNotification(const hm::sdk::LocalNotification& delivered, bool scheduled)
    : notification_(delivered), id_(delivered.id), hasDeliveryTime_(true), scheduled_(scheduled) {}

std::optional<hm::core::DateTime> DesktopGameNotification::DeliveryTime() const {
    if (!hasDeliveryTime_) return std::nullopt;
    return FromFireTime(notification_.fireTime);
}

void DesktopGameNotification::SetDeliveryTime(std::optional<hm::core::DateTime> time) {
    if (!time) throw hm::core::ArgumentNullException("value");
    notification_.fireTime = ToFireTime(*time);
    hasDeliveryTime_ = true;
}

// The clock's nanoseconds span only about 292 years either side of 1970, the calendar 9999
// years: times beyond the clock's range are clamped to its ends instead of overflowing.
hm::core::SystemTime DesktopGameNotification::ToFireTime(hm::core::DateTime local) {
    using Duration = hm::core::SystemTime::duration;
    constexpr int64_t kPerTick = std::chrono::duration_cast<Duration>(Ticks(1)).count();
    // With a nanosecond clock kPerTick is 100 and the limit 92233720368547758 ticks; times 100
    // that is 9223372036854775800, just inside int64_t, so the cast back cannot overflow.
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / kPerTick;
    const int64_t sinceEpoch = std::clamp(local.Ticks() - hm::core::DateTime::UnixEpochTicks, -kLimit, kLimit);
    return hm::core::SystemTime(std::chrono::duration_cast<Duration>(Ticks(sinceEpoch)));
}

hm::core::DateTime DesktopGameNotification::FromFireTime(hm::core::SystemTime fireTime) {
    // The cast drops what is finer than a tick, toward zero: 250 ns becomes 2 ticks.
    const int64_t sinceEpoch = std::chrono::duration_cast<Ticks>(fireTime.time_since_epoch()).count();
    // Clamping before the epoch is added keeps the sum between 0 and MaxTicks.
    const int64_t ticks = std::clamp(sinceEpoch, -hm::core::DateTime::UnixEpochTicks,
                                     hm::core::DateTime::MaxTicks - hm::core::DateTime::UnixEpochTicks) +
                          hm::core::DateTime::UnixEpochTicks;
    return hm::core::DateTime(ticks, hm::core::DateTimeKind::Local);
}

}  // namespace Brindlewick::Modules::Notifications::Desktop
