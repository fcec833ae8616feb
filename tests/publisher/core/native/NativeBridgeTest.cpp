/*
 * Steps an engine frame by frame with the publisher's load hooks in it and a fake or desktop
 * device behind the native calls. Work or an alert goes in through static functions and comes out
 * as queued callbacks, recorded device calls, alert answers or log lines. The device pointer is
 * shared static state, so a test sets its device before using it and clears it before that device
 * is destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/sdk/NativeDevice.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "publisher/core/PublisherLoadHooks.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/native/NativeAlertDialog.h"
#include "publisher/core/native/NativeAlertMessages.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/native/SceneBehaviourExtension.h"
#include "publisher/core/native/VantorThread.h"
#include "publisher/core/registration/RuntimeInitPrioritizer.h"
#include "publisher/core/time/SessionController.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

// Empty on purpose: it serves only as a type argument, and its name matters because the scene
// object made for it must be called "Probe".
class Probe final : public hm::engine::Component {};

class NativeBridgeTest : public test::PublisherFixture {
protected:
    // The destructor body runs before the members are destroyed, so the static pointer is cleared
    // while device still exists.
    ~NativeBridgeTest() override { NativeUtils::SetDevice(nullptr); }

    // An engine whose first scene has loaded, with the publisher's hooks in the given order. The
    // empty scene needs no game types.
    void StartWithHooks(const std::vector<PublisherLoadHook>& hooks) {
        hm::engine::Engine& started = StartEngine();
        // The hooks have to be registered before the frame below, since that frame loads the first
        // scene and the tests expect the hooks' objects right after it.
        for (const PublisherLoadHook& hook : hooks) started.StartUpHooks().Add(hook.phase, hook.name, hook.run);
        started.Scenes().LoadSceneAsync("Empty");
        started.RunFrame();
    }

    hm::sdk::FakeNativeDevice device;
};

TEST_F(NativeBridgeTest, StartUpHooksInAnyOrderWithinAPhaseStartEverything) {
    std::vector<PublisherLoadHook> sorted = PublisherLoadHooks();
    // Sorting by name makes the trace number of a failing order mean the same order however
    // PublisherLoadHooks() lists its entries.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // Every rotation of the list, forwards and backwards: each hook runs first and last once.
    std::vector<std::vector<PublisherLoadHook>> orders;
    for (size_t first = 0; first < sorted.size(); ++first) {
        std::vector<PublisherLoadHook> order = sorted;
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(first), order.end());
        // The rotation is stored as a copy before being reversed in place. Three hooks a, b, c
        // give abc, cba, bca, acb, cab and bac.
        orders.push_back(order);
        std::reverse(order.begin(), order.end());
        orders.push_back(order);
    }
    for (size_t n = 0; n < orders.size(); ++n) {
        SCOPED_TRACE(std::to_string(n));
        // Declared inside the loop, so the error count below covers this order alone.
        hm::core::ScopedLogCapture log;
        NativeUtils::SetDevice(&device);
        StartWithHooks(orders[n]);
        // These two are assertions because the next line dereferences the instance; the
        // expectations after them can fail without ending the test.
        ASSERT_NE(MainThreadDispatcher::Instance(), nullptr);
        ASSERT_NE(NativeAlertMessages::Instance(), nullptr);
        EXPECT_EQ(NativeAlertMessages::Instance()->GetSceneObject().Name(), "QuenmarkSDK");
        EXPECT_TRUE(VantorThread::Context() && VantorThread::Context()->IsCurrentThread());
        EXPECT_TRUE(VantorMainThread::Context().has_value());
        EXPECT_TRUE(SDK::Started().IsComplete());
        EXPECT_NE(RuntimeInitPrioritizer::Instance(), nullptr);
        EXPECT_EQ(engine->Scenes().FindObjectsOfType<SessionController>().size(), 1u);
        EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
        // They live across scene loads.
        engine->Scenes().LoadSceneAsync("Empty");
        engine->RunFrame();
        EXPECT_NE(MainThreadDispatcher::Instance(), nullptr);
        EXPECT_NE(NativeAlertMessages::Instance(), nullptr);
        EXPECT_EQ(engine->Scenes().FindObjectsOfType<SessionController>().size(), 1u);
        // Each order must start from nothing. The SDK's state is reset and given the fixture's
        // preferences again, then the engine is dropped so that the next round builds a new one.
        SDK::ResetForTests();
        SDK::UsePreferencesForTests(&prefs);
        engine.reset();
    }
    EXPECT_EQ(orders.size(), 2 * sorted.size());
}

TEST_F(NativeBridgeTest, WorkFromAnotherThreadRunsInOrderInTheNextFrame) {
    StartWithHooks(PublisherLoadHooks());
    std::vector<int> ran;
    std::thread worker([&ran] {
        for (int i = 1; i <= 3; ++i) MainThreadDispatcher::Enqueue([&ran, i] { ran.push_back(i); });
    });
    // Joining first means all three items are queued before the frame runs. The empty vector then
    // shows that Enqueue did not run them on the worker, and only the main thread ever touches
    // ran.
    worker.join();
    EXPECT_TRUE(ran.empty());
    engine->RunFrame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // Work enqueued by work waits a frame, so nothing can hold a frame up.
    MainThreadDispatcher::Enqueue([&ran] {
        // Queued before 4 is pushed, so the order of the results tells the cases apart: had the
        // inner work run at once or later in the same frame, 5 would already be in the list after
        // that frame.
        MainThreadDispatcher::Enqueue([&ran] { ran.push_back(5); });
        ran.push_back(4);
    });
    engine->RunFrame();
    EXPECT_EQ(ran.back(), 4);
    engine->RunFrame();
    EXPECT_EQ(ran.back(), 5);
}

TEST_F(NativeBridgeTest, GetSceneBehaviourMakesOneObjectNamedAfterTheType) {
    // No hooks are needed here: GetSceneBehaviour creates the object on the first call and finds
    // it again on the second. It sits in the persistent scene, so loading another scene does not
    // take it away.
    StartWithHooks({});
    Probe& first = SceneBehaviourExtension::GetSceneBehaviour<Probe>();
    Probe& second = SceneBehaviourExtension::GetSceneBehaviour<Probe>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.GetSceneObject().Name(), "Probe");
    EXPECT_EQ(engine->Scenes().FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(first.GetSceneObject().GetScene(), &engine->Scenes().PersistentScene());
}

TEST_F(NativeBridgeTest, TheAlertAnswersTrueOnlyForPositive) {
    StartWithHooks(PublisherLoadHooks());
    NativeUtils::SetDevice(&device);
    std::vector<bool> answers;
    NativeAlertMessages::AlertCallback().Subscribe([&](bool yes) { answers.push_back(yes); });

    NativeAlertMessages::ShowAlert("Restore?", "Restore your purchases", "Yes", "No");
    ASSERT_EQ(device.calls.size(), 1u);
    // The fake records a call as class, method and one JSON argument, so this pins the key names
    // and their order as well as the values.
    EXPECT_EQ(device.calls[0],
              "com.quenmark.android.VantorSupport.showAlert("
              R"({"title":"Restore?","message":"Restore your purchases","pos_btn_label":"Yes","neg_btn_label":"No"}))");
    // The comparison is exact: "Positive" differs only in its capital and still counts as a no, as
    // does an empty answer.
    for (const char* answer : {"positive", "negative", "Positive", ""}) device.AnswerAlert(answer);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false}));

    // Without a native device nothing is shown.
    NativeUtils::SetDevice(nullptr);
    NativeAlertMessages::ShowAlert("t", "m", "y", "n");
    EXPECT_EQ(device.calls.size(), 1u);
}

TEST_F(NativeBridgeTest, TheAdvertisingIdIsLoggedMaskedOrGivenUpOn) {
    NativeUtils::SetDevice(&device);
    hm::core::ScopedLogCapture log;
    // The caller gets the whole id while the log shows only its last four characters, "000d".
    EXPECT_EQ(NativeUtils::GetGoogleAdvertisingIdSynchronous(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_TRUE(log->Contains("[NativeUtils] GetGoogleAdvertisingIdSynchronous Got GAID: ****000d"));
    // With no id to give, the call returns an empty text and logs the reason instead of throwing.
    device.advertisingId.reset();
    EXPECT_EQ(NativeUtils::GetGoogleAdvertisingIdSynchronous(), "");
    EXPECT_TRUE(log->Contains("[NativeUtils] Could not retrieve GAID: The advertising id is not available"));
}

// The desktop draws the alert as a dialog; the click goes back through the native answer.
TEST_F(NativeBridgeTest, TheDesktopAlertIsADialogWhoseButtonsAnswer) {
    constexpr const char* kView = NativeAlertDialog::kTemplateName;
    StartWithHooks(PublisherLoadHooks());
    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
    hm::ui::UiRuntime ui;
    hm::ui::RecordingBackend screen{ui};
    {
        // Declaration order matters in this block: desktop holds a pointer to dialog, so dialog
        // comes first and is destroyed last, and both go before the ui and views they were built
        // from.
        NativeAlertDialog dialog(ui.AddPanel(), views.Get(kView));
        hm::sdk::DesktopNativeDevice desktop(
            {.dataDirectory = dataDir.Path(), .versionName = "1.4.2", .alerts = &dialog});
        NativeUtils::SetDevice(&desktop);
        std::vector<bool> answers;
        NativeAlertMessages::AlertCallback().Subscribe([&](bool yes) { answers.push_back(yes); });

        NativeUtils::ShowNativeAlert(
            DialogConfig("Sandbox mode enabled", "· Device is NOT registered as test device.\n", "Ok", ""));
        ASSERT_TRUE(screen.Shows(kView)) << screen.Dump();
        EXPECT_EQ(screen.Text(kView, "alertTitle"), "Sandbox mode enabled");
        EXPECT_FALSE(screen.Click("alertNegativeButton"));  // no negative label: no button
        ASSERT_TRUE(screen.Click("alertPositiveButton"));
        EXPECT_FALSE(screen.Shows(kView));

        NativeUtils::ShowNativeAlert(DialogConfig("Restore?", "", "Yes", "No"));
        ASSERT_TRUE(screen.Click("alertNegativeButton"));
        // One answer per button that exists: the refused click on the missing negative button
        // added nothing.
        EXPECT_EQ(answers, (std::vector<bool>{true, false}));

        // The stand-in's facts: the app-info JSON and a stable advertising id.
        const std::string json = NativeUtils::GetCompleteAndroidDeviceInfo();
        // The code is derived from the version name: 1.4.2 gives 1, 04 and 02, hence 10402.
        EXPECT_NE(json.find(R"("versionCode":"10402")"), std::string::npos);
        EXPECT_NE(json.find(R"("deviceFamily":"desktop")"), std::string::npos);
        const std::string id = desktop.AdvertisingId();
        // A second device object on the same data directory reports the same id, so the id belongs
        // to the directory and not to the object.
        EXPECT_EQ(hm::sdk::DesktopNativeDevice({.dataDirectory = dataDir.Path()}).AdvertisingId(), id);
        // Must happen before the closing brace destroys desktop; the fixture's destructor would
        // clear the pointer too late.
        NativeUtils::SetDevice(nullptr);
    }
    hm::reactive::ResetForTests();
}

}  // namespace
}  // namespace Quenmark
