#pragma once
// The boot component: the one road from the bare boot scene to the first screen. Put it on the
// boot object of scenes/Boot next to a root object named "PRELOADER"; when the object starts, it
// loads the saved game, asks for the player's consents when the data consent is not given yet,
// installs and initializes every module of the composition root, loads the scenes "Logic" and then
// the city, mounts the root widget and fades the preloader away. Four
// "preload" analytics events mark the way ("modules_installed", "logic_scene_loaded",
// "city_scene_loaded", "menu_shown").
//
//   engine.Components().Register("BootLoader", [&] { return std::make_unique<BootLoader>(services); });
//
// The boot object and the preloader are moved to the persistent scene, so the single-mode loads
// keep them. A step that throws ends the routine: the error is logged with the step's name and
// the preloader stays up (`FailedStep()` names it). While the consent screen waits for the player,
// `CurrentStep()` is "consent screen". Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "data/localization/LocalizationDataTable.h"
#include "platform/engine/scene/Component.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewTemplate.h"
#include "services/analytics/IAnalyticsEvent.h"

namespace hm::engine {
class SceneObject;
}
namespace hm::ui {
class ViewPanel;
}

namespace BWK::Hollowmere::Scripts::Legacy {

class FadingGroup;

// What the boot needs from the app around it; none of it is owned.
struct BootServices {
    hm::ui::ViewPanel* rootViewPanel = nullptr;  // where the root widget is mounted
    const BWK::Foundation::Scripts::Styles::LocalizationDataTable* localizationDataTable = nullptr;
    // Called once the saved game has loaded, before anything reads game state.
    std::function<void()> savedGameLoaded{};
    // Called once the composition root has loaded, before its modules install.
    std::function<void()> compositionRootLoaded{};
    // The root widget of the app (mounted under the boot component's lifetime).
    std::function<hm::ui::WidgetPtr()> rootWidget{};
    // Loads the city scene; completes once it is in place.
    std::function<hm::tasks::Task<>()> loadCity{};
    // The consent screen's view template; asked for only when the screen is shown.
    std::function<hm::ui::ViewTemplatePtr()> consentView{};
};

// The four time formats the boot reads for the time texts.
struct TimeFormats {
    std::string formatDaysHours{};
    std::string formatHoursMinutes{};
    std::string formatMinutesSeconds{};
    std::string formatSeconds{};
};

class BootLoader final : public hm::engine::Component {
public:
    static constexpr const char* kPreloaderName = "PRELOADER";
    static constexpr const char* kTimeFormatFallback = "<d>:<h>:<m>:<s>";
    static constexpr const char* kDeviceVersionOfInterest = "OpenGL ES 3.2 V@331.0";
    static constexpr const char* kConsentScreenStep = "consent screen";
    // Scaled game time between the consent screen's answer and the composition root.
    static constexpr float kConsentSettleSeconds = 0.3f;

    class PreloadAnalyticsEvent final : public Brindlewick::Modules::Analytics::IAnalyticsEvent {
    public:
        PreloadAnalyticsEvent(std::string step, int32_t seconds) : step_(std::move(step)), seconds_(seconds) {}
        std::string Name() const override { return "preload"; }
        const std::string& Step() const { return step_; }
        int32_t Seconds() const { return seconds_; }
        Brindlewick::Modules::Analytics::AnalyticsArgArray Args() const override;

    private:
        std::string step_;
        int32_t seconds_;
    };

    explicit BootLoader(BootServices services) : services_(std::move(services)) {}
    ~BootLoader() override;

    // Sends the "preload" event of `step` with the whole seconds of `elapsedSeconds`.
    static void ReportPreload(const std::string& step, double elapsedSeconds);
    // The localized text of `key`, or the fallback when the table has no such row (or no table).
    static std::string GetTimeFormat(const BWK::Foundation::Scripts::Styles::LocalizationDataTable* table,
                                     const std::string& key);

    // The step running now (the last one once the routine ended); empty before the start.
    const std::string& CurrentStep() const { return step_; }
    // The step that threw, or empty.
    const std::string& FailedStep() const { return failedStep_; }
    bool Finished() const { return finished_; }
    const TimeFormats& GetTimeFormats() const { return timeFormats_; }
    hm::reactive::Lifetime Lifetime() const { return lifetime_.Lifetime(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    hm::tasks::Task<> Run();
    // Shows the consent screen as an app of its own, stores its answers, then settles.
    hm::tasks::Task<> RunConsentScreen();
    hm::tasks::Task<> Fade();
    // Where the consent screen's clicks would be reported; nothing is sent.
    static void SendConsentClick(const std::string& placement);

    BootServices services_;
    hm::reactive::LifetimeController lifetime_;
    hm::reactive::LifetimeController consentApp_;  // while the consent screen is up
    hm::tasks::Task<> routine_;
    std::string step_;
    std::string failedStep_;
    bool finished_ = false;
    hm::engine::SceneObject* preloader_ = nullptr;
    FadingGroup* fadingGroup_ = nullptr;
    TimeFormats timeFormats_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
