/*
 * Moves notifications between a foreground queue, the device platform and a serializer as the game
 * pauses and resumes. Initialize creates the platform, subscribes to its deliveries and runs
 * OnForeground, the same step that a resume posts. ScheduleNotification fills pending_, Update
 * expires entries whose time has passed, and OnNotificationReceived removes delivered ones. A
 * pause runs OnBackground, which hands the queue to the platform and saves it; OnForeground later
 * empties the queue and rebuilds it from what was saved.
 */
#include "services/notifications/GameNotificationsManager.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/tasks/Scheduler.h"
#include "services/notifications/DefaultSerializer.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"

namespace Brindlewick::Modules::Notifications {
namespace {

constexpr const char* kTag = "GameNotificationsManager";

using hm::core::DateTime;

// FNV-1a: xor each byte in, then multiply, with the product wrapping modulo 2^32. The cast to
// uint8_t keeps a negative char from flipping the upper bits of the hash.
uint32_t Fnv1a(const std::string& text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

GameNotificationsManager::GameNotificationsManager() : alive_(std::make_shared<bool>(true)) {}

GameNotificationsManager::~GameNotificationsManager() { *alive_ = false; }

void GameNotificationsManager::Load(hm::engine::ComponentReader& reader) {
    autoBadging = reader.Bool("autoBadging", autoBadging);
}

void GameNotificationsManager::Awake() {
    // Without a running engine there is no connection, so no pause hands the queue over.
    if (hm::engine::Engine* engine = hm::engine::Engine::Current())
        pauseConnection_ = engine->GetApplication().Paused.Connect([this](bool paused) { OnApplicationPause(paused); });
}

void GameNotificationsManager::OnDestroy() {
    // Disconnected first, so no pause event arrives during the teardown. The token is given back
    // before the reset because the signal belongs to the platform.
    pauseConnection_.Reset();
    *alive_ = false;
    if (platform_) {
        platform_->NotificationReceived.Unsubscribe(receivedToken_);
        platform_.reset();
    }
}

void GameNotificationsManager::RequireInitialized() const {
    if (!initialized_) throw hm::core::InvalidOperationException("Must call Initialize() first.");
}

void GameNotificationsManager::Initialize(const std::vector<GameNotificationChannel>& channels) {
    if (initialized_) throw hm::core::InvalidOperationException("NotificationsManager already initialized.");
    // Set before the platform is made: OnForeground below may call ScheduleNotification, which
    // throws while this is false.
    initialized_ = true;
    platform_ = GameNotificationsPlatformFactory::Create(channels);
    if (!platform_) return;

    pending_.clear();
    receivedToken_ = platform_->NotificationReceived.Subscribe(
        [this](const std::shared_ptr<IGameNotification>& notification) { OnNotificationReceived(notification); });

    // A serializer set beforehand is kept. Without one and without a data folder the queue lasts
    // only until the next resume, as OnForeground clears it.
    if (!serializer_) {
        hm::engine::Engine* engine = hm::engine::Engine::Current();
        if (engine && !engine->GetApplication().PersistentDataPath().empty()) {
            serializer_ =
                std::make_unique<DefaultSerializer>(engine->GetApplication().PersistentDataPath() / DefaultFilename);
        } else {
            hm::core::Log::Warning(kTag, "No data folder: notifications handed over at a pause are not kept");
        }
    }
    OnForeground();
}

std::shared_ptr<IGameNotification> GameNotificationsManager::CreateNotification() {
    RequireInitialized();
    if (!platform_) return nullptr;
    return platform_->CreateNotification();
}

std::optional<PendingNotification> GameNotificationsManager::ScheduleNotification(
    std::shared_ptr<IGameNotification> notification) {
    RequireInitialized();
    if (!notification || !platform_) return std::nullopt;
    // An untimed notification goes to the platform now and still gets a queue entry. Only a timed
    // one without an id is given one here, because cancelling and delivery find entries by id. Ids
    // already set are not checked for duplicates.
    if (!notification->DeliveryTime()) {
        platform_->ScheduleNotification(notification);
    } else if (!notification->Id()) {
        notification->SetId(MakeNotificationId(DateTime::Now()));
    }
    pending_.emplace_back(std::move(notification));
    return pending_.back();
}

void GameNotificationsManager::CancelNotification(int32_t id) {
    RequireInitialized();
    if (!platform_) return;
    // An entry whose id is unset compares unequal to every number, so it is never matched here.
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [id](const PendingNotification& entry) { return entry.Notification().Id() == id; });
    if (it != pending_.end()) pending_.erase(it);
}

void GameNotificationsManager::CancelAllNotifications() {
    RequireInitialized();
    pending_.clear();
}

void GameNotificationsManager::DismissNotification(int32_t id) {
    RequireInitialized();
    if (platform_) platform_->DismissNotification(id);
}

void GameNotificationsManager::DismissAllNotifications() {
    RequireInitialized();
    if (platform_) platform_->DismissAllDisplayedNotifications();
}

std::shared_ptr<IGameNotification> GameNotificationsManager::GetLastNotification() {
    RequireInitialized();
    return platform_ ? platform_->GetLastNotification() : nullptr;
}

int32_t GameNotificationsManager::MakeNotificationId(DateTime localNow) {
    char text[96];  // room for any int the compiler cannot rule out, so nothing is cut
    // Fraction ticks 1234567 / 10 give the last six digits, 123456. The zero padding keeps each
    // part at a fixed width, so different times cannot run together into the same text.
    std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d%06lld", localNow.Year() % 100, localNow.Month(),
                  localNow.Day(), localNow.Hour(), localNow.Minute(), localNow.Second(),
                  static_cast<long long>(localNow.FractionTicks() / 10));
    // Hashes above INT32_MAX turn negative in the cast and are then mirrored: 4294967295 becomes
    // -1 and then 1, so it shares its id with hash 1.
    return NonNegativeId(static_cast<int32_t>(Fnv1a(text)));
}

int32_t GameNotificationsManager::NonNegativeId(int32_t hash) {
    // -INT32_MIN does not fit: std::abs would overflow there.
    if (hash == std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::max();
    return hash < 0 ? -hash : hash;
}

void GameNotificationsManager::Update() {
    if (!initialized_ || pending_.empty()) return;
    const DateTime now = DateTime::Now();
    // Runs from the back so that erasing entry i does not shift the entries still to be visited.
    // Entries a handler appends wait for the next Update.
    for (size_t i = pending_.size(); i-- > 0;) {
        if (i >= pending_.size()) continue;  // a handler removed entries
        const std::optional<DateTime> time = pending_[i].Notification().DeliveryTime();
        // A time equal to now is not yet expired; it has to lie strictly in the past.
        if (!time || *time >= now) continue;
        // Copied because the erase destroys the entry before the handlers get to see it.
        const PendingNotification expired = pending_[i];
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        LocalNotificationExpired.InvokeIsolated(kTag, expired);
    }
}

void GameNotificationsManager::OnNotificationReceived(const std::shared_ptr<IGameNotification>& notification) {
    if (!notification) return;
    const std::optional<int32_t> id = notification->Id();
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [&id](const PendingNotification& entry) { return entry.Notification().Id() == id; });
    if (it == pending_.end()) return;
    // A copy, since a handler that changes pending_ would leave the iterator dangling.
    const PendingNotification delivered = *it;
    LocalNotificationDelivered.InvokeIsolated(kTag, delivered);
    // Found again by identity: a handler may have changed the queue.
    std::erase_if(pending_, [&delivered](const PendingNotification& entry) {
        return entry.SharedNotification() == delivered.SharedNotification();
    });
}

// Going to the background is handled at once, inside the callback; only the return is posted.
void GameNotificationsManager::OnApplicationPause(bool paused) {
    if (!platform_ || !initialized_) return;
    if (paused) {
        OnBackground();
        return;
    }
    // After the resume callback, on the main thread, as the device's resume arrives there.
    std::weak_ptr<bool> alive = alive_;
    hm::tasks::Scheduler::MainThread().Post([this, alive] {
        // The lock fails once the manager is destroyed, and a false flag covers the time between
        // OnDestroy and destruction. Testing platform_ again matters because OnForeground
        // dereferences it unchecked.
        const auto flag = alive.lock();
        if (flag && *flag && platform_) OnForeground();
    });
}

void GameNotificationsManager::OnBackground() {
    platform_->OnBackground();
    const DateTime now = DateTime::Now();

    // Drops timed entries not yet at the device that are due in under two seconds: 1.5 s ahead
    // goes, exactly 2 s stays. Overdue entries have a negative difference and go too, without the
    // expired signal. Untimed entries stay.
    for (size_t i = pending_.size(); i-- > 0;) {
        const IGameNotification& n = pending_[i].Notification();
        if (n.Scheduled()) continue;
        const std::optional<DateTime> time = n.DeliveryTime();
        if (time && time->Ticks() - now.Ticks() < MinimumNotificationTime)
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // One badge set by the game on any entry turns automatic numbering off for the whole queue.
    const bool anyBadge = std::any_of(pending_.begin(), pending_.end(), [](const PendingNotification& entry) {
        return entry.Notification().BadgeNumber().has_value();
    });
    const bool numbered = !anyBadge && autoBadging;
    if (numbered) {
        // Badges must rise with delivery time, hence the sort; being stable, it keeps queue order
        // among equal times. Two untimed entries compare as equal, which keeps the ordering valid.
        std::stable_sort(pending_.begin(), pending_.end(),
                         [](const PendingNotification& a, const PendingNotification& b) {
                             const auto ta = a.Notification().DeliveryTime();
                             const auto tb = b.Notification().DeliveryTime();
                             if (!ta || !tb) return ta.has_value() && !tb.has_value();  // untimed entries last
                             return *ta < *tb;
                         });
        // Entries for 12:00, 09:00 and one untimed are now sorted 09:00, 12:00, untimed, and get
        // badges 1, 2 and none.
        int32_t badge = 1;
        for (const PendingNotification& entry : pending_) {
            IGameNotification& n = entry.Notification();
            if (n.DeliveryTime() && !n.Scheduled()) n.SetBadgeNumber(badge++);
        }
    }

    for (size_t i = pending_.size(); i-- > 0;) {
        // Entries the platform already holds are skipped, so they are not handed over twice.
        if (!pending_[i].Notification().Scheduled()) platform_->ScheduleNotification(pending_[i].SharedNotification());
    }

    // Automatic numbers are taken off before saving. If they came back with the restored entries,
    // anyBadge would be true at the next pause and the numbering would stop. No badge of the
    // game's is lost, as numbered implies there was none.
    if (numbered) {
        for (const PendingNotification& entry : pending_)
            if (entry.Notification().DeliveryTime()) entry.Notification().SetBadgeNumber(std::nullopt);
    }

    std::vector<PendingNotification> handedOver;
    // Saves just the timed entries the platform reports as scheduled. The serializer is called for
    // an empty list as well.
    for (const PendingNotification& entry : pending_)
        if (entry.Notification().Scheduled() && entry.Notification().DeliveryTime()) handedOver.push_back(entry);
    if (serializer_) serializer_->Serialize(handedOver);
}

void GameNotificationsManager::OnForeground() {
    // The queue is rebuilt from the saved list alone, so every entry goes, untimed ones included.
    pending_.clear();
    platform_->OnForeground();

    std::optional<std::vector<std::shared_ptr<IGameNotification>>> saved;
    if (serializer_) {
        // The saved notifications are a convenience: a failure to read them must not stop the game.
        try {
            saved = serializer_->Deserialize(*platform_);
        } catch (const std::exception& error) {
            hm::core::Log::Warning(kTag, std::string("Saved notifications not restored: ") + error.what());
        }
    }
    // Also runs when nothing could be read, so the device does not keep notifications that the
    // queue no longer knows.
    platform_->CancelAllScheduledNotifications();
    if (!saved) return;
    const DateTime now = DateTime::Now();
    for (std::shared_ptr<IGameNotification>& notification : *saved) {
        const std::optional<DateTime> time = notification ? notification->DeliveryTime() : std::nullopt;
        // Saved times of 09:00 and 12:00 with a return at 10:00 leave only 12:00 queued; null,
        // untimed and past ones are dropped without a signal. Having a time, the rest are queued
        // and not sent to the device.
        if (time && *time > now) ScheduleNotification(std::move(notification));
    }
}

}  // namespace Brindlewick::Modules::Notifications
