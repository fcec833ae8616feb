#pragma once
// The base of every component the world drawing shows (renderers, lines, particles, bars and
// texts). While one is live (enabled on an active object of a loaded scene) it is listed in its
// engine's DrawRegistry, so a frame's drawing visits what is shown and nothing else.
// Derived types that need OnEnable / OnDisable themselves call these first.

#include <cstddef>
#include <vector>

#include "platform/engine/scene/Component.h"

namespace hm::engine {

class DrawRegistry;
class Transform;

class Drawable : public Component {
public:
    enum class Kind { Renderer, Line, Particles, Bar, Text };

    Kind DrawKind() const { return kind_; }
    ~Drawable() override;

protected:
    explicit Drawable(Kind kind) : kind_(kind) {}
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class DrawRegistry;

    Kind kind_;
    DrawRegistry* registry_ = nullptr;
    size_t slot_ = 0;  // the index in the registry's list while registered
};

// The live drawables of one engine (`Engine::Drawables()`), in no particular order, each with
// its object's transform (the drawing reads both for thousands of units a frame).
class DrawRegistry {
public:
    struct Entry {
        Drawable* drawable;
        const Transform* transform;
    };

    DrawRegistry() = default;
    DrawRegistry(const DrawRegistry&) = delete;
    DrawRegistry& operator=(const DrawRegistry&) = delete;
    ~DrawRegistry();

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    const std::vector<Entry>& Live() const { return live_; }

private:
    std::vector<Entry> live_;
};

}  // namespace hm::engine
