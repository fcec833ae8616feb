/*
 * Collects named callbacks in one list per phase and drains each list at most once, logging a
 * callback that throws a std::exception so that the next one still runs.
 */
#include "platform/engine/app/LoadHooks.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::engine {

void LoadHooks::Add(LoadHookPhase phase, std::string name, std::function<void()> hook) {
    if (ran_[Index(phase)])
        throw core::InvalidOperationException("Load hook '" + name + "' was added after its phase ran");
    if (!hook) throw core::ArgumentNullException("hook");
    hooks_[Index(phase)].push_back({std::move(name), std::move(hook)});
}

std::vector<std::string> LoadHooks::Names(LoadHookPhase phase) const {
    std::vector<std::string> names;
    for (const Hook& hook : hooks_[Index(phase)]) names.push_back(hook.name);
    return names;
}

void LoadHooks::Run(LoadHookPhase phase) {
    if (ran_[Index(phase)]) return;
    // Set before the hooks run, so a nested Run of the same phase returns at once and a hook that
    // adds to its own phase gets the exception.
    ran_[Index(phase)] = true;
    std::vector<Hook> hooks = std::move(hooks_[Index(phase)]);
    hooks_[Index(phase)].clear();
    for (const Hook& hook : hooks) {
        try {
            hook.fn();
        } catch (const std::exception& error) {
            core::Log::Error("LoadHooks", hook.name + ": " + error.what());
        }
    }
}

}  // namespace hm::engine
