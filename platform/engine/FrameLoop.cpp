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

Connection FrameLoop::AddHook(FramePhase phase, int order, std::string name, std::function<void()> hook) {
    auto& list = hooks_[static_cast<int>(phase)];
    Hook h{order, nextSequence_++, std::move(name), std::make_shared<std::function<void()>>(std::move(hook)),
           std::make_shared<bool>(true)};
    // Keep the list sorted; a new hook goes after every hook with the same key.
    auto at = std::upper_bound(list.begin(), list.end(), h, [](const Hook& a, const Hook& b) {
        return a.order < b.order || (a.order == b.order && a.sequence < b.sequence);
    });
    std::weak_ptr<bool> live = h.live;
    std::weak_ptr<bool> loop = alive_;
    list.insert(at, std::move(h));
    return Connection([live, loop] {
        if (loop.expired()) return;
        if (auto l = live.lock()) *l = false;
    });
}

void FrameLoop::RunPhase(FramePhase phase) {
    auto& list = hooks_[static_cast<int>(phase)];
    std::erase_if(list, [](const Hook& h) { return !*h.live; });
    const std::vector<Hook> snapshot = list;
    for (const Hook& h : snapshot) {
        if (!*h.live) continue;
        try {
            (*h.fn)();
        } catch (const std::exception& error) {
            core::Log::Error("Engine", std::string(FramePhaseName(phase)) + " hook '" + h.name + "' failed: " +
                                           error.what());
        }
    }
}

std::vector<std::string> FrameLoop::HookNames(FramePhase phase) const {
    std::vector<std::string> names;
    for (const Hook& h : hooks_[static_cast<int>(phase)])
        if (*h.live) names.push_back(h.name);
    return names;
}

}  // namespace hm::engine
