/*
 * Holds notifications in memory and moves them from a scheduled list to a delivered list when
 * their time comes. A channel must be registered before Schedule accepts a notification for it;
 * Poll then takes due entries off the front of the time-sorted list and calls the shown and
 * received handlers. An id appears at most once in each list, because the old entry is removed
 * before a new one goes in. The fake records call names, leaves channels and scheduling to an
 * inner desktop service, and keeps its own delivered list, since it never polls the inner one.
 */
#include "platform/sdk/LocalNotificationService.h"

#include <algorithm>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::sdk {
namespace {

// An unknown id is no error: nothing is erased, so a second cancel has no effect.
void RemoveId(std::vector<LocalNotification>& list, int32_t id) {
    std::erase_if(list, [id](const LocalNotification& n) { return n.id == id; });
}

}  // namespace

// -------------------------------------------------------------------------------------------
// DesktopNotificationService

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) throw core::ArgumentException("A notification channel needs an id");
    // Replacing in place keeps ids unique in channels_, so the first match in Channel is the only
    // one.
    for (auto& existing : channels_) {
        if (existing.id == channel.id) {
            existing = channel;
            return;
        }
    }
    channels_.push_back(channel);
}

std::optional<NotificationChannel> DesktopNotificationService::Channel(const std::string& id) const {
    for (const auto& channel : channels_)
        if (channel.id == id) return channel;
    return std::nullopt;
}

int32_t DesktopNotificationService::Schedule(const LocalNotification& notification, std::optional<int32_t> id) {
    if (!Channel(notification.channelId))
        throw core::ArgumentException("Notification channel '" + notification.channelId + "' is not registered");
    LocalNotification entry = notification;
    // A given id leaves nextId_ alone; the search below steps over it later. With nextId_ at 1 and
    // id 1 scheduled explicitly, the next call without an id gets 2 and leaves nextId_ at 3.
    if (id) {
        entry.id = *id;
    } else {
        // A fresh id that no scheduled or shown notification uses; wraps before overflowing.
        auto used = [this](int32_t candidate) {
            auto has = [candidate](const LocalNotification& n) { return n.id == candidate; };
            return std::any_of(scheduled_.begin(), scheduled_.end(), has) ||
                   std::any_of(delivered_.begin(), delivered_.end(), has);
        };
        while (used(nextId_)) nextId_ = nextId_ == std::numeric_limits<int32_t>::max() ? 1 : nextId_ + 1;
        entry.id = nextId_;
        nextId_ = nextId_ == std::numeric_limits<int32_t>::max() ? 1 : nextId_ + 1;
    }
    const int32_t usedId = entry.id;
    // Must come before the search, since erasing invalidates iterators into scheduled_. A
    // delivered entry with this id stays until Poll replaces it.
    RemoveId(scheduled_, usedId);
    // After every entry with the same or an earlier time, so equal times keep scheduling order.
    const auto at = std::upper_bound(scheduled_.begin(), scheduled_.end(), entry.fireTime,
                                     [](core::SystemTime t, const LocalNotification& n) { return t < n.fireTime; });
    scheduled_.insert(at, std::move(entry));
    return usedId;
}

void DesktopNotificationService::CancelScheduled(int32_t id) { RemoveId(scheduled_, id); }

void DesktopNotificationService::CancelDisplayed(int32_t id) { RemoveId(delivered_, id); }

int DesktopNotificationService::Poll(core::SystemTime localNow) {
    // Due entries leave scheduled_ before a handler runs, so one that a handler schedules for a
    // past time waits for the next Poll.
    std::vector<LocalNotification> due;
    while (!scheduled_.empty() && scheduled_.front().fireTime <= localNow) {
        due.push_back(std::move(scheduled_.front()));
        scheduled_.erase(scheduled_.begin());
    }
    for (const auto& notification : due) {
        RemoveId(delivered_, notification.id);
        delivered_.push_back(notification);
    }
    for (const auto& notification : due) {
        core::Log::Info("Notification", notification.title + ": " + notification.body);
        if (shown_) shown_(notification);
    }
    // The handler may schedule or cancel; it sees the lists as they are after this poll.
    if (handler_)
        for (const auto& notification : due) handler_(notification);
    return static_cast<int>(due.size());
}

// -------------------------------------------------------------------------------------------
// FakeNotificationService

void FakeNotificationService::RegisterChannel(const NotificationChannel& channel) {
    calls.push_back("RegisterChannel");
    inner_.RegisterChannel(channel);
}

int32_t FakeNotificationService::Schedule(const LocalNotification& notification, std::optional<int32_t> id) {
    // Recorded before the inner call, so a Schedule that throws for an unknown channel is listed
    // too.
    calls.push_back("Schedule");
    return inner_.Schedule(notification, id);
}

void FakeNotificationService::CancelScheduled(int32_t id) {
    calls.push_back("CancelScheduled");
    inner_.CancelScheduled(id);
}

void FakeNotificationService::CancelAllScheduled() {
    calls.push_back("CancelAllScheduled");
    inner_.CancelAllScheduled();
}

void FakeNotificationService::CancelDisplayed(int32_t id) {
    calls.push_back("CancelDisplayed");
    RemoveId(delivered_, id);
}

void FakeNotificationService::CancelAllDisplayed() {
    calls.push_back("CancelAllDisplayed");
    delivered_.clear();
}

void FakeNotificationService::Receive(const LocalNotification& notification) {
    // Goes to inner_ directly, so calls gets no "CancelScheduled" entry. The notification need not
    // have been scheduled first.
    inner_.CancelScheduled(notification.id);
    RemoveId(delivered_, notification.id);
    delivered_.push_back(notification);
    if (handler_) handler_(notification);
}

}  // namespace hm::sdk
