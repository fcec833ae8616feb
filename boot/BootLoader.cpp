/*
 * Runs the start-up as a single coroutine: `Start` launches `Run`, which awaits one stage after
 * another and calls `RunConsentScreen` and `Fade` as sub-routines. Each stage writes its name to
 * `step_` before it begins, which is how the handlers at the end can tell where an exception came
 * from. `lifetime_` ties the parts together: frame and time waits receive it, the consent screen
 * and the root widget run under it, and `Run` tests it after its other awaits before it touches a
 * member.
 */
#include "boot/BootLoader.h"

#include <cmath>
#include <exception>
#include <limits>

#include "boot/FadingGroup.h"
#include "boot/PreloaderErrorText.h"
#include "boot/SceneLoading.h"
#include "data/localization/BindingsLocalizationProvider.h"
#include "data/localization/LocalizationTimeFormats.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/Stopwatch.h"
#include "foundation/savegame/GameSaver.h"
#include "foundation/styles/TMPTimeTextStyle.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/core/ViewPanel.h"
#include "publisher/SDK.h"
#include "services/analytics/AnalyticsModule.h"
#include "ui/menu/consent/ConsentWidget.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsEventImportance;
using Brindlewick::Modules::Analytics::AnalyticsModule;
using Brindlewick::Modules::Analytics::MakeArgs;
using BWK::Foundation::Scripts::Styles::BindingsLocalizationProvider;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using BWK::Hollowmere::UI::Code::Widgets::Consent::ConsentResult;
using BWK::Hollowmere::UI::Code::Widgets::Consent::ConsentWidget;
using Quenmark::SDK;
using BWK::Foundation::Scripts::Styles::TMPTimeTextStyle;

constexpr const char* kTag = "BootLoader";
// Frames let pass after the saved game, after the module installation and after the logic scenes.
constexpr int kSettleFrames = 10;

// The tolerance is a millionth of the larger magnitude, with a tiny floor. Without the floor, 0
// against 0 would ask whether 0 < 0 and come out unequal. Against a target of 0 the relative part
// never helps: 0.001 gives a tolerance of 1e-9, so a value has to be practically zero to match.
bool Approximately(float a, float b) {
    return std::abs(b - a) <
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * std::numeric_limits<float>::denorm_min());
}

// Returns `target` itself once it is within reach, so the value lands on it exactly and cannot
// overshoot: with a step of 0.04, 0.5 moves to 0.46 and 0.03 moves to 0. `Fade` depends on that to
// end its loop.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The view layer's texts come from `table` from here on, and the time texts take its formats.
TimeFormats SetViewDefaults(const LocalizationDataTable* table) {
    BindingsLocalizationProvider::SetDataTable(table);
    if (table) {
        BWK::Foundation::Scripts::Styles::LoadTimeFormats(*table);
    } else {
        TMPTimeTextStyle::SetFormatDaysHours(BootLoader::kTimeFormatFallback);
        TMPTimeTextStyle::SetFormatHoursMinutes(BootLoader::kTimeFormatFallback);
        TMPTimeTextStyle::SetFormatMinutesSeconds(BootLoader::kTimeFormatFallback);
        TMPTimeTextStyle::SetFormatSeconds(BootLoader::kTimeFormatFallback);
    }
    // Read back from the style class, so the caller gets the formats in force whichever branch set
    // them.
    return {TMPTimeTextStyle::FormatDaysHours(), TMPTimeTextStyle::FormatHoursMinutes(),
            TMPTimeTextStyle::FormatMinutesSeconds(), TMPTimeTextStyle::FormatSeconds()};
}

// Puts the boot's error on the preloader, shown there when the app gave it a place to show it.
void ShowOnPreloader(hm::engine::SceneObject* preloader, const std::string& message) {
    // The pointer is null when the boot failed before the lookup, and again once the faded
    // preloader is destroyed; such errors are only logged.
    if (!preloader || preloader->IsDestroyRequested()) return;
    try {
        // Made through the registry so that a registered factory can supply the panel and view the
        // text is shown on.
        std::unique_ptr<hm::engine::Component> made =
            hm::engine::Engine::Instance().Components().Create(PreloaderErrorText::kTypeName);
        // Anything else the registry returns, null included, is replaced by a plain instance,
        // which the `static_cast` below relies on.
        if (!dynamic_cast<PreloaderErrorText*>(made.get())) made = std::make_unique<PreloaderErrorText>();
        auto& text = static_cast<PreloaderErrorText&>(preloader->AddComponent(std::move(made)));
        text.SetText(message);
    } catch (const std::exception& e) {
        // Handled here because the caller is itself inside a catch block of `Run`, where a new
        // exception would escape the routine.
        hm::core::Log::Error(kTag, std::string("The error could not be shown on the preloader: ") + e.what());
    }
}

}  // namespace

Brindlewick::Modules::Analytics::AnalyticsArgArray BootLoader::PreloadAnalyticsEvent::Args() const {
    AnalyticsArg step("step", step_);
    // The seconds become a child of the step argument, not a second argument beside it. They are
    // added before `MakeArgs` because the braces copy `step`.
    step.Add(AnalyticsArg("seconds", seconds_));
    return MakeArgs({step});
}

// The body runs before the members are destroyed, so whatever hangs on the lifetime ends while
// they still exist.
BootLoader::~BootLoader() { lifetime_.Dispose(); }

void BootLoader::ReportPreload(const std::string& step, double elapsedSeconds) {
    // The cast drops the fraction: 12.9 seconds are sent as 12.
    const PreloadAnalyticsEvent event(step, static_cast<int32_t>(elapsedSeconds));
    AnalyticsModule::Instance().Analytics().Send(event, AnalyticsEventImportance::Default);
}

std::string BootLoader::GetTimeFormat(const LocalizationDataTable* table, const std::string& key) {
    if (!table) return kTimeFormatFallback;
    // Fully qualified because the plain name would find this member function, which takes a
    // pointer.
    return BWK::Foundation::Scripts::Styles::GetTimeFormat(*table, key);
}

// Nothing awaits this task, so `Run` has to deal with its failures itself.
void BootLoader::Start() { routine_ = Run(); }

void BootLoader::OnDestroy() { lifetime_.Dispose(); }

hm::tasks::Task<> BootLoader::Run() {
    // Everything after an outside await checks this first: the component may be gone by then.
    const hm::reactive::Lifetime life = lifetime_.Lifetime();
    hm::engine::Engine& engine = hm::engine::Engine::Instance();
    try {
        step_ = "start";
        // Started once and never reset: the seconds of each "preload" event count from here, not
        // from the previous event.
        const Velloran::Install::Stopwatch timer;
        engine.GetTime().SetTargetFrameRate(60);
        hm::core::Log::SetErrorsOnly(true);

        step_ = "find preloader";
        preloader_ = engine.Scenes().Find(kPreloaderName, true);
        // This ends the boot without an exception, so `FailedStep()` stays empty, `Finished()`
        // stays false and `CurrentStep()` keeps "find preloader".
        if (!preloader_) {
            hm::core::Log::Error(kTag, "No PRELOADER found in scene");
            co_return;
        }
        // May be null when the preloader has no such component; `Fade` then returns at once.
        fadingGroup_ = preloader_->GetComponent<FadingGroup>();
        engine.Scenes().DontDestroyOnLoad(GetSceneObject());
        engine.Scenes().DontDestroyOnLoad(*preloader_);

        step_ = "load saved game";
        co_await Brindlewick::Modules::SaveGame::GameSaver::Load().Task();
        if (life.IsDisposed()) co_return;
        step_ = "start outside services";
        // The hook is optional, and calling an empty `std::function` would throw.
        if (services_.savedGameLoaded) services_.savedGameLoaded();
        co_await hm::tasks::DelayFrames(kSettleFrames, life);

        // Assets are read on demand from the assets folder: nothing to initialize for them.
        step_ = "view defaults";
        // Comes before the consent screen, the first view this routine mounts, so that its texts
        // can already use the table.
        timeFormats_ = SetViewDefaults(services_.localizationDataTable);

        step_ = "consent";
        // `RunConsentScreen` stores the policy answer here, so only that answer decides whether
        // the screen is skipped; the age and advert answers play no part.
        if (!SDK::DataConsent().Value()) {
            co_await RunConsentScreen();
            if (life.IsDisposed()) co_return;
        }

        step_ = "load composition root";
        co_await Velloran::Install::MainInstallerPreload::LoadCompositionRootAsync();
        if (life.IsDisposed()) co_return;
        // `GameStartUp` uses this hook to hand its views to the root's modules. Before the load
        // there would be no root, and it would return having done nothing.
        if (services_.compositionRootLoaded) services_.compositionRootLoaded();
        step_ = "install modules";
        co_await Velloran::Install::MainInstaller::Instance().InitializationTask();
        if (life.IsDisposed()) co_return;
        ReportPreload("modules_installed", timer.ElapsedSeconds());
        co_await hm::tasks::DelayFrames(kSettleFrames, life);

        step_ = "load scene Logic";
        // A single-mode load replaces the scenes already loaded, so it has to come before the
        // additive loads below.
        co_await LoadSceneSingle("Logic");
        if (life.IsDisposed()) co_return;
        // The daily missions count battle events too, so their installer has a scene of its own
        // beside the logic scene, whose rules stop at the meta layer.
        step_ = "load scene DailyMissions";
        co_await LoadSceneAdditive("DailyMissions");
        if (life.IsDisposed()) co_return;
        step_ = "load scene Leaderboard";
        co_await LoadSceneAdditive("Leaderboard");
        if (life.IsDisposed()) co_return;
        ReportPreload("logic_scene_loaded", timer.ElapsedSeconds());
        co_await hm::tasks::DelayFrames(kSettleFrames, life);

        step_ = "load city";
        // Unlike the optional hooks, the city loader is required; the throw is caught below and
        // reported under "load city".
        if (!services_.loadCity) throw hm::core::InvalidOperationException("No city loader");
        co_await services_.loadCity();
        if (life.IsDisposed()) co_return;
        ReportPreload("city_scene_loaded", timer.ElapsedSeconds());

        step_ = "show root widget";
        // Mounted before the fade so that the fade uncovers it. If either part is missing the boot
        // goes on without a root widget.
        if (services_.rootViewPanel && services_.rootWidget)
            services_.rootViewPanel->RunApp(services_.rootWidget(), lifetime_.Lifetime());

        step_ = "fade preloader";
        co_await Fade();
        if (life.IsDisposed()) co_return;
        if (preloader_ && !preloader_->IsDestroyRequested()) engine.Scenes().Destroy(*preloader_);
        // Cleared so that an error in the last steps does not reach for the destroyed object.
        preloader_ = nullptr;
        fadingGroup_ = nullptr;
        ReportPreload("menu_shown", timer.ElapsedSeconds());

        step_ = "report device";
        const std::string& version = engine.GetApplication().GraphicsDeviceVersion();
        const bool ofInterest = version.starts_with(kDeviceVersionOfInterest);
        // Only two values can be sent: the constant itself for any version that starts with it, or
        // "other".
        AnalyticsModule::Instance().Analytics().Send(
            "device", MakeArgs({AnalyticsArg("graphicsDeviceVersion", ofInterest ? kDeviceVersionOfInterest : "other")}));
        finished_ = true;
    } catch (const hm::core::OperationCanceledException&) {
        // The boot object went away; nothing is left to show.
    } catch (const std::exception& e) {
        // Tested before `step_` and `preloader_` are read, since the failure may surface after the
        // boot object has ended.
        if (life.IsDisposed()) co_return;
        failedStep_ = step_;
        const std::string message = "Boot stopped at step '" + step_ + "': " + e.what();
        hm::core::Log::Error(kTag, message);
        ShowOnPreloader(preloader_, message);
    } catch (...) {
        if (life.IsDisposed()) co_return;
        failedStep_ = step_;
        const std::string message = "Boot stopped at step '" + step_ + "': unknown error";
        hm::core::Log::Error(kTag, message);
        ShowOnPreloader(preloader_, message);
    }
}

hm::tasks::Task<> BootLoader::RunConsentScreen() {
    const hm::reactive::Lifetime life = lifetime_.Lifetime();
    step_ = kConsentScreenStep;
    // Without a screen no answer could ever arrive, so this fails the boot instead of waiting or
    // assuming a consent.
    if (!services_.rootViewPanel || !services_.consentView)
        throw hm::core::InvalidOperationException("No view panel or consent view for the consent screen");

    hm::tasks::CompletionSource<ConsentResult> answer;
    auto widget = std::make_shared<ConsentWidget>(services_.consentView());
    // Completes the source and so resumes the wait below; the other callbacks only pass a click on
    // and leave it waiting.
    widget->OnContinue = [answer](const ConsentResult& result) { answer.TrySetResult(result); };
    widget->OnAgeSet = [] { SendConsentClick("age_set"); };
    widget->OnPolicyConsentChanged = [](bool accepted) { SendConsentClick(accepted ? "policy_set" : "policy_reset"); };
    widget->OnAdConsentChanged = [](bool accepted) { SendConsentClick(accepted ? "ads_set" : "ads_reset"); };
    widget->OnPrivacyPolicyOpened = [] { SendConsentClick("privacy_open"); };
    widget->OnTermsOfUseOpened = [] { SendConsentClick("tos_open"); };
    // Nested, so the screen can be closed on its own after the answer, yet still ends with the
    // boot object.
    consentApp_ = life.CreateNested();
    services_.rootViewPanel->RunApp(widget, consentApp_.Lifetime());

    // The boot object going away ends the wait.
    hm::reactive::LifetimeRegistration cancel = life.Register([answer] { answer.TrySetCanceled(); });
    hm::tasks::Task<ConsentResult> answered = answer.Task();
    const ConsentResult result = co_await answered;
    // Once there is an answer, the end of the boot object has no wait left to cancel.
    cancel.Dispose();
    // The answer arrives inside the player's click: the screen goes at the next frame rather
    // than from under the control that is still handling it.
    co_await hm::tasks::Yield(life);
    step_ = "store consents";
    consentApp_.Dispose();

    SDK::DataConsent().SetValue(result.policyAccepted);
    SDK::AdTargetingConsent().SetValue(result.adPersonalizationAccepted);
    // Only the yes or no is stored, not the age: 13 gives true, 12 gives false.
    SDK::Age13OrAboveConsent().SetValue(result.age >= 13);
    co_await hm::tasks::Delay(static_cast<double>(kConsentSettleSeconds), life);
}

void BootLoader::SendConsentClick(const std::string& placement) { (void)placement; }

hm::tasks::Task<> BootLoader::Fade() {
    const hm::reactive::Lifetime life = lifetime_.Lifetime();
    hm::engine::Time& time = hm::engine::Engine::Instance().GetTime();
    while (fadingGroup_ && !Approximately(fadingGroup_->Alpha(), 0.0f)) {
        // Alpha falls by 2 per second, so a full fade from 1 takes about half a second; at 60
        // frames per second each pass takes off about 0.033.
        fadingGroup_->SetAlpha(MoveTowards(fadingGroup_->Alpha(), 0.0f, 2.0f * time.SmoothDeltaTime()));
        co_await hm::tasks::Yield(life);
    }
}

}  // namespace BWK::Hollowmere::Scripts::Legacy
