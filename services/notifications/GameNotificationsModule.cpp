/*
 * Turns rows of the notification table into channels and notifications for the scene's
 * GameNotificationsManager. The table and the provider come from the constructor or from
 * ReadSettings, and Initialize must run before scheduling, because it finds the manager and passes
 * it the channels. Scheduling and cancelling look the key up first, then use the row's id, which
 * ties a cancel to the entry scheduled earlier. The queue itself belongs to the manager; the
 * module keeps only a pointer to it.
 */
#include "services/notifications/GameNotificationsModule.h"

#include <algorithm>

#include "data/tabrel/TabrelTableAsset.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Brindlewick::Modules::Notifications {
namespace {

constexpr const char* kTag = "GameNotificationsModule";

}  // namespace

GameNotificationsModule::GameNotificationsModule(Setup setup) : setup_(std::move(setup)) {
    // Checked here because later methods dereference both pointers without a test.
    if (setup_.dataTable == nullptr) throw hm::core::ArgumentNullException("dataTable");
    if (setup_.localizationProvider == nullptr) throw hm::core::ArgumentNullException("localizationProvider");
}

void GameNotificationsModule::ReadSettings(hm::engine::AssetReader& reader) {
    setup_.dataTable = &Skerrow::TabrelEditorV2::TabrelTableAsset<GameNotificationDataTable>::Read(reader, "dataTable");
    setup_.localizationProvider =
        Velloran::Install::ReadReference<GameNotificationsLocalizationProvider>(reader, "localizationProvider");
    if (setup_.localizationProvider == nullptr) reader.Fail("localizationProvider", "needs a localization provider");
    setup_.dependencies = Velloran::Install::ReadReferences<Velloran::Install::ScriptableModule>(reader, "dependencies");
    setup_.order = reader.Int("order", Velloran::Install::ModuleOrder::NormalPriority);
}

hm::tasks::Task<> GameNotificationsModule::Initialize(Velloran::Install::InitializationContext&) {
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    // Stays null without an engine or a manager in the scene; scheduling and cancelling test for
    // that.
    manager_ = engine ? engine->Scenes().FindObjectOfType<GameNotificationsManager>() : nullptr;
    if (manager_ == nullptr) {
        hm::core::Log::Error(
            "No GameNotificationsManager object found in scene. Please check GameNotifications integration");
        co_return;
    }
    // Rows with channels a, b, a give a, b. Disabled rows count too, so their channels are
    // registered as well. The linear search keeps first-use order, which a sorted set would lose.
    std::vector<std::string> channelIds;
    for (const GameNotificationDef& row : setup_.dataTable->SelfApi().Items())
        if (std::find(channelIds.begin(), channelIds.end(), row.channel) == channelIds.end())
            channelIds.push_back(row.channel);
    std::vector<GameNotificationChannel> channels;
    channels.reserve(channelIds.size());
    for (const std::string& id : channelIds) channels.push_back(CreateChannel(id));
    // Throws when no platform factory is registered. manager_ is already set by then, and the
    // manager counts as initialized, so later scheduling ends quietly at the null notification.
    manager_->Initialize(channels);
}

// Only the id and the two texts vary by key; all channels share the other settings. Designated
// initializers must follow the order in which the struct declares its fields.
GameNotificationChannel GameNotificationsModule::CreateChannel(const std::string& key) const {
    return GameNotificationChannel{
        .Id = key,
        .Name = setup_.localizationProvider->LocalizeChannelName(key),
        .Description = setup_.localizationProvider->LocalizeChannelDescription(key),
        .ShowsBadge = true,
        .ShowLights = false,
        .Vibrates = true,
        .HighPriority = false,
        .Style = NotificationStyle::Popup,
        .Privacy = PrivacyMode::Public,
        .VibrationPattern = std::nullopt,
    };
}

bool GameNotificationsModule::FindRow(const std::string& key, GameNotificationDef& row) const {
    return setup_.dataTable->SelfApi().TryGetValue(key, row);
}

void GameNotificationsModule::ScheduleNotification(const std::string& key, hm::core::DateTime deliveryTime) {
    GameNotificationDef row;
    if (!FindRow(key, row)) {
        hm::core::Log::Error("Failed to schedule " + key + " notification: def not found");
        return;
    }
    // Tested before the manager, so a disabled key returns without a warning even when there is no
    // manager.
    if (!row.enabled) return;
    if (manager_ == nullptr) {
        hm::core::Log::Warning(kTag, "No notifications manager: " + key + " is not scheduled");
        return;
    }
    std::shared_ptr<IGameNotification> notification = manager_->CreateNotification();
    if (!notification) return;  // no platform on this device
    // The row's fixed id replaces the time-based one the manager would make, so CancelNotification
    // can find the entry by key alone.
    notification->SetId(row.id);
    notification->SetGroup(row.channel);
    notification->SetTitle(setup_.localizationProvider->LocalizeNotificationTitle(row.key));
    notification->SetBody(setup_.localizationProvider->LocalizeNotificationBody(row.key));
    notification->SetDeliveryTime(deliveryTime);
    notification->SetShouldAutoCancel(true);
    // An empty icon name in the table means no icon is set, rather than setting an empty name.
    if (!row.smallIcon.empty()) notification->SetSmallIcon(row.smallIcon);
    if (!row.largeIcon.empty()) notification->SetLargeIcon(row.largeIcon);
    manager_->ScheduleNotification(std::move(notification));
}

void GameNotificationsModule::CancelNotification(const std::string& key) {
    GameNotificationDef row;
    if (!FindRow(key, row)) {
        hm::core::Log::Error("Failed to cancel " + key + " notification: def not found");
        return;
    }
    if (manager_ == nullptr) {
        hm::core::Log::Warning(kTag, "No notifications manager: " + key + " is not cancelled");
        return;
    }
    // Does not look at row.enabled, so a disabled key can still be cancelled. The manager removes
    // the first match only: a key scheduled twice loses one entry per call.
    manager_->CancelNotification(row.id);
}

Skerrow::TabrelEditorV2::TabrelEnumerator<std::string> GameNotificationsModule::EnumerateAllNotifications(
    bool includeDisabled) const {
    // The lambda keeps a pointer to the table's rows and its own position, and each call yields
    // one key. For A, B (disabled) and C it gives A, C, or A, B, C with includeDisabled.
    return Skerrow::TabrelEditorV2::TabrelEnumerator<std::string>(
        [rows = &setup_.dataTable->SelfApi().Items(), includeDisabled, index = size_t{0}](std::string& key) mutable {
            while (index < rows->size()) {
                // The index moves on before the row is tested, so a skipped row cannot be read
                // again and calls after the end keep returning false.
                const GameNotificationDef& row = (*rows)[index++];
                if (!includeDisabled && !row.enabled) continue;
                key = row.key;
                return true;
            }
            return false;
        });
}

}  // namespace Brindlewick::Modules::Notifications
