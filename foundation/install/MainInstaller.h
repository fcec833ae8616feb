#pragma once
// The one driver of the installer modules, created on first use.
//
//   co_await MainInstallerPreload::LoadCompositionRootAsync();
//   co_await MainInstaller::Instance().InitializationTask();   // every module ready
//   AnalyticsModule& analytics = SingletonScriptableModule<AnalyticsModule>::Instance();
//
// The first `Instance()` builds the installer: it takes the preloaded composition root (or loads
// it), maps the root's singleton modules by exact type, installs every root module in `Order`
// (dependencies first; a failure is logged per root module and the others go on), then starts the
// initialization, which runs on the main thread's task scheduler: sequenced or in parallel as the
// root says, a yield between root modules, a 1 ms real-time delay, then every root module's
// `AfterAllInitialized` in `Order`. `InitializationTask` completes after that step; it fails when
// a module that is waited for fails.
//
// Reading `Instance()` while the installer is being built (from a module's Install, or the start
// of an Initialize before its first wait) throws InvalidOperationException: modules reach each other
// through the references they hold. A second singleton module of a type already in the root is
// rejected with an error naming both: it is not installed, initialized or told anything from the
// root's list. Without a composition root the installer logs a warning and holds no module.
//
// Application pause and quit are forwarded to every installed module in install order; a module
// that throws ends that pass (the error goes to the caller). When an engine runs as the installer
// is built, it follows the engine's application events through a MainInstallerEvents object.
//
// Tests: `ResetForTests()` drops the installer and the preloaded root. Reset the task scheduler
// first, so no coroutine of the installer is left waiting.

#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/install/InitializationContext.h"
#include "foundation/install/InstallContext.h"
#include "foundation/install/ScriptableCompositionRoot.h"
#include "foundation/install/Stopwatch.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {

class ScriptableModule;

class MainInstaller {
public:
    static MainInstaller& Instance() {
        if (instance_) [[likely]]
            return *instance_;
        return Create();
    }
    // The installer when it exists; never builds one.
    static MainInstaller* Current() { return instance_.get(); }

    ~MainInstaller();
    MainInstaller(const MainInstaller&) = delete;
    MainInstaller& operator=(const MainInstaller&) = delete;

    InstallContext& GetInstallContext() { return installContext_; }
    InitializationContext& GetInitializationContext() { return initializationContext_; }
    hm::tasks::Task<> InitializationTask() const { return initializationTask_; }
    const std::unordered_map<std::type_index, ScriptableModule*>& SingletonModules() const { return singletons_; }
    // The root in use; null when none was found.
    const ScriptableCompositionRoot* CompositionRoot() const { return root_.get(); }

    // The singleton module of exactly that type, or null.
    ScriptableModule* FindSingleton(std::type_index type) const {
        auto it = singletons_.find(type);
        return it == singletons_.end() ? nullptr : it->second;
    }
    // Distinct for every installer of the process; singleton lookups cache against it.
    std::uint64_t Generation() const { return generation_; }

    void OnApplicationPaused(bool paused);
    void OnApplicationQuit();

    static void ResetForTests();

private:
    MainInstaller();
    static MainInstaller& Create();
    void BuildSingletons();
    void InstallModules();
    hm::tasks::Task<> Initialize();
    hm::tasks::Task<> WaitForInitializationAll();
    void AfterAllInitialized();
    void LogInitializationStats() const;
    void FollowApplicationEvents();

    inline static std::unique_ptr<MainInstaller> instance_;
    inline static bool constructing_ = false;

    // Declared first: the modules outlive the contexts and coroutines that refer to them.
    std::shared_ptr<ScriptableCompositionRoot> root_;
    std::vector<ScriptableModule*> modules_;  // the root's modules in Order, less rejected ones
    Stopwatch stopwatch_;
    InstallContext installContext_;
    InitializationContext initializationContext_;
    std::unordered_map<std::type_index, ScriptableModule*> singletons_;
    hm::tasks::Task<> initializationTask_;
    std::uint64_t generation_ = 0;
    struct EngineLink;
    std::unique_ptr<EngineLink> engineLink_;
};

}  // namespace Velloran::Install
