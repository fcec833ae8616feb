#pragma once
// The phases of one frame and the hooks that run in them.
//
// A frame runs its phases in this order; within a phase, hooks run by ascending order key, equal
// keys in registration order:
//   Input        backend events, touch and mouse state for the frame, then mouse presses on
//                colliders (order kColliderPointer)
//   Update       scene loads (order kSceneLoading), scene-object Start and Update (order 0), then
//                whatever registers later: the ECS runner, task resumes ...
//   FixedUpdate  once per due fixed step (50 per second of scaled time): scene-object FixedUpdate
//                (order 0), ECS physics-step systems, the physics step itself (order kPhysicsStep)
//   LateUpdate   animators (order kAnimators), scene-object LateUpdate (order 0), late systems
//   EndOfFrame   frame-end delivery of events, the reactive recompute ..., then objects destroyed
//                during the frame are removed (order kDestroyObjects)
//   Render       the world (order kWorld), then UI drawing
//   Present      the backend shows the frame
// A hook that throws is logged and the frame goes on with the next hook. Hooks may add or remove
// hooks while the frame runs; an added hook first runs at the next run of its phase.

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Connection.h"

namespace hm::engine {

enum class FramePhase { Input = 0, Update, FixedUpdate, LateUpdate, EndOfFrame, Render, Present };
inline constexpr int kFramePhaseCount = 7;

const char* FramePhaseName(FramePhase phase);

// Order keys of the engine's own hooks.
struct HookOrder {
    static constexpr int kColliderPointer = 1000;
    static constexpr int kSceneLoading = -1000;
    static constexpr int kSceneObjects = 0;
    static constexpr int kAnimators = -1000;
    static constexpr int kPhysicsStep = 1000000;
    static constexpr int kDestroyObjects = INT_MAX;
    static constexpr int kWorld = -1000;
};

class FrameLoop {
public:
    FrameLoop() = default;
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // `name` shows in logs when the hook throws. The hook stays until the token is reset.
    [[nodiscard]] core::Connection AddHook(FramePhase phase, int order, std::string name, std::function<void()> hook);

    // Runs every hook of the phase once.
    void RunPhase(FramePhase phase);
    // Names of the live hooks of a phase, in the order they run; for tests and diagnostics.
    std::vector<std::string> HookNames(FramePhase phase) const;

private:
    struct Hook {
        int order = 0;
        long long sequence = 0;
        std::string name;
        std::function<void()> fn;
        std::shared_ptr<bool> live;
    };

    // Brings hooks added since the phase last ran into its sorted list, and drops removed ones.
    void Merge(int phase) const;

    mutable std::vector<Hook> hooks_[kFramePhaseCount];
    mutable std::vector<Hook> added_[kFramePhaseCount];
    bool running_[kFramePhaseCount] = {};
    long long nextSequence_ = 0;
};

}  // namespace hm::engine
