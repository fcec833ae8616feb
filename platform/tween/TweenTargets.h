#pragma once
// What the shortcut tweens (Move, Scale, Rotate, Fade, PunchScale) drive. The engine's
// transforms and alpha groups implement or adapt these. A tween holds its target by reference:
// kill the target's tweens (`TweenRunner::Kill(&target)`) before destroying it.

#include <glm/vec3.hpp>

namespace hm::tween {

class ITransformTarget {
public:
    virtual ~ITransformTarget() = default;
    virtual glm::vec3 Position() const = 0;  // world units
    virtual void SetPosition(const glm::vec3& position) = 0;
    virtual glm::vec3 LocalPosition() const = 0;
    virtual void SetLocalPosition(const glm::vec3& position) = 0;
    virtual glm::vec3 LocalScale() const = 0;
    virtual void SetLocalScale(const glm::vec3& scale) = 0;
    virtual glm::vec3 LocalEulerAngles() const = 0;  // degrees
    virtual void SetLocalEulerAngles(const glm::vec3& angles) = 0;
};

class IFadeTarget {
public:
    virtual ~IFadeTarget() = default;
    virtual float Alpha() const = 0;  // 0 transparent .. 1 opaque
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace hm::tween
