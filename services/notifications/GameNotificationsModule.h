#pragma once
// The installer module through which the game schedules and cancels local notifications by key.
//
//   auto& notifications = SingletonScriptableModule<GameNotificationsModule>::Instance();
//   notifications.ScheduleNotification("ConstructionDone", finishTime);   // device local time
//   notifications.CancelNotification("ConstructionDone");
//
// Each key is a row of the notification table (read as itself, never a variant): enabled or not,
// its channel, its fixed id and icons. Texts come from the localization provider. Initialization
// finds the scene's GameNotificationsManager and registers one channel per distinct channel id of
// the table, in first-use order. Unknown keys are logged and ignored, disabled keys ignored;
// without a manager, scheduling and cancelling do nothing (a warning says why).
//
// As an asset: {"type": "GameNotificationsModule", "dataTable": "tables/GameNotifications",
// "localizationProvider": "providers/GameNotificationsLocalization", "dependencies": [],
// "order": 0}; the table and the provider are required.

#include <string>
#include <vector>

#include "data/notifications/GameNotificationDataTable.h"
#include "data/tabrel/TabrelEnumerator.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/DateTime.h"
#include "services/notifications/GameNotificationChannel.h"
#include "services/notifications/GameNotificationsLocalizationProvider.h"
#include "services/notifications/GameNotificationsManager.h"

namespace Brindlewick::Modules::Notifications {

class GameNotificationsModule final : public Velloran::Install::SingletonScriptableModule<GameNotificationsModule> {
public:
    struct Setup {
        const GameNotificationDataTable* dataTable = nullptr;                         // required
        const GameNotificationsLocalizationProvider* localizationProvider = nullptr;  // required
        std::vector<Velloran::Install::ScriptableModule*> dependencies{};
        int order = Velloran::Install::ModuleOrder::NormalPriority;
    };

    // As the asset loader makes it; see above.
    GameNotificationsModule() = default;
    // The table and provider must outlive the module. Throws ArgumentNullException naming a
    // missing one.
    explicit GameNotificationsModule(Setup setup);

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override {
        return setup_.dependencies;
    }
    int Order() const override { return setup_.order; }
    void Install(Velloran::Install::InstallContext&) override {}
    // Completes at once.
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

    void ScheduleNotification(const std::string& key, hm::core::DateTime deliveryTime);
    void CancelNotification(const std::string& key);
    // The table's keys in order, disabled ones only when asked; row by row as it is read. The
    // table must not change while it runs.
    Skerrow::TabrelEditorV2::TabrelEnumerator<std::string> EnumerateAllNotifications(bool includeDisabled) const;
    GameNotificationChannel CreateChannel(const std::string& key) const;

    // The manager found at initialization; null before it or when the scene has none.
    GameNotificationsManager* Manager() const { return manager_; }

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    bool FindRow(const std::string& key, GameNotificationDef& row) const;

    Setup setup_;
    GameNotificationsManager* manager_ = nullptr;
};

}  // namespace Brindlewick::Modules::Notifications
