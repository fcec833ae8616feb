#pragma once
// The scene component that owns the game's local notifications.
//
// While the game is in the foreground a timed notification is only queued: nothing fires while
// the game is open. When the game goes to the background the queue is handed to the device (with
// badge numbers 1, 2, 3 ... by delivery time when none has a badge and `autoBadging` is on) and
// written to "notifications2.bin" in the data folder. On return to the foreground (also at
// initialization) everything handed over is cancelled at the device and what is still in the
// future is queued again, so the next run picks up what the last one left.
//
//   manager.Initialize(channels);                       // once; channels registered by the platform
//   auto n = manager.CreateNotification();               // null without a platform
//   n->SetTitle("Ready"); n->SetDeliveryTime(DateTime::Now() + ...);
//   manager.ScheduleNotification(n);                     // queued until the pause
//
// Every operation but Initialize throws InvalidOperationException "Must call Initialize()
// first." before initialization; a second Initialize throws "NotificationsManager already
// initialized.". When no platform factory is registered Initialize throws the factory's error;
// the manager is then initialized without a platform and every later call does nothing.
// Times are the device's local time (hm::core::DateTime::Now()). Main thread only; needs a
// running engine for the pause events and the data folder.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Signal.h"
#include "platform/engine/scene/Component.h"
#include "services/notifications/GameNotificationChannel.h"
#include "services/notifications/IGameNotificationsPlatform.h"
#include "services/notifications/IPendingNotificationsSerializer.h"
#include "services/notifications/PendingNotification.h"

namespace Brindlewick::Modules::Notifications {

class GameNotificationsManager : public hm::engine::Component {
public:
    static constexpr const char* DefaultFilename = "notifications2.bin";
    // A notification closer than this to the pause is dropped instead of handed over.
    static constexpr int64_t MinimumNotificationTime = 2 * hm::core::DateTime::TicksPerSecond;

    bool autoBadging = true;

    // A queued notification delivered while the game runs; its entry is removed after the call.
    hm::core::Signal<const PendingNotification&> LocalNotificationDelivered;
    // A queued notification whose time passed while the game runs; already removed.
    hm::core::Signal<const PendingNotification&> LocalNotificationExpired;

    GameNotificationsManager();
    ~GameNotificationsManager() override;

    IGameNotificationsPlatform* Platform() const { return platform_.get(); }
    const std::vector<PendingNotification>& PendingNotifications() const { return pending_; }
    IPendingNotificationsSerializer* Serializer() const { return serializer_.get(); }
    // Set before Initialize to keep the notifications elsewhere than the default file.
    void SetSerializer(std::unique_ptr<IPendingNotificationsSerializer> serializer) {
        serializer_ = std::move(serializer);
    }
    bool Initialized() const { return initialized_; }

    void Initialize(const std::vector<GameNotificationChannel>& channels);
    std::shared_ptr<IGameNotification> CreateNotification();
    // A notification without a delivery time goes to the device at once; one with a time is
    // queued (given an id when it has none). Returns the queue entry; none without a platform or
    // for a null notification.
    std::optional<PendingNotification> ScheduleNotification(std::shared_ptr<IGameNotification> notification);
    // Removes the first queued entry with that id; what the device holds is cancelled at the next
    // return to the foreground.
    void CancelNotification(int32_t id);
    void CancelAllNotifications();
    void DismissNotification(int32_t id);
    void DismissAllNotifications();
    std::shared_ptr<IGameNotification> GetLastNotification();

    // The id of a notification scheduled at `localNow` without one: a 32-bit hash of the time
    // written as "yyMMddHHmmssffffff", made non-negative.
    static int32_t MakeNotificationId(hm::core::DateTime localNow);
    // |hash|, with the one value that has no positive counterpart (INT32_MIN) mapped to INT32_MAX.
    static int32_t NonNegativeId(int32_t hash);

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RequireInitialized() const;
    void OnApplicationPause(bool paused);
    void OnBackground();
    void OnForeground();
    void OnNotificationReceived(const std::shared_ptr<IGameNotification>& notification);

    std::unique_ptr<IGameNotificationsPlatform> platform_;
    std::vector<PendingNotification> pending_;
    std::unique_ptr<IPendingNotificationsSerializer> serializer_;
    bool initialized_ = false;
    hm::core::SignalToken receivedToken_ = 0;
    hm::core::Connection pauseConnection_;
    // Shared with actions posted to the main thread, which must not run after destruction.
    std::shared_ptr<bool> alive_;
};

}  // namespace Brindlewick::Modules::Notifications
