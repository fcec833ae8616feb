/*
 * Runs each module's initialization at most once and lets several callers wait for it. The first
 * call for a module stores a completion source in the map, awaits the dependencies through
 * recursive calls and then awaits the module's own `Initialize`; later calls only await that
 * source. Success or failure is passed to the source and also to the first caller's own task. The
 * map and the records have no lock, so calls belong on one thread.
 */
#include "foundation/install/InitializationContext.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "foundation/install/ScriptableModule.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/WhenAll.h"

namespace Velloran::Install {
namespace {

// Rethrowing is how the exception behind the pointer is inspected, so `error` must not be null. An
// exception that does not derive from std::exception has no message to read.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// Whether `target` is reachable from `from`'s dependencies.
bool Reaches(const ScriptableModule* from, const ScriptableModule* target, std::vector<const ScriptableModule*>& seen) {
    for (const ScriptableModule* dependency : from->Dependencies()) {
        // `seen` is shared by all branches, so a shared dependency is walked once and a cycle that
        // bypasses `target` still ends. `target` itself is never put in the list, so testing
        // `seen` first cannot hide it.
        if (dependency == nullptr || std::find(seen.begin(), seen.end(), dependency) != seen.end()) continue;
        if (dependency == target) return true;
        seen.push_back(dependency);
        if (Reaches(dependency, target, seen)) return true;
    }
    return false;
}

float Now(const Stopwatch& stopwatch) { return static_cast<float>(stopwatch.ElapsedMilliseconds()); }

}  // namespace

bool InitializationContext::IsStarted(const ScriptableModule* module) const {
    return initializedModules_.contains(module);
}

// False for a module that is still running or has failed, although `IsStarted` is true for both.
bool InitializationContext::IsInitialized(const ScriptableModule* module) const {
    auto it = initializedModules_.find(module);
    return it != initializedModules_.end() && it->second.Task().IsCompletedSuccessfully();
}

hm::tasks::Task<> InitializationContext::WaitForInitializationOf(ScriptableModule* module, const Stopwatch& stopwatch) {
    if (module == nullptr) throw hm::core::ArgumentNullException("module");
    if (auto it = initializedModules_.find(module); it != initializedModules_.end()) {
        // If the module has already failed, this await throws the stored error; initialization is
        // not tried again.
        hm::tasks::Task<bool> started = it->second.Task();
        co_await started;
        co_return;
    }

    ScriptableModuleInitializationStats& stats = statistics_.emplace_back();
    stats.Name = module->Name();
    hm::tasks::CompletionSource<bool> source;
    // The entry must exist before the dependencies are started, so that a module reached by two
    // paths finds it and does not start twice. The map holds a copy, which completes together with
    // the local `source`.
    initializedModules_.emplace(module, source);

    stats.TotalStartTime = Now(stopwatch);
    stats.DepsStartTime = Now(stopwatch);
    // Errors are held here instead of leaving at once, so the end times are still recorded and
    // both phases share one failure path below.
    std::exception_ptr error;
    try {
        // On a cycle every module would wait for itself for good.
        std::vector<const ScriptableModule*> seen;
        if (Reaches(module, module, seen))
            throw hm::core::InvalidOperationException("Module circular dependency found for " + module->Name());
        const std::vector<ScriptableModule*>& dependencies = module->Dependencies();
        if (!dependencies.empty()) {
            std::vector<hm::tasks::Task<>> waits;
            waits.reserve(dependencies.size());
            for (ScriptableModule* dependency : dependencies)
                waits.push_back(WaitForInitializationOf(dependency, stopwatch));
            hm::tasks::Task<> all = hm::tasks::WhenAll(std::move(waits));
            co_await all;
        }
    } catch (...) {
        error = std::current_exception();
    }
    stats.DepsEndTime = Now(stopwatch);

    // After a failed dependency the module's own `Initialize` is not called, and its self times
    // are left unset.
    if (!error) {
        stats.SelfStartTime = Now(stopwatch);
        try {
            hm::tasks::Task<> self = module->Initialize(*this);
            co_await self;
        } catch (...) {
            error = std::current_exception();
        }
        stats.SelfEndTime = Now(stopwatch);
    }

    stats.TotalEndTime = Now(stopwatch);
    if (error) {
        hm::core::Log::Error("[Install] '" + module->Name() + "' initialization failed: " + MessageOf(error));
        source.TrySetException(error);
        // Waiters see the error through their own await; the source's copy needs no report.
        (void)source.Task().Exception();
        // The first caller does not wait on `source`, so its own task has to fail separately.
        std::rethrow_exception(error);
    }
    source.TrySetResult(true);
}

}  // namespace Velloran::Install
