#pragma once
// The initialization pass: one completion source per module whose initialization was started, and
// the timings of each, in start order. Modules receive it in `Initialize` and may await
// `WaitForInitializationOf` for a module they need ready.

#include <deque>
#include <unordered_map>

#include "foundation/install/ScriptableModuleInitializationStats.h"
#include "foundation/install/Stopwatch.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {

class ScriptableModule;

class InitializationContext {
public:
    // Starts the module's initialization after its dependencies' (which run side by side), or
    // waits for the one already started. A failure logs "[Install] '<name>' initialization failed:
    // <message>" once and fails every waiter with the same error. A null module fails with
    // ArgumentNullException. `stopwatch` must outlive the initialization.
    hm::tasks::Task<> WaitForInitializationOf(ScriptableModule* module, const Stopwatch& stopwatch);

    // Whether the module's initialization was started, and whether it completed successfully.
    bool IsStarted(const ScriptableModule* module) const;
    bool IsInitialized(const ScriptableModule* module) const;

    const std::deque<ScriptableModuleInitializationStats>& Stats() const { return statistics_; }

private:
    std::unordered_map<const ScriptableModule*, hm::tasks::CompletionSource<bool>> initializedModules_;
    // A deque: running initializations keep references to their records while others are added.
    std::deque<ScriptableModuleInitializationStats> statistics_;
};

}  // namespace Velloran::Install
