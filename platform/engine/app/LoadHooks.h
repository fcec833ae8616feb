#pragma once
// Load-time hooks: static start-up work that the engine runs once per app start, in one of two
// phases, before any game code asks for it.
//
//   engine.StartUpHooks().Add(LoadHookPhase::AfterFirstScene, "dispatcher", [] { ... });
//
// - BeforeFirstScene: at the start of the first frame, before the first scene is built.
// - AfterFirstScene: once the first scene has loaded, after its objects' Awake and OnEnable and
//   before their Start.
// Within a phase the order is not defined (hooks run in the order they were added today, and
// nothing may rely on that); work that needs an order arranges it itself. A hook that throws is
// logged ("[LoadHooks] <name>: <message>") and the others still run. Adding a hook to a phase
// that has run throws core::InvalidOperationException naming the hook: it would never run.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace hm::engine {

enum class LoadHookPhase { BeforeFirstScene = 0, AfterFirstScene = 1 };

class LoadHooks {
public:
    LoadHooks() = default;
    LoadHooks(const LoadHooks&) = delete;
    LoadHooks& operator=(const LoadHooks&) = delete;

    void Add(LoadHookPhase phase, std::string name, std::function<void()> hook);
    bool HasRun(LoadHookPhase phase) const { return ran_[Index(phase)]; }
    // Names of the hooks waiting in a phase; for diagnostics.
    std::vector<std::string> Names(LoadHookPhase phase) const;

    // The engine: runs the phase's hooks once; later calls do nothing.
    void Run(LoadHookPhase phase);

private:
    struct Hook {
        std::string name;
        std::function<void()> fn;
    };
    static int Index(LoadHookPhase phase) { return static_cast<int>(phase); }

    std::vector<Hook> hooks_[2];
    bool ran_[2] = {false, false};
};

}  // namespace hm::engine
