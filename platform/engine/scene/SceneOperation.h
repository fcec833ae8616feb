#pragma once
// A scene load or unload in progress. The scene manager advances it at the Update phase of the
// following frames; `Progress` rises from 0 towards 0.9 while the scene's objects are built and
// is 1 once the scene is in place. `Completed` fires once when the operation ends, whether it
// succeeded or failed; a failed operation keeps the error's message and exception.

#include <exception>
#include <functional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Scene.h"

namespace hm::engine {

class SceneOperation {
public:
    enum class Kind { Load, Unload };

    SceneOperation(Kind kind, std::string sceneName) : kind_(kind), sceneName_(std::move(sceneName)) {}
    SceneOperation(const SceneOperation&) = delete;
    SceneOperation& operator=(const SceneOperation&) = delete;

    Kind GetKind() const { return kind_; }
    const std::string& SceneName() const { return sceneName_; }
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && !error_; }
    bool Failed() const { return done_ && static_cast<bool>(error_); }
    const std::string& ErrorMessage() const { return errorMessage_; }
    std::exception_ptr Error() const { return error_; }
    // The loaded scene, or the scene being unloaded.
    SceneHandle Scene() const { return scene_; }

    // Calls `callback` once the operation is done; at once when it already is.
    [[nodiscard]] core::Connection OnCompleted(std::function<void(SceneOperation&)> callback) {
        if (done_) {
            callback(*this);
            return {};
        }
        return completed_.Connect(std::move(callback));
    }

private:
    friend class SceneManager;

    void SetProgress(float p) { progress_ = p; }
    void Finish(std::exception_ptr error, std::string message) {
        error_ = std::move(error);
        errorMessage_ = std::move(message);
        if (!error_) progress_ = 1.0f;
        done_ = true;
        completed_.InvokeIsolated("SceneOperation", *this);
    }

    Kind kind_;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    std::exception_ptr error_;
    std::string errorMessage_;
    SceneHandle scene_;
    core::Signal<SceneOperation&> completed_;
};

}  // namespace hm::engine
