/*
 * Keeps a list of hooks per phase and runs it in order. `AddHook` only queues into `added_`;
 * `Merge` drops dead entries and moves the queue into the sorted `hooks_` just before a phase runs
 * or its names are listed. Each hook shares a `live` flag with its connection, which clears it to
 * disconnect.
 */
#include "platform/engine/FrameLoop.h"

#include <algorithm>
#include <exception>

#include "platform/core/Log.h"

namespace hm::engine {

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::Input: return "Input";
        case FramePhase::Update: return "Update";
        case FramePhase::FixedUpdate: return "FixedUpdate";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::EndOfFrame: return "EndOfFrame";
        case FramePhase::Render: return "Render";
        case FramePhase::Present: return "Present";
    }
    return "?";
}

core::Connection FrameLoop::AddHook(FramePhase phase, int order, std::string name, std::function<void()> hook) {
    auto live = std::make_shared<bool>(true);
    added_[static_cast<int>(phase)].push_back(
        Hook{order, nextSequence_++, std::move(name), std::move(hook), live});
    // Weak, so a connection may outlive the loop: once the hook is gone, there is nothing to
    // clear.
    std::weak_ptr<bool> weak = live;
    return core::Connection([weak] {
        if (auto l = weak.lock()) *l = false;
    });
}

void FrameLoop::Merge(int phase) const {
    // A hook may call back into its own phase, and the list `RunPhase` is walking must not change.
    if (running_[phase]) return;
    auto& list = hooks_[phase];
    std::erase_if(list, [](const Hook& h) { return !*h.live; });
    for (Hook& h : added_[phase]) {
        if (!*h.live) continue;
        // Keep the list sorted; a new hook goes after every hook with the same key.
        auto at = std::upper_bound(list.begin(), list.end(), h, [](const Hook& a, const Hook& b) {
            // With orders 10 and 20 in the list, a new 10 has the higher sequence and lands
            // between them.
            return a.order < b.order || (a.order == b.order && a.sequence < b.sequence);
        });
        list.insert(at, std::move(h));
    }
    added_[phase].clear();
}

void FrameLoop::RunPhase(FramePhase phase) {
    const int index = static_cast<int>(phase);
    Merge(index);
    // Hooks added meanwhile wait in `added_`, so the list does not move while it runs.
    auto& list = hooks_[index];
    running_[index] = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const Hook& h = list[i];
        if (!*h.live) continue;
        // A failing hook is logged by phase and name, and the rest still run.
        try {
            h.fn();
        } catch (const std::exception& error) {
            core::Log::Error("Engine", std::string(FramePhaseName(phase)) + " hook '" + list[i].name +
                                           "' failed: " + error.what());
        }
    }
    running_[index] = false;
}

std::vector<std::string> FrameLoop::HookNames(FramePhase phase) const {
    // While this phase is running the merge is skipped, so waiting hooks are not listed.
    Merge(static_cast<int>(phase));
    std::vector<std::string> names;
    for (const Hook& h : hooks_[static_cast<int>(phase)])
        if (*h.live) names.push_back(h.name);
    return names;
}

}  // namespace hm::engine
