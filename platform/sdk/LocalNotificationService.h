#pragma once
// The device's local-notification service: channels registered by id, notifications scheduled
// for a fire time (with or without an explicit id), cancelled one by one or all at once, the
// list of scheduled ones, the delivered ("displayed") ones, and a callback for each notification
// delivered while the game runs.
//
// `DesktopNotificationService` keeps everything in memory; the frame loop calls `Poll(now)` with
// the device's local time and every due notification moves from scheduled to delivered, is shown
// (the log line "[Notification] <title>: <body>", then the shown handler, where a window can
// draw it) and is reported through the received callback, earliest first. `FakeNotificationService` records the
// calls for tests and delivers only when told.
//
// Fire times are the device's local time. Scheduling an id that is already scheduled replaces
// that notification, as device services do.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Color.h"

namespace hm::sdk {

struct NotificationChannel {
    std::string id{};
    std::string name{};
    std::string description{};
    int importance = 3;  // the channel's notification style as a number (0 none ... 4 popup)
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = false;
    bool enableVibration = true;
    std::optional<std::vector<int64_t>> vibrationPattern{};  // milliseconds
    int lockScreenVisibility = 1;                            // -1 secret, 0 private, 1 public
};

struct LocalNotification {
    int32_t id = 0;  // set by Schedule when it was not given
    std::string title{};
    std::string body{};
    std::string data{};  // handed back when the notification opens the game
    std::string channelId{};
    core::SystemTime fireTime{};  // device local time
    std::optional<int32_t> badge{};
    bool autoCancel = true;
    std::string smallIcon{};  // icon resource names; empty: the default icon
    std::string largeIcon{};
    std::optional<core::Color> color{};  // accent colour; none: the system's
};

using NotificationReceivedHandler = std::function<void(const LocalNotification&)>;
using NotificationShownHandler = std::function<void(const LocalNotification&)>;

class INotificationService {
public:
    virtual ~INotificationService() = default;
    // Registering an id again replaces the channel.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual std::optional<NotificationChannel> Channel(const std::string& id) const = 0;
    // Schedules with `id` when given, else with a new id; returns the id used. Throws
    // ArgumentException when the channel is not registered.
    virtual int32_t Schedule(const LocalNotification& notification, std::optional<int32_t> id) = 0;
    virtual void CancelScheduled(int32_t id) = 0;
    virtual void CancelDisplayed(int32_t id) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void CancelAllDisplayed() = 0;
    // Scheduled and not yet due, in fire-time order.
    virtual std::vector<LocalNotification> Scheduled() const = 0;
    // Delivered and still shown, in delivery order.
    virtual std::vector<LocalNotification> Delivered() const = 0;
    // The notification the player opened the game with, if any.
    virtual std::optional<LocalNotification> LastOpened() const = 0;
    // One handler; a later call replaces it, an empty one removes it.
    virtual void SetReceivedHandler(NotificationReceivedHandler handler) = 0;
};

class DesktopNotificationService final : public INotificationService {
public:
    void RegisterChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> Channel(const std::string& id) const override;
    int32_t Schedule(const LocalNotification& notification, std::optional<int32_t> id) override;
    void CancelScheduled(int32_t id) override;
    void CancelDisplayed(int32_t id) override;
    void CancelAllScheduled() override { scheduled_.clear(); }
    void CancelAllDisplayed() override { delivered_.clear(); }
    std::vector<LocalNotification> Scheduled() const override { return scheduled_; }
    std::vector<LocalNotification> Delivered() const override { return delivered_; }
    std::optional<LocalNotification> LastOpened() const override { return std::nullopt; }
    void SetReceivedHandler(NotificationReceivedHandler handler) override { handler_ = std::move(handler); }

    // Delivers every notification whose fire time is not after `localNow`, earliest first (ties
    // in scheduling order): each is shown, then passed to the received handler. Returns how many
    // were delivered.
    int Poll(core::SystemTime localNow);
    // Called for each notification as it is shown; one handler, an empty one removes it.
    void SetShownHandler(NotificationShownHandler handler) { shown_ = std::move(handler); }

private:
    std::vector<NotificationChannel> channels_;
    std::vector<LocalNotification> scheduled_;  // kept in fire-time order
    std::vector<LocalNotification> delivered_;
    NotificationReceivedHandler handler_;
    NotificationShownHandler shown_;
    int32_t nextId_ = 1;
};

// For tests: keeps channels and scheduled notifications like the desktop service, records each
// call by name ("RegisterChannel", "Schedule", "CancelScheduled", ...), and delivers only through
// `Receive`. `lastOpened` is what `LastOpened` answers.
class FakeNotificationService final : public INotificationService {
public:
    std::vector<std::string> calls;
    std::optional<LocalNotification> lastOpened;

    void RegisterChannel(const NotificationChannel& channel) override;
    std::optional<NotificationChannel> Channel(const std::string& id) const override { return inner_.Channel(id); }
    int32_t Schedule(const LocalNotification& notification, std::optional<int32_t> id) override;
    void CancelScheduled(int32_t id) override;
    void CancelDisplayed(int32_t id) override;
    void CancelAllScheduled() override;
    void CancelAllDisplayed() override;
    std::vector<LocalNotification> Scheduled() const override { return inner_.Scheduled(); }
    std::vector<LocalNotification> Delivered() const override { return delivered_; }
    std::optional<LocalNotification> LastOpened() const override { return lastOpened; }
    void SetReceivedHandler(NotificationReceivedHandler handler) override { handler_ = std::move(handler); }

    // Reports `notification` as delivered, as the device does while the game runs.
    void Receive(const LocalNotification& notification);

private:
    DesktopNotificationService inner_;  // channels and scheduled notifications
    std::vector<LocalNotification> delivered_;
    NotificationReceivedHandler handler_;
};

}  // namespace hm::sdk
