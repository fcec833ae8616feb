#include "app/Run.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "app/ConsentWaitNotice.h"
#include "app/FrameStats.h"
#include "app/GameRuntime.h"
#include "app/InputPlayer.h"
#include "app/InputScript.h"
#include "battle/units/components/UnitMarkers.h"
#include "boot/BootLoader.h"
#include "boot/GameStartUp.h"
#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/desktop/DesktopBackend.h"
#include "services/notifications/desktop/DesktopNotifications.h"

namespace hm::app {
namespace {

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested = true; }

// Interrupt, terminate and hang-up (the terminal closed) end the loop, so the run shuts down and
// saves as a closed window does; the handlers found are back once the run is over.
class StopSignals {
public:
    StopSignals() {
        g_stopRequested = false;
        for (size_t i = 0; i < std::size(kSignals); ++i) previous_[i] = std::signal(kSignals[i], RequestStop);
    }
    ~StopSignals() {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            if (previous_[i] != SIG_ERR) std::signal(kSignals[i], previous_[i]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
    void (*previous_[std::size(kSignals)])(int) = {};
};

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

struct ChosenBackend {
    std::unique_ptr<engine::IBackend> backend;
    bool headless = true;  // fixed frame times, no waiting
};

// A window when there is a display (and no --headless); otherwise headless, drawn off-screen
// when a screenshot is wanted. Empty, with the reason in `error`, when a screenshot cannot be drawn.
ChosenBackend ChooseBackend(const Options& options, std::ostream& err, std::string& error) {
    if (!options.headless && HasDisplay()) {
        std::string why;
        if (auto desktop = engine::DesktopBackend::TryOpen("Hollowmere", why)) return {std::move(desktop), false};
        err << "hollowmere: " << why << ", running headless\n";
    }
    if (options.screenshot) {
        std::string why;
        if (auto offscreen =
                engine::DesktopBackend::TryOpenOffscreen("Hollowmere", engine::HeadlessBackend::kDefaultFrameTime, why))
            return {std::move(offscreen), true};
        error = "--screenshot cannot draw off-screen: " + why;
        return {};
    }
    return {std::make_unique<engine::HeadlessBackend>(), true};
}

// After the run: says where the screenshot went, or why there is none (then the exit code is 1).
int ReportScreenshot(const Options& options, engine::IBackend& backend, long long frames, std::ostream& out,
                     std::ostream& err) {
    if (!options.screenshot) return 0;
    std::string error;
    switch (backend.Screenshot(error)) {
        case engine::IBackend::ScreenshotState::Written:
            out << "hollowmere: wrote the last frame to " << *options.screenshot << "\n";
            return 0;
        case engine::IBackend::ScreenshotState::Failed:
            err << "hollowmere: no screenshot: " << error << "\n";
            return 1;
        default:
            err << "hollowmere: no screenshot: the run ended after " << frames << " of " << *options.frames
                << " frames\n";
            return 1;
    }
}

// The boot's step while it runs; empty before it exists and once it finished or stopped.
std::string_view RunningBootStep(const BWK::Hollowmere::Scripts::Legacy::GameStartUp& startUp) {
    const BWK::Hollowmere::Scripts::Legacy::BootLoader* boot = startUp.Boot();
    if (!boot || boot->Finished() || !boot->FailedStep().empty()) return {};
    return boot->CurrentStep();
}

// Zombies and humans still standing in the battle.
int LivingUnits() {
    namespace Markers = BWK::Hollowmere::ECS::Code::Simulation::Markers;
    ecs::World& world = ecs::World::Default();
    return static_cast<int>(world.With<Markers::ZombieCategoryMarker>().Without<Markers::UnitDeadMarker>().Build().Count() +
                            world.With<Markers::HumanCategoryMarker>().Without<Markers::UnitDeadMarker>().Build().Count());
}

// Headless, real time moves a frame's worth a frame, as game time does: what is sliced or timed
// by real time (the town's generation) then falls on the same frames however busy the machine
// is, and input scripts hold.
class FrameRealClock {
public:
    explicit FrameRealClock(bool on) : on_(on) {
        if (on_) core::Clocks::SetReal(&clock_);
    }
    ~FrameRealClock() {
        if (on_) core::Clocks::SetReal(nullptr);
    }
    FrameRealClock(const FrameRealClock&) = delete;
    FrameRealClock& operator=(const FrameRealClock&) = delete;
    void Advance() {
        if (on_) clock_.Advance(engine::HeadlessBackend::kDefaultFrameTime);
    }

private:
    bool on_;
    core::ManualClock clock_;
};

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::optional<InputScript> script;
    if (options.inputFile) {
        try {
            script = InputScript::Load(*options.inputFile);
        } catch (const core::Exception& e) {
            err << "hollowmere: " << e.what() << "\n";
            return 2;
        }
    }
    std::filesystem::path dataDir;
    try {
        dataDir = core::ResolveDataDirectory(options.dataDir);
        core::PrepareDataDirectory(dataDir);
    } catch (const core::Exception& e) {
        err << "hollowmere: " << e.what() << "\n";
        return 1;
    }
    const StopSignals stopSignals;

    std::string backendError;
    ChosenBackend chosen = ChooseBackend(options, err, backendError);
    if (!chosen.backend) {
        err << "hollowmere: " << backendError << "\n";
        return 1;
    }
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = HM_ASSETS_DIR;
    engineOptions.application.version = HM_VERSION;
    engineOptions.application.versionCode = HM_VERSION_CODE;
    engineOptions.application.persistentDataPath = dataDir;
    engine::Engine engine(std::move(engineOptions), std::move(chosen.backend));
    const bool headless = chosen.headless;
    FrameRealClock frameRealClock(headless);
    // The device's local notifications, in place before the first scene loads.
    Brindlewick::Modules::Notifications::Desktop::DesktopNotifications notifications(engine.Loop());
    GameRuntime runtime(engine, dataDir);
    BWK::Hollowmere::Scripts::Legacy::GameStartUp startUp({.engine = &engine,
                                                          .ui = &runtime.Ui(),
                                                          .gamesService = &runtime.GamesService(),
                                                          .dataDirectory = dataDir,
                                                          .assetsDirectory = HM_ASSETS_DIR,
                                                          .appVersion = HM_VERSION});
    startUp.LoadBootScene();

    std::optional<InputPlayer> player;
    if (script) player.emplace(*script, engine.GetInput(), runtime.Ui(), err);
    // Only a headless run without a script can wait for ever without anyone seeing why.
    std::optional<ConsentWaitNotice> consentNotice;
    if (headless && !script) consentNotice.emplace(err);

    std::optional<FrameStats> frameStats;
    if (options.frameStats) frameStats.emplace(out, LivingUnits);
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart = Clock::now();
    long long frames = 0;
    while (!(options.frames && frames >= *options.frames) && !g_stopRequested &&
           !engine.GetApplication().QuitRequested()) {
        if (player) player->BeforeFrame(frames + 1);
        if (options.screenshot && frames + 1 == *options.frames)
            engine.Backend().RequestScreenshot(*options.screenshot);
        engine.RunFrame();
        ++frames;
        frameRealClock.Advance();
        if (consentNotice) consentNotice->AfterFrame(RunningBootStep(startUp));
        if (frameStats) {
            const Clock::time_point now = Clock::now();
            const engine::IBackend::FrameCost cost = engine.Backend().LastFrameCost();
            frameStats->Add(frames, {.seconds = std::chrono::duration<double>(now - frameStart).count(),
                                     .waitedSeconds = cost.waitedSeconds,
                                     .worldSeconds = cost.worldSeconds,
                                     .uiSeconds = runtime.LastUiRenderSeconds(),
                                     .presentSeconds = cost.presentSeconds,
                                     .figures = cost.worldFigures});
            frameStart = now;
        }
    }
    if (frameStats) frameStats->Finish();
    const double gameTime = engine.GetTime().TimeSinceStart();
    const int code = ReportScreenshot(options, engine.Backend(), frames, out, err);
    engine.Shutdown();
    if (headless)
        out << "hollowmere: ran " << frames << " frames headless (" << gameTime << " s of game time)\n";
    else
        out << "hollowmere: closed after " << frames << " frames\n";
    return code;
}

}  // namespace hm::app
