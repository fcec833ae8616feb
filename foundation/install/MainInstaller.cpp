/*
 * Builds the single installer on demand and drives its modules through install, initialization and
 * a closing notification. The constructor does the synchronous part: it finds the root, sorts out
 * duplicate singletons, installs, and starts the `Initialize` coroutine, whose task is kept for
 * callers to await. Install errors are logged and passed over, whereas a failure of an awaited
 * initialization ends the coroutine before the closing step. Those passes walk `modules_`, while
 * pause and quit walk the install context's list of completed modules.
 */
#include "foundation/install/MainInstaller.h"

#include <algorithm>
#include <exception>
#include <string>

#include "foundation/install/ISingletonScriptableModule.h"
#include "foundation/install/MainInstallerEvents.h"
#include "foundation/install/MainInstallerPreload.h"
#include "foundation/install/ScriptableModule.h"
#include "foundation/install/SimpleTypeName.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Ref.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/WhenAll.h"

namespace Velloran::Install {

using hm::core::Log;

namespace {

constexpr double kAfterInitializationDelay = 0.001;  // seconds of real time

// The counter is incremented before use, so the first installer gets 1 and 0 never belongs to one.
std::uint64_t& GenerationCounter() {
    static std::uint64_t counter = 0;
    return counter;
}

std::string Ms(long long milliseconds) { return std::to_string(milliseconds); }
std::string Ms(float milliseconds) { return hm::core::FormatShortest(milliseconds); }

}  // namespace

// The header only declares this type, so the installer's destructor has to be defined in this
// file, after it: unique_ptr needs the complete type to delete it.
struct MainInstaller::EngineLink {
    hm::engine::Ref<MainInstallerEvents> events;
};

MainInstaller& MainInstaller::Create() {
    if (constructing_)
        throw hm::core::InvalidOperationException(
            "[Install] MainInstaller.Instance was read while the installer is being built (from a module's "
            "Install or the start of its Initialize); use the module references the module holds instead");
    constructing_ = true;
    // Clears the flag on an exception as well, so a constructor that throws does not block later
    // attempts.
    struct Done {
        ~Done() { constructing_ = false; }
    } done;
    std::unique_ptr<MainInstaller> installer(new MainInstaller());
    // Until this assignment `instance_` is empty, so a nested `Instance()` ends up in `Create`
    // again and is stopped by the flag.
    instance_ = std::move(installer);
    return *instance_;
}

MainInstaller::MainInstaller() : generation_(++GenerationCounter()) {
    root_ = MainInstallerPreload::CompositionRoot();
    if (!root_) root_ = MainInstallerPreload::LoadCompositionRoot();
    if (!root_) {
        Log::Warning("[Install] No ScriptableCompositionRoot found at path 'CompositionRoot' in Resources folder");
        // Without a root, awaiting `InitializationTask` finishes at once instead of failing.
        initializationTask_ = hm::tasks::CompletedTask();
        return;
    }

    BuildSingletons();
    const long long installStart = stopwatch_.ElapsedMilliseconds();
    InstallModules();
    const long long installEnd = stopwatch_.ElapsedMilliseconds();
    Log::Info("[Install] All modules installed in " + Ms(installEnd - installStart) + " ms (" + Ms(installStart) +
              ".." + Ms(installEnd) + ")");

    // The coroutine runs up to its first wait inside this constructor, so the module list and the
    // installs it relies on must be in place by now.
    initializationTask_ = Initialize();
    FollowApplicationEvents();
}

MainInstaller::~MainInstaller() {
    // The events object may outlive this installer (tests reset it under a running engine).
    if (engineLink_ && engineLink_->events) {
        // The callbacks capture this installer, so they are cleared first, even when there is no
        // engine left to destroy the object.
        MainInstallerEvents& events = *engineLink_->events;
        events.OnPaused = nullptr;
        events.OnQuit = nullptr;
        if (hm::engine::Engine* engine = hm::engine::Engine::Current())
            engine->Scenes().Destroy(events.GetSceneObject());
    }
}

void MainInstaller::BuildSingletons() {
    std::vector<const ScriptableModule*> rejected;
    for (ScriptableModule* module : root_->Modules()) {
        if (dynamic_cast<ISingletonScriptableModule*>(module) == nullptr) continue;
        // Dereferencing gives the run-time type, so a base class and a class derived from it are
        // separate keys. The cast above has already skipped null entries.
        const std::type_index type(typeid(*module));
        auto [it, added] = singletons_.emplace(type, module);
        // The same module listed twice is not a conflict, only a different object of the same
        // type.
        if (added || it->second == module) continue;
        // A second one would make the type's lookup ambiguous; the first listed keeps it.
        Log::Error("[Install] Module '" + module->Name() + "' is a second singleton module of type '" +
                   SimpleTypeName(typeid(*module)) + "' after '" + it->second->Name() + "'; it is not installed");
        rejected.push_back(module);
    }
    // Rejection only removes the module from this list. If another module names it as a
    // dependency, it is still reached through `Dependencies()`.
    for (ScriptableModule* module : root_->OrderedModules())
        if (std::find(rejected.begin(), rejected.end(), module) == rejected.end()) modules_.push_back(module);
}

void MainInstaller::InstallModules() {
    // A module already installed as someone's dependency returns at once when its own turn comes.
    // An error is logged under the root module whose turn it was, even if a dependency threw it.
    for (ScriptableModule* module : modules_) {
        try {
            installContext_.WaitForInstallOf(module);
        } catch (const std::exception& error) {
            Log::Exception(error);
            Log::Error("Module '" + module->Name() + "' failed on Install()");
        }
    }
}

hm::tasks::Task<> MainInstaller::Initialize() {
    const long long start = stopwatch_.ElapsedMilliseconds();
    hm::tasks::Task<> all = WaitForInitializationAll();
    co_await all;
    co_await hm::tasks::DelayRealtime(kAfterInitializationDelay);
    // Reached only if the awaited modules succeeded. Modules that are not waited for may still be
    // initializing at this point.
    AfterAllInitialized();
    const long long end = stopwatch_.ElapsedMilliseconds();
    Log::Info("[Install] All modules initialized in " + Ms(end - start) + " ms (" + Ms(start) + ".." + Ms(end) + ")");
}

hm::tasks::Task<> MainInstaller::WaitForInitializationAll() {
    const bool sequenced = root_->GetInitializationMode() == InitializationMode::Sequenced;
    std::vector<hm::tasks::Task<>> waited;
    for (ScriptableModule* module : modules_) {
        hm::tasks::Task<> task = initializationContext_.WaitForInitializationOf(module, stopwatch_);
        if (!module->WaitForInitialization()) {
            // Not awaited: its failure was logged by the context, nobody else looks at it.
            task.OnCompleted([task] { (void)task.Exception(); });
            // Moves on without the yield below, so the next module is started in the same step.
            continue;
        }
        // In sequenced mode a failure throws here, and the root modules after it are not started
        // by this loop. In parallel mode the loop goes on starting modules, and a failure surfaces
        // at `WhenAll`.
        if (sequenced) {
            co_await task;
        } else {
            waited.push_back(task);
        }
        co_await hm::tasks::Yield();
    }
    if (!waited.empty()) {
        hm::tasks::Task<> all = hm::tasks::WhenAll(std::move(waited));
        co_await all;
    }
    // The statistics are only a report, so a standard exception while writing them must not fail
    // the initialization.
    try {
        LogInitializationStats();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void MainInstaller::AfterAllInitialized() {
    for (ScriptableModule* module : modules_) {
        // Each module has its own try block, so one that throws does not keep the later ones from
        // being told.
        try {
            module->AfterAllInitialized();
        } catch (const std::exception& error) {
            Log::Exception(error);
            Log::Error("Module '" + module->Name() + "' failed on AfterAllInitialized()");
        }
    }
}

void MainInstaller::LogInitializationStats() const {
    // Records are in start order, so a module's line comes before those of the dependencies it
    // started itself. After the self time follow the start and end pairs for total, dependencies
    // and self.
    for (const ScriptableModuleInitializationStats& stats : initializationContext_.Stats()) {
        Log::Info("[Install] " + stats.Name + ": " + Ms(stats.SelfInterval()) + "ms. \t" + Ms(stats.TotalStartTime) +
                  "/" + Ms(stats.TotalEndTime) + "/" + Ms(stats.DepsStartTime) + "/" + Ms(stats.DepsEndTime) + "/" +
                  Ms(stats.SelfStartTime) + "/" + Ms(stats.SelfEndTime) + "/");
    }
}

void MainInstaller::OnApplicationPaused(bool paused) {
    // A copy: a module may install another one while being told.
    const std::vector<ScriptableModule*> installed = installContext_.InstalledModules();
    for (ScriptableModule* module : installed) module->OnApplicationPause(paused);
}

void MainInstaller::OnApplicationQuit() {
    // Copied as in the pause pass: an install during the loop may reallocate the list. Modules
    // added meanwhile are not told.
    const std::vector<ScriptableModule*> installed = installContext_.InstalledModules();
    for (ScriptableModule* module : installed) module->OnApplicationQuit();
}

void MainInstaller::FollowApplicationEvents() {
    // `engineLink_` then stays empty, which the destructor allows for.
    if (hm::engine::Engine::Current() == nullptr) return;
    MainInstallerEvents& events = MainInstallerEvents::Create();
    events.OnPaused = [this](bool paused) { OnApplicationPaused(paused); };
    events.OnQuit = [this] { OnApplicationQuit(); };
    engineLink_ = std::make_unique<EngineLink>(EngineLink{hm::engine::Ref<MainInstallerEvents>(events)});
}

void MainInstaller::ResetForTests() {
    // `reset` empties the pointer before the destructor runs, so `Current()` is already null
    // during teardown.
    instance_.reset();
    constructing_ = false;
    MainInstallerPreload::ResetForTests();
}

}  // namespace Velloran::Install
