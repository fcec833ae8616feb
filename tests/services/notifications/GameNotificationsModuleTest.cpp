/*
 * Runs the notifications module against small in-memory tables and checks what reaches the
 * manager's pending queue and the fake device service. A key passed to the module picks a row,
 * which supplies the id, the channel and the icons, while the text table supplies the title and
 * body or lets the key stand in for them. A manager has to be in the scene before the module is
 * initialized, and scheduled entries then wait in that manager's queue. The last test swaps in the
 * desktop platform and lets the installer do the initialization.
 */
#include "services/notifications/GameNotificationsModule.h"

#include <gtest/gtest.h>

#include "data/localization/LocalizationLanguage.h"
#include "foundation/install/InitializationContext.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ScriptableCompositionRoot.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/sdk/LocalNotificationService.h"
#include "services/notifications/GameNotificationsLocalizationProviderImpl.h"
#include "services/notifications/GameNotificationsPlatformFactory.h"
#include "services/notifications/desktop/DesktopNotifications.h"
#include "services/notifications/desktop/DesktopNotificationsPlatform.h"
#include "tests/platform/tasks/TaskFixture.h"
#include "tests/services/notifications/NotificationsModuleKit.h"
#include "tests/support/TempDir.h"

namespace Brindlewick::Modules::Notifications {
namespace {

using BWK::Foundation::Scripts::Styles::GameNotificationsLocalizationProviderImpl;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using BWK::Foundation::Scripts::Styles::LocalizationLanguage;
using BWK::Foundation::Scripts::Styles::SystemLanguage;
using hm::core::DateTime;

// Adds whole minutes, as ticks, to the current date. The kit installs a manual clock as the date
// source, so two calls with the same argument give equal times until a test advances that clock;
// the cancelling test relies on this.
DateTime InMinutes(int minutes) {
    return DateTime(DateTime::Now().Ticks() + minutes * DateTime::TicksPerMinute, hm::core::DateTimeKind::Local);
}

// The base class has already built the module with pointers to `table` and `texts`, so the rows
// written in this constructor are visible to it without passing them again.
class NotificationsModule : public testing::NotificationsModuleKit {
protected:
    NotificationsModule() {
        // The rows cover the cases the tests need: channel A is used twice, one row is disabled,
        // and the two enabled rows each leave a different icon empty.
        table.MutableItems() = {
            {.key = "ChestReady",
             .enabled = true,
             .channel = "A",
             .id = 11,
             .smallIcon = "icon_small",
             .largeIcon = ""},
            {.key = "StoreOpen", .enabled = true, .channel = "B", .id = 12, .smallIcon = "", .largeIcon = "icon_big"},
            {.key = "Built", .enabled = false, .channel = "A", .id = 13},
        };
        // Texts exist only for the name of channel A and for ChestReady. Every other lookup falls
        // back to the key, and only the channel name has a French text.
        texts.MutableItems() = {
            {.key = "NotificationChannel_Name_A", .english = "Rewards", .french = "Récompenses"},
            {.key = "Notification_Title_ChestReady", .english = "A chest is ready"},
            {.key = "Notification_Body_ChestReady", .english = "Come and open it"},
        };
    }
    // Copies the enumeration into a vector so that a test can compare both the content and the
    // order in one step.
    std::vector<std::string> Keys(bool includeDisabled) {
        std::vector<std::string> keys;
        for (const std::string& key : module.EnumerateAllNotifications(includeDisabled)) keys.push_back(key);
        return keys;
    }
};

TEST_F(NotificationsModule, ChannelsAreMadeOncePerChannelIdInFirstUseOrderWithLocalizedTexts) {
    // The manager is added first because initialization looks for it in the scene; without one the
    // module only logs an error.
    GameNotificationsManager& manager = AddManager();
    Initialize(module);
    EXPECT_EQ(module.Manager(), &manager);
    // Three rows name two distinct channels, A, B and A again, so there are two registrations and
    // not three. What the device still had scheduled is cancelled after the channels are in place.
    EXPECT_EQ(service->calls, (std::vector<std::string>{"RegisterChannel", "RegisterChannel", "CancelAllScheduled"}));
    const auto a = service->Channel("A");
    const auto b = service->Channel("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Rewards");
    EXPECT_EQ(a->description, "A");  // no row: the key itself
    EXPECT_EQ(b->name, "B");
    // The device channel holds plain integers, so the enum values are cast before comparing.
    EXPECT_EQ(a->importance, static_cast<int>(NotificationStyle::Popup));
    EXPECT_EQ(a->lockScreenVisibility, static_cast<int>(PrivacyMode::Public));
    EXPECT_TRUE(a->canShowBadge && a->enableVibration && !a->enableLights && !a->canBypassDnd);
    // The default channel is the first one registered, which is the channel of the first row. The
    // cast holds because the kit registers the desktop platform for the manager to use.
    EXPECT_EQ(static_cast<Desktop::DesktopNotificationsPlatform*>(manager.Platform())->DefaultChannelId(), "A");
}

TEST_F(NotificationsModule, SchedulingByKeyFillsTheNotificationFromTheRowAndTheTexts) {
    GameNotificationsManager& manager = AddManager();
    Initialize(module);
    // Kept in a variable because the same value is compared with the queued entry's delivery time
    // below.
    const DateTime at = InMinutes(30);
    module.ScheduleNotification("ChestReady", at);
    module.ScheduleNotification("StoreOpen", InMinutes(40));
    ASSERT_EQ(manager.PendingNotifications().size(), 2u);
    const IGameNotification& chest = manager.PendingNotifications()[0].Notification();
    EXPECT_EQ(chest.Id(), 11);
    EXPECT_EQ(chest.Group(), "A");
    EXPECT_EQ(chest.Title(), "A chest is ready");
    EXPECT_EQ(chest.Body(), "Come and open it");
    EXPECT_EQ(chest.DeliveryTime(), at);
    EXPECT_TRUE(chest.ShouldAutoCancel());
    EXPECT_EQ(chest.SmallIcon(), "icon_small");
    // An empty icon name in the row arrives as an unset optional, not as an empty string;
    // StoreOpen checks the same for the small icon.
    EXPECT_EQ(chest.LargeIcon(), std::nullopt);
    const IGameNotification& store = manager.PendingNotifications()[1].Notification();
    EXPECT_EQ(store.Title(), "StoreOpen");  // no localization row: the key itself
    EXPECT_EQ(store.Group(), "B");
    EXPECT_EQ(store.SmallIcon(), std::nullopt);
    EXPECT_EQ(store.LargeIcon(), "icon_big");
}

TEST_F(NotificationsModule, UnknownKeysAreLoggedAndDisabledKeysIgnoredSilently) {
    GameNotificationsManager& manager = AddManager();
    Initialize(module);
    // Starts after initialization, so the count below covers only the three calls that follow.
    hm::core::ScopedLogCapture capture;
    module.ScheduleNotification("K", InMinutes(5));
    module.ScheduleNotification("Built", InMinutes(5));
    module.CancelNotification("K");
    EXPECT_TRUE(manager.PendingNotifications().empty());
    // Three calls leave two records: both calls with the unknown key log an error, while the
    // disabled row is skipped without a word.
    EXPECT_EQ(capture->Records().size(), 2u);
    EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error, "Failed to schedule K notification: def not found"));
    EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error, "Failed to cancel K notification: def not found"));
}

TEST_F(NotificationsModule, CancellingAKeyRemovesTheFirstQueuedEntryWithItsId) {
    GameNotificationsManager& manager = AddManager();
    Initialize(module);
    module.ScheduleNotification("ChestReady", InMinutes(10));
    module.ScheduleNotification("StoreOpen", InMinutes(20));
    module.ScheduleNotification("ChestReady", InMinutes(30));
    // The queue holds ids 11, 12, 11 at this point. Cancelling takes out the first 11 only and
    // leaves 12 followed by the entry due in 30 minutes.
    module.CancelNotification("ChestReady");
    module.CancelNotification("Built");  // disabled rows are cancelled like the others: nothing queued here
    ASSERT_EQ(manager.PendingNotifications().size(), 2u);
    EXPECT_EQ(manager.PendingNotifications()[0].Notification().Id(), 12);
    // Both ChestReady entries share id 11, so the delivery time is what shows that the later one
    // survived.
    EXPECT_EQ(manager.PendingNotifications()[1].Notification().DeliveryTime(), std::optional(InMinutes(30)));
}

TEST_F(NotificationsModule, EnumeratesTheTableKeysInOrderSkippingDisabledUnlessAsked) {
    // No manager and no initialization are needed here, since the keys come straight from the
    // table.
    EXPECT_EQ(Keys(false), (std::vector<std::string>{"ChestReady", "StoreOpen"}));
    EXPECT_EQ(Keys(true), (std::vector<std::string>{"ChestReady", "StoreOpen", "Built"}));
}

TEST_F(NotificationsModule, WithoutAManagerInTheSceneInitializationLogsAndCallsDoNothing) {
    // Must exist before Initialize, which is the call that logs the error.
    hm::core::ScopedLogCapture capture;
    Initialize(module);
    EXPECT_TRUE(capture->Contains(hm::core::LogLevel::Error,
                                  "No GameNotificationsManager object found in scene. Please check GameNotifications "
                                  "integration"));
    EXPECT_NO_THROW(module.ScheduleNotification("ChestReady", InMinutes(10)));
    EXPECT_NO_THROW(module.CancelNotification("ChestReady"));
    // Without a manager not even the channels are registered, so the device service sees no call
    // at all.
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(NotificationsModule, TheLocalizationTableIsReadInTheRunsLanguageWithEnglishForAnEmptyText) {
    // Clears the language state before the French source is set, so that nothing settled under the
    // kit's English source carries over.
    LocalizationLanguage::ResetForTests();
    LocalizationLanguage::SetDeviceLanguageSource([] { return SystemLanguage::French; });
    const GameNotificationsLocalizationProviderImpl& french = provider;
    // The four lookups take four paths: the French text, the English text because the French one
    // is empty, the key because no row matches, and the key because this provider was given no
    // table.
    EXPECT_EQ(french.LocalizeChannelName("A"), "Récompenses");
    EXPECT_EQ(french.LocalizeNotificationTitle("ChestReady"), "A chest is ready");
    EXPECT_EQ(french.LocalizeNotificationBody("Nope"), "Nope");
    EXPECT_EQ(GameNotificationsLocalizationProviderImpl().LocalizeChannelDescription("A"), "A");
}

// As the desktop game runs it: only the desktop platform, the module in the composition root.
TEST_F(NotificationsModule, OnTheDesktopTheInstallerInitializesItWithoutAnErrorAndCallersFindIt) {
    // Drops the platform the kit registered over its fake service, so that the manager ends up
    // with the one DesktopNotifications brings.
    GameNotificationsPlatformFactory::ResetForTests();
    Desktop::DesktopNotifications desktop(engine->Loop());
    AddManager();
    hm::core::ScopedLogCapture capture(hm::core::LogLevel::Error);
    // The root gets a plain pointer to the fixture's module. The kit resets the installer in
    // TearDown, before that member is destroyed.
    Velloran::Install::MainInstallerPreload::SetCompositionRoot(
        std::make_shared<Velloran::Install::ScriptableCompositionRoot>(
            Velloran::Install::InitializationMode::Parallel,
            std::vector<Velloran::Install::ScriptableModule*>{&module}));
    // Asked for only after the composition root is set, so the installer has the module to work
    // on.
    auto& installer = Velloran::Install::MainInstaller::Instance();
    // Stops after ten frames, so an initialization that never finishes fails the assertion below
    // instead of hanging the run.
    for (int i = 0; i < 10 && !installer.InitializationTask().IsCompleted(); ++i) {
        clock.Advance(kFrame);
        Step();
    }
    ASSERT_TRUE(installer.InitializationTask().IsCompleted());
    auto& found = Velloran::Install::SingletonScriptableModule<GameNotificationsModule>::Instance();
    // Callers that look the module up by type must get this very object, not a second one with
    // empty tables.
    EXPECT_EQ(&found, &module);
    found.ScheduleNotification("ChestReady", InMinutes(1));
    // Pausing hands the manager's queued entries over to the device service, so the service's list
    // is checked only after this.
    engine->GetApplication().SetPaused(true);
    ASSERT_EQ(desktop.Service().Scheduled().size(), 1u);
    EXPECT_EQ(desktop.Service().Scheduled()[0].title, "A chest is ready");
    // The capture takes errors only, so ordinary log lines do not matter. The streamed message is
    // evaluated only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(capture->Records().empty()) << capture->Records().front().message;
}

}  // namespace
}  // namespace Brindlewick::Modules::Notifications
